#include "grids/GridExports.h"
#include "grids/QorGridControl.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/editor/EditorTables.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Settings.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/Ansi.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace platform::grid;
using grids::QorGridControl;

namespace {

void fill(FlexGrid& g, const QList<QStringList>& rows)
{
    g.SetRows(int(rows.size()));
    g.SetCols(int(rows.first().size()));
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.SetTextMatrix(r, c, rows[r][c]);
}

TEST(XmlExport, CleanedValuesAndElementNames)
{
    const std::pair<const char*, const char*> values[] = {
        {"1,250.00", "1250.00"}, {"01/04/2020", "01-04-2020"}, {"Amount (Net)", "Amount Net"},
        {"a=b's 50%", "abs 50"}, {"<Tom & \"Jerry\">", "&lt;Tom &amp; &quot;Jerry&quot;&gt;"}};
    for (auto [in, out] : values) EXPECT_EQ(QorGridControl::SetXMLVal(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;

    FlexGrid g;
    fill(g, {{"Code", "", "Amount (Net)", "Café"}, {"C1", "skip", "1,250.00", "é"}, {"C2", "", "-5", ""}});
    g.SetFixedRows(2);  // row 0 gives the names whatever the fixed rows
    g.SetRowHidden(2, true);
    g.SetColHidden(0, true);
    const QByteArray expected =
        "<Data_MAIN>\r\n"
        "<Data_Dtl>\r\n<Code>C1</Code>\r\n<Amount_Net>1250.00</Amount_Net>\r\n<Caf\xE9>\xE9</Caf\xE9>\r\n</Data_Dtl>\r\n"
        "<Data_Dtl>\r\n<Code>C2</Code>\r\n<Amount_Net>-5</Amount_Net>\r\n<Caf\xE9></Caf\xE9>\r\n</Data_Dtl>\r\n"
        "</Data_MAIN>\r\n";
    EXPECT_EQ(grids::GridXml(g), expected) << "hidden rows and columns go too; an empty name leaves its column out";

    FlexGrid only;
    fill(only, {{"Code", "Name"}});
    EXPECT_EQ(grids::GridXml(only), QByteArray("<Data_MAIN>\r\n</Data_MAIN>\r\n"));
}

TEST(XmlExport, ConfirmsOnlyAWholeFileAndOpensIt)
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    QorGridControl q;
    fill(*q.FlexGrid(), {{"Code", "Name"}, {"C1", "Mehta"}});
    const QString file = dir.filePath(QStringLiteral("clients.xml"));
    dialogs.files.push_back(file);
    q.cmdxml_Click();
    ASSERT_EQ(dialogs.prompts(), QStringList{QStringLiteral("File has been created sucessfully on ") + file});
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbInformation);
    EXPECT_EQ(launcher.opened, QStringList{file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<Name>Mehta</Name>\r\n"));

    // A file that cannot be written: its reason, no confirmation, nothing opened.
    dialogs.boxes.clear();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("taken.xml"))));
    dialogs.files.push_back(dir.filePath(QStringLiteral("taken.xml")));
    q.cmdxml_Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].prompt.startsWith(QStringLiteral("Cannot write ")));
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
    EXPECT_EQ(launcher.opened.size(), 1);
    // Cancel: nothing at all.
    q.cmdxml_Click();
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// A grid of five rows: header, two clients, a merged total row and a hidden row.
struct Sample {
    FlexGrid g;
    Sample()
    {
        fill(g, {{"Code", "Name", "Secret", "Amount"},
                 {"C1", "Mehta", "x", "(-) 500"},
                 {"C2", "Shah", "y", "250"},
                 {"Total", "Total", "Total", "750"},
                 {"C3", "Hidden", "z", "1"}});
        g.SetColHidden(2, true);
        g.SetRowHidden(4, true);
        g.SetMergeRow(3, true);
        g.SetColAlignment(3, flexAlignRightCenter);
        g.SetColAlignment(1, flexAlignLeftCenter);
        g.SetCell(flexcpData, 2, 3, 2, 3, QStringLiteral("=100+150"));
    }
};

TEST(ExcelExport, TitleRowsBordersMergesAndHiddenPartsLeftOut)
{
    Sample s;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
    platform::excel::WriteWorkbook(path, grids::ExcelSheet(s.g, QStringLiteral("Clients"), QStringLiteral("Caption"), true, false));
    XlsxReader x;
    ASSERT_TRUE(x.Open(path)) << x.error().toStdString();
    EXPECT_EQ(x.sheetName(), QStringLiteral("Clients"));
    // Two empty title rows, the grid from row 3; column C (Secret) and the hidden row are gone.
    EXPECT_TRUE(x.merges().contains(QStringLiteral("A1:C1")));
    EXPECT_TRUE(x.merges().contains(QStringLiteral("A2:C2")));
    EXPECT_EQ(x.cell("A1").fontSize, 12);
    EXPECT_EQ(x.cell("A2").fontSize, 10);
    EXPECT_TRUE(x.cell("A1").bold);
    EXPECT_EQ(x.value("A3"), QStringLiteral("Code"));
    EXPECT_TRUE(x.cell("A3").bold) << "the grid's row 0 is bold and centred";
    EXPECT_EQ(x.cell("B3").align, QStringLiteral("center"));
    EXPECT_EQ(x.value("C3"), QStringLiteral("Amount"));
    EXPECT_EQ(x.value("B4"), QStringLiteral("Mehta"));
    EXPECT_EQ(x.value("C4"), QStringLiteral("(-) 500")) << "no formula step without the setting";
    EXPECT_EQ(x.value("C5"), QStringLiteral("250"));
    EXPECT_EQ(x.value("A6"), QStringLiteral("Total"));
    EXPECT_TRUE(x.merges().contains(QStringLiteral("A6:C6"))) << "a merged row";
    EXPECT_EQ(x.value("B6"), QString());
    EXPECT_EQ(x.cell("A6").align, QStringLiteral("center"));
    EXPECT_EQ(x.lastRow(), 6) << "the hidden row is left out";
    EXPECT_FALSE(x.merges().join(u' ').contains(QStringLiteral("Caption"))) << "the caption row goes with rows 3 to 5";
    for (int r = 1; r <= 6; ++r) EXPECT_NE(x.value(QStringLiteral("A%1").arg(r)), QStringLiteral("Caption"));

    // Borders: around the grid and every cell of its inner rows; alignment by column.
    EXPECT_EQ(x.cell("A3").top, QStringLiteral("thin"));
    EXPECT_EQ(x.cell("C3").right, QStringLiteral("thin"));
    EXPECT_EQ(x.cell("B4").left, QStringLiteral("thin"));
    EXPECT_EQ(x.cell("B4").bottom, QStringLiteral("thin"));
    EXPECT_EQ(x.cell("C4").align, QStringLiteral("right"));
    EXPECT_EQ(x.cell("B4").align, QStringLiteral("left"));
    EXPECT_EQ(x.cell("B4").fill, QStringLiteral("FFFFFFFF")) << "a white sheet";

    // Without BorderAll the inner rows get a border only around them.
    platform::excel::WriteWorkbook(path, grids::ExcelSheet(s.g, QString(), QString(), false, false));
    ASSERT_TRUE(x.Open(path));
    EXPECT_EQ(x.cell("B4").bottom, QString());
    EXPECT_EQ(x.cell("B4").left, QStringLiteral("thin")) << "the grid's inside vertical lines";
}

TEST(ExcelExport, FormulaStep)
{
    Sample s;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.xlsx"));
    platform::excel::WriteWorkbook(path, grids::ExcelSheet(s.g, QString(), QString(), true, true));
    XlsxReader x;
    ASSERT_TRUE(x.Open(path));
    EXPECT_EQ(x.value("C4"), QStringLiteral("-500"));
    EXPECT_EQ(x.cell("C5").formula, QStringLiteral("100+150"));
}

TEST(ExcelExport, TheControlsExportHonoursTheSettingAndHiddenOnlyGrids)
{
    QTemporaryDir dir;
    platform::SetSettingsStoreFolder(dir.filePath(QStringLiteral("settings")));
    FakeDialogs dialogs;
    FakeLauncher launcher;
    QorGridControl q;
    fill(*q.FlexGrid(), {{"Code", "Amount"}, {"C1", "(-) 500"}});
    platform::SaveSetting(QStringLiteral("VX"), QStringLiteral("LX"), QStringLiteral("FUN"), QStringLiteral("1"));
    dialogs.files.push_back(dir.filePath(QStringLiteral("Rates.xls")));
    q.cmdexcel_Click();
    const QString written = dir.filePath(QStringLiteral("Rates.xlsx"));
    ASSERT_EQ(launcher.opened, QStringList{written}) << "an .xlsx name for .xlsx content";
    XlsxReader x;
    ASSERT_TRUE(x.Open(written));
    EXPECT_EQ(x.value("B4"), QStringLiteral("-500"));
    EXPECT_TRUE(dialogs.boxes.empty());

    q.FlexGrid()->SetColHidden(0, true);
    q.FlexGrid()->SetColWidth(1, 0);
    dialogs.files.push_back(dir.filePath(QStringLiteral("none.xlsx")));
    q.cmdexcel_Click();
    EXPECT_EQ(dialogs.prompts(), QStringList{QStringLiteral("Every column of the grid is hidden: there is nothing to export.")});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.xlsx"))));
    EXPECT_EQ(launcher.opened.size(), 1);
    platform::DeleteSetting(QStringLiteral("VX"), QStringLiteral("LX"), QStringLiteral("FUN"));
    platform::SetSettingsStoreFolder(QString());
}

TEST(PrintPlan, ColumnSharesOfTheUsableWidth)
{
    FlexGrid g;
    fill(g, {{"a", "b", "c"}, {"1", "2", "3"}});
    for (auto [c, w] : {std::pair{0, 1000}, std::pair{1, 1000}, std::pair{2, 2000}}) g.SetColWidth(c, w);
    EXPECT_EQ(grids::PlanPrint(g, 9000).widths, (QList<int>{2250, 2250, 4500}));
    g.SetColHidden(2, true);  // no column takes the remainder
    EXPECT_EQ(grids::PlanPrint(g, 9000).widths, (QList<int>{4500, 4500}));
    g.SetColHidden(2, false);
    g.SetRowHidden(1, true);
    EXPECT_EQ(grids::PlanPrint(g, 9000).rows, QList<int>{0});
}

struct Printout {
    platform::DocumentEditor editor;
    QorGridControl q;
    FakeDialogs dialogs;
    Printout() { q.SetEditor(&editor); }
    QTextTable* table(int id) { return platform::EditorTables::FindTable(editor.Document(), id); }
    QString cell(int row, int col)
    {
        platform::EditorTables t(editor);
        return t.TableCellText(200, row, col);
    }
    int width(int row, int col)
    {
        platform::EditorTables t(editor);
        return t.TableCellAttribute(200, row, col, 1);
    }
};

TEST(PrintGrid, PageTablesWidthsAndShownRows)
{
    Printout p;
    FlexGrid& g = *p.q.FlexGrid();
    fill(g, {{"Code", "Name", "Amount"}, {"C1", "Mehta", "1,250.00"}, {"C2", "Hidden", "1"}, {"C3", "Shah", "75"}});
    for (auto [c, w] : {std::pair{0, 1000}, std::pair{1, 1000}, std::pair{2, 2000}}) g.SetColWidth(c, w);
    g.SetRowHidden(2, true);
    g.SetCell(flexcpFontBold, 3, 1, 3, 1, true);
    bool merge = true;
    p.q.PrintGrid(QStringLiteral("Clients"), &g, merge, 1, QString(), QString());
    EXPECT_TRUE(p.dialogs.boxes.empty()) << p.dialogs.prompts().join(u'|').toStdString();
    EXPECT_FALSE(merge) << "overwritten with the last row's MergeRow";
    EXPECT_TRUE(p.editor.Window()->isVisible());
    const auto page = platform::richtext::GetPageSetup(p.editor.Document());
    EXPECT_EQ(page.paperWidth, 10000) << "4000 twips of columns: the normal page";
    EXPECT_EQ(page.paperHeight, 16837);
    EXPECT_EQ(page.marginLeft, 500);
    ASSERT_NE(p.table(100), nullptr);
    ASSERT_NE(p.table(110), nullptr);
    QTextTable* t = p.table(200);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 3) << "the shown rows";
    EXPECT_EQ(t->columns(), 3);
    EXPECT_EQ(p.width(1, 1), 2250);
    EXPECT_EQ(p.width(1, 3), 4500);
    EXPECT_EQ(p.cell(2, 2), QStringLiteral("Mehta"));
    EXPECT_EQ(p.cell(3, 2), QStringLiteral("Shah"));
    EXPECT_TRUE(t->cellAt(2, 1).firstCursorPosition().charFormat().font().bold()) << "the grid cell's bold";
    EXPECT_FALSE(t->cellAt(1, 1).firstCursorPosition().charFormat().font().bold());
    EXPECT_EQ(t->cellAt(1, 2).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight)
        << "a number in a general column prints right";
    EXPECT_EQ(t->format().border(), 1);
    platform::EditorTables tables(p.editor);
    EXPECT_EQ(tables.TableCellText(100, 1, 1), QStringLiteral("Clients"));
    EXPECT_EQ(p.editor.EditorText().SelStart(), 0) << "the document opens at its start";
}

TEST(PrintGrid, MergeRowsJoinEqualNeighbours)
{
    Printout p;
    FlexGrid& g = *p.q.FlexGrid();
    fill(g, {{"H1", "H2", "H3", "H4"}, {"A", "A", "B", "B"}, {"0.00", "0.00", "", ""}, {"x", "y", "y", "y"}});
    for (int c = 0; c < 4; ++c) g.SetColWidth(c, 1000);
    for (int r = 1; r < 4; ++r) g.SetMergeRow(r, true);
    bool merge = false;
    p.q.PrintGrid(QString(), &g, merge, 0, QString(), QString());
    QTextTable* t = p.table(200);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(merge);
    EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 2) << "A, A";
    EXPECT_EQ(p.cell(2, 1), QStringLiteral("A"));
    EXPECT_EQ(t->cellAt(1, 2).columnSpan(), 2) << "B, B";
    EXPECT_EQ(p.width(2, 1), 4500);
    EXPECT_EQ(t->cellAt(2, 0).columnSpan(), 1) << "0.00 never merges";
    EXPECT_EQ(t->cellAt(2, 2).columnSpan(), 1) << "empty texts never merge";
    EXPECT_EQ(t->cellAt(3, 0).columnSpan(), 1);
    EXPECT_EQ(t->cellAt(3, 1).columnSpan(), 3) << "y, y, y";
    EXPECT_EQ(p.cell(4, 2), QStringLiteral("y"));
    EXPECT_EQ(t->format().border(), 0) << "BorderSize below 1";
}

TEST(PrintGrid, WidePageHeaderFooterAndNothingToPrint)
{
    Printout p;
    FlexGrid& g = *p.q.FlexGrid();
    fill(g, {{"a", "b"}, {"1", "2"}});
    g.SetColWidth(0, 7500);
    g.SetColWidth(1, 7500);
    bool merge = false;
    p.q.PrintGrid(QString(), &g, merge, 1, QStringLiteral("Head"), QStringLiteral("Foot"));
    EXPECT_EQ(platform::richtext::GetPageSetup(p.editor.Document()).paperWidth, 10000) << "exactly 15000: normal";
    EXPECT_EQ(platform::EditorTables::HeaderText(p.editor.Document()), QStringLiteral("Head"));
    EXPECT_EQ(platform::EditorTables::FooterText(p.editor.Document()), QStringLiteral("Foot"));
    EXPECT_EQ(platform::EditorTables::HeaderAlignment(p.editor.Document()), 2);
    g.SetColWidth(1, 7515);
    p.q.PrintGrid(QString(), &g, merge, 1, QString(), QString());
    EXPECT_EQ(platform::richtext::GetPageSetup(p.editor.Document()).paperWidth, 20000) << "more than 15000: wide";
    EXPECT_EQ(platform::EditorTables::HeaderText(p.editor.Document()), QString()) << "a new document";

    g.SetColHidden(0, true);
    g.SetColHidden(1, true);
    p.q.PrintGrid(QString(), &g, merge, 1, QString(), QString());
    EXPECT_EQ(p.dialogs.prompts(),
              QStringList{QStringLiteral("Every column or row of the grid is hidden: there is nothing to print.")});

    p.q.RptHeaderFooter(QStringLiteral("Report"), true);
    EXPECT_TRUE(platform::EditorTables::FooterText(p.editor.Document()).endsWith(QStringLiteral(" - A Qor Software Product")));
    EXPECT_TRUE(p.editor.EditorText().Text().contains(QStringLiteral("Report")));
}

}  // namespace
