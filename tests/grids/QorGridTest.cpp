/*
 * Drives a QorGrid with real widgets and mouse clicks and checks the grid inside it, its stored
 * properties and the files it saves. The tests reach inner controls by object name through child
 * and mostly fill the grid with one small client table. Whatever would wait for a person is
 * answered by a helper: MenuChooser picks from popup menus, FakeDialogs hands out file names and
 * collects message boxes, and FakeLauncher records the files to be opened. A helper has to exist
 * before the click that needs it and live until that click returns.
 */
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/XlsxReader.h"
#include "controls/PropertyBag.h"
#include "grids/QorGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Popup.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::grid;
using grids::QorGrid;

namespace {

// Searches all descendants by object name and gives null when none of type T has that name. Tests
// that dereference the result directly rely on the name being there.
template <typename T> T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QString::fromLatin1(name));
}

// Answers every popup menu with the action of the given name and records the menus.
struct MenuChooser {
    QStringList shown;
    // While this is empty every menu is answered with null, as if it had been dismissed. It is
    // read again at each popup, so a test can change the answer between two clicks.
    QString choose;
    MenuChooser()
    {
        // The chooser keeps this object's address, so the object must stay in place until its
        // destructor takes the chooser out; a popup after that would otherwise call into a dead
        // object.
        platform::SetPopupChooser([this](QMenu& m, const QPoint&) -> QAction* {
            shown << m.objectName();
            for (QAction* a : m.actions())
                if (!choose.isEmpty() && a->objectName() == choose) return a;
            return nullptr;
        });
    }
    ~MenuChooser() { platform::SetPopupChooser({}); }
};

// Puts one fixed header row and one fixed column around five clients. Row r holds Cr, Client r and
// r * 100, so the last one reads C5, Client 5, 500, which the export tests look for.
void fillClients(FlexGrid& g)
{
    g.SetRows(6);
    g.SetCols(3);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    const QStringList names = {"Code", "Name", "Amount"};
    for (int c = 0; c < 3; ++c) g.SetTextMatrix(0, c, names[c]);
    for (int r = 1; r < 6; ++r) {
        g.SetTextMatrix(r, 0, QStringLiteral("C%1").arg(r));
        g.SetTextMatrix(r, 1, QStringLiteral("Client %1").arg(r));
        g.SetTextMatrix(r, 2, QString::number(r * 100));
    }
}

TEST(QorGrid, MadeWithTheBarAndTheGridsLook)
{
    QorGrid q;
    q.resize(480, 240);
    q.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q));
    EXPECT_EQ(q.Limit2(), QStringLiteral("100"));
    EXPECT_EQ(q.Limit1(), QString());
    EXPECT_TRUE(q.headvisible());
    EXPECT_EQ(q.Value(), 0);
    FlexGrid* g = q.FlexGrid();
    ASSERT_EQ(g, child<FlexGrid>(q, "Grid"));
    EXPECT_EQ(g->BackColorSel(), 0xFFC0C0u);
    EXPECT_EQ(g->ForeColorFixed(), 0x800000u);
    EXPECT_EQ(g->ExplorerBar(), 5);
    EXPECT_EQ(g->FontName(), QStringLiteral("Tahoma"));
    EXPECT_EQ(g->SelectionMode(), flexSelectionByRow);
    EXPECT_FALSE(g->AllowSelection());
    EXPECT_FALSE(g->AllowBigSelection());
    QWidget* bar = child<QWidget>(q, "Picture1");
    ASSERT_NE(bar, nullptr);
    // The bar's height is given in twips, so the expected pixels go through the same conversion.
    // The grid takes the full width and the height left below the bar.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 480, platform::TwipsToPixelsY(465)));
    EXPECT_EQ(g->geometry(), QRect(0, bar->height(), 480, 240 - bar->height()));
    for (const char* name : {"Check1", "Frame1", "Label1", "Label2", "Label3", "Text1", "Text2", "cmd1"})
        EXPECT_NE(child<QWidget>(q, name), nullptr) << name;
    EXPECT_EQ(child<QCheckBox>(q, "Check1")->text(), QStringLiteral("SHOW ALL"));
    QStringList items;
    // Separators turn into a dash so that their position is compared too. The captions must match
    // to the letter, including the two spaces in the last one.
    for (QAction* a : q.MnuGrid()->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Frozen Columns", "Frozen Rows", "-", "Save To Excel", "Save To  HTML"}));

    // Too short for the bar: the grid gets no height, never a negative one.
    q.resize(480, 10);
    EXPECT_EQ(g->height(), 0);
}

TEST(QorGrid, BarHiddenAndStoredProperties)
{
    QorGrid q;
    q.resize(400, 200);
    QSignalSpy changed(&q, &QorGrid::PropertyChanged);
    // Hiding the bar has to do two things at once: give its space to the grid and announce the
    // change a single time.
    q.setheadvisible(false);
    EXPECT_FALSE(q.headvisible());
    EXPECT_EQ(q.FlexGrid()->geometry(), QRect(0, 0, 400, 200));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("headvisible"));
    controls::PropertyBag bag;
    q.WriteProperties(bag);
    // The default passed here is true, so reading false proves that the property was really
    // written; a missing entry would come back as true.
    EXPECT_FALSE(bag.ReadBool(QStringLiteral("HeadVisible"), true));

    QorGrid other;
    other.resize(400, 200);
    controls::PropertyBag stored;
    // The bag holds Value alone, so the bar staying visible below shows what ReadProperties falls
    // back to when HeadVisible is absent.
    stored.Write(QStringLiteral("Value"), int16_t(1));
    other.ReadProperties(stored);
    EXPECT_EQ(other.Value(), 1);
    EXPECT_TRUE(other.headvisible());
    EXPECT_FALSE(child<QFrame>(other, "Frame1")->isEnabled()) << "FROM and TO greyed while SHOW ALL is ticked";
    other.show();
    // A real click on the ticked box goes the other way round from ReadProperties: the box changes
    // Value from 1 to 0 and enables the frame again.
    QTest::mouseClick(child<QCheckBox>(other, "Check1"), Qt::LeftButton);
    EXPECT_EQ(other.Value(), 0);
    EXPECT_TRUE(child<QFrame>(other, "Frame1")->isEnabled());
}

TEST(QorGrid, CurrentCellHeadersAreHighlighted)
{
    QorGrid q;
    FlexGrid& g = *q.FlexGrid();
    fillClients(g);
    QSignalSpy rowCol(&q, &QorGrid::RowColChange);
    g.Select(3, 2);
    // At least one signal is asked for, not exactly one, because a single Select may be reported
    // in more than one step.
    EXPECT_GE(rowCol.size(), 1);
    EXPECT_EQ(g.Cell(flexcpBackColor, 0, 2).toUInt(), 0x80C0FFu);
    EXPECT_EQ(g.Cell(flexcpBackColor, 3, 0).toUInt(), 0x80C0FFu);
    EXPECT_EQ(g.Cell(flexcpBackColor, 0, 1).toUInt(), platform::vbButtonFace);
    EXPECT_EQ(g.Cell(flexcpBackColor, 2, 0).toUInt(), platform::vbButtonFace);
    // Both coordinates change, so the old column header and the old row header each have to lose
    // their colour.
    g.Select(4, 1);
    EXPECT_EQ(g.Cell(flexcpBackColor, 0, 2).toUInt(), platform::vbButtonFace) << "the old header is plain again";
    EXPECT_EQ(g.Cell(flexcpBackColor, 3, 0).toUInt(), platform::vbButtonFace);
    EXPECT_EQ(g.Cell(flexcpBackColor, 4, 0).toUInt(), 0x80C0FFu);
}

TEST(QorGrid, RightClickMovesTheCurrentCellAndFreezes)
{
    QorGrid q;
    q.resize(480, 260);
    FlexGrid& g = *q.FlexGrid();
    fillClients(g);
    q.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q));
    MenuChooser menus;
    menus.choose = QStringLiteral("MnuFCol");
    // The point is taken once, before anything is frozen, and used for all three clicks; it has to
    // stay over the same cell throughout.
    const QPoint cell = g.visualRect(g.Model()->index(4, 2)).center();
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(menus.shown, QStringList{QStringLiteral("MnuGrid")});
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 2);
    // The number frozen is the index of the clicked cell: column 2 gives 2 frozen columns, and row
    // 4 gives 4 frozen rows further down.
    EXPECT_EQ(g.FrozenCols(), 2);
    menus.choose = QStringLiteral("MnuFrow");
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(g.FrozenRows(), 4);
    menus.choose = QStringLiteral("MnuFCol");
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(g.FrozenCols(), 0) << "the second click clears the tick";
}

TEST(QorGrid, SaveToExcelWarnsOfLongNamesAndWritesAnXlsxWorkbook)
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    QorGrid q;
    fillClients(*q.FlexGrid());
    // 13 characters with the extension: the warning, then the save under that name.
    dialogs.files.push_back(dir.filePath(QStringLiteral("Clients2024.xls")));
    q.MnuExcel_Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt,
              QStringLiteral("Invalid Input File Name.\r\n\r\nLength of input File Name Cannot be more than 12 "
                             "characters (including extension)"));
    // The dialog returned an .xls name, but the file written and opened carries the .xlsx
    // extension.
    const QString written = dir.filePath(QStringLiteral("Clients2024.xlsx"));
    ASSERT_EQ(launcher.opened, QStringList{written});
    XlsxReader x;
    ASSERT_TRUE(x.Open(written)) << x.error().toStdString();
    EXPECT_EQ(x.value("A1"), QStringLiteral("Code")) << "fixed cells included";
    // Sheet rows count from 1 and the header row is exported too, so grid row 5, column 1 lands in
    // B6.
    EXPECT_EQ(x.value("B6"), QStringLiteral("Client 5"));
    EXPECT_EQ(x.value("C6"), QStringLiteral("500"));

    // A short name: no warning. Cancel: nothing.
    dialogs.boxes.clear();
    dialogs.files.push_back(dir.filePath(QStringLiteral("a.xlsx")));
    q.MnuExcel_Click();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(launcher.opened.size(), 2);
    // No file name is queued any more, which the dialog reports as a cancel; the count of opened
    // files stays at 2.
    q.MnuExcel_Click();
    EXPECT_EQ(launcher.opened.size(), 2);

    // A workbook that cannot be written: its reason, nothing opened.
    dialogs.files.push_back(dir.filePath(QStringLiteral("none/b.xlsx")));
    q.MnuExcel_Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].prompt.contains(QStringLiteral("b.xlsx")));
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
    EXPECT_EQ(launcher.opened.size(), 2);
}

TEST(QorGrid, SaveToHtmlWritesAndOpensThePage)
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    QorGrid q;
    fillClients(*q.FlexGrid());
    const QString page = dir.filePath(QStringLiteral("clients.htm"));
    dialogs.files.push_back(page);
    q.saveHTML_Click();
    ASSERT_EQ(launcher.opened, QStringList{page});
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray html = f.readAll();
    // The file is read without text translation, so the carriage return is really compared.
    EXPECT_TRUE(html.startsWith("<HTML>\r\n"));
    EXPECT_TRUE(html.contains("Client 5"));
    EXPECT_TRUE(dialogs.boxes.empty());

    // A page that cannot be written: the reason shows and nothing opens.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("taken.htm"))));
    dialogs.files.push_back(dir.filePath(QStringLiteral("taken.htm")));
    q.saveHTML_Click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].prompt.startsWith(QStringLiteral("Cannot write ")));
    EXPECT_EQ(launcher.opened.size(), 1);
}

TEST(QorGrid, FileNamesAndFilters)
{
    EXPECT_EQ(grids::QtFileFilter(QStringLiteral("HTML Documents (*.htm)|*.htm")), QStringLiteral("HTML Documents (*.htm)"));
    // A description without its pattern gets the pattern added in brackets; the one above already
    // ends with it and stays as it is.
    EXPECT_EQ(grids::QtFileFilter(QStringLiteral("Excel|*.Xls")), QStringLiteral("Excel (*.Xls)"));
    EXPECT_EQ(grids::WorkbookName(QStringLiteral("/t/rates.xls")), QStringLiteral("/t/rates.xlsx"));
    // The extension is compared without regard to case, and a name that already fits keeps its
    // spelling.
    EXPECT_EQ(grids::WorkbookName(QStringLiteral("/t/rates.XLSX")), QStringLiteral("/t/rates.XLSX"));
    EXPECT_EQ(grids::WorkbookName(QStringLiteral("/t/rates")), QStringLiteral("/t/rates.xlsx"));
}

}  // namespace
