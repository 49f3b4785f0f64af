/*
 * Drives FlexGrid through its setters and through simulated mouse and key events, then compares
 * what the grid reports, draws or saves with worked-out results. Each test builds its own grid, so
 * no state passes between tests, but within a test later checks often rely on texts, selections or
 * scrolling left by earlier steps. The fill helper gives cells texts that name their row and
 * column, which makes a misplaced read or write show up at once. Tests that read spans, mouse
 * positions or pixels first show the grid and wait until its window is exposed, because those
 * depend on a real layout.
 */
#include "support/XlsxReader.h"
#include "platform/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::grid;

namespace {

// A grid of rows x cols filled with "r,c" texts, no fixed cells unless asked.
void fill(FlexGrid& g, int rows, int cols, int fixedRows = 0, int fixedCols = 0)
{
    g.SetRows(rows);
    g.SetCols(cols);
    // The fixed counts follow the size, so they refer to rows and columns that already exist.
    // Fixed cells get their "r,c" text in the loop below like the others.
    g.SetFixedRows(fixedRows);
    g.SetFixedCols(fixedCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

TEST(FlexGridMerge, EqualNeighboursMergeInMergeRowsAndColumns)
{
    FlexGrid g;
    fill(g, 5, 6);
    g.SetMergeCells(flexMergeFree);
    // A 2 x 3 block at (1, 2) and a row heading across row 4.
    for (int r = 1; r <= 2; ++r) {
        // The block needs both settings: MergeRow on rows 1 and 2 joins the cells across, and
        // MergeCol on columns 2 to 4, set after this loop, joins the two rows.
        g.SetMergeRow(r, true);
        for (int c = 2; c <= 4; ++c) g.SetTextMatrix(r, c, QStringLiteral("Block"));
    }
    for (int c = 2; c <= 4; ++c) g.SetMergeCol(c, true);
    g.SetMergeRow(4, true);
    // Columns 2 to 4 also have MergeCol, but row 3 still holds texts such as "3,2", so "Total"
    // cannot join upwards and the heading stays one row high.
    for (int c = 0; c < 6; ++c) g.SetTextMatrix(4, c, QStringLiteral("Total"));

    const CellRange block{1, 2, 2, 4};
    // Any cell of a merged block must report the whole block, not only its top left cell, so all
    // six are asked.
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c) EXPECT_EQ(g.GetMergedRange(r, c), block) << r << "," << c;
    EXPECT_EQ(g.GetMergedRange(4, 3), (CellRange{4, 0, 4, 5}));
    EXPECT_EQ(g.GetMergedRange(0, 2), (CellRange{0, 2, 0, 2})) << "a row without MergeRow";
    EXPECT_EQ(g.GetMergedRange(1, 1), (CellRange{1, 1, 1, 1})) << "a different text";

    // The view draws the blocks as spans.
    g.resize(600, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // The spans are read only after a forced repaint, so the check covers the state the view has
    // when it draws. Span counts are sizes, while CellRange holds end positions: rows 1 to 2 give
    // 2, columns 2 to 4 give 3.
    g.viewport()->repaint();
    EXPECT_EQ(g.rowSpan(1, 2), 2);
    EXPECT_EQ(g.columnSpan(1, 2), 3);
    EXPECT_EQ(g.columnSpan(4, 0), 6);

    // Empty texts never merge; MergeCells 0 switches all merging off.
    g.SetTextMatrix(4, 0, QString());
    // Two neighbours in a merging row now hold the same empty text, so equality alone would join
    // them; each must remain a range of one cell.
    g.SetTextMatrix(4, 1, QString());
    EXPECT_EQ(g.GetMergedRange(4, 0), (CellRange{4, 0, 4, 0}));
    g.SetMergeCells(flexMergeNever);
    EXPECT_EQ(g.GetMergedRange(1, 3), (CellRange{1, 3, 1, 3}));
}

TEST(FlexGridAggregate, FunctionsOverABlock)
{
    FlexGrid g;
    g.SetRows(6);
    g.SetCols(2);
    // Row 0 is a heading outside the block that is totalled. Rows 1 to 5 mix a number with a
    // thousands comma, a negative, an empty cell, a word and a plain number.
    const QStringList values = {"Amount", "1,250.50", "-50", "", "text", "300"};
    for (int r = 0; r < 6; ++r) g.SetTextMatrix(r, 1, values[r]);
    struct Case {
        int function;
        double expected;
    } cases[] = {{flexSTSum, 1500.5}, {flexSTMax, 1250.5}, {flexSTMin, -50}, {flexSTCount, 4},
                 {flexSTAverage, 1500.5 / 3}};
    // The sum is 1250.5 - 50 + 300 = 1500.5. The count is 4 because it takes the word "text" and
    // leaves out the empty cell, whereas the average divides by the 3 numeric cells only.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(g.Aggregate(c.function, 1, 1, 5, 1), c.expected) << c.function;
    EXPECT_DOUBLE_EQ(g.Aggregate(flexSTSum, 5, 1, 1, 1), 1500.5) << "ends in any order";
    // Rows 3 and 4 hold the empty cell and the word, so there is no number to compare and the
    // result is 0.
    EXPECT_DOUBLE_EQ(g.Aggregate(flexSTMax, 3, 1, 4, 1), 0) << "no numbers";
}

TEST(FlexGridClip, ReadsAndWritesTheSelection)
{
    FlexGrid g;
    fill(g, 5, 4, 1, 1);
    g.Select(1, 1, 2, 2);
    // Columns are parted by a tab and rows by a single carriage return, with none after the last
    // row.
    EXPECT_EQ(g.Clip(), QStringLiteral("1,1\t1,2\r2,1\t2,2"));
    // Writing fills the selection only; what lies beyond it is left out.
    g.SetClip(QStringLiteral("a\tb\tc\rd\te\rf"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("a"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("b"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("1,3"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("e"));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("3,1"));
    // A selection running upwards reads from its top row.
    g.Select(3, 2, 2, 2);
    // Row 2 holds the "e" written above and row 3 its original text, so the order shows that
    // reading begins at row 2 although the selection was made from row 3.
    EXPECT_EQ(g.Clip(), QStringLiteral("e\r3,2"));
}

TEST(FlexGridClip, AHugeTextFillsWhatFitsAtOnce)
{
    FlexGrid g;
    fill(g, 4, 3, 1, 1);
    QString huge;
    for (int i = 0; i < 200000; ++i) huge += QStringLiteral("x%1\ty\r\n").arg(i);
    g.Select(1, 1, 3, 2);
    // The clock starts after the text is built, so only SetClip is timed. Six cells take the first
    // three lines; the limit catches a cost that grows badly with the 200,000 lines offered.
    QElapsedTimer t;
    t.start();
    g.SetClip(huge);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("x0"));
    // Splitting "x1\ty\r\nx2" at the carriage return leaves the line feed in front of "x2", so
    // this cell shows that it was removed.
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("x2"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("y")) << "line feeds are dropped";
    EXPECT_EQ(g.Rows(), 4);
}

TEST(FlexGridSelection, MouseAndKeysMoveTheSelectionEnd)
{
    FlexGrid g;
    fill(g, 10, 4, 1, 1);
    g.resize(500, 400);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy sel(&g, &FlexGrid::AfterSelChange);
    // Works out the position at each call, so a click still hits its cell if the layout has
    // changed since the last one.
    auto centre = [&](int r, int c) { return g.visualRect(g.Model()->index(r, c)).center(); };
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, centre(2, 1));
    // A move event has no button of its own; the held left button goes in the buttons argument,
    // and that is what makes this a drag rather than a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(5, 2)), QPointF(g.viewport()->mapToGlobal(centre(5, 2))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, centre(5, 2));
    EXPECT_EQ(g.Row(), 2) << "the current cell stays where the selection began";
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.RowSel(), 5);
    EXPECT_EQ(g.ColSel(), 2);
    ASSERT_FALSE(sel.isEmpty());
    // The signal carries the current row and column first, then the row and column of the
    // selection's end.
    EXPECT_EQ(sel.last(), (QList<QVariant>{2, 1, 5, 2}));
    EXPECT_TRUE(g.selectionModel()->isSelected(g.Model()->index(4, 2)));

    // With Shift only the end moves, from row 5 to 4. The plain Down afterwards counts from the
    // current row 2, not from that end, and so arrives at 3.
    QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(g.RowSel(), 4);
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 3) << "a plain key moves the current cell and starts a new selection";
    EXPECT_EQ(g.RowSel(), 3);

    // By rows the selection's end column is the last one.
    g.SetSelectionMode(flexSelectionByRow);
    g.Select(2, 2);
    EXPECT_EQ(g.ColSel(), 3);
    EXPECT_EQ(g.Col(), 2);
    // Without AllowSelection the end follows the current cell.
    g.SetSelectionMode(flexSelectionFree);
    g.SetAllowSelection(false);
    // The end asked for, (6, 3), is dropped and the selection shrinks to the current cell (2, 1).
    g.Select(2, 1, 6, 3);
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(g.ColSel(), 1);
}

TEST(FlexGridEdit, EditorOpensWithBeforeEditAndCommitsWithAfterEdit)
{
    FlexGrid g;
    fill(g, 4, 3, 1, 1);
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    bool cancelNext = true;
    int before = 0;
    // Grid and handler live on one thread, so the handler runs inside the signal and its value for
    // cancel is there when EditCell goes on. It reads cancelNext by reference, which lets the test
    // change the answer between two calls.
    QObject::connect(&g, &FlexGrid::BeforeEdit, &g, [&](int, int, bool& cancel) {
        ++before;
        cancel = cancelNext;
    });
    QSignalSpy after(&g, &FlexGrid::AfterEdit);
    g.Select(2, 1);
    g.SetTextMatrix(2, 1, QStringLiteral("Kapoor and Sons"));
    g.EditCell();
    EXPECT_EQ(before, 1);
    EXPECT_FALSE(g.IsEditing()) << "cancelled";
    cancelNext = false;
    g.EditCell();
    ASSERT_TRUE(g.IsEditing());
    // Positions count from 0: in "Kapoor and Sons" the "a" of "and" is at 7, and four characters
    // from there give "and " with its space.
    g.SetEditSelStart(7);
    g.SetEditSelLength(4);
    EXPECT_EQ(g.EditSelStart(), 7);
    EXPECT_EQ(g.EditSelLength(), 4);
    // The editor is found by its object name among the viewport's children, so renaming it in the
    // grid breaks this lookup.
    auto* editor = g.viewport()->findChild<QLineEdit*>(QStringLiteral("txtCellEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("and "));
    editor->setText(QStringLiteral("Kapoor & Co"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("Kapoor & Co"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0], (QList<QVariant>{2, 1}));

    // The user types into a cell only when the grid is editable.
    g.Select(3, 2);
    // cancelNext is false by now, so it is not BeforeEdit that keeps the editor shut but the
    // editable setting. EditCell opened an editor above without that setting.
    QTest::keyClicks(&g, QStringLiteral("z"));
    EXPECT_FALSE(g.IsEditing());
    g.SetEditable(flexEDKbd);
    QTest::keyClicks(&g, QStringLiteral("z"));
    EXPECT_TRUE(g.IsEditing());
}

TEST(FlexGridCells, SettingsRoundTrip)
{
    FlexGrid g;
    fill(g, 3, 3);
    QPixmap mark(8, 8);
    mark.fill(Qt::red);
    const QVariant values[][2] = {
        {flexcpAlignment, flexAlignRightCenter}, {flexcpBackColor, 0x80C0FFu}, {flexcpForeColor, 0x800000u},
        {flexcpFontName, QStringLiteral("Verdana")}, {flexcpFontSize, 12.0}, {flexcpFontBold, true},
        {flexcpFontItalic, true}, {flexcpFontUnderline, true}, {flexcpPictureAlignment, flexPicAlignRightCenter},
        {flexcpData, QStringLiteral("=A1+B1")}};
    for (const auto& v : values) {
        // Writes the block (1, 1) to (2, 2) and reads back its far corner, which fails if only the
        // first cell was set. The values must differ from the grid's defaults, or the check on (0,
        // 0) would fail.
        g.SetCell(v[0].toInt(), 1, 1, 2, 2, v[1]);
        EXPECT_EQ(g.Cell(v[0].toInt(), 2, 2), v[1]) << v[0].toInt();
        EXPECT_NE(g.Cell(v[0].toInt(), 0, 0), v[1]) << "outside the block: " << v[0].toInt();
    }
    g.SetCell(flexcpPicture, 0, 0, 0, 0, mark);
    EXPECT_FALSE(g.Cell(flexcpPicture, 0, 0).isNull());
    EXPECT_TRUE(g.Cell(flexcpPicture, 0, 1).isNull());
    // The cell also holds "=A1+B1" as its data from the loop above; that must not replace the text
    // shown.
    EXPECT_EQ(g.Cell(flexcpTextDisplay, 1, 2), QStringLiteral("1,2"));
    EXPECT_EQ(g.Cell(flexcpFontName, 0, 0).toString(), g.FontName()) << "without a font of its own";
}

TEST(FlexGridRows, ManyRowsHideAndShowAtOnce)
{
    FlexGrid g;
    fill(g, 10001, 3, 1, 0);
    g.resize(400, 300);
    g.show();
    std::vector<int> odd;
    // Starts after the fixed row 0 and collects the 5,000 odd rows from 1 to 9999. They go to the
    // grid in one call, which is what the time limit measures.
    for (int r = 1; r < g.Rows(); r += 2) odd.push_back(r);
    QElapsedTimer t;
    t.start();
    g.SetRowsHidden(odd, true);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(g.RowHidden(1));
    EXPECT_FALSE(g.RowHidden(2));
    EXPECT_TRUE(g.RowHidden(9999));
    g.SetRowsHidden(odd, false);
    EXPECT_FALSE(g.RowHidden(9999));
}

TEST(FlexGridGeometry, MouseCellAndAutoSize)
{
    FlexGrid g;
    fill(g, 5, 3, 1, 1);
    // Column widths are in twips, while resize and visualRect work in pixels.
    g.SetColWidth(0, 600);
    g.SetColWidth(1, 1500);
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QRect cell = g.visualRect(g.Model()->index(2, 1));
    QTest::mouseMove(g.viewport(), cell.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()), QPointF(g.viewport()->mapToGlobal(cell.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent straight to the viewport, so the grid has handled the move before MouseRow is read.
    QApplication::sendEvent(g.viewport(), &move);
    EXPECT_EQ(g.MouseRow(), 2);
    EXPECT_EQ(g.MouseCol(), 1);
    g.Select(2, 1);
    // visualRect counts from the viewport and CellLeft from the grid's own corner, so the
    // viewport's offset is added before converting to twips. A height needs no offset.
    EXPECT_EQ(g.CellLeft(), platform::PixelsToTwipsX(cell.left() + g.viewport()->x()));
    EXPECT_EQ(g.CellTop(), platform::PixelsToTwipsY(cell.top() + g.viewport()->y()));
    EXPECT_EQ(g.CellHeight(), platform::PixelsToTwipsY(cell.height()));

    g.SetTextMatrix(3, 2, QStringLiteral("A much longer text than the others"));
    g.AutoSize(0, 2);
    EXPECT_GT(g.ColWidth(2), g.ColWidth(1));
    EXPECT_GE(platform::TwipsToPixelsX(g.ColWidth(2)), g.fontMetrics().horizontalAdvance(g.TextMatrix(3, 2)));
}

TEST(FlexGridSave, WritesARealWorkbook)
{
    QTemporaryDir dir;
    FlexGrid g;
    g.SetRows(4);
    g.SetCols(3);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    const QStringList texts = {"Code", "Name", "Amount", "0012", "Mehta & Co", "1250.50", "0013", "Shah", "-75"};
    // Nine texts fill rows 0 to 2 from left to right, for example index 5 goes to row 1, column 2.
    // Row 3 is left for the merged "Total" below, which becomes A4:B4 because workbook rows count
    // from 1.
    for (int i = 0; i < texts.size(); ++i) g.SetTextMatrix(i / 3, i % 3, texts[i]);
    g.SetCell(flexcpFontBold, 0, 0, 0, 2, true);
    g.SetMergeCells(flexMergeFree);
    g.SetMergeRow(3, true);
    g.SetTextMatrix(3, 0, QStringLiteral("Total"));
    g.SetTextMatrix(3, 1, QStringLiteral("Total"));
    const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
    g.SaveGrid(path, 6, 1);
    XlsxReader x;
    ASSERT_TRUE(x.Open(path)) << x.error().toStdString();
    EXPECT_EQ(x.value("A1"), QStringLiteral("Code"));
    EXPECT_TRUE(x.cell("A1").bold);
    EXPECT_EQ(x.value("A2"), QStringLiteral("0012")) << "a code stays text";
    EXPECT_EQ(x.value("C2"), QStringLiteral("1250.5")) << "a plain number is a number";
    EXPECT_EQ(x.value("B2"), QStringLiteral("Mehta & Co"));
    EXPECT_EQ(x.merges(), QStringList{QStringLiteral("A4:B4")});

    // Without the fixed cells the data starts in A1.
    g.SaveGrid(path, 6, 0);
    ASSERT_TRUE(x.Open(path));
    // Grid row 1 has moved up to the workbook's first row, since the heading row is no longer
    // written.
    EXPECT_EQ(x.value("A1"), QStringLiteral("0012"));

    // A folder that does not exist: an error naming the file, the old file stays.
    EXPECT_THROW(g.SaveGrid(dir.filePath(QStringLiteral("none/grid.xlsx")), 6, 1), platform::Error);
    // The path is writable here, so it is the second argument, 3 instead of 6, that is refused.
    // The workbook saved before must survive this too.
    EXPECT_THROW(g.SaveGrid(path, 3, 1), platform::Error);
    ASSERT_TRUE(x.Open(path));
    EXPECT_EQ(x.value("A1"), QStringLiteral("0012"));
    // Hidden files are listed as well, so a leftover under a dotted name would also be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("grid.xlsx")})
        << "no temporary file left behind";
}

}  // namespace

namespace {
// The colour at a point of the grid's drawn viewport.
QColor pixelAt(FlexGrid& g, QPoint p)
{
    // The point is in logical pixels but the grabbed image is in device pixels: at a ratio of 2
    // the point (10, 4) is read at (20, 8). Each call grabs the viewport afresh, so it sees the
    // current state.
    return g.viewport()->grab().toImage().pixelColor(p * g.viewport()->devicePixelRatioF());
}
}  // namespace

TEST(FlexGridFrozen, FixedAndFrozenCellsStayInPlaceWhileTheRestScrolls)
{
    // 10,000 rows: one fixed and one frozen row, one fixed and one frozen
    // column (after a hidden one), a merged heading across the fixed row.
    FlexGrid g;
    fill(g, 10000, 20, 1, 1);
    g.SetColHidden(1, true);
    g.SetFrozenRows(1);
    g.SetFrozenCols(2);  // columns 1 (hidden) and 2
    g.SetMergeCells(flexMergeFree);
    g.SetMergeRow(0, true);
    for (int c = 4; c <= 6; ++c) g.SetTextMatrix(0, c, QStringLiteral("Heading"));
    // Three different colours for the frozen row, the frozen column and the scrolling data, so
    // that one pixel tells which area was drawn there.
    const uint32_t frozenRowBack = 0x0000FF00u, frozenColBack = 0x00FF0000u, dataBack = 0x000000FFu;
    g.SetCell(flexcpBackColor, 1, 3, 1, 19, QVariant::fromValue(frozenRowBack));
    g.SetCell(flexcpBackColor, 2, 2, 9999, 2, QVariant::fromValue(frozenColBack));
    g.SetCell(flexcpBackColor, 2, 3, 9999, 19, QVariant::fromValue(dataBack));
    g.resize(500, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    const int rowH = g.rowHeight(0), c0 = g.columnWidth(0), c2 = g.columnWidth(2);
    // The height and width taken by the cells in place: rows 0 and 1, and columns 0 and 2, as the
    // hidden column 1 adds nothing. Scrolling cells begin at the point (pw, ph).
    const int ph = 2 * rowH, pw = c0 + c2;
    const QRect heading0 = g.visualRect(g.model()->index(0, 4));
    const int headingWidth = heading0.width();
    EXPECT_EQ(headingWidth, g.columnWidth(4) + g.columnWidth(5) + g.columnWidth(6));

    g.SetTopRow(5000);
    g.horizontalScrollBar()->setValue(1);
    QApplication::processEvents();
    // Without a real scroll in both directions the checks below would pass even if nothing were
    // held in place.
    ASSERT_GT(g.verticalHeader()->offset(), 0);
    ASSERT_GT(g.horizontalHeader()->offset(), 0);
    EXPECT_EQ(g.TopRow(), 5000) << "the row asked for sits just below the rows in place";
    EXPECT_EQ(g.rowViewportPosition(5000), ph);

    // Hit tests and rectangles of the cells in place ignore the scrolling.
    const QModelIndex fixedCorner = g.indexAt(QPoint(2, 2));
    EXPECT_EQ(fixedCorner.row(), 0);
    EXPECT_EQ(fixedCorner.column(), 0);
    const QModelIndex frozen = g.indexAt(QPoint(c0 + 2, rowH + 2));
    EXPECT_EQ(frozen.row(), 1);
    EXPECT_EQ(frozen.column(), 2) << "the hidden column takes no room";
    EXPECT_EQ(g.visualRect(g.model()->index(1, 2)), QRect(c0, rowH, c2, rowH));
    const QModelIndex scrolled = g.indexAt(QPoint(pw + 2, ph + 2));
    EXPECT_EQ(scrolled.row(), 5000);
    // Column 3 is the first one free to scroll, so a higher number at the left edge shows that it
    // has moved under the frozen column.
    EXPECT_GT(scrolled.column(), 3);
    EXPECT_EQ(g.indexAt(QPoint(2, ph + 2)).row(), 5000) << "the fixed column scrolls with the rows";
    EXPECT_EQ(g.indexAt(QPoint(pw + 2, 2)).row(), 0) << "the fixed row scrolls with the columns";
    // The merged heading moves along with its columns, in one piece.
    const QRect heading = g.visualRect(g.model()->index(0, 4));
    EXPECT_EQ(heading.top(), 0);
    EXPECT_EQ(heading.width(), headingWidth);
    EXPECT_EQ(heading.left(), g.columnViewportPosition(4));
    // With equal widths the middle of the heading lies over column 5, yet a hit anywhere in a
    // merged block gives its first cell.
    EXPECT_EQ(g.indexAt(heading.center()), g.model()->index(0, 4));

    // Drawn where they are said to be: the frozen row, the frozen column, the data.
    // (two pixels below a cell's top: above its text, inside any focus frame)
    EXPECT_EQ(pixelAt(g, QPoint(pw + 10, rowH + 2)), platform::OleColor(frozenRowBack));
    EXPECT_EQ(pixelAt(g, QPoint(c0 + c2 / 2, ph + 2)), platform::OleColor(frozenColBack));
    EXPECT_EQ(pixelAt(g, QPoint(pw + 10, ph + 2)), platform::OleColor(dataBack));
    EXPECT_EQ(pixelAt(g, QPoint(c0 + c2 / 2, 2)), platform::OleColor(g.BackColorFixed())) << "the fixed row over the frozen column";

    // A click on the frozen cell makes it current; the mouse reports it.
    QTest::mouseMove(g.viewport(), QPoint(c0 + 5, rowH + 5));
    EXPECT_EQ(g.MouseRow(), 1);
    EXPECT_EQ(g.MouseCol(), 2);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(c0 + 5, rowH + 5));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.TopRow(), 5000) << "a click in place scrolls nothing";
    EXPECT_EQ(g.CellTop(), platform::PixelsToTwipsY(rowH + g.viewport()->y()));

    // Moving up one row from the first in view scrolls by one, never under the rows in place.
    g.Select(5000, 5);
    // Without scrolling, row 4999 would lie one row height above ph, hidden behind the frozen row
    // 1.
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 4999);
    EXPECT_EQ(g.rowViewportPosition(4999), ph);

    // Unfrozen, the rows scroll away again.
    g.SetFrozenRows(0);
    g.SetFrozenCols(0);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    QApplication::processEvents();
    // With nothing held in place the grid's hit test agrees with the table's plain row lookup. The
    // view is still scrolled down, so the top row is no longer row 0.
    EXPECT_EQ(g.indexAt(QPoint(2, 2)).row(), g.rowAt(2));
    EXPECT_NE(g.indexAt(QPoint(2, 2)).row(), 0);
}
