#include "grids/GridHtml.h"
#include "platform/grid/FlexGrid.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Colors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::grid;
using namespace grids;

namespace {

TEST(HtmlHelpers, ColoursNumbersAndEncoding)
{
    EXPECT_EQ(ColorToHTML(0x800000u), QStringLiteral("\"#000080\""));
    EXPECT_EQ(ColorToHTML(0xFFC0C0u), QStringLiteral("\"#C0C0FF\""));
    EXPECT_EQ(ColorToHTML(0x0000FFu), QStringLiteral("\"#FF0000\""));
    const uint32_t face = platform::TranslateColor(platform::vbButtonFace);
    EXPECT_EQ(ColorToHTML(platform::vbButtonFace), ColorToHTML(face)) << "a system colour as the system draws it";

    const std::pair<const char*, bool> numbers[] = {{"1,234.50", true}, {"-12", true}, {"", true}, {"  7 ", true},
                                                    {"+5", false},      {"12-", false}, {"1.2.3", false},
                                                    {"12 kg", false},   {"--1", false}};
    for (auto [text, numeric] : numbers) EXPECT_EQ(IsNumericText(QString::fromLatin1(text)), numeric) << text;

    EXPECT_EQ(EncodeHTMLText(QStringLiteral("a<b & c")), QStringLiteral("a&lt;b &amp; c"));
    EXPECT_EQ(EncodeHTMLText(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));
    EXPECT_EQ(EncodeHTMLText(QString()), QStringLiteral("&nbsp;"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aaaaaa"))
        << "inserted text is not searched again";
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

// A grid with fixed colours of its own, columns of 1500 twips, narrower than its columns.
struct Sample {
    FlexGrid g;
    QTemporaryDir dir;
    Sample(int rows, int cols)
    {
        g.SetRows(rows);
        g.SetCols(cols);
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetFontName(QStringLiteral("Tahoma"));
        g.SetBackColor(0xFFFFFFu);
        g.SetGridColor(0xC0C0C0u);
        g.SetBackColorFixed(0xE0E0E0u);
        g.SetGridColorFixed(0x808080u);
        g.SetForeColorFixed(0x800000u);
        for (int c = 0; c < cols; ++c) g.SetColWidth(c, 1500);
        g.resize(60, 100);
    }
    QByteArray write()
    {
        const QString path = dir.filePath(QStringLiteral("grid.htm"));
        EXPECT_TRUE(SaveFlexGridToHTML(g, path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The TD lines of the file, in order.
    QStringList cells()
    {
        QStringList out;
        for (const QString& l : platform::FromAnsi(write()).split(QStringLiteral("\r\n")))
            if (l.startsWith(QStringLiteral("<TD"))) out << l;
        return out;
    }
};

TEST(HtmlExport, WholeFileLineForLine)
{
    Sample s(2, 2);
    s.g.SetTextMatrix(0, 0, QStringLiteral("Name"));
    s.g.SetTextMatrix(0, 1, QStringLiteral("Amount"));
    s.g.SetTextMatrix(1, 0, QStringLiteral("a<b & Café"));
    s.g.SetTextMatrix(1, 1, QStringLiteral("-1,250.00"));
    ASSERT_EQ(platform::TwipsPerPixelX(), 15);
    const QByteArray expected =
        "<HTML>\r\n<HEAD>\r\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1252\">\r\n"
        "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n"
        "<TITLE>VSFlexGrid Pro</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n"
        "<FONT FACE=\"Tahoma\" SIZE=1>\r\n"
        "<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER BGCOLOR=\"#FFFFFF\" BORDERCOLOR=\"#C0C0C0\" WIDTH=260>\r\n"
        "\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">Name</FONT></TD>\r\n"
        "<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">Amount</FONT></TD>\r\n"
        "</TR>\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"50%\">a&lt;b &amp; Caf\xE9</TD>\r\n"
        "<TD WIDTH=\"50%\" ALIGN=RIGHT>-1,250.00</TD>\r\n"
        "</TR>\r\n"
        "</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n\r\n";
    EXPECT_EQ(s.write(), expected);
}

TEST(HtmlExport, TableWidthFollowsAWideControl)
{
    Sample s(1, 2);
    s.g.resize(400, 100);  // 6000 twips, more than the columns' 3000
    const QString text = platform::FromAnsi(s.write());
    EXPECT_TRUE(text.contains(QStringLiteral(" WIDTH=520>"))) << "1.3 x 6000 / 15";
    EXPECT_EQ(s.cells().first().left(17), QStringLiteral("<TD WIDTH=\"25%\" B"));
}

TEST(HtmlExport, MergedBlockIsOneCellWithSpans)
{
    Sample s(4, 4);
    s.g.SetMergeCells(flexMergeFree);
    for (int r = 1; r <= 2; ++r) {
        s.g.SetMergeRow(r, true);
        for (int c = 1; c <= 3; ++c) s.g.SetTextMatrix(r, c, QStringLiteral("Block"));
    }
    for (int c = 1; c <= 3; ++c) s.g.SetMergeCol(c, true);
    const QStringList cells = s.cells();
    // Row 0: 4 cells; rows 1 and 2: column 0 and one block; row 3: 4 cells.
    ASSERT_EQ(cells.size(), 4 + 2 + 1 + 4);
    EXPECT_EQ(cells[5], QStringLiteral("<TD WIDTH=\"75%\" COLSPAN=3 ROWSPAN=2>Block</TD>"));
    EXPECT_EQ(cells[6], QStringLiteral("<TD WIDTH=\"25%\" ALIGN=RIGHT>&nbsp;</TD>"))
        << "row 2 writes only column 0 (an empty text counts as numeric)";
}

TEST(HtmlExport, HiddenRowsAndColumnsAreLeftOut)
{
    Sample s(4, 3);
    s.g.SetTextMatrix(2, 0, QStringLiteral("hidden row"));
    s.g.SetRowHidden(2, true);
    s.g.SetColHidden(1, true);
    s.g.SetColWidth(2, 0);
    const QStringList cells = s.cells();
    EXPECT_EQ(cells.size(), 3) << "three shown rows, one shown column";
    EXPECT_FALSE(cells.join(QString()).contains(QStringLiteral("hidden row")));
}

TEST(HtmlExport, BooleanDateAndCellLooks)
{
    Sample s(3, 4);
    s.g.SetTextMatrix(0, 0, QStringLiteral("Paid"));
    s.g.SetColDataType(0, flexDTBoolean);
    s.g.SetTextMatrix(1, 0, QStringLiteral("-1"));
    s.g.SetTextMatrix(2, 0, QStringLiteral("0"));
    s.g.SetColDataType(1, flexDTDate);
    s.g.SetTextMatrix(1, 1, QStringLiteral("01/04/2020"));
    s.g.SetTextMatrix(1, 2, QStringLiteral("12 kg"));
    s.g.SetTextMatrix(1, 3, QStringLiteral("Bold"));
    s.g.SetColAlignment(3, flexAlignCenterBottom);
    s.g.SetCell(flexcpFontBold, 1, 3, 1, 3, true);
    s.g.SetCell(flexcpFontUnderline, 1, 3, 1, 3, true);
    s.g.SetCell(flexcpFontName, 1, 3, 1, 3, QStringLiteral("Verdana"));
    s.g.SetCell(flexcpForeColor, 1, 3, 1, 3, 0x0000FFu);
    s.g.SetCell(flexcpBackColor, 1, 3, 1, 3, 0x80C0FFu);
    const QStringList c = s.cells();
    ASSERT_EQ(c.size(), 12);
    EXPECT_TRUE(c[0].endsWith(QStringLiteral(">Paid</FONT></TD>"))) << "the header keeps its text";
    EXPECT_EQ(c[4], QStringLiteral("<TD WIDTH=\"25%\" ALIGN=CENTER>Y</TD>"));
    EXPECT_EQ(c[8], QStringLiteral("<TD WIDTH=\"25%\" ALIGN=CENTER>&nbsp;</TD>"));
    EXPECT_EQ(c[5], QStringLiteral("<TD WIDTH=\"25%\">01/04/2020</TD>")) << "a date column has no alignment";
    EXPECT_EQ(c[6], QStringLiteral("<TD WIDTH=\"25%\">12 kg</TD>"));
    EXPECT_EQ(c[7], QStringLiteral("<TD WIDTH=\"25%\" BGCOLOR=\"#FFC080\" ALIGN=CENTER VALIGN=BOTTOM>"
                                   "<FONT FACE=\"Verdana\" COLOR=\"#FF0000\"><B><U>Bold</B></U></FONT></TD>"));
}

TEST(HtmlExport, OutlineIndentFollowsTheLastNodeRow)
{
    Sample s(4, 2);
    s.g.SetOutlineBar(1);
    s.g.SetOutlineCol(0);
    s.g.SetIsSubtotal(1, true);
    s.g.SetRowOutlineLevel(1, 2);
    s.g.SetTextMatrix(1, 0, QStringLiteral("Node"));
    s.g.SetTextMatrix(2, 0, QStringLiteral("Detail"));
    const QStringList c = s.cells();
    const QString eight = QStringLiteral("&nbsp").repeated(8);
    EXPECT_TRUE(c[2].contains(QStringLiteral(">") + eight + QStringLiteral("Node<")));
    EXPECT_TRUE(c[4].contains(QStringLiteral(">") + eight + QStringLiteral("Detail<")));
    EXPECT_FALSE(c[5].contains(QStringLiteral("&nbsp&nbsp"))) << "other columns get no indent";
}

TEST(HtmlExport, AFileThatCannotBeWrittenReturnsFalse)
{
    Sample s(2, 2);
    // A folder stands where the file should go (the tests run as a user
    // whom permissions do not stop).
    const QString path = s.dir.filePath(QStringLiteral("taken.htm"));
    ASSERT_TRUE(QDir().mkpath(path));
    QString why;
    EXPECT_FALSE(SaveFlexGridToHTML(s.g, path, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(SaveFlexGridToHTML(s.g, s.dir.filePath(QStringLiteral("none/grid.htm"))));
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no half file";
}

}  // namespace
