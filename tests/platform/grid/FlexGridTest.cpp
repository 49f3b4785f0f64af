/*
 * Exercises a grid widget whose cells, sizes and hidden state are set by row and column index,
 * both counted from 0. Every test builds its own grid, so no state passes between them. Plain
 * storage is checked through setters and getters on a grid that is never shown. Sorting and
 * colours depend on layout, so those tests show the widget and wait for it to be exposed before
 * they ask for cell rectangles, click or render.
 */
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using platform::OleColor;
using platform::grid::FlexGrid;

TEST(FlexGrid, CellsRowsAndColumns)
{
    FlexGrid g;
    g.SetRows(3);
    g.SetCols(2);
    g.SetTextMatrix(0, 0, QStringLiteral("Code"));
    g.SetTextMatrix(2, 1, QStringLiteral("last"));
    g.SetTextMatrix(5, 5, QStringLiteral("outside"));  // ignored
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Code"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("last"));
    // A read outside the grid gives an empty string, so the ignored write at (5, 5) leaves nothing
    // to find.
    EXPECT_EQ(g.TextMatrix(5, 5), QString());
    g.SetColWidth(1, 1500);
    // The grid grows from 3 by 2 to 5 by 3 after the text and width are stored, so a resize that
    // rebuilt the cells would lose them.
    g.SetRows(5);
    g.SetCols(3);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("last")) << "growing keeps the cells";
    EXPECT_EQ(g.ColWidth(1), 1500) << "and the column widths";
    // Row 2 is cut off here, so its text now reads as empty, like a cell that was never there.
    g.SetRows(2);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
    // Nothing above sets the fixed counts: one row and one column are the defaults, and resizing
    // leaves them alone.
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
}

TEST(FlexGrid, HiddenColumnsKeepTheirWidth)
{
    FlexGrid g;
    g.SetCols(3);
    g.SetColWidth(1, 2250);
    g.SetColHidden(1, true);
    EXPECT_TRUE(g.ColHidden(1));
    EXPECT_EQ(g.ColWidth(1), 2250);
    g.SetColWidth(1, 3000);
    g.SetColHidden(1, false);
    EXPECT_EQ(g.ColWidth(1), 3000);
    // The row count is not set in this test, so it relies on a new grid having at least two rows.
    g.SetRowHidden(1, true);
    EXPECT_TRUE(g.RowHidden(1));
    EXPECT_FALSE(g.RowHidden(0));
}

TEST(FlexGrid, RowsAndColumnsAreSizedAndHiddenAlike)
{
    // Holds the member functions of one direction behind a common signature, so that the same
    // steps run on columns and on rows.
    struct Axis {
        const char* name;
        std::function<int(const FlexGrid&, int)> size;
        std::function<void(FlexGrid&, int, int)> setSize;
        std::function<bool(const FlexGrid&, int)> hidden;
        std::function<void(FlexGrid&, int, bool)> setHidden;
        // The one difference between the two: a hidden column reports its stored size, a hidden
        // row the standard one.
        bool reportsKeptSizeWhileHidden;
    };
    const Axis axes[] = {
        {"columns", &FlexGrid::ColWidth, &FlexGrid::SetColWidth, &FlexGrid::ColHidden, &FlexGrid::SetColHidden, true},
        {"rows", &FlexGrid::RowHeight, &FlexGrid::SetRowHeight, &FlexGrid::RowHidden, &FlexGrid::SetRowHidden, false},
    };
    for (const Axis& a : axes) {
        SCOPED_TRACE(a.name);
        FlexGrid g;
        g.SetRows(3);
        g.SetCols(3);
        // Index 2 is never resized, so it supplies the default size without a fixed number, and
        // later shows that the writes outside the grid touched no neighbour.
        const int standard = a.size(g, 2);
        a.setSize(g, 1, 1500);
        EXPECT_EQ(a.size(g, 1), 1500);
        a.setHidden(g, 1, true);
        EXPECT_TRUE(a.hidden(g, 1));
        a.setSize(g, 1, 3000);  // taken while hidden, shown again later
        EXPECT_EQ(a.size(g, 1), a.reportsKeptSizeWhileHidden ? 3000 : standard);
        a.setHidden(g, 1, false);
        EXPECT_FALSE(a.hidden(g, 1));
        EXPECT_EQ(a.size(g, 1), 3000);
        // Outside the grid: nothing changes and nothing is reported.
        a.setSize(g, 3, 900);
        a.setHidden(g, -1, true);
        // With three lines the valid indexes are 0 to 2, so 3 is just past the end and -1 just
        // before the start.
        EXPECT_EQ(a.size(g, 3), 0);
        EXPECT_EQ(a.size(g, -1), 0);
        EXPECT_EQ(a.size(g, 2), standard);
    }
}

TEST(FlexGrid, HeaderClickSortsTheRowsBelowTheFixedRow)
{
    FlexGrid g;
    g.SetRows(4);
    g.SetCols(2);
    // Column 0 holds the data here, so the default fixed column has to go.
    g.SetFixedCols(0);
    g.SetExplorerBar(5);
    // Chosen so that number and text order differ: as text they would sort 10, 100, 9, as numbers
    // 9, 10, 100.
    const QStringList values = {QStringLiteral("Amount"), QStringLiteral("10"), QStringLiteral("9"),
                                QStringLiteral("100")};
    for (int r = 0; r < 4; ++r) g.SetTextMatrix(r, 0, values[r]);
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QPoint header = g.visualRect(g.Model()->index(0, 0)).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Amount"));
    EXPECT_EQ((QStringList{g.TextMatrix(1, 0), g.TextMatrix(2, 0), g.TextMatrix(3, 0)}),
              (QStringList{"9", "10", "100"}));
    // A second click on the same header turns the order round, so 100 comes first.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("100"));
    EXPECT_EQ(g.SortColumn(), 0);

    // Without the explorer bar a header click sorts nothing.
    g.SetExplorerBar(0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("100"));
}

TEST(FlexGrid, DrawsFixedNormalAndSelectedColours)
{
    FlexGrid g;
    g.SetRows(3);
    g.SetCols(3);
    g.SetBackColor(0x00FFFFFFu);
    g.SetBackColorFixed(0x00E0E0E0u);
    g.SetBackColorSel(0x00FFC0C0u);
    g.SetGridColor(0x000000FFu);
    g.SetSelectionMode(1);
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // The row is made current before rendering, because the image is a snapshot and would not show
    // a later selection.
    g.SetRow(2);
    QImage img(g.viewport()->size(), QImage::Format_RGB32);
    g.viewport()->render(&img);
    // Samples two pixels inside the top left corner, clear of the grid line that runs along the
    // cell's right edge.
    auto at = [&](int r, int c) {
        const QRect rect = g.visualRect(g.Model()->index(r, c));
        return QColor(img.pixel(rect.left() + 2, rect.top() + 2));
    };
    EXPECT_EQ(at(0, 1), OleColor(0x00E0E0E0u)) << "fixed row";
    EXPECT_EQ(at(1, 0), OleColor(0x00E0E0E0u)) << "fixed column";
    EXPECT_EQ(at(1, 1), OleColor(0x00FFFFFFu)) << "normal cell";
    EXPECT_EQ(at(2, 1), OleColor(0x00FFC0C0u)) << "selected row";
    EXPECT_EQ(at(2, 2), OleColor(0x00FFC0C0u)) << "whole row selected";
    const QRect r11 = g.visualRect(g.Model()->index(1, 1));
    EXPECT_EQ(QColor(img.pixel(r11.right(), r11.center().y())), OleColor(0x000000FFu)) << "grid line";
}

TEST(FlexGrid, CellBoldAndAutoSearch)
{
    FlexGrid g;
    g.SetRows(4);
    g.SetCols(2);
    g.SetCell(platform::grid::flexcpFontBold, 0, 0, 0, 1, true);
    EXPECT_TRUE(g.CellFontBold(0, 1));
    EXPECT_FALSE(g.CellFontBold(1, 1));
    g.SetTextMatrix(1, 1, QStringLiteral("Mehta"));
    g.SetTextMatrix(2, 1, QStringLiteral("Shah"));
    g.SetTextMatrix(3, 1, QStringLiteral("Sharma"));
    g.SetAutoSearch(1);
    // Starting on Sharma, which also matches, tells a search from the top (row 2, Shah) from one
    // that begins at the current row.
    g.SetRow(3);
    g.SetCol(1);
    g.keyboardSearch(QStringLiteral("sh"));
    EXPECT_EQ(g.Row(), 2) << "from the top";
    g.SetAutoSearch(0);
    // With the search on, "m" would move to Mehta in row 1; staying on row 2 shows that it is off.
    g.keyboardSearch(QStringLiteral("m"));
    EXPECT_EQ(g.Row(), 2);
}
