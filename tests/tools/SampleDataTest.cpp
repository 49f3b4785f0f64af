/*
 * Runs the sample-data generator as a separate process and checks what it writes to disk and to
 * the database. The SampleData tests share one generated folder, made before the first of them;
 * SetUp() fails each test when that run failed. They only read the folder, except the one that
 * forces a second run and leaves a newly generated set behind. The determinism test makes two
 * folders of its own, and the SampleCodeLists tests work on the database of their fixture.
 */
#include "forms/CatalogueData.h"
#include "platform/Error.h"
#include "platform/richtext/Rtf.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

namespace {

// YAV_SAMPLE_BIN names another generator to test; unset or empty, the path is taken relative to
// the test program's folder.
QString generatorPath()
{
    const QString env = qEnvironmentVariable("YAV_SAMPLE_BIN");
    if (!env.isEmpty()) return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/yavsample");
}

// A file that cannot be opened reads as empty, so callers must check the content or its presence
// before comparing two results.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the generator with its settings in a private folder.
int runGenerator(const QString& configHome, const QStringList& args, QString* err = nullptr)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    p.setProcessEnvironment(e);
    p.start(generatorPath(), args);
    // On a timeout the function returns before `err` is set, so the caller's text stays as it was.
    if (!p.waitForFinished(120000)) return -1;
    if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Tells which forms are expected as PDF in the NEW ITR Form folder. In category 28 the last five
// characters decide: ITR1_1718 gives _1718, which is listed. The ending _1112 counts in category
// 31 only.
bool isItrPdf(const forms::ShippedForm& f)
{
    static const QStringList suffixes = {"_0809", "_0910", "_1011", "_1213", "_1314", "_1415", "_1516", "_1617", "_1718"};
    if (f.catId == 28) return suffixes.contains(f.frmpath.right(5).toUpper());
    return f.catId == 31 && f.frmpath.endsWith(QStringLiteral("_1112"));
}

// Checks the cross-reference table: every offset points at its object.
bool pdfLooksValid(const QByteArray& pdf)
{
    if (!pdf.startsWith("%PDF-1.") || !pdf.trimmed().endsWith("%%EOF")) return false;
    const int sx = pdf.lastIndexOf("startxref\n");
    if (sx < 0) return false;
    // Skips the ten characters of "startxref" and its newline, then reads up to the next newline.
    // Text that is no number gives offset 0, where the file header stands, so the next check
    // fails.
    const int xref = pdf.mid(sx + 10, pdf.indexOf('\n', sx + 10) - sx - 10).toInt();
    if (pdf.mid(xref, 5) != "xref\n") return false;
    QList<QByteArray> lines = pdf.mid(xref).split('\n');
    // The line after "xref" holds the first object number and the count: "0 6" gives 6, entry 0
    // included.
    const int count = lines[1].split(' ')[1].toInt();
    for (int i = 1; i < count; ++i) {
        // Entry 0 is the free entry on lines[2], so object i is on lines[2 + i]. An entry starting
        // 0000000017 for object 1 means that "1 0 obj" must begin at byte 17.
        const int off = lines[2 + i].left(10).toInt();
        if (!pdf.mid(off).startsWith(QByteArray::number(i) + " 0 obj")) return false;
    }
    // As entry 0 is counted too, this asks for at least three objects.
    return count > 3;
}

}  // namespace

class SampleData : public ::testing::Test {
protected:
    // Keeps the exit code and error text instead of asserting, so that SetUp() can report them in
    // each test.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        data_ = dir_->path() + QStringLiteral("/Data");
        QString err;
        rc_ = runGenerator(dir_->path() + QStringLiteral("/config"), {data_}, &err);
        err_ = err;
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the generated folder from disk.
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(rc_, 0) << "generator " << generatorPath().toStdString() << ": " << err_.toStdString(); }
    static QString at(const QString& rel) { return data_ + u'/' + rel; }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString data_;
    static inline QString err_;
    static inline int rc_ = -1;
    TestEnv env;  // default settings: the shipped container password
};

TEST_F(SampleData, HoldsEveryShippedFormOnItsRoad)
{
    // Forms carry only a category number, so the folder names are gathered first.
    std::map<int, QString> cats;
    for (const forms::ShippedCategory& c : forms::ShippedCategories()) {
        cats[c.catId] = c.catname;
        EXPECT_TRUE(QFileInfo(at("Reports/" + c.catname)).isDir()) << c.catname.toStdString();
    }
    // The map holds one entry for each number, so a number used twice would make the size fall
    // short.
    ASSERT_EQ(cats.size(), size_t(forms::kShippedCategoryCount));
    int hexOnly = 0, qorOnly = 0, both = 0, pdf = 0, itDocs = 0;
    for (const forms::ShippedForm& f : forms::ShippedForms()) {
        const QString cat = cats[f.catId];
        QString pdfPath;
        // The first case that fits gives the folder. The ending is spelled .Pdf here and .pdf in
        // the other two, which matters on a case-sensitive file system.
        if (isItrPdf(f)) pdfPath = at("Reports/NEW ITR Form/" + f.frmpath + ".Pdf");
        else if (cat == "COMPANIES") pdfPath = at("Reports/Roc/" + f.frmpath + ".pdf");
        else if (f.catId == 32) pdfPath = at("Reports/PDFforms/" + f.frmpath + ".pdf");
        // A form expected as PDF ends here and is not looked for as .hex or .qor.
        if (!pdfPath.isEmpty()) {
            EXPECT_TRUE(QFile::exists(pdfPath)) << pdfPath.toStdString();
            ++pdf;
            continue;
        }
        const bool hex = QFile::exists(at("Reports/" + cat + "/" + f.frmpath + ".hex"));
        const bool qor = QFile::exists(at("Reports/" + cat + "/" + f.frmpath + ".qor"));
        EXPECT_TRUE(hex || qor) << cat.toStdString() << "/" << f.frmpath.toStdString();
        // Each condition adds 0 or 1, and at most one of the three counters moves: a form with
        // .hex and no .qor raises hexOnly alone.
        hexOnly += hex && !qor;
        qorOnly += qor && !hex;
        both += hex && qor;
        // Forms of this category need a Word document as well, under a changed name: Form61A
        // becomes FORM NO._61A.doc.
        if (f.catId == 17) {
            QString name = f.frmpath;
            name.replace("Form", "FORM NO._");
            const QByteArray doc = readFile(at("Reports/IT/" + name + ".doc"));
            EXPECT_TRUE(doc.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) << name.toStdString();
            itDocs += !doc.isEmpty();
        }
    }
    EXPECT_GT(hexOnly, 100);
    EXPECT_GT(qorOnly, 100);
    EXPECT_GT(both, 100);
    EXPECT_GT(pdf, 100);
    // Index 16 is used for category number 17, so the list must be in number order, starting at 1.
    EXPECT_EQ(itDocs, forms::ShippedCategories()[16].formCount);
}

TEST_F(SampleData, WordDocumentsAreCompleteAndReadTheSameInLibreOfficeAndCatdoc)
{
    // The FIB's (fc, lcb) pairs of what readers look for: style sheet, section
    // table, character and paragraph bin tables, fonts, document properties, pieces.
    const std::map<int, const char*> tables = {{1, "stylesheet"}, {6, "sections"}, {12, "character runs"},
                                               {13, "paragraphs"}, {15, "fonts"},  {31, "properties"},
                                               {33, "pieces"}};
    QDirIterator it(at("Reports/IT"), {"*.doc"});
    int checked = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray word = readFile(path).mid(3 * 512);  // header, FAT, directory, then the WordDocument stream
        // The number is stored low byte first: the bytes EC A5 give 0xEC | 0xA5 << 8 = 0xA5EC.
        ASSERT_EQ(quint8(word[0]) | quint8(word[1]) << 8, 0xA5EC) << path.toStdString();
        for (const auto& [index, what] : tables) {
            // The pairs start at byte 154 with eight bytes each, and the length follows a
            // four-byte offset. For the pieces, index 33, that is 154 + 264 + 4 = 422.
            const int at = 154 + index * 8 + 4;
            // The top byte is widened to unsigned before the shift, as a value of 128 or more
            // would not fit a signed int there.
            const quint32 lcb = quint8(word[at]) | quint8(word[at + 1]) << 8 | quint8(word[at + 2]) << 16 | quint32(quint8(word[at + 3])) << 24;
            EXPECT_GT(lcb, 0u) << what << " in " << path.toStdString();
        }
        ++checked;
    }
    // Without this, an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(checked, 200);

    // One document read by both roads of the editor.
    const QString doc = at("Reports/IT/FORM NO._61A.doc");
    QProcess catdoc;
    // Line wrapping is turned off with -w; wrapped lines would differ from LibreOffice's text.
    catdoc.start("catdoc", {"-d", "utf-8", "-w", doc});
    ASSERT_TRUE(catdoc.waitForFinished(60000));
    ASSERT_EQ(catdoc.exitCode(), 0);
    const QString byCatdoc = QString::fromUtf8(catdoc.readAllStandardOutput()).trimmed();
    QTemporaryDir out;
    QProcess office;
    // A profile inside the temporary folder keeps this run apart from the user's own LibreOffice
    // settings and from an instance already open.
    office.start("soffice", {"-env:UserInstallation=file://" + out.path() + "/profile", "--headless", "--convert-to",
                             "txt:Text (encoded):UTF8", "--outdir", out.path(), doc});
    ASSERT_TRUE(office.waitForFinished(120000));
    ASSERT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    QString byOffice = QString::fromUtf8(readFile(out.path() + "/FORM NO._61A.txt"));
    // The byte order mark and the line ends are evened out, so that the comparison is about the
    // text.
    byOffice.remove(QChar(0xFEFF));
    byOffice.replace("\r\n", "\n");
    EXPECT_TRUE(byCatdoc.startsWith("Form-61A")) << byCatdoc.toStdString();
    EXPECT_TRUE(byCatdoc.contains("\nPermanent Account Number: __________\n")) << byCatdoc.toStdString();
    EXPECT_EQ(byOffice.trimmed(), byCatdoc);
}

TEST_F(SampleData, CircularBulletsAreRealListParagraphs)
{
    // a circular that cites sections and rules
    QByteArray rtf;
    // Unpacks one circular after another until one holds "Rule "; if none does, the last one is
    // left in `rtf` and the assertion fails.
    for (QDirIterator it(at("Reports/Circular"), {"*.hex"}); it.hasNext() && !rtf.contains("Rule ");)
        rtf = platform::container::UnpackFile(it.next(), platform::ContainerPassword());
    ASSERT_TRUE(rtf.contains("Rule "));
    QTextDocument doc;
    ASSERT_TRUE(platform::richtext::ReadRtf(rtf, doc));
    int bullets = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith("Section ") || b.text().startsWith("Rule ")) {
            ASSERT_NE(b.textList(), nullptr) << b.text().toStdString();
            EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
            ++bullets;
        }
    // The exact count matters, as the checks in the loop do not run when no paragraph matches.
    EXPECT_EQ(bullets, 2);
    // LibreOffice, which takes no marker from \pntext, shows them as bullets too
    QTemporaryDir out;
    QFile in(out.path() + "/circular.rtf");
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(rtf);
    // Closing writes out what is still buffered, before another process reads the file.
    in.close();
    QProcess office;
    office.start("soffice", {"-env:UserInstallation=file://" + out.path() + "/profile", "--headless", "--convert-to",
                             "txt:Text (encoded):UTF8", "--outdir", out.path(), in.fileName()});
    ASSERT_TRUE(office.waitForFinished(120000));
    ASSERT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(readFile(out.path() + "/circular.txt"));
    // Either bullet character is accepted, but it must stand right before the word with white
    // space between, so a paragraph that lost its marker is not counted.
    EXPECT_EQ(text.count(QRegularExpression(QString::fromUtf8("(•|·)\\s+(Section|Rule) "))), 2) << text.toStdString();
}

TEST_F(SampleData, TemplatesDecodeToRtfWithFieldMarkers)
{
    const QString password = platform::ContainerPassword();
    int checked = 0;
    QDirIterator it(at("Reports/AFFIDAVIT"), {"*.hex"});
    // Five templates are enough here; the count after the loop fails if the folder holds fewer.
    while (it.hasNext() && checked < 5) {
        const QString hex = it.next();
        const QByteArray doc = platform::container::UnpackFile(hex, password);
        EXPECT_TRUE(doc.startsWith("{\\rtf1")) << hex.toStdString();
        EXPECT_TRUE(doc.contains("#Full Name#"));
        EXPECT_TRUE(doc.contains("#PAN#"));
        // Drops ".hex" and adds the other ending: frm1.hex becomes frm1.qor. Not each form has
        // both files, hence the check for existence.
        QString qor = hex.chopped(4) + ".qor";
        if (QFile::exists(qor)) {
            EXPECT_EQ(readFile(qor), doc) << "both roads hold the same template";
        }
        ++checked;
    }
    EXPECT_EQ(checked, 5);
    // filePath() still names the file that next() returned last, so the wrong password meets a
    // container that opened with the right one just before.
    EXPECT_THROW(platform::container::UnpackFile(it.filePath(), QStringLiteral("A000aa")), platform::Error);
}

TEST_F(SampleData, PdfFormsAreWellFormed)
{
    for (const QString& rel : {QStringLiteral("Reports/NEW ITR Form/ITR1_1718.Pdf"), QStringLiteral("Reports/PDFforms/Form 1.pdf")}) {
        EXPECT_TRUE(pdfLooksValid(readFile(at(rel)))) << rel.toStdString();
    }
    int n = 0;
    QDirIterator it(at("Reports/Roc"), {"*.pdf"});
    while (it.hasNext()) n += pdfLooksValid(readFile(it.next()));
    // A malformed file adds 0, so the total matches only with as many well-formed PDFs as the
    // category at index 8 has forms.
    EXPECT_EQ(n, forms::ShippedCategories()[8].formCount);
}

TEST_F(SampleData, IndexFilesParseInColumnOrderWithTheirDocuments)
{
    // What is expected of one index: its folder, file name, row letter, number of rows and first
    // id.
    struct Kind { QString folder, file, letter; int lines; int firstId; };
    const QRegularExpression date(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d{4})$"));
    const QString password = platform::ContainerPassword();
    int total = 0;
    for (const Kind& k : {Kind{"Reports/Circular", "IndexCirc.txt", "C", 1038, 8148},
                          Kind{"Reports/Notification", "IndexNotif.txt", "N", 9123, 27}}) {
        const QByteArray bytes = readFile(at(k.folder + "/" + k.file));
        ASSERT_TRUE(bytes.endsWith('\n'));
        EXPECT_FALSE(bytes.contains('\r'));
        const QString text = QString::fromUtf8(bytes);
        // Bytes that are not valid UTF-8 are replaced while decoding, so encoding the text again
        // would not give the same bytes.
        EXPECT_EQ(text.toUtf8(), bytes) << "not UTF-8";
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), k.lines);
        total += lines.size();
        // The dash and the curly apostrophe are not ASCII, so the UTF-8 check above has something
        // to test.
        EXPECT_TRUE(text.contains(QStringLiteral("–")));
        EXPECT_TRUE(text.contains(QStringLiteral("’")));
        EXPECT_FALSE(text.contains(u'\'')) << "no straight apostrophe";
        EXPECT_FALSE(text.contains(u'\\')) << "the bulk load would read a backslash as an escape";
        QString lastSortable;
        int id = k.firstId;
        for (const QString& line : lines) {
            const QStringList f = line.split(u'|');
            ASSERT_EQ(f.size(), 5) << line.toStdString();
            // Ids run on without a gap: 1038 circulars from 8148 end at 9185, and 9123
            // notifications from 27 end at 9149.
            EXPECT_EQ(f[0].toInt(), id++);
            EXPECT_FALSE(f[1].isEmpty());
            EXPECT_LE(f[1].size(), 200);
            const auto m = date.match(f[3]);
            ASSERT_TRUE(m.hasMatch()) << f[3].toStdString();
            // The pattern checks only the digits; QDate also refuses a day such as 31/02/2017.
            EXPECT_TRUE(QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid());
            // Year, month, day order makes text order equal date order: 31/12/2016 gives 20161231,
            // which sorts before 20170405 from 05/04/2017. Equal dates may follow each other.
            const QString sortable = m.captured(3) + m.captured(2) + m.captured(1);
            EXPECT_GE(sortable, lastSortable) << "oldest first";
            lastSortable = sortable;
            EXPECT_EQ(f[4], k.letter);
            const QString base = at(k.folder + "/" + f[2]);
            // These three rows come as Word documents and C-7700 as a plain .qor; the rest must
            // have a container.
            if (f[2] == "N-8705" || f[2] == "N-8706" || f[2] == "C-7701") {
                EXPECT_TRUE(QFile::exists(base + ".doc"));
                EXPECT_FALSE(QFile::exists(base + ".hex"));
            } else if (f[2] == "C-7700") {
                EXPECT_TRUE(QFile::exists(base + ".qor"));
                EXPECT_FALSE(QFile::exists(base + ".hex"));
            } else {
                EXPECT_TRUE(QFile::exists(base + ".hex")) << f[2].toStdString();
            }
        }
        // A few documents open with the installation's password and name their row.
        for (int i : {0, int(lines.size()) / 2, int(lines.size()) - 1}) {
            const QStringList f = lines[i].split(u'|');
            // The sampled row may be one of those without a container, and then there is nothing
            // to unpack.
            if (!QFile::exists(at(k.folder + "/" + f[2] + ".hex"))) continue;
            const QByteArray doc = platform::container::UnpackFile(at(k.folder + "/" + f[2] + ".hex"), password);
            EXPECT_TRUE(doc.startsWith("{\\rtf1"));
            EXPECT_TRUE(doc.contains(f[2].toUtf8())) << f[2].toStdString();
        }
    }
    EXPECT_GT(total, 10000);
    // The documents of the rows the program adds itself.
    for (int n = 8730; n <= 8798; ++n) EXPECT_TRUE(QFile::exists(at(QStringLiteral("Reports/Circular/C-%1.hex").arg(n))));
    // These 186 notifications have no row in the index, yet their documents must be there.
    for (int n = 9113; n <= 9298; ++n) EXPECT_TRUE(QFile::exists(at(QStringLiteral("Reports/Notification/N-%1.hex").arg(n))));
}

TEST_F(SampleData, ReferenceDocumentsWorkbookAndEmptyFolders)
{
    for (const char* name : {"GoldRate.qor", "SilverRate.qor", "CostInflationIndex.qor"}) {
        const QByteArray doc = readFile(at(QStringLiteral("Reports/Others/") + name));
        EXPECT_TRUE(doc.startsWith("{\\rtf1")) << name;
        EXPECT_TRUE(doc.contains("\\trowd")) << name << " holds a table";
    }
    EXPECT_TRUE(readFile(at("Reports/Others/CostInflationIndex.qor")).contains("1125"));
    // The rate chart is an Excel 97 workbook, as its name says: a compound file
    // that a reader going by the name (xls2csv) reads sheet by sheet.
    const QString chart = at("Reports/Excel/Rate Chart.xls");
    EXPECT_TRUE(readFile(chart).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    const QString xls2csv = QStandardPaths::findExecutable(QStringLiteral("xls2csv"));
    // A missing reader fails the test instead of skipping it.
    ASSERT_FALSE(xls2csv.isEmpty()) << "catdoc (xls2csv) is installed by the setup";
    QProcess reader;
    reader.start(xls2csv, {chart});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString sheets = QString::fromLatin1(reader.readAllStandardOutput());
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    for (const char* text : {"Individuals below 60 years - A.Y. 2017-18", "Rs. 2,50,001 to Rs. 5,00,000",
                             "Resident super senior citizens", "Foreign company", "Education cess"})
        EXPECT_TRUE(sheets.contains(QString::fromLatin1(text))) << text;
    for (const char* f : {"NewReport", "SaveForm"}) {
        QDir d(at(f));
        EXPECT_TRUE(d.exists()) << f;
        EXPECT_TRUE(d.isEmpty()) << f;
    }
    EXPECT_TRUE(QFileInfo(dir_->path() + "/Qor Support").isDir());
    // Hidden entries are included, so a leftover folder with a dot name would show. QDir sorts by
    // name, and the expected list follows that order.
    EXPECT_EQ(QDir(data_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"NewReport", "Reports", "SaveForm"}))
        << "no staging folder left behind";
}

TEST_F(SampleData, SecondRunRefusesThenReplacesOnlyWhenForced)
{
    // Stands for a file the user added: a refused run must leave it, and a forced one must clear
    // it away with the old set.
    const QString marker = at("Reports/AFFIDAVIT/mine.qor");
    ASSERT_TRUE(QFile(marker).open(QIODevice::WriteOnly));
    QString err;
    EXPECT_NE(runGenerator(dir_->path() + "/config", {data_}, &err), 0);
    EXPECT_TRUE(err.contains("--force"));
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(runGenerator(dir_->path() + "/config", {"--force", data_}), 0);
    EXPECT_FALSE(QFile::exists(marker));
    // 9307 files: 9123 index rows, less N-8705 and N-8706, which are Word documents, plus the 186
    // from N-9113 to N-9298.
    EXPECT_EQ(QDir(at("Reports/Notification")).entryList({"*.hex"}).size(), 9123 - 2 + 10 + 176);
}

TEST(SampleDataRun, IsDeterministic)
{
    // The two runs differ in output and settings folder, so a path that found its way into a file
    // would show as a difference.
    QTemporaryDir a, b;
    ASSERT_EQ(runGenerator(a.path() + "/config", {a.path() + "/D"}), 0);
    ASSERT_EQ(runGenerator(b.path() + "/config", {b.path() + "/D"}), 0);
    for (const char* rel : {"Reports/Notification/IndexNotif.txt", "Reports/Circular/C-8798.hex",
                            "Reports/AFFIDAVIT/frm1.hex", "Reports/Excel/Rate Chart.xls", "Reports/IT/FORM NO._1.doc"}) {
        const QByteArray x = readFile(a.path() + "/D/" + rel);
        // Two missing files would both read as empty and compare equal, so the content is checked
        // first.
        EXPECT_FALSE(x.isEmpty()) << rel;
        EXPECT_EQ(x, readFile(b.path() + "/D/" + rel)) << rel;
    }
}

// The database side of the sample set: the status names the client master
// offers and the client list and the filler show.
class SampleCodeLists : public DbTest {
protected:
    // Runs the generator in its code-list mode against the test server. The port can be replaced,
    // so that a test can point it at one without a server.
    int Run(const QString& db, QString* err = nullptr, const QString& port = TestServer::port())
    {
        return runGenerator(env->path("config"), {"--code-lists", db, "--server", TestServer::host(), "--port", port,
                                                  "--user", TestServer::user()},
                            err);
    }
    QString Status(const QString& db, const QString& code)
    {
        // The database name goes into the text in backticks, as a placeholder can stand only for a
        // value. Naming the database lets the shared connection read one it is not open on.
        auto rs = shell::ObjConnection().execute(
            QStringLiteral("select cName from `%1`.listfill where cType='Status' and cCode=?").arg(db), {code});
        // "(none)" tells a missing row from one with an empty name.
        return rs.eof() ? QStringLiteral("(none)") : rs.field(0).text();
    }
};

TEST_F(SampleCodeLists, FillsTheStatusNamesAndKeepsRowsAlreadyThere)
{
    QString err;
    ASSERT_EQ(Run(database, &err), 0) << err.toStdString();
    EXPECT_EQ(Scalar("select count(*) from listfill where cType='Status'"), "11");
    EXPECT_EQ(Status(database, "01"), "Individual");
    EXPECT_EQ(Status(database, "04"), "Company");
    // The count also proves that the table was created, since the query needs it to exist.
    for (const char* table : {"listemp", "listempassesyear"})
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ") + table), "0") << table;

    // A second run keeps what the practice changed and adds what is missing.
    shell::ObjConnection().execute("update listfill set cName='Partnership Firm' where cType='Status' and cCode='03'");
    // One row renamed, one removed and one added: the next run must restore only the removed one.
    shell::ObjConnection().execute("delete from listfill where cType='Status' and cCode='11'");
    shell::ObjConnection().execute("insert into listfill values ('Status', '12', 'Own status')");
    ASSERT_EQ(Run(database, &err), 0) << err.toStdString();
    EXPECT_EQ(Status(database, "03"), "Partnership Firm");
    EXPECT_EQ(Status(database, "11"), "Artificial Juridical Person");
    EXPECT_EQ(Status(database, "12"), "Own status");

    // A database that does not exist yet is made, with its tables.
    const QString fresh = database + QStringLiteral("n");
    ASSERT_EQ(Run(fresh, &err), 0) << err.toStdString();
    EXPECT_EQ(Status(fresh, "02"), "Hindu Undivided Family");
    // Dropped here because the fixture knows only the name in `database`.
    Admin(QStringLiteral("drop database `%1`").arg(fresh));
}

TEST_F(SampleCodeLists, ABadNameOrAnAbsentServerFailsWithItsReason)
{
    QString err;
    // A backtick would end a quoted name early in SQL, so the name must be refused with a message
    // that repeats it.
    EXPECT_EQ(Run(QStringLiteral("a`b"), &err), 1);
    EXPECT_TRUE(err.contains("invalid database name a`b")) << err.toStdString();
    // Port 1 is taken as one where no database server answers.
    EXPECT_EQ(Run(database, &err, QStringLiteral("1")), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("the code lists of database ") + database + QStringLiteral(" cannot be written: ")))
        << err.toStdString();
    // Neither failed run may leave a table behind in the test's database.
    EXPECT_EQ(Scalar("select count(*) from information_schema.tables where table_schema=database()"), "0");
}
