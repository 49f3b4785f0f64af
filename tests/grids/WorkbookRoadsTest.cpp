// Every road to a workbook, through the controls' own commands, read back
// from the written file: its list of merged blocks holds no block twice and
// none that overlaps another, and the file gets the user's usual mode.
#include "grids/QorGrid.h"
#include "grids/QorGridControl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Popup.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/XlsxReader.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform::grid;

namespace {

// Clients grouped by city under two fixed rows: the top one groups the
// columns under merged headings, each city has a merged heading row.
void fillClients(FlexGrid& g)
{
    // Column 0 holds the running number and has no group. Client spans columns 1 to 4, Return is
    // column 5 alone, and Accounts spans 6 and 7.
    const QStringList heads = {"#", "Code", "Name", "Status", "City", "Year", "Tax", "Fee"};
    const QStringList groups = {"", "Client", "Client", "Client", "Client", "Return", "Accounts", "Accounts"};
    g.SetCols(int(heads.size()));
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetRows(2);
    for (int c = 0; c < heads.size(); ++c) {
        g.SetTextMatrix(0, c, groups[c]);
        g.SetTextMatrix(1, c, heads[c]);
    }
    // Merging joins neighbouring cells with equal text, so the repeated group names of row 0
    // become one block each.
    g.SetMergeRow(0, true);
    g.SetMergeCells(flexMergeFree);
    int n = 0;
    // Each city adds one heading row and six clients, so the grid ends with 2 + 3 * 7 = 23 rows.
    // The headings stand in rows 2, 9 and 16, and the last client in row 22.
    for (const char* city : {"Pune", "Mumbai", "Chennai"}) {
        int r = g.Rows();
        g.SetRows(r + 1);
        // The city's name goes into every column but the first, so that the whole row can merge
        // into one heading.
        for (int c = 1; c < g.Cols(); ++c) g.SetTextMatrix(r, c, QString::fromLatin1(city));
        g.SetMergeRow(r, true);
        for (int i = 0; i < 6; ++i) {
            r = g.Rows();
            g.SetRows(r + 1);
            ++n;
            // Every third client is Pending, which makes six of the eighteen: 3, 6, 9, 12, 15 and
            // 18. The filter road counts on that number.
            const QStringList row = {QString::number(n), QStringLiteral("C%1").arg(1000 + n), QStringLiteral("Client %1").arg(n),
                                     n % 3 ? QStringLiteral("Filed") : QStringLiteral("Pending"), QString::fromLatin1(city),
                                     QStringLiteral("2023-24"), QString::number(n * 125), n % 2 ? QStringLiteral("-1") : QStringLiteral("0")};
            for (int c = 0; c < row.size(); ++c) g.SetTextMatrix(r, c, row[c]);
        }
    }
}

// Turns a cell reference into a rectangle whose corners both belong to it, as QRect takes them.
// A3:H3 becomes (1,3) to (8,3), 8 wide and 1 high, so blocks that merely touch do not intersect.
QRect block(const QString& ref)
{
    // "A3:H3" (or "B4") as columns and rows counted from 1.
    auto corner = [](const QString& cell) {
        int col = 0, i = 0;
        // The letters are digits in base 26 with A as 1: H gives 8, and AA gives 1 * 26 + 1 = 27.
        for (; i < cell.size() && cell[i].isLetter(); ++i) col = col * 26 + (cell[i].unicode() - 'A' + 1);
        return QPoint(col, cell.mid(i).toInt());
    };
    // A reference without a colon splits into one piece, which then serves as both corners.
    const QStringList ends = ref.split(u':');
    return QRect(corner(ends.first()), corner(ends.last()));
}

// Fails on a block listed twice or overlapping another; returns the list.
QStringList disjointMerges(const QString& file)
{
    XlsxReader x;
    // An EXPECT is used because an ASSERT returns without a value and cannot stand in a function
    // that returns a list. If the file does not open, the failure is recorded and the loops go on
    // with whatever merges gives.
    EXPECT_TRUE(x.Open(file)) << x.error().toStdString();
    const QStringList merges = x.merges();
    for (int i = 0; i < merges.size(); ++i) {
        const QRect a = block(merges[i]);
        EXPECT_TRUE(a.isValid() && a.left() >= 1 && a.top() >= 1) << merges[i].toStdString();
        EXPECT_TRUE(a.width() > 1 || a.height() > 1) << merges[i].toStdString() << " is a single cell";
        // Starting at i + 1 compares each pair once. A block listed twice is caught here as well,
        // since it intersects its copy.
        for (int j = i + 1; j < merges.size(); ++j)
            EXPECT_FALSE(a.intersects(block(merges[j])))
                << merges[i].toStdString() << " and " << merges[j].toStdString() << " overlap in "
                << merges.join(u' ').toStdString();
    }
    return merges;
}

// Answers popup menus by the data of an action, not by its object name, for as long as the object
// lives. The chooser points back at the object, so it must not be moved.
struct MenuAnswer {
    QString choice;
    explicit MenuAnswer(QString c) : choice(std::move(c))
    {
        platform::SetPopupChooser([this](QMenu& m, const QPoint&) -> QAction* {
            for (QAction* a : m.actions())
                if (a->data().toString() == choice) return a;
            return nullptr;
        });
    }
    ~MenuAnswer() { platform::SetPopupChooser({}); }
};

// Gives the permission bits without the file type. A file that cannot be read gives 0, which
// matches none of the modes expected below, so a missing file fails the comparison.
mode_t modeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The umask belongs to the whole process, so the old one is put back in the destructor, which also
// runs when an ASSERT leaves the test early.
struct UmaskScope {
    mode_t old;
    explicit UmaskScope(mode_t m) : old(::umask(m)) {}
    ~UmaskScope() { ::umask(old); }
};

TEST(WorkbookRoads, NoMergedBlockTwiceOrOverlappingOnAnyRoad)
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    struct Road {
        const char* name;
        bool full;
        std::function<void(QWidget&, FlexGrid&)> prepare;
        // The full control writes two title rows above the grid, so grid row 22 becomes sheet row
        // 25; the light control starts at sheet row 1 and ends at 23.
        int lastRow;  // the last sheet row with a value
    };
    auto press = [](FlexGrid& g, int r, int c) {
        // A cell outside the viewport has no place to click, so it is scrolled into view before
        // its rectangle is asked for.
        g.scrollTo(g.Model()->index(r, c));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.Model()->index(r, c)).center());
    };
    const Road roads[] = {
        {"full control", true, {}, 25},
        {"full control, hidden columns", true,
         [](QWidget&, FlexGrid& g) {
             g.SetColHidden(2, true);  // inside the merged group "Client"
             g.SetColHidden(5, true);  // the group "Return" whole
             g.SetColHidden(7, true);  // the last column
         },
         25},
        {"full control, filtered rows", true,
         [&](QWidget& w, FlexGrid& g) {
             w.findChild<QCheckBox*>(QStringLiteral("ChkAutoFilter"))->click();
             // Lives only inside this step, so the answer covers the filter menu opened by the
             // press on the Status header and no later popup.
             MenuAnswer answer(QStringLiteral("Pending"));
             press(g, 1, 3);
         },
         2 + 2 + 6},  // the title rows, the header rows, the six pending clients
        {"full control, frozen panes", true,
         [&](QWidget& w, FlexGrid& g) {
             // The press makes this cell the current one before the freeze box is ticked.
             press(g, 5, 3);
             w.findChild<QCheckBox*>(QStringLiteral("ChkFreeze"))->click();
             g.SetFrozenRows(2);
         },
         25},
        {"light control", false, {}, 23},  // the fixed rows included
        {"light control, hidden rows and columns", false,
         [](QWidget&, FlexGrid& g) {
             g.SetColHidden(2, true);
             // The last row stays 23 here: the light control keeps hidden rows in their places,
             // while the filtered rows of the full control are left out of the sheet.
             g.SetRowHidden(2, true);  // the first city heading
         },
         23},
        {"light control, frozen panes", false,
         [&](QWidget&, FlexGrid& g) {
             press(g, 4, 2);
             g.SetFrozenCols(2);
             g.SetFrozenRows(1);
         },
         23},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Both controls are made anew for each road, so that no hidden column, filter or frozen
        // pane carries over to the next.
        grids::QorGridControl full;
        grids::QorGrid light;
        // The casts give both branches one common type; which control is in use is decided by
        // road.full from here on.
        QWidget& control = road.full ? static_cast<QWidget&>(full) : static_cast<QWidget&>(light);
        FlexGrid& g = road.full ? *full.FlexGrid() : *light.FlexGrid();
        fillClients(g);
        control.resize(1000, 500);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        if (road.prepare) road.prepare(control, g);
        // A successful save opens one file, so the count of opened files gives each road its own
        // name: w0.xlsx, w1.xlsx and so on.
        const QString file = dir.filePath(QStringLiteral("w%1.xlsx").arg(launcher.opened.size()));
        dialogs.files.push_back(file);
        if (road.full) full.cmdexcel_Click();
        else light.MnuExcel_Click();
        // The list may be empty after a failed save, and last() must not be called then. The
        // prompts of the collected boxes tell why the save failed.
        ASSERT_EQ(launcher.opened.size() > 0 ? launcher.opened.last() : QString(), file) << dialogs.prompts().join(u'|').toStdString();
        const QStringList merges = disjointMerges(file);
        XlsxReader x;
        ASSERT_TRUE(x.Open(file));
        EXPECT_EQ(x.lastRow(), road.lastRow);
        if (road.full) {
            // Two empty title rows over the grid; its row 0 is a merged row, once.
            EXPECT_EQ(x.value("A4"), QStringLiteral("#"));
            EXPECT_EQ(x.value("B4"), QStringLiteral("Code"));
            // Sheet rows 1 to 3 must each have exactly one block starting in column A. The colon
            // in the pattern keeps A1 from matching a block that starts at A10.
            for (int row = 1; row <= 3; ++row)
                EXPECT_EQ(merges.filter(QRegularExpression(QStringLiteral("^A%1:").arg(row))).size(), 1) << row;
        } else {
            EXPECT_EQ(x.value("B1"), QStringLiteral("Client"));
            // Grid columns 1 to 4 carry "Client", which are B to E on the sheet. With column 2
            // hidden the block still keeps its full width.
            EXPECT_TRUE(merges.contains(QStringLiteral("B1:E1"))) << merges.join(u' ').toStdString();
        }
    }
}

TEST(WorkbookRoads, WorkbooksGetTheUsersUsualFileMode)
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    grids::QorGridControl full;
    grids::QorGrid light;
    fillClients(*full.FlexGrid());
    fillClients(*light.FlexGrid());
    for (mode_t mask : {mode_t(022), mode_t(027), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(QString::number(mask, 8).toStdString());
        // Set before the three saves, because the mask counts at the moment a file is created.
        UmaskScope scope(mask);
        const QString stem = dir.filePath(QStringLiteral("m%1").arg(mask, 0, 8));
        dialogs.files.push_back(stem + QStringLiteral(".xml"));
        full.cmdxml_Click();
        dialogs.files.push_back(stem + QStringLiteral("f.xlsx"));
        full.cmdexcel_Click();
        dialogs.files.push_back(stem + QStringLiteral("l.xlsx"));
        light.MnuExcel_Click();
        // New files ask for 0666 less the mask: 022 gives 0644, 027 gives 0640, 077 gives 0600 and
        // 002 gives 0664.
        const mode_t usual = 0666 & ~mask;
        EXPECT_EQ(modeOf(stem + QStringLiteral(".xml")), usual) << "the XML file, for comparison";
        EXPECT_EQ(modeOf(stem + QStringLiteral("f.xlsx")), usual);
        EXPECT_EQ(modeOf(stem + QStringLiteral("l.xlsx")), usual);
    }
    // A workbook written over another keeps the mode the user gave that one.
    const QString kept = dir.filePath(QStringLiteral("kept.xlsx"));
    dialogs.files.push_back(kept);
    light.MnuExcel_Click();
    // With a common umask of 022 a fresh file would get 0644, so finding 0640 after the second
    // save shows that the mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    dialogs.files.push_back(kept);
    light.MnuExcel_Click();
    EXPECT_EQ(modeOf(kept), mode_t(0640));
    // The Hidden flag is needed to list names that begin with a dot. The filter looks for ".kept",
    // which kept.xlsx itself does not contain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".kept")).size(), 0)
        << "no temporary file left behind";
}

// A second, independent reader where LibreOffice Calc is installed (it is
// not among the test packages): the exported workbook opens and reads as
// the grid. The merge list itself is checked above on every machine.
TEST(WorkbookRoads, LibreOfficeCalcReadsTheExport)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The soffice program can be present without Calc, so Calc's own library is looked for as
    // well. An installation in another place skips the test.
    if (soffice.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/libreoffice/program/libsclo.so")))
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    grids::QorGridControl full;
    fillClients(*full.FlexGrid());
    full.FlexGrid()->SetColHidden(5, true);
    const QString file = dir.filePath(QStringLiteral("calc.xlsx"));
    dialogs.files.push_back(file);
    full.cmdexcel_Click();
    ASSERT_TRUE(QFile::exists(file));
    QProcess p;
    // A profile of its own, so that no running copy of the user's is met.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                      QStringLiteral("--outdir"), dir.path(), file});
    // A first start has to build the new profile, hence the long limit. The result is also false
    // when the program could not be started at all.
    ASSERT_TRUE(p.waitForFinished(120000)) << "LibreOffice did not finish";
    QFile csv(dir.filePath(QStringLiteral("calc.csv")));
    // The exit code is not looked at; a failed conversion shows here as a missing file, with the
    // program's error output as the message.
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    ASSERT_GE(lines.size(), 25);
    // Line index 3 is sheet row 4, the grid's second header row below the two title rows and the
    // group row. Year, column 5, was hidden before the export.
    EXPECT_EQ(lines[3], QStringLiteral("#,Code,Name,Status,City,Tax,Fee")) << "the hidden column is left out";
    EXPECT_EQ(lines[5], QStringLiteral("1,C1001,Client 1,Filed,Pune,125,-1"));
    // Index 24 is sheet row 25, the last client: 18 * 125 = 2250, an even number has the fee 0,
    // and 18 divides by 3, so it is Pending.
    EXPECT_EQ(lines[24], QStringLiteral("18,C1018,Client 18,Pending,Chennai,2250,0"));
}

}  // namespace
