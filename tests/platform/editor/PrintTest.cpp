// The printed page measured in the PDF that the editor prints: text box,
// indents, paper and nothing added (pdftotext -bbox gives each word's box in points).
#include "support/FakeDialogs.h"
#include "support/TestEnv.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/editor/EditorTables.h"
#include "platform/richtext/Rtf.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::DocumentEditor;

namespace {

// The box is in points from the top left corner of the page, so yMin is the upper edge and yMax
// the lower. page counts from 0.
struct Word {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

struct Pdf {
    QList<QSizeF> pages;
    QList<Word> words;
    // Compares whole words, case included, and keeps the order of the output. Tests take value(0)
    // of the result: a missing word then gives a Word of zeros, which fails the position check
    // instead of indexing out of range.
    QList<Word> find(const QString& text) const
    {
        QList<Word> r;
        for (const Word& w : words)
            if (w.text == text) r << w;
        return r;
    }
};

// Runs pdftotext, with the dash sending its output to standard output, and parses that. If the
// tool is missing or takes over 30 seconds, the failure is recorded and the result may be empty.
Pdf Measure(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    Pdf r;
    // One pattern with two alternatives keeps pages and words in the order of the output: a page
    // tag fills groups 1 and 2, a word tag groups 3 to 7. Escaped characters in a word stay as
    // they are.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
                       "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // An empty first group marks a word. Its page is the number of page tags seen so far less
        // one, so words after the second tag get 1.
        if (!m.captured(1).isEmpty()) r.pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        else
            r.words << Word{int(r.pages.size()) - 1, m.captured(3).toDouble(), m.captured(4).toDouble(),
                            m.captured(5).toDouble(), m.captured(6).toDouble(), m.captured(7)};
    }
    return r;
}

class Printing : public ::testing::Test {
protected:
    TestEnv env;
    FakeDialogs dialogs;
    DocumentEditor editor;

    // Takes RTF all the way to a measured PDF. The file names are fixed, so a second call in the
    // same test overwrites the first output.
    Pdf Print(const QByteArray& rtf)
    {
        EXPECT_TRUE(editor.OpenDocument(env.write(QStringLiteral("form.qor"), rtf)));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString out = env.path(QStringLiteral("form.pdf"));
        printer.setOutputFileName(out);
        editor.PrintTo(printer);
        return Measure(out);
    }
};

// Two copies wrap over several lines at 12 points. The space at the end keeps the words apart
// where copies join, and the QByteArray type lets literals be added with plus.
const QByteArray kLong = "Income from salary, house property, business or profession, capital gains and other "
                         "sources is computed separately under each head and then aggregated for the year ";

TEST_F(Printing, TextBoxAndIndentsAreTheDocumentsOwn)
{
    // A4, 1 inch margins; a first-line indent of 36 pt; a left indent of 72 pt
    const Pdf pdf = Print("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                          "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\fs24"
                          "\\pard Opening " + kLong + kLong + "\\par"
                          "\\pard\\fi720 Indented " + kLong + kLong + "\\par"
                          "\\pard\\li1440 Shifted\\par"
                          "\\pard\\qr Rightmost\\par}");
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_NEAR(pdf.pages[0].width(), 595.3, 0.5);
    EXPECT_NEAR(pdf.pages[0].height(), 841.9, 0.5);
    // RTF lengths are in twips, 20 to the point: 1440 is 72 points, 720 is 36, and the paper width
    // of 11906 is 595.3. The text therefore ends at 523.28.
    const double left = 72, right = 595.28 - 72, top = 72;

    const Word opening = pdf.find(QStringLiteral("Opening")).value(0);
    EXPECT_NEAR(opening.xMin, left, 1.5);
    EXPECT_GE(opening.yMin, top - 0.5);
    EXPECT_LT(opening.yMin, top + 6);
    const Word indented = pdf.find(QStringLiteral("Indented")).value(0);
    EXPECT_NEAR(indented.xMin, left + 36, 1.5);
    EXPECT_NEAR(pdf.find(QStringLiteral("Shifted")).value(0).xMin, left + 72, 1.5);
    EXPECT_NEAR(pdf.find(QStringLiteral("Rightmost")).value(0).xMax, right, 1.5);

    // wrapped lines start at the left margin and fill the 451 pt line
    double lineStartMin = 1e9, lineEndMax = 0;
    int lines = 0;
    double lastY = -1;
    for (const Word& w : pdf.words) {
        // Stops below the first line of the Indented paragraph, so the loop sees the whole Opening
        // paragraph and that one line. A word more than a point lower than the one before starts a
        // new line.
        if (w.yMin > indented.yMin + 1) break;
        if (w.yMin > lastY + 1) {
            ++lines;
            if (w.text != u"Opening") lineStartMin = std::min(lineStartMin, w.xMin);
        }
        lineEndMax = std::max(lineEndMax, w.xMax);
        lastY = w.yMin;
    }
    EXPECT_GE(lines, 4);
    EXPECT_NEAR(lineStartMin, left, 1.5);
    EXPECT_LE(lineEndMax, right + 0.5);
    // The text is not justified, so a line ends where the next word did not fit. The longest must
    // come within 40 points of the margin, or the width is not being used.
    EXPECT_GT(lineEndMax, right - 40);
    for (const Word& w : pdf.words) {
        EXPECT_GE(w.xMin, left - 0.5) << w.text.toStdString();
        EXPECT_LE(w.xMax, right + 0.5) << w.text.toStdString();
    }
}

TEST_F(Printing, PagesBreakAtTheMarginsAndGetNothingAdded)
{
    // US Letter, 1.25 inch side margins, 0.5 inch top and bottom: 60 numbered lines
    QByteArray body;
    QStringList expected;
    for (int i = 1; i <= 60; ++i) {
        body += "\\pard Clause " + QByteArray::number(i) + "\\par";
        expected << QStringLiteral("Clause") << QString::number(i);
    }
    const Pdf pdf = Print("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                          "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt720\\margb720\\fs28" + body + "}");
    ASSERT_EQ(pdf.pages.size(), 2);
    EXPECT_NEAR(pdf.pages[0].width(), 612, 0.5);
    EXPECT_NEAR(pdf.pages[0].height(), 792, 0.5);
    // every word printed is the document's: no page number at the foot
    QStringList printed;
    for (const Word& w : pdf.words) printed << w.text;
    // Compares all 120 words in order, two for each line, so an added word, a lost line or a
    // swapped one fails here.
    EXPECT_EQ(printed, expected);
    for (int page = 0; page < 2; ++page) {
        double yMin = 1e9, yMax = 0;
        for (const Word& w : pdf.words)
            if (w.page == page) {
                yMin = std::min(yMin, w.yMin);
                yMax = std::max(yMax, w.yMax);
                EXPECT_NEAR(w.text == u"Clause" ? w.xMin : 90, 90, 1.5);
            }
        EXPECT_GE(yMin, 36 - 0.5) << page;
        EXPECT_LT(yMin, 36 + 6) << page;
        EXPECT_LE(yMax, 792 - 36 + 0.5) << page;
    }
    // the first page is full down to its bottom margin
    double lastOnFirst = 0;
    for (const Word& w : pdf.words)
        if (w.page == 0) lastOnFirst = std::max(lastOnFirst, w.yMax);
    // A page broken far too early would still pass the limits above. 30 points is less than two
    // lines of this 14 point type, so the page must be filled to about the last line that fits.
    EXPECT_GT(lastOnFirst, 792 - 36 - 30);
}

TEST_F(Printing, WidePageTurnsThePaper)
{
    int value = 0;
    // The test sets no orientation on the printer, so the turned A4 page, 841.9 by 595.3 points,
    // has to come from the document through PrintTo.
    EXPECT_TRUE(editor.NewDocument(QStringLiteral("2"), value));
    editor.EditorText().SetText(QStringLiteral("Wide"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(env.path(QStringLiteral("wide.pdf")));
    editor.PrintTo(printer);
    const Pdf pdf = Measure(env.path(QStringLiteral("wide.pdf")));
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_NEAR(pdf.pages[0].width(), 841.9, 0.5);
    EXPECT_NEAR(pdf.pages[0].height(), 595.3, 0.5);
    EXPECT_NEAR(pdf.find(QStringLiteral("Wide")).value(0).xMin, 36, 1.5);
    EXPECT_GE(pdf.find(QStringLiteral("Wide")).value(0).yMin, 54 - 0.5);
}

TEST_F(Printing, HeaderAndFooterOnEveryPageInsideTheMargins)
{
    // A4 with 1 inch margins, three pages of numbered lines, a centred header and a right footer.
    QByteArray body;
    for (int i = 1; i <= 120; ++i) body += "\\pard Clause " + QByteArray::number(i) + "\\par";
    const Pdf pdf = Print("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                          "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\fs24"
                          "{\\header\\pard\\qc Rate Heading\\par}{\\footer\\pard\\qr Qor Foot\\par}" + body + "}");
    ASSERT_GE(pdf.pages.size(), 3);
    const double left = 72, right = 595.28 - 72, top = 72, bottom = 841.89 - 72;
    const QList<Word> heads = pdf.find(QStringLiteral("Heading"));
    const QList<Word> feet = pdf.find(QStringLiteral("Foot"));
    // Also guards the indexing below: heads[page] and feet[page] exist for each page, and the page
    // checks then rule out two on one page and none on another.
    ASSERT_EQ(heads.size(), pdf.pages.size()) << "a header on every page";
    ASSERT_EQ(feet.size(), pdf.pages.size()) << "a footer on every page";
    const Word rate = pdf.find(QStringLiteral("Rate")).value(0);
    for (int page = 0; page < pdf.pages.size(); ++page) {
        const Word& h = heads[page];
        const Word& f = feet[page];
        EXPECT_EQ(h.page, page);
        EXPECT_EQ(f.page, page);
        EXPECT_GE(h.yMin, top - 0.5) << page;
        EXPECT_LT(h.yMin, top + 6) << page;
        EXPECT_LE(f.yMax, bottom + 0.5) << page;
        EXPECT_GT(f.yMax, bottom - 14) << page;
        EXPECT_NEAR(f.xMax, right, 1.5) << "the footer to the right";
        // the body never runs into them
        for (const Word& w : pdf.words) {
            if (w.page != page || w.text == u"Heading" || w.text == u"Foot" || w.text == u"Rate" || w.text == u"Qor")
                continue;
            // y grows downwards: a body word has to start below the lower edge of the header and
            // end above the upper edge of the footer.
            EXPECT_GT(w.yMin, h.yMax) << w.text.toStdString();
            EXPECT_LT(w.yMax, f.yMin) << w.text.toStdString();
            EXPECT_GE(w.xMin, left - 0.5);
        }
    }
    // Rate starts the header line and Heading ends it, so their common middle must lie at 297.64,
    // halfway between 72 and 523.28.
    EXPECT_NEAR((rate.xMin + heads[0].xMax) / 2, (left + right) / 2, 2) << "the header centred";
    // every clause is printed once
    int clauses = 0;
    for (const Word& w : pdf.words) clauses += w.text == u"Clause";
    EXPECT_EQ(clauses, 120);
}

TEST_F(Printing, PageSizeSetsTheOrientationAndMarginsLeaveIt)
{
    int value = 0;
    EXPECT_TRUE(editor.NewDocument(QStringLiteral("2"), value));
    platform::EditorTables t(editor);
    // No call here sets the orientation itself: 20000 against 16837 makes the page wide, and the
    // width of 10000 further down makes it high again.
    t.SetPageWidth(20000);
    t.SetPageHeight(16837);
    EXPECT_TRUE(platform::richtext::GetPageSetup(editor.Document()).landscape) << "wider than high";
    t.SetPageMarginL(500);
    t.SetPageMarginR(700);
    auto page = platform::richtext::GetPageSetup(editor.Document());
    EXPECT_TRUE(page.landscape) << "margins leave the orientation";
    EXPECT_EQ(page.paperWidth, 20000);
    EXPECT_EQ(page.marginLeft, 500);
    EXPECT_EQ(page.marginRight, 700);
    EXPECT_EQ(t.PageMarginR(), 700);
    t.SetPageWidth(10000);
    page = platform::richtext::GetPageSetup(editor.Document());
    EXPECT_FALSE(page.landscape) << "higher than wide";
    EXPECT_EQ(page.paperHeight, 16837);
    EXPECT_EQ(page.marginLeft, 500);
}

TEST_F(Printing, HeaderAndFooterKeptThroughSaveAndOpen)
{
    int value = 0;
    EXPECT_TRUE(editor.NewDocument(QStringLiteral("2"), value));
    platform::EditorTables t(editor);
    // The parts are bits, 1 for the header and 4 for the footer, as the texts read back below
    // show. HeaderFooterActivate picks the part that the alignment and text after it go to.
    t.SetHeaderFooter(1 | 4);
    t.HeaderFooterActivate(4);
    t.SetAlignment(1);
    t.SetSelText(QStringLiteral("Yav Form - A Qor Software Product"));
    t.HeaderFooterActivate(1);
    t.SetAlignment(2);
    // Braces and the backslash are control characters in RTF and the accented letters lie outside
    // ASCII, so the text survives only if writing escapes them and reading undoes that.
    t.SetSelText(QStringLiteral("Grid R\u00e9sum\u00e9 {1} \\ 2"));
    // 16 leads back to the body; otherwise this text would land in the header.
    t.HeaderFooterActivate(16);
    t.SetSelText(QStringLiteral("Body"));
    const QString file = env.path(QStringLiteral("kept.rtf"));
    editor.SaveAs(file);

    DocumentEditor other;
    EXPECT_TRUE(other.OpenDocument(file));
    const QTextDocument& doc = other.Document();
    EXPECT_EQ(platform::EditorTables::HeaderText(doc), QStringLiteral("Grid R\u00e9sum\u00e9 {1} \\ 2"));
    EXPECT_EQ(platform::EditorTables::HeaderAlignment(doc), 2);
    EXPECT_EQ(platform::EditorTables::FooterText(doc), QStringLiteral("Yav Form - A Qor Software Product"));
    EXPECT_EQ(platform::EditorTables::FooterAlignment(doc), 1);
    EXPECT_EQ(platform::EditorTables(other).HeaderFooter(), 1 | 4);
    EXPECT_EQ(doc.toPlainText().trimmed(), QStringLiteral("Body")) << "the lines stay out of the text";

    // A document without them gets none back.
    EXPECT_TRUE(editor.NewDocument(QStringLiteral("2"), value));
    editor.EditorText().SetText(QStringLiteral("Plain"));
    const QString plain = env.path(QStringLiteral("plain.rtf"));
    editor.SaveAs(plain);
    // This editor still holds the earlier header and footer, so opening the plain file has to
    // clear them.
    EXPECT_TRUE(other.OpenDocument(plain));
    EXPECT_TRUE(platform::EditorTables::HeaderText(other.Document()).isEmpty());
    EXPECT_TRUE(platform::EditorTables::FooterText(other.Document()).isEmpty());
}

}  // namespace
