/*
 * Checks that RTF is read into the right formats and that writing it loses none of what
 * DescribeDocument shows. Input is either a short body put behind kHead or a fixture file; Read()
 * turns it into a document, which is then examined through its description or directly by block
 * and fragment. Several tests go on to write the document, read it back and compare the two
 * descriptions. One test also runs soffice as a separate process and needs it on the path. The
 * last tests cover input that is refused and characters that must not become text.
 */
#include "DocDescribe.h"

#include "platform/richtext/Rtf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <memory>

using namespace platform::richtext;

namespace {

// Uses EXPECT_TRUE because GoogleTest's ASSERT macros cannot be used in a function that returns a
// value. A failed read is recorded and the caller still gets a document.
std::unique_ptr<QTextDocument> Read(const QByteArray& rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    EXPECT_TRUE(ReadRtf(rtf, *doc));
    return doc;
}

// Leaves the outer group open: the test adds a body and the closing brace. The colour table begins
// with an empty entry, so \cf0 is the automatic colour, \cf1 red, \cf2 blue, 3 yellow and 4 grey.
// Font 0, Times New Roman, applies where a body names no font.
const QByteArray kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
    "{\\f2\\fnil\\fcharset2 Symbol;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
    "\\red255\\green255\\blue0;\\red200\\green200\\blue200;}\n";

struct Case {
    const char* name;
    QByteArray body;
    // Looked up as substrings of the description, in no particular order, so part of a line is
    // enough.
    QStringList expect;  // lines the first reading must show
};

// The expected values follow from RTF's units. \fs20 counts half points and gives "Arial 10".
// \sl360\slmult1 is a multiple of 240, so 150 percent, while \sl-300 is an exact 15 points, shown
// as 20 document units. \cellx gives right edges, so 2000 and 6000 make columns of 2000 and 4000.
// In the merged table the last row has no edge at 4000, so its second cell spans two of the three
// columns.
const Case kCases[] = {
    {"character formats",
     "Plain {\\b bold} {\\i italic} {\\ul under}{\\uld dot}{\\uldash dash}{\\strike gone} x{\\super 2} H{\\sub 2}O\\par",
     {"\"bold\" {Times New Roman 12 b}", "\"italic\" {Times New Roman 12 i}", "\"under\" {Times New Roman 12 u1}",
      "\"dot\" {Times New Roman 12 u3}", "\"gone\" {Times New Roman 12 s}", "\"2\" {Times New Roman 12 v1}",
      "\"2\" {Times New Roman 12 v2}"}},
    {"fonts and colours",
     "{\\f1\\fs20 Arial ten}{\\fs48 big}{\\cf1 red}{\\highlight3 yellow}{\\cf2\\cb3 both}{\\cf0 auto}\\par",
     {"\"Arial ten\" {Arial 10}", "\"big\" {Times New Roman 24}", "\"red\" {Times New Roman 12 fg#ff0000}",
      "\"yellow\" {Times New Roman 12 bg#ffff00}", "\"both\" {Times New Roman 12 fg#0000ff bg#ffff00}",
      "\"auto\" {Times New Roman 12}"}},
    {"characters",
     "caf\\'e9 \\'80 \\u8377? rupees \\{braces\\} back\\\\slash \\uc2\\u8212xy\\uc1 tab\\tab end\\line next\\~nb\\par",
     {QString::fromUtf8("\"café € ₹ rupees {braces} back\\slash —tab\tend\u2028next\u00A0nb\"")}},
    {"paragraphs",
     "\\pard\\qc centre\\par\\pard\\qr right\\par\\pard\\qj justified\\par"
     "\\pard\\li720\\ri360\\fi-360\\sb120\\sa240 indents\\par\\pard\\keepn\\keep keep\\par"
     "\\pard\\pagebb new page\\par\\pard\\sl360\\slmult1 one and half\\par\\pard\\sl-300\\slmult0 exact\\par",
     {"P align=4 li=0", "P align=2 li=0", "P align=8 li=0", "P align=1 li=720 ri=360 fi=-360 sb=120 sa=240",
      "keepn keep", "pagebb", "lh=1:150.00", "lh=2:20.00"}},
    {"tabs", "\\pard\\tx1440\\tqr\\tx5000\\tqc\\tx7000 a\\tab b\\tab c\\par", {"tab0@1440 tab1@5000 tab2@7000"}},
    {"bullets, old form",
     "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 one\\par"
     "{\\pntext\\f2\\'B7\\tab}two\\par\\pard between\\par"
     "\\pard{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb\\'B7}}\\fi-360\\li360 again\\par",
     {"P align=1 li=360 ri=0 fi=-360 sb=0 sa=0 list#1 style=-1", "list#2 style=-1"}},
    {"numbers, old form",
     "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\fi-360\\li720 one\\par"
     "{\\pntext 2.\\tab}two\\par"
     "\\pard{\\pntext a)\\tab}{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxtb (}{\\pntxta )}}\\fi-360\\li720 alpha\\par",
     {"list#1 style=-4 '' '.'", "list#2 style=-5 '(' ')'"}},
    {"lists, newer form",
     "\\pard\\ls1\\ilvl0\\fi-360\\li720{\\listtext \\u8226?\\tab}b1\\par"
     "\\pard\\ls1\\fi-360\\li720{\\listtext \\u8226?\\tab}b2\\par\\pard plain between\\par"
     "\\pard\\ls2\\fi-360\\li720{\\listtext iv.\\tab}roman\\par",
     {"li=720 ri=0 fi=-360 sb=0 sa=0 list#1 style=-1", "list#2 style=-7 '' '.'"}},
    {"table",
     "before\\par\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrdb\\brdrw20"
     "\\brdrcf1\\clbrdrr\\brdrs\\brdrw10\\clcbpat4\\cellx2000\\clvertalc\\cellx6000"
     "\\pard\\intbl{\\b Name}\\cell\\pard\\intbl first\\par second\\cell\\row"
     "\\trowd\\trgaph108\\cellx2000\\cellx6000\\pard\\intbl PAN\\cell\\pard\\intbl #PAN#\\cell\\row"
     "\\pard after\\par",
     {"T 2x2 pad=108 align=0 widths=1:2000,1:4000,", "C0,0 span=1x1 t=10/3/#000000 l=10/3/#000000 b=20/4/#ff0000",
      "bg=#c8c8c8", "C0,1 span=1x1 t=- l=- b=- r=- bg=- va=3", "\"second\"", "\"after\""}},
    {"merged cells",
     "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\clvmgf\\cellx6000\\pard\\intbl wide\\cell\\cell tall\\cell\\row"
     "\\trowd\\cellx2000\\cellx4000\\clvmrg\\cellx6000\\pard\\intbl a\\cell b\\cell\\cell\\row"
     "\\trowd\\cellx2000\\cellx6000\\pard\\intbl c\\cell d\\cell\\row",
     {"T 3x3", "C0,0 span=1x2", "C0,2 span=2x1", "C2,1 span=1x2"}},
    {"table at the start", "\\trowd\\cellx3000\\pard\\intbl only\\cell\\row", {"T 1x1", "\"only\""}},
    {"page", "\\paperw16838\\paperh11906\\margl720\\margr720\\margt1000\\margb900\\landscape body\\par",
     {"page 16838x11906 720,720,1000,900 landscape"}},
    {"page break inside a paragraph", "one\\page two\\par", {"\"one\"", "pagebb"}},
    {"empty document", "", {"page 12240x15840 1800,1800,1440,1440"}},
    {"empty paragraphs keep their font", "text\\par\\pard\\qc\\f1\\fs20\\par", {"P align=4 li=0 ri=0 fi=0 sb=0 sa=0 mark{Arial 10}"}},
};

class RtfRoundTrip : public ::testing::TestWithParam<Case> {};

// Goes three steps: the first reading must show the expected pieces, the second reading must be
// described like the first, and the second writing must equal the first.
TEST_P(RtfRoundTrip, WrittenDocumentReadsBackTheSame)
{
    const Case& c = GetParam();
    auto first = Read(kHead + c.body + "}");
    const QString shown = DescribeDocument(*first);
    for (const QString& e : c.expect) EXPECT_TRUE(shown.contains(e)) << "missing: " << e.toStdString() << "\nin:\n" << shown.toStdString();

    const QByteArray written = WriteRtf(*first);
    // The cast matters where char is signed: the byte 0xE9 would be -23 there and pass as less
    // than 0x80.
    for (char ch : written) ASSERT_TRUE(static_cast<unsigned char>(ch) < 0x80) << "RTF is written in ASCII";
    auto second = Read(written);
    // Both sides become std::string so that a failure prints readable text with the lines that
    // differ.
    EXPECT_EQ(DescribeDocument(*second).toStdString(), shown.toStdString());
    // Comparing the bytes also catches differences that the description does not show, and proves
    // that repeated saving does not keep changing the file.
    EXPECT_EQ(WriteRtf(*second).toStdString(), written.toStdString());
}

// Turns a case name into one GoogleTest accepts: "numbers, old form" becomes "numbers__old_form".
// Two names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
                             return n;
                         });

// A document made with Qt's own editing calls, as the editor and the pad make them.
TEST(RtfWriter, DocumentBuiltInTheEditorReadsBackAsItLooks)
{
    QTextDocument doc;
    // The first run has no font of its own and is described with this one. The document read back
    // starts from Qt's default font, so the writer must carry Arial 11 over in the RTF.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Heading"));
    // Sets just weight and colour; family and size still come from the document's default font,
    // and the file has to state them all the same.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0, 0, 128));
    c.insertText(QStringLiteral(" bold part"), bold);
    c.insertBlock();
    // The current block becomes the first item, and the plain insertBlock() that follows copies
    // its format, so the second item joins the same list.
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("item one"));
    c.insertBlock();
    c.insertText(QStringLiteral("item two"));
    QTextBlockFormat plain;
    // The empty format belongs to no list, so the list ends here; insertBlock() without a format
    // would have carried it on into this paragraph.
    c.insertBlock(plain);
    c.setBlockFormat(plain);
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 200)});
    QTextTable* t = c.insertTable(1, 2, tf);
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
    // Sizes are in twips; 11906 by 16838 is A4 upright. It differs from the 12240 by 15840 that a
    // document without page settings shows, so a lost page setup cannot go unnoticed.
    SetPageSetup(doc, PageSetup{11906, 16838, 953, 953, 1440, 1440, false});

    auto back = Read(WriteRtf(doc));
    EXPECT_EQ(DescribeDocument(*back).toStdString(), DescribeDocument(doc).toStdString());
    EXPECT_EQ(back->toPlainText(), doc.toPlainText());
}

// Reads from Qt's resources, so the file must be built into the test program. If it cannot be
// opened, the failure is recorded and an empty array returned.
QByteArray Fixture(const char* name)
{
    QFile f(QStringLiteral(":/richtext/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

TEST(RtfReader, ReminderPadWelcomeNoteLoadsWithItsFormatting)
{
    auto doc = Read(Fixture("welcome-note.rtf"));
    // The steps below walk through five blocks with next() and look into their fragments, so a
    // document of another length has to stop the test here.
    ASSERT_EQ(doc->blockCount(), 5);
    QTextBlock b = doc->begin();
    EXPECT_EQ(b.text(), "Welcome to Reminder Pad");
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(b.blockFormat().boolProperty(KeepWithNext));
    EXPECT_EQ(UnitsToTwips(b.blockFormat().topMargin()), 100);
    EXPECT_EQ(UnitsToTwips(b.blockFormat().bottomMargin()), 100);
    // The format of the first run, not the block's: visible text takes its font from its fragment.
    QTextCharFormat h = b.begin().fragment().charFormat();
    EXPECT_EQ(h.fontFamilies().toStringList().value(0), "Times New Roman");
    EXPECT_EQ(h.fontPointSize(), 14);
    EXPECT_EQ(h.fontWeight(), QFont::Bold);

    const QTextBlock b1 = b.next(), b2 = b1.next();
    EXPECT_EQ(b1.text(), "You use as a reminder program.");
    EXPECT_EQ(b2.text(), "You use to store Client information.");
    // Has to be fatal, since the list is dereferenced two lines on.
    ASSERT_NE(b1.textList(), nullptr);
    // The same pointer means one list object, so the second item continues the first one's list
    // and does not start a new one.
    EXPECT_EQ(b1.textList(), b2.textList());
    EXPECT_EQ(b1.textList()->format().style(), QTextListFormat::ListDisc);
    for (const QTextBlock& item : {b1, b2}) {
        EXPECT_EQ(UnitsToTwips(item.blockFormat().leftMargin()), 360);
        EXPECT_EQ(item.blockFormat().intProperty(FirstIndentTwips), -360);
        EXPECT_EQ(UnitsToTwips(item.blockFormat().topMargin()), 100);
        const QTextCharFormat f = item.begin().fragment().charFormat();
        EXPECT_EQ(f.fontPointSize(), 12);
        EXPECT_NE(f.fontWeight(), QFont::Bold);
    }
    const QTextBlock b3 = b2.next(), b4 = b3.next();
    EXPECT_TRUE(b3.text().isEmpty());
    EXPECT_EQ(b3.textList(), nullptr);
    EXPECT_EQ(UnitsToTwips(b3.blockFormat().bottomMargin()), 100);
    EXPECT_TRUE(b4.text().isEmpty());
    EXPECT_EQ(b4.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // An empty paragraph has no fragment, so its font can be found only in the block's character
    // format.
    EXPECT_EQ(b4.charFormat().fontFamilies().toStringList().value(0), "Arial");
    EXPECT_EQ(b4.charFormat().fontPointSize(), 10);
}

TEST(RtfReader, LibreOfficeDocumentLoadsWithTextListsTableAndPage)
{
    auto doc = Read(Fixture("libreoffice-style.rtf"));
    const QString d = DescribeDocument(*doc);
    // The figures hang together: 11906 less two margins of 1134 leaves 9638, which is where the
    // right tab stands and what the two column widths, 3212 and 6426, add up to. The character
    // U+2028 in the last entry is a line break within one paragraph.
    const QStringList expect = {
        "page 11906x16838 1134,1134,1134,1134",
        "P align=4 li=0 ri=0 fi=0 sb=240 sa=120 keepn",
        QString::fromUtf8("\"Form 16 — Certificate\" {Liberation Sans 14 b}"),
        "\"Name: \" {Liberation Serif 12 i}",
        "\"#Full Name#\" {Liberation Serif 12 u1 fg#ff0000}",
        QString::fromUtf8("\" ₹ 5,000 café\" {Liberation Serif 12}"),
        "\" marked\" {Liberation Serif 12 bg#ffff00}",
        "li=720 ri=0 fi=-360 sb=0 sa=0 list#1 style=-1",
        "\"Second bullet\"",
        "list#2 style=-4 '' '.'",
        "tab1@9638",
        "T 2x2 pad=0 align=0 widths=1:3212,1:6426,",
        "C0,0 span=1x1 t=10/3/#000000 l=10/3/#000000 b=10/3/#000000 r=- bg=#d9d9d9",
        "\"PAN\" {Liberation Serif 12 b}",
        "\"#Full Address(OA)#\"",
        QString::fromUtf8("P align=2"),
        QString::fromUtf8("\"Signed\u2028Place: Pune\""),
    };
    for (const QString& e : expect) EXPECT_TRUE(d.contains(e)) << "missing: " << e.toStdString() << "\nin:\n" << d.toStdString();
    // The second bullet continues the first list; the numbered one is its own.
    EXPECT_EQ(d.count("list#1"), 2);
}

// Written by LibreOffice Writer 7.4 itself (soffice --headless --convert-to rtf of a small HTML page).
TEST(RtfReader, LibreOfficeWriterOutputLoadsWithItsTextAndFormatting)
{
    auto doc = Read(Fixture("libreoffice-writer.rtf"));
    const QString text = doc->toPlainText();
    for (const char* part : {"Deed of Partnership", "partner’s heirs – as stated below.", "₹ 5,00,000", "Profit share: 50%",
                             "A. K. Shah", "Signed"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\nin:\n" << text.toStdString();
    const QString d = DescribeDocument(*doc);
    // The quotation marks belong to the description, so "Mumbai" must be a run of its own, set
    // apart from its neighbours by its format.
    for (const char* part : {"\"Mumbai\" {", "T 2x2"})
        EXPECT_TRUE(d.contains(QString::fromUtf8(part))) << part << "\nin:\n" << d.toStdString();
    // All start false and are set in one pass over the document, so text that is never found fails
    // its check just as a wrong format does.
    bool bold = false, italic = false, underline = false, red = false, centred = false, right = false, listed = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const auto align = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (b.text().contains("Deed of Partnership")) centred = align == Qt::AlignHCenter;
        if (b.text().contains("Signed")) right = align == Qt::AlignRight;
        if (b.text().contains("Capital")) listed = b.textList() != nullptr;
        // Formats are read by fragment, so a phrase counts only if it lies whole within one run.
        // Where several runs hold the same word, the last one decides.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.text().contains("Mumbai")) bold = f.charFormat().fontWeight() >= QFont::Bold;
            if (f.text().contains("first")) italic = f.charFormat().fontItalic();
            if (f.text().contains("Anil Kumar Shah")) underline = f.charFormat().fontUnderline();
            if (f.text().contains("Signed")) red = f.charFormat().foreground().color() == QColor(0xc0, 0, 0);
        }
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_TRUE(underline);
    EXPECT_TRUE(red);
    EXPECT_TRUE(centred);
    EXPECT_TRUE(right);
    EXPECT_TRUE(listed);
}

// LibreOffice's text of an RTF document: what a user of LibreOffice sees, markers included.
QString AsLibreOfficeShowsIt(const QByteArray& rtf)
{
    // The directory holds the input, the output and the LibreOffice profile, and is deleted with
    // its contents when the function returns, so the result must have been read by then.
    QTemporaryDir dir;
    QFile in(dir.path() + "/doc.rtf");
    if (!in.open(QIODevice::WriteOnly) || in.write(rtf) != rtf.size()) return "cannot write";
    // Closing writes the buffered bytes to disk before the other process opens the file by name.
    in.close();
    QProcess office;
    // A profile of its own keeps this run apart from the user's settings and from a LibreOffice
    // that is already open, which could otherwise take over the request.
    office.start("soffice", {"-env:UserInstallation=file://" + dir.path() + "/profile", "--headless", "--convert-to",
                             "txt:Text (encoded):UTF8", "--outdir", dir.path() + "/out", in.fileName()});
    // Waits up to two minutes. Failures come back as ordinary text, so a caller that compares two
    // results must first check that one of them is a real conversion.
    if (!office.waitForFinished(120000) || office.exitCode() != 0) return "LibreOffice failed";
    QFile out(dir.path() + "/out/doc.txt");
    if (!out.open(QIODevice::ReadOnly)) return "no text came out";
    QString text = QString::fromUtf8(out.readAll());
    // A byte order mark left in front would defeat the caller's check of how the text begins.
    text.remove(QChar(0xFEFF));
    // lines without their leading blanks: its text export indents an outline heading as a list item
    QStringList lines = text.replace("\r\n", "\n").split(u'\n');
    for (QString& l : lines) l.remove(QRegularExpression("^\\s+"));
    return lines.join(u'\n');
}

// Written by LibreOffice Writer 7.4 itself from libreoffice-headings.fodt:
// headings in its outline without numbers, a numbered, a bulleted and a lettered list, a table.
TEST(RtfReader, ListsOfLibreOfficesListTableKeepTheirKindAndHeadingsStayPlain)
{
    // Kept as bytes, because LibreOffice converts the same input again at the end for comparison.
    const QByteArray original = Fixture("libreoffice-headings.rtf");
    auto doc = Read(original);
    struct Expect {
        const char* text;
        bool listed;
        QTextListFormat::Style style;
        const char* prefix;
        const char* suffix;
    };
    const std::vector<Expect> expect = {
        {"AFFIDAVIT", false, {}, "", ""},
        {"I, the deponent, state on oath as follows.", false, {}, "", ""},
        {"Particulars of the deponent", false, {}, "", ""},
        {"That I am the assessee named in the return.", true, QTextListFormat::ListDecimal, "", "."},
        {"That nothing material has been concealed.", true, QTextListFormat::ListDecimal, "", "."},
        {"Documents enclosed", false, {}, "", ""},
        {"Copy of the PAN card", true, QTextListFormat::ListDisc, "", ""},
        {"second lettered clause", true, QTextListFormat::ListLowerAlpha, "(", ")"},
        {"VERIFICATION", false, {}, "", ""},
    };
    for (const Expect& e : expect) {
        // Looks for a block whose whole text equals the entry. List markers are no part of the
        // block's text, so an item whose marker had been read in as text would not be found.
        QTextBlock b = doc->begin();
        while (b.isValid() && b.text() != QString::fromUtf8(e.text)) b = b.next();
        ASSERT_TRUE(b.isValid()) << e.text << "\n" << DescribeDocument(*doc).toStdString();
        // Fatal, because a listed entry has its list dereferenced below; entries that are not
        // listed end here.
        ASSERT_EQ(b.textList() != nullptr, e.listed) << e.text;
        if (!e.listed) continue;
        const QTextListFormat f = b.textList()->format();
        EXPECT_EQ(f.style(), e.style) << e.text;
        EXPECT_EQ(f.numberPrefix(), e.prefix) << e.text;
        EXPECT_EQ(f.numberSuffix(), e.suffix) << e.text;
    }
    // the three numbered items are one list: 1., 2., 3.
    QTextBlock third = doc->begin();
    while (third.isValid() && !third.text().startsWith("That nothing")) third = third.next();
    ASSERT_TRUE(third.isValid());
    // itemText() puts together prefix, number and suffix from the item's place in its list, so
    // "3." shows that two items stand before it in the same list.
    EXPECT_EQ(third.textList()->itemText(third), "3.");
    EXPECT_TRUE(DescribeDocument(*doc).contains("T 2x2"));

    // saved and read back: the same document; and LibreOffice shows the same markers and text as before
    const QByteArray saved = WriteRtf(*doc);
    auto back = Read(saved);
    EXPECT_EQ(DescribeDocument(*back).toStdString(), DescribeDocument(*doc).toStdString());
    const QString before = AsLibreOfficeShowsIt(original), after = AsLibreOfficeShowsIt(saved);
    // Guards the comparison below: if both conversions failed alike, the two error texts would be
    // equal and the test would pass without comparing any document.
    EXPECT_TRUE(before.startsWith("AFFIDAVIT\n")) << before.toStdString();
    EXPECT_EQ(after.toStdString(), before.toStdString());
}

TEST(RtfReader, RefusesWhatIsNotRtf)
{
    QTextDocument doc;
    // Old content shows that a refused read leaves the document empty and does not keep what was
    // there.
    doc.setPlainText(QStringLiteral("old"));
    EXPECT_FALSE(ReadRtf("plain text, not rich", doc));
    EXPECT_TRUE(doc.toPlainText().isEmpty());
    // A UTF-8 byte order mark and blanks may come before the opening brace.
    EXPECT_TRUE(IsRtf("\xEF\xBB\xBF  {\\rtf1 x}"));
    ASSERT_TRUE(ReadRtf("\xEF\xBB\xBF{\\rtf1 x}", doc));
    EXPECT_EQ(doc.toPlainText(), "x");
    // A signature cut off before "rtf" is complete does not count.
    EXPECT_FALSE(IsRtf("{\\rt"));
}

TEST(RtfReader, StructureCharactersNeverEnterAsText)
{
    QTextDocument doc;
    // Negative values stand for the number plus 65536: -560 and -559 are U+FDD0 and U+FDD1, which
    // Qt uses inside a document to mark the start and end of a frame, and -4 is U+FFFC, its
    // placeholder for embedded objects. 10 is a line feed and 8233 the paragraph separator. The
    // question marks are the substitutes for readers without Unicode and are skipped as well.
    ASSERT_TRUE(ReadRtf("{\\rtf1 a\\u10?b\\u8233?c\\u-560?\\u-559?\\u1?d\\u-4?\\par}", doc));
    EXPECT_EQ(doc.toPlainText(), "abcd");
    // One block shows that neither the line feed nor the separator split the paragraph, and that
    // the final \par adds no empty one.
    EXPECT_EQ(doc.blockCount(), 1);
}

}  // namespace
