// The keys of both grid controls, pressed in their own windows: the cursor
// stays among the scrolling cells and its cell is always in view; the light
// grid, which allows no selection, is extended by no key or mouse.
#include "grids/QorGrid.h"
#include "grids/QorGridControl.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::grid;

namespace {

// rows x 12 columns, wide enough to scroll both ways; fixed rows and one fixed column.
void fill(FlexGrid& g, int rows, int fixedRows)
{
    g.SetRows(rows);
    g.SetCols(12);
    g.SetFixedRows(fixedRows);
    g.SetFixedCols(1);
    for (int c = 0; c < 12; ++c) {
        g.SetColWidth(c, 1500);
        for (int r = 0; r < fixedRows; ++r) g.SetTextMatrix(r, c, QStringLiteral("Head %1.%2").arg(r).arg(c));
    }
    for (int r = fixedRows; r < rows; ++r) {
        g.SetTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < 12; ++c) g.SetTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
}

// The current cell lies wholly inside the viewport and below the fixed rows
// and right of the fixed column, which are drawn over the scrolling cells.
::testing::AssertionResult cursorInView(FlexGrid& g)
{
    const QModelIndex cur = g.currentIndex();
    if (!cur.isValid()) return ::testing::AssertionFailure() << "no current cell";
    if (cur.row() < g.FixedRows() || cur.column() < g.FixedCols())
        return ::testing::AssertionFailure() << "the cursor is on a fixed cell " << cur.row() << "," << cur.column();
    const QRect cell = g.visualRect(cur);
    const int headerBottom = g.visualRect(g.Model()->index(g.FixedRows() - 1, cur.column())).bottom();
    const int fixedRight = g.visualRect(g.Model()->index(cur.row(), g.FixedCols() - 1)).right();
    if (cell.top() <= headerBottom || cell.left() <= fixedRight || !g.viewport()->rect().contains(cell))
        return ::testing::AssertionFailure() << "row " << cur.row() << " col " << cur.column() << " at ("
                                             << cell.x() << "," << cell.y() << ") is hidden; header ends at "
                                             << headerBottom << ", viewport " << g.viewport()->height();
    return ::testing::AssertionSuccess();
}

// Saves what the grid shows for a look (the test's artifacts folder).
void keep(QWidget& w, const QString& name)
{
    QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (folder.isEmpty()) folder = QStringLiteral(YAV_BUILD_DIR "/artifacts");
    QDir().mkpath(folder);
    w.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

struct Both {
    grids::QorGridControl full;
    grids::QorGrid light;
    QWidget& control(bool isFull) { return isFull ? static_cast<QWidget&>(full) : static_cast<QWidget&>(light); }
    FlexGrid& grid(bool isFull) { return isFull ? *full.FlexGrid() : *light.FlexGrid(); }
};

TEST(GridKeys, PagingAndHomeKeepTheCursorAmongTheScrollingCellsAndInView)
{
    for (bool isFull : {true, false}) {
        SCOPED_TRACE(isFull ? "full grid" : "light grid");
        Both b;
        FlexGrid& g = b.grid(isFull);
        fill(g, 300, isFull ? 2 : 1);
        QWidget& w = b.control(isFull);
        w.resize(700, 360);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const int first = g.FixedRows();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.Model()->index(first + 2, 3)).center());
        ASSERT_EQ(g.Row(), first + 2);
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(&g, k, m);
            EXPECT_TRUE(cursorInView(g)) << QKeySequence(int(k) | int(m)).toString().toStdString();
        };
        for (int i = 0; i < 4; ++i) key(Qt::Key_PageDown);
        EXPECT_GT(g.Row(), first + 20);
        for (int i = 0; i < 6; ++i) key(Qt::Key_PageUp);
        EXPECT_EQ(g.Row(), first) << "Page Up stops at the first scrolling row";
        EXPECT_EQ(g.verticalScrollBar()->value(), g.verticalScrollBar()->minimum()) << "nothing left under the header";
        keep(w, isFull ? QStringLiteral("grids-full-pageup") : QStringLiteral("grids-light-pageup"));
        key(Qt::Key_Up);
        EXPECT_EQ(g.Row(), first) << "Up from the first row goes nowhere";

        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(g.Row(), g.Rows() - 1);
        EXPECT_EQ(g.Col(), g.Cols() - 1);
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(g.Row(), first) << "Ctrl+Home goes to the first scrolling cell, not the corner";
        EXPECT_EQ(g.Col(), g.FixedCols());
        EXPECT_EQ(g.horizontalScrollBar()->value(), g.horizontalScrollBar()->minimum());
        keep(w, isFull ? QStringLiteral("grids-full-ctrlhome") : QStringLiteral("grids-light-ctrlhome"));
        key(Qt::Key_Left);
        EXPECT_EQ(g.Col(), g.FixedCols()) << "Left from the first column goes nowhere";

        // The cursor's cell comes back into view even when the key leaves it where it is.
        key(Qt::Key_End);
        key(Qt::Key_Home);
        EXPECT_EQ(g.Col(), g.FixedCols());
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(g.verticalScrollBar()->value(), g.verticalScrollBar()->minimum());
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        key(Qt::Key_PageUp);
        EXPECT_EQ(g.Row(), first);

        // Hidden first rows: the keys stop at the first one shown.
        g.SetRowHidden(first, true);
        g.SetRowHidden(first + 1, true);
        key(Qt::Key_PageDown);
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(g.Row(), first + 2);
    }
}

// AllowSelection False: keys and the mouse move the cursor but select only its own row.
TEST(GridKeys, TheLightGridIsExtendedByNoKeyOrMouse)
{
    grids::QorGrid light;
    FlexGrid& g = *light.FlexGrid();
    fill(g, 40, 1);
    light.resize(700, 360);
    light.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&light));
    ASSERT_FALSE(g.AllowSelection());
    auto centre = [&](int r, int c) { return g.visualRect(g.Model()->index(r, c)).center(); };
    auto selectedRows = [&] {
        QSet<int> rows;
        for (const QModelIndex& i : g.selectionModel()->selectedIndexes()) rows.insert(i.row());
        return rows;
    };
    auto onlyTheCursor = [&](const char* what) {
        EXPECT_EQ(g.RowSel(), g.Row()) << what;
        EXPECT_EQ(selectedRows(), QSet<int>{g.Row()}) << what;
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"Shift+Down twice", [&] { QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier); QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier); }},
        {"Shift+Up", [&] { QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier); }},
        {"Shift+Page Down", [&] { QTest::keyClick(&g, Qt::Key_PageDown, Qt::ShiftModifier); }},
        {"Shift+Ctrl+End", [&] { QTest::keyClick(&g, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier); }},
        {"Shift+Ctrl+Home", [&] { QTest::keyClick(&g, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier); }},
        {"Ctrl+A", [&] { QTest::keyClick(&g, Qt::Key_A, Qt::ControlModifier); }},
        {"Ctrl+Space", [&] { QTest::keyClick(&g, Qt::Key_Space, Qt::ControlModifier); }},
        {"Shift+click", [&] { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(7, 2)); }},
        {"Ctrl+click", [&] { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(6, 2)); }},
        {"a drag", [&] {
             QTest::mousePress(g.viewport(), Qt::LeftButton, {}, centre(4, 2));
             QMouseEvent move(QEvent::MouseMove, QPointF(centre(8, 3)), QPointF(g.viewport()->mapToGlobal(centre(8, 3))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(g.viewport(), &move);
             QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, centre(8, 3));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        g.verticalScrollBar()->setValue(0);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centre(4, 2));
        ASSERT_EQ(g.Row(), 4);
        way.act();
        onlyTheCursor(way.name);
    }

    // The full grid allows a selection: Shift extends it, Ctrl+A takes every scrolling cell.
    grids::QorGridControl full;
    FlexGrid& f = *full.FlexGrid();
    fill(f, 40, 1);
    full.resize(700, 360);
    full.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, f.visualRect(f.Model()->index(4, 2)).center());
    QTest::keyClick(&f, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&f, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.Row(), 4);
    EXPECT_EQ(f.RowSel(), 6);
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.Row(), 1);
    EXPECT_EQ(f.Col(), 1);
    EXPECT_EQ(f.RowSel(), 39);
    EXPECT_EQ(f.ColSel(), 11);
    EXPECT_FALSE(f.selectionModel()->isSelected(f.Model()->index(0, 3))) << "no fixed cell";
}

}  // namespace
