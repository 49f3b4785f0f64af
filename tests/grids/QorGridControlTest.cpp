#include "controls/PropertyBag.h"
#include "grids/QorGridControl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Popup.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::grid;
using grids::QorGridControl;

namespace {

template <typename T> T* child(QWidget& w, const char* name) { return w.findChild<T*>(QString::fromLatin1(name)); }

// A shown control over a grid of rows x 6 columns: one fixed row and column;
// column 2 a status, column 3 an amount.
struct Control {
    QorGridControl q;
    FlexGrid& g;
    explicit Control(int rows = 50) : g(*q.FlexGrid())
    {
        g.SetRows(rows);
        g.SetCols(6);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        const QStringList heads = {"#", "Name", "Status", "Amount", "City", "Note"};
        for (int c = 0; c < 6; ++c) g.SetTextMatrix(0, c, heads[c]);
        for (int r = 1; r < rows; ++r) {
            g.SetTextMatrix(r, 0, QString::number(r));
            g.SetTextMatrix(r, 1, QStringLiteral("Client %1").arg(r));
            g.SetTextMatrix(r, 2, r % 3 == 0 ? QStringLiteral("Paid") : r % 3 == 1 ? QStringLiteral("paid") : QStringLiteral("Due"));
            g.SetTextMatrix(r, 3, QString::number(r * 10));
            g.SetTextMatrix(r, 4, r % 2 ? QStringLiteral("Pune") : QString());
        }
        q.resize(900, 400);
        q.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&q));
    }
    QLabel* label() { return child<QLabel>(q, "lblsum"); }
    QPoint centre(int r, int c) { return g.visualRect(g.Model()->index(r, c)).center(); }
};

struct MenuChooser {
    QStringList shown;
    std::function<QAction*(QMenu&)> choose;
    MenuChooser()
    {
        platform::SetPopupChooser([this](QMenu& m, const QPoint&) -> QAction* {
            shown << m.objectName();
            return choose ? choose(m) : nullptr;
        });
    }
    ~MenuChooser() { platform::SetPopupChooser({}); }
    static QAction* byText(QMenu& m, const QString& text)
    {
        for (QAction* a : m.actions())
            if (a->data().toString() == text || a->text() == text) return a;
        return nullptr;
    }
};

TEST(QorGridControl, StripControlsInTheirPlaces)
{
    Control c;
    struct Tool {
        const char* name;
        const char* tip;
        int x;
    } tools[] = {{"cmdexcel", "Excel Export", 0},       {"cmdxml", "XML Export", 555},       {"cmdreport", "Print", 1110},
                 {"cmdsearch", "Search", 1665},         {"cmd1", "Column Settings", 2220},   {"cmdtop", "Move Top", 2820},
                 {"cmdnext", "Move Next", 3195},        {"txtgotolineno", "Go To Line Number", 3570},
                 {"cmdprevious", "Move Previous", 4350}, {"cmddown", "Move Bottam", 4725}, {"ChkFreeze", "Freeze Column", 5190},
                 {"ChkAutoFilter", "Auto Filter", 6930}, {"imgin", "Zoom in", 8400},        {"imgout", "Zoom out", 8790}};
    for (const Tool& t : tools) {
        QWidget* w = child<QWidget>(c.q, t.name);
        ASSERT_NE(w, nullptr) << t.name;
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(t.tip)) << t.name;
        EXPECT_EQ(w->x(), platform::TwipsToPixelsX(t.x)) << t.name;
        if (auto* b = qobject_cast<QToolButton*>(w)) {
            EXPECT_FALSE(b->icon().isNull()) << t.name;
        }
    }
    EXPECT_EQ(child<QCheckBox>(c.q, "ChkFreeze")->text(), QStringLiteral("Freeze Column"));
    EXPECT_FALSE(c.label()->isVisible());
    EXPECT_EQ(c.label()->toolTip(), QStringLiteral("For More function Right click on this panel"));
    QWidget* strip = child<QWidget>(c.q, "pictab");
    EXPECT_EQ(strip->height(), platform::TwipsToPixelsY(405));
    EXPECT_EQ(c.g.geometry(), QRect(0, strip->height(), 900, 400 - strip->height()));
    EXPECT_EQ(c.g.SelectionMode(), flexSelectionByRow);
    EXPECT_EQ(c.g.RowHeightMin(), 300);

    controls::PropertyBag bag;
    bag.Write(QStringLiteral("ShowXMLExport"), false);
    c.q.ReadProperties(bag);
    EXPECT_TRUE(c.q.ShowExcelExport());
    EXPECT_FALSE(c.q.ShowXMLExport());
    EXPECT_TRUE(c.q.Enabled());
    controls::PropertyBag out;
    c.q.WriteProperties(out);
    EXPECT_EQ(out.Keys(), QStringList{QStringLiteral("ShowXMLExport")}) << "defaults are not written";
}

TEST(QorGridControl, NavigationAndTheGoToBox)
{
    Control c(50);
    auto* box = child<QLineEdit>(c.q, "txtgotolineno");
    c.g.Select(1, 1);
    c.q.cmdprevious_Click();
    EXPECT_EQ(c.g.Row(), 1) << "the first data row stays";
    c.q.cmddown_Click();
    EXPECT_EQ(c.g.Row(), 49);
    EXPECT_EQ(box->text(), QStringLiteral("49"));
    c.q.cmdnext_Click();
    EXPECT_EQ(c.g.Row(), 49) << "the last row stays";
    c.q.cmdtop_Click();
    EXPECT_EQ(c.g.Row(), 1);
    c.q.cmdnext_Click();
    EXPECT_EQ(c.g.Row(), 2);

    const std::pair<const char*, int> jumps[] = {{"0", 1}, {"75", 49}, {"12", 12}, {"7.6", 8}, {"x", 1}};
    for (auto [typed, row] : jumps) {
        box->setText(QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(c.g.Row(), row) << typed;
        EXPECT_EQ(box->text(), QString::number(row)) << typed;
        EXPECT_TRUE(c.g.hasFocus() || !c.q.isActiveWindow()) << typed;
    }
}

TEST(QorGridControl, AggregateLabelRules)
{
    Control c(12);
    c.g.SetTextMatrix(2, 3, QStringLiteral("12.345"));
    c.g.SetTextMatrix(3, 3, QStringLiteral("0.01"));
    c.g.SetTextMatrix(4, 3, QStringLiteral("text"));
    QSignalSpy sel(&c.q, &QorGridControl::AfterSelChange);
    c.g.Select(2, 3, 4, 5);
    EXPECT_TRUE(c.label()->isVisible());
    EXPECT_EQ(c.label()->text(), QStringLiteral("Sum=12.36")) << "12.355 to the even digit";
    ASSERT_FALSE(sel.isEmpty());
    EXPECT_EQ(sel.last()[2].toInt(), 4);
    EXPECT_EQ(c.q.LastRowSel(), 4);

    // One numeric cell: hidden; with Count it shows the grid's count.
    c.g.Select(3, 3, 4, 5);
    EXPECT_FALSE(c.label()->isVisible());
    c.q.ChooseFunction(QStringLiteral("mnucount"));
    EXPECT_FALSE(c.label()->isVisible()) << "shown again at the next selection change";
    c.g.Select(3, 3, 4, 5);
    EXPECT_TRUE(c.label()->isVisible());
    EXPECT_EQ(c.label()->text(), QStringLiteral("Count=2"));

    // Upwards: hidden unless Count (None hides in any case).
    c.g.Select(6, 3, 2, 5);
    EXPECT_TRUE(c.label()->isVisible());
    c.q.ChooseFunction(QStringLiteral("mnumax"));
    c.g.Select(6, 3, 2, 5);
    EXPECT_FALSE(c.label()->isVisible());
    c.g.Select(5, 3, 8, 5);
    EXPECT_EQ(c.label()->text(), QStringLiteral("Max=80"));
    c.q.ChooseFunction(QStringLiteral("mnuNone"));
    c.g.Select(5, 3, 8, 5);
    EXPECT_FALSE(c.label()->isVisible());
    EXPECT_EQ(c.label()->text(), QStringLiteral("Max=80")) << "None leaves the text";

    // A right press on the strip offers the function menu.
    MenuChooser menus;
    menus.choose = [](QMenu& m) { return MenuChooser::byText(m, QStringLiteral("Average")); };
    QTest::mouseClick(child<QWidget>(c.q, "pictab"), Qt::RightButton, {}, QPoint(700, 10));
    EXPECT_EQ(menus.shown, QStringList{QStringLiteral("mnufunction")});
    c.g.Select(5, 3, 6, 5);
    EXPECT_EQ(c.label()->text(), QStringLiteral("Average=55"));

    const std::pair<double, const char*> rounding[] = {{2.675, "2.68"}, {0.125, "0.12"}, {12.5, "12.5"},
                                                       {-3.005, "-3"},  {1e6, "1000000"}, {0.0, "0"}};
    for (auto [v, text] : rounding) EXPECT_EQ(QorGridControl::AggregateText(v), QString::fromLatin1(text)) << v;
}

TEST(QorGridControl, PasteBlocks)
{
    struct Case {
        const char* name;
        int selFrom, selTo;
        QString text;
        QStringList col1;  // rows 1..8 of column 1 afterwards
        int afterEdits;
    } cases[] = {
        {"2 x 2 block into one row", 2, 2, QStringLiteral("a\tb\r\nc\td\r\n"),
         {"Client 1", "a", "c", "Client 4", "Client 5", "Client 6", "Client 7", "Client 8"}, 1},
        {"3 lines twice into 7 rows", 1, 7, QStringLiteral("x\ry\rz"),
         {"x", "y", "z", "x", "y", "z", "Client 7", "Client 8"}, 2},
        {"a block taller than the selection", 1, 2, QStringLiteral("p\rq\rr"),
         {"p", "q", "Client 3", "Client 4", "Client 5", "Client 6", "Client 7", "Client 8"}, 1},
    };
    for (const Case& k : cases) {
        Control c(10);
        c.g.SetEditable(flexEDKbd);
        c.g.SetSelectionMode(flexSelectionFree);
        c.g.Select(k.selFrom, 1, k.selTo, 1);
        QSignalSpy edits(&c.q, &QorGridControl::AfterEdit);
        QApplication::clipboard()->setText(k.text);
        c.q.mnupaste_Click();
        QStringList col1;
        for (int r = 1; r <= 8; ++r) col1 << c.g.TextMatrix(r, 1);
        EXPECT_EQ(col1, k.col1) << k.name;
        EXPECT_EQ(edits.size(), k.afterEdits) << k.name;
        if (k.afterEdits == 1 && QString::fromLatin1(k.name).startsWith(u'2')) {
            EXPECT_EQ(c.g.TextMatrix(2, 2), QStringLiteral("b"));
            EXPECT_EQ(c.g.TextMatrix(3, 2), QStringLiteral("d"));
            EXPECT_EQ(edits[0], (QList<QVariant>{3, 2})) << "AfterEdit with the block's end";
            EXPECT_EQ(c.g.Row(), 2) << "the current cell is put back";
        }
    }
}

// Programs on this desktop end lines with LF; others with CR LF or CR. Each
// gives the same block, and a final line end adds no row.
TEST(QorGridControl, PasteLinesEndAtCrLfLfOrCrAlike)
{
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"LF", QStringLiteral("AA\tBB\nCC\tDD\n")},
        {"CR LF", QStringLiteral("AA\tBB\r\nCC\tDD\r\n")},
        {"CR", QStringLiteral("AA\tBB\rCC\tDD\r")},
        {"LF, no final line end", QStringLiteral("AA\tBB\nCC\tDD")},
        {"mixed", QStringLiteral("AA\tBB\r\nCC\tDD\n")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Control c(10);
        c.g.SetEditable(flexEDKbd);
        c.g.SetSelectionMode(flexSelectionFree);
        QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(4, 1));
        ASSERT_EQ(c.g.Row(), 4);
        QSignalSpy edits(&c.q, &QorGridControl::AfterEdit);
        QApplication::clipboard()->setText(k.text);
        c.q.mnupaste_Click();
        EXPECT_EQ(c.g.TextMatrix(4, 1), QStringLiteral("AA"));
        EXPECT_EQ(c.g.TextMatrix(4, 2), QStringLiteral("BB"));
        EXPECT_EQ(c.g.TextMatrix(5, 1), QStringLiteral("CC"));
        EXPECT_EQ(c.g.TextMatrix(5, 2), QStringLiteral("DD"));
        EXPECT_EQ(c.g.TextMatrix(6, 1), QStringLiteral("Client 6")) << "no third row";
        EXPECT_EQ(c.g.TextMatrix(4, 3), QStringLiteral("40")) << "no third column";
        ASSERT_EQ(edits.size(), 1);
        EXPECT_EQ(edits[0], (QList<QVariant>{5, 2}));
    }
    // One line with its line end fills one row.
    Control c(10);
    c.g.SetSelectionMode(flexSelectionFree);
    c.g.Select(7, 1);
    QApplication::clipboard()->setText(QStringLiteral("x\ty\n"));
    c.q.mnupaste_Click();
    EXPECT_EQ(c.g.TextMatrix(7, 2), QStringLiteral("y"));
    EXPECT_EQ(c.g.TextMatrix(8, 1), QStringLiteral("Client 8"));
}

TEST(QorGridControl, PasteOfAHugeTextFillsWhatFits)
{
    Control c(20);
    c.g.SetSelectionMode(flexSelectionFree);
    c.g.Select(15, 1, 15, 1);
    QString huge;
    huge.reserve(3000000);
    for (int i = 0; i < 200000; ++i) huge += QStringLiteral("v%1\tw\r\n").arg(i);
    QApplication::clipboard()->setText(huge);
    QElapsedTimer t;
    t.start();
    c.q.mnupaste_Click();
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(c.g.TextMatrix(15, 1), QStringLiteral("v0"));
    EXPECT_EQ(c.g.TextMatrix(19, 1), QStringLiteral("v4"));
    EXPECT_EQ(c.g.TextMatrix(19, 2), QStringLiteral("w"));
    EXPECT_EQ(c.g.Rows(), 20) << "the grid does not grow";
}

TEST(QorGridControl, CopyPutsTheSelectionOnTheClipboard)
{
    Control c(10);
    c.g.SetSelectionMode(flexSelectionFree);
    c.g.Select(2, 1, 3, 3);
    c.q.mnucopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Client 2\tDue\t20\rClient 3\tPaid\t30"));
}

TEST(QorGridControl, RightPressOffersCopyAndPasteThenMovesTheCell)
{
    Control c(10);
    MenuChooser menus;
    QMenu* seen = nullptr;
    menus.choose = [&](QMenu& m) {
        seen = &m;
        return nullptr;
    };
    c.g.Select(2, 1);
    QTest::mouseClick(c.g.viewport(), Qt::RightButton, {}, c.centre(5, 3));
    EXPECT_EQ(menus.shown, QStringList{QStringLiteral("menumaster")});
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->actions()[1]->isEnabled()) << "Paste only on an editable grid";
    EXPECT_EQ(c.g.Row(), 5);
    EXPECT_EQ(c.g.Col(), 3);
}

QStringList shownNames(FlexGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.RowHidden(r)) out << g.TextMatrix(r, 1);
    return out;
}

TEST(QorGridControl, AutoFilterChoicesAddUp)
{
    Control c(10);
    c.g.SetExplorerBar(flexExSortShow);
    const int width2 = c.g.ColWidth(2), height0 = c.g.RowHeight(0);
    auto* filter = child<QCheckBox>(c.q, "ChkAutoFilter");
    child<QCheckBox>(c.q, "ChkFreeze")->setChecked(true);
    filter->click();
    EXPECT_FALSE(child<QCheckBox>(c.q, "ChkFreeze")->isChecked());
    EXPECT_EQ(c.g.ExplorerBar(), 0);
    EXPECT_NEAR(c.g.ColWidth(2), width2 + 100, 8) << "to the nearest pixel";
    EXPECT_NEAR(c.g.RowHeight(0), height0 + 100, 8);
    for (int col = 0; col < 6; ++col) EXPECT_FALSE(c.g.Cell(flexcpPicture, 0, col).isNull()) << col;

    MenuChooser menus;
    QStringList listed;
    QString choice;
    int pressed = 2;
    menus.choose = [&](QMenu& m) -> QAction* {
        listed.clear();
        for (QAction* a : m.actions()) listed << (a->data().isValid() ? a->data().toString() : a->text());
        EXPECT_EQ(c.g.Cell(flexcpPicture, 0, pressed).value<QPixmap>().toImage(), c.q.OpenMark().toImage())
            << "the open mark while the list shows";
        return MenuChooser::byText(m, choice);
    };
    choice = QStringLiteral("paid");
    QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(0, 2));
    EXPECT_EQ(listed, (QStringList{"(Select All)", "(Blank)", "paid", "Due", "Paid"})) << "Paid and paid are two items";
    EXPECT_EQ(shownNames(c.g), (QStringList{"Client 1", "Client 3", "Client 4", "Client 6", "Client 7", "Client 9"}))
        << "either shows the rows of both";
    EXPECT_EQ(c.g.Cell(flexcpPicture, 0, 2).value<QPixmap>().toImage(), c.q.ChosenMark().toImage());

    choice = QStringLiteral("(Blank)");
    pressed = 4;
    QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(0, 4));
    EXPECT_EQ(listed, (QStringList{"(Select All)", "(Blank)", "Pune"})) << "only the rows still shown";
    EXPECT_EQ(shownNames(c.g), (QStringList{"Client 4", "Client 6"})) << "both filters hold";

    choice = QStringLiteral("(Select All)");
    pressed = 2;
    QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(0, 2));
    EXPECT_EQ(shownNames(c.g).size(), 9);
    EXPECT_EQ(c.g.Cell(flexcpPicture, 0, 2).value<QPixmap>().toImage(), c.q.FilterMark().toImage());

    // A choice, then clearing the filter: everything as it was.
    choice = QStringLiteral("Due");
    QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(0, 2));
    EXPECT_EQ(shownNames(c.g).size(), 3);
    filter->click();
    EXPECT_EQ(shownNames(c.g).size(), 9);
    EXPECT_EQ(c.g.ColWidth(2), width2);
    EXPECT_EQ(c.g.RowHeight(0), height0);
    EXPECT_EQ(c.g.ExplorerBar(), flexExSortShow);
    EXPECT_TRUE(c.g.Cell(flexcpPicture, 0, 2).isNull());
    // Without the filter a header press opens no list.
    menus.shown.clear();
    QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(0, 2));
    EXPECT_TRUE(menus.shown.isEmpty());
}

// Opening a column's value list is no click on the column: the current
// cell, the selection and the aggregate label stay as they were.
TEST(QorGridControl, OpeningAFilterListLeavesTheSelection)
{
    Control c(30);
    child<QCheckBox>(c.q, "ChkAutoFilter")->click();
    c.g.SetSelectionMode(flexSelectionFree);
    c.g.Select(4, 3, 9, 3);
    const QString label = c.label()->text();
    ASSERT_EQ(label, QStringLiteral("Sum=390"));
    const auto selected = c.g.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 6);
    for (const char* choice : {"", "Due"}) {
        SCOPED_TRACE(choice);
        MenuChooser menus;
        menus.choose = [&](QMenu& m) { return MenuChooser::byText(m, QString::fromLatin1(choice)); };
        QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(0, 2));
        ASSERT_EQ(menus.shown, QStringList{QStringLiteral("MnuFilter")});
        EXPECT_EQ(c.g.Row(), 4);
        EXPECT_EQ(c.g.Col(), 3);
        EXPECT_EQ(c.g.RowSel(), 9);
        EXPECT_EQ(c.g.ColSel(), 3);
        EXPECT_EQ(c.label()->text(), label) << "not a count of the whole column";
        EXPECT_TRUE(c.label()->isVisible());
        EXPECT_EQ(c.g.selectionModel()->selectedIndexes().size(), 6);
    }
    EXPECT_TRUE(c.g.RowHidden(4)) << "the choice still filters";
}

TEST(QorGridControl, AFilterOverTenThousandValuesStaysQuick)
{
    Control c(10001);
    c.g.SetRedraw(false);
    for (int r = 1; r < c.g.Rows(); ++r) c.g.SetTextMatrix(r, 5, QStringLiteral("Note %1").arg(r));
    c.g.SetRedraw(true);
    child<QCheckBox>(c.q, "ChkAutoFilter")->click();
    MenuChooser menus;
    int items = 0;
    QString last;
    menus.choose = [&](QMenu& m) -> QAction* {
        items = int(m.actions().size());
        last = m.actions().last()->text();
        return MenuChooser::byText(m, QStringLiteral("Note 7"));
    };
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(0, 5));
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(items, 2 + QorGridControl::kFilterValues + 1);
    EXPECT_EQ(last, QStringLiteral("(%1 more values not listed)").arg(10000 - QorGridControl::kFilterValues));
    EXPECT_EQ(shownNames(c.g), QStringList{QStringLiteral("Client 7")});
}

TEST(QorGridControl, ZoomFreezeAndEventsPassOn)
{
    Control c(10);
    const double size = c.g.FontSize();
    c.q.imgin_Click();
    EXPECT_EQ(c.g.FontSize(), size + 1);
    c.q.imgout_Click();
    c.q.imgout_Click();
    EXPECT_EQ(c.g.FontSize(), size - 1);

    c.g.Select(4, 3);
    auto* freeze = child<QCheckBox>(c.q, "ChkFreeze");
    freeze->click();
    EXPECT_EQ(c.g.FrozenCols(), 3);
    freeze->click();
    EXPECT_EQ(c.g.FrozenCols(), 0);
    c.q.mnugrid()->findChild<QAction*>(QStringLiteral("mnufrow"))->trigger();
    EXPECT_EQ(c.g.FrozenRows(), 4);
    c.q.mnugrid()->findChild<QAction*>(QStringLiteral("mnufrow"))->trigger();
    EXPECT_EQ(c.g.FrozenRows(), 0);

    QSignalSpy rowCol(&c.q, &QorGridControl::RowColChange);
    QSignalSpy dbl(&c.q, &QorGridControl::DblClick);
    int typed = 0;
    QObject::connect(&c.q, &QorGridControl::KeyPress, &c.q, [&](int& key) { typed = key; });
    bool cancelled = false;
    QObject::connect(&c.q, &QorGridControl::BeforeEdit, &c.q, [&](int, int, bool& cancel) {
        cancel = true;
        cancelled = true;
    });
    c.g.Select(6, 2);
    EXPECT_EQ(rowCol.size(), 1);
    EXPECT_EQ(child<QLineEdit>(c.q, "txtgotolineno")->text(), QStringLiteral("6")) << "updated before the event";
    QTest::mouseDClick(c.g.viewport(), Qt::LeftButton, {}, c.centre(6, 2));
    EXPECT_EQ(dbl.size(), 1);
    c.g.setFocus();
    QTest::keyClick(&c.g, Qt::Key_A);
    EXPECT_EQ(typed, 'a');
    c.g.EditCell();
    EXPECT_TRUE(cancelled) << "the host may cancel an edit";
    EXPECT_FALSE(c.g.IsEditing());
}

TEST(QorGridControl, SearchAndColumnSettingsOpenModally)
{
    Control c(10);
    for (auto [button, name] : {std::pair{"cmdsearch", "Frmfind"}, std::pair{"cmd1", "FrmColumnSetting"}}) {
        QString seen;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->objectName();
                static_cast<QDialog*>(modal)->reject();
            }
        });
        child<QToolButton>(c.q, button)->click();
        EXPECT_EQ(seen, QString::fromLatin1(name));
    }
}

}  // namespace
