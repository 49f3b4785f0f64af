/*
 * Drives the forms window and checks what it shows against the catalogue tables and the shell's
 * globals. The tests open it in blank, modify, client or direct mode, act by key press or by
 * calling a handler, then read back captions, rows and button states. Where whole lists are
 * compared, the expected side comes from a fresh query in the same order. Message boxes, typed
 * input and launched files go to fakes, so answers are queued before the action and the records
 * are read after it. One test uses a bare grid to pin down the behaviour the window builds on.
 */
#include "FormsFixture.h"

#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "forms/frmsave.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MainCommands.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolTip>

namespace {

// Walks the records to the end and keeps the first field of each in query order, so the result can
// be compared with a grid element by element; no records give an empty list.
QStringList Column(platform::db::Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text();
    return out;
}

}  // namespace

TEST_F(FormsTest, BlankFormsListsTheCategoriesByNameAndTheFirstCategorysForms)
{
    forms::frmform* w = OpenBlank();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Blank Forms");
    EXPECT_EQ(ListedCategories(w), Column(shell::ObjConnection().execute("select catname from FM_Category order by catname")));
    ASSERT_EQ(w->Category()->Row(), 0);
    const QString first = w->Category()->TextMatrix(0, 0);
    EXPECT_EQ(shell::CurrentCategory, first);
    // The grid shows form names in upper case, hence ucase here. The category name is bound as a
    // parameter, so its characters cannot alter the statement.
    const QStringList expected = Column(shell::ObjConnection().execute(
        "select ucase(frmname) from FM_Forms f join FM_Category c on c.cat_id=f.cat_id where c.catname=? order by frmname",
        {first}));
    // With an empty expectation, the next comparison would also pass for a grid that listed
    // nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ListedForms(w), expected);
    EXPECT_EQ(w->Grid()->Row(), 0);
    EXPECT_EQ(w->Grid()->TextMatrix(0, 0), QString());  // the fixed column holds no data
    EXPECT_EQ(w->b8SideTab4()->Caption(), QStringLiteral("Records :%1").arg(expected.size()));
    EXPECT_EQ(w->Grid()->ColAlignment(0), platform::grid::flexAlignCenterCenter);
    EXPECT_FALSE(w->mnumodf()->Enabled());
    EXPECT_FALSE(w->cmdwd()->isVisible());
    // Controls are looked up by object name, so renaming one breaks this list even when the window
    // looks the same.
    for (const char* name : {"Category", "Grid", "b8SideTab1", "b8SideTab2", "b8SideTab3", "b8SideTab4", "mnumodf",
                             "mnucat", "mnudelc", "mnuforms", "mnudelf", "mnuhlp", "cmd1", "cmdblank", "cmdwd",
                             "Command1", "Picture1", "OBJ", "Frame1"})
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w->b8SideTab3()->Caption(), "F3 For Search By Keyword");
    EXPECT_EQ(w->mnucat()->Caption(), "&New Category");
    // Each caption bar stands right above its grid.
    EXPECT_EQ(w->b8SideTab1()->geometry().bottom() + 1, w->Category()->y());
    // QRect::bottom() is y + height - 1: a bar at y 10 with height 20 ends at 29, and its grid
    // must start at 30.
    EXPECT_EQ(w->b8SideTab2()->geometry().bottom() + 1, w->Grid()->y());
    // Every category cell is white.
    EXPECT_EQ(w->Category()->Cell(platform::grid::flexcpBackColor, w->Category()->Rows() - 1, 0).toUInt(), 0x00FFFFFFu);
}

TEST_F(FormsTest, ModifyModeEnablesModifyFormAndKeepsTheCommandsCaption)
{
    forms::frmform* w = OpenModify();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->mnumodf()->Enabled());
    EXPECT_EQ(w->windowTitle(), "Edit Original Forms");
    // The mode also lives in this shell global, which has to agree with the window the command
    // opened.
    EXPECT_TRUE(shell::edform);
}

TEST_F(FormsTest, TheCommandsSetTheOpenButtonsOfTheirMode)
{
    struct Case {
        const char* command;
        bool modifyEnabled, withDetailsEnabled;
    };
    // The second command runs while the first command's window is still open, so the buttons must
    // follow the new mode and not keep the old one. In each mode just one of the two buttons is
    // enabled.
    for (const Case& c : {Case{"mnuedit", true, false}, Case{"mnublank", false, true}}) {
        SCOPED_TRACE(c.command);
        RunCommand(QString::fromLatin1(c.command));
        forms::frmform* w = Window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->mnumodf()->Enabled(), c.modifyEnabled);
        EXPECT_EQ(w->cmdwd()->Enabled(), c.withDetailsEnabled);
        // Open Blank Form takes the place of Open Form with Details.
        EXPECT_EQ(w->cmdblank()->x(), w->cmdwd()->x());
    }
}

TEST_F(FormsTest, NewCategoryIsEnabledOnlyForTheServerNamedLOCALHOST)
{
    for (const auto& [name, enabled] : std::vector<std::pair<QString, bool>>{
             {"LOCALHOST", true}, {"localhost", false}, {"Localhost", false}, {"SERVER1", false}}) {
        // Set before each opening, so the window that is judged was opened under this name. The
        // comparison is exact: "localhost" leaves the button disabled.
        shell::ServerName = name;
        forms::frmform* w = OpenBlank();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->mnucat()->Enabled(), enabled) << name.toStdString();
    }
}

TEST_F(FormsTest, ACategoryWithoutFormsListsNothingAndCountsZero)
{
    // Added before the window opens, so that the category list it loads already contains the row.
    AddCategoryRow("AAA EMPTY");
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "AAA EMPTY"));
    // The forms grid has no heading row, so a category without forms means zero rows and not one.
    EXPECT_EQ(w->Grid()->Rows(), 0);
    EXPECT_EQ(w->b8SideTab4()->Caption(), "Records :0");
    EXPECT_EQ(shell::CurrentCategory, "AAA EMPTY");
    // Going on to a category with four forms shows that the emptied grid fills again and that the
    // count and the global follow.
    ASSERT_TRUE(SelectCategory(w, "AUDIT"));
    EXPECT_EQ(w->Grid()->Rows(), 4);
    EXPECT_EQ(w->b8SideTab4()->Caption(), "Records :4");
    EXPECT_EQ(shell::CurrentCategory, "AUDIT");
}

// A window opened by a command has the keyboard at once: F3 right after the
// command reaches it, without a click into it first.
TEST_F(FormsTest, TheOpenedWindowHasTheKeyboardAtOnce)
{
    shell::MDIMain& main = shell::MainWindow();
    main.activateWindow();
    // Qt gives keyboard focus only to widgets of the active window, so without this wait
    // focusWidget() could be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    for (const char* command : {"mnublank", "mnuedit"}) {
        SCOPED_TRACE(command);
        dialogs.inputPrompts.clear();
        // A null string stands for a cancelled input box, so F3 asks its question and searches
        // nothing.
        dialogs.inputs = {QString()};
        RunCommand(QString::fromLatin1(command));
        forms::frmform* w = Window();
        ASSERT_NE(w, nullptr);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(w->isAncestorOf(focus)) << focus->metaObject()->className() << " "
                                            << focus->objectName().toStdString();
        // The key goes to whatever holds the focus, as a real key press would. One recorded prompt
        // proves that it reached the forms window.
        QTest::keyClick(focus, Qt::Key_F3);
        EXPECT_EQ(dialogs.inputPrompts.size(), 1);
    }
}

TEST_F(FormsTest, F3SearchesTheSelectedCategoryOnceThenTheCategoryListsInFull)
{
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "AFFIDAVIT"));
    // Kept to prove at the end that the full list comes back after the search.
    const int all = w->Grid()->Rows();
    const QStringList expected = Column(shell::ObjConnection().execute(
        "select ucase(frmname) from FM_Forms f join FM_Category c on c.cat_id=f.cat_id where c.catname='AFFIDAVIT' "
        "and frmname like '%duplicate%' order by frmname"));
    ASSERT_FALSE(expected.isEmpty());
    // The keyword has to leave some forms out; otherwise a search that filters nothing would pass.
    ASSERT_LT(expected.size(), all);
    dialogs.inputs = {QStringLiteral("Duplicate")};
    w->Grid()->setFocus();
    QTest::keyClick(w->Grid(), Qt::Key_F3);
    ASSERT_EQ(dialogs.inputPrompts.size(), 1);
    EXPECT_EQ(dialogs.inputPrompts[0], "Please Enter Keyword which you want to search in selected category");
    EXPECT_EQ(ListedForms(w), expected);
    EXPECT_EQ(w->b8SideTab4()->Caption(), QStringLiteral("Records :%1").arg(expected.size()));
    // The keyword travels as a bound value, which is why the later search for zz'q finds nothing
    // instead of raising an error box.
    EXPECT_TRUE(forms::SqlText.contains("like ?")) << forms::SqlText.toStdString();
    // The keyword is used up by one listing; if it stayed, the next category selected would be
    // filtered too.
    EXPECT_TRUE(w->SearchKeyword.isEmpty());

    // Cancel, an empty answer and then a word no form holds.
    dialogs.inputs = {QString()};
    // Cancelling leaves the list as it was, still filtered by the previous keyword.
    QTest::keyClick(w->Grid(), Qt::Key_F3);
    EXPECT_EQ(ListedForms(w), expected);
    dialogs.inputs = {QStringLiteral("zz'q")};
    // This time the key goes to the category grid: F3 has to work from either grid.
    QTest::keyClick(w->Category(), Qt::Key_F3);
    EXPECT_EQ(w->Grid()->Rows(), 0);
    EXPECT_EQ(w->b8SideTab4()->Caption(), "Records :0");
    EXPECT_TRUE(dialogs.boxes.empty());

    // The category is left and selected again to make the window list it anew, now without a
    // keyword.
    ASSERT_TRUE(SelectCategory(w, "AGREEMENT"));
    ASSERT_TRUE(SelectCategory(w, "AFFIDAVIT"));
    EXPECT_EQ(w->Grid()->Rows(), all);
}

TEST_F(FormsTest, EscClosesTheWindowWhileAGridHasTheFocus)
{
    forms::frmform* w = OpenBlank();
    // A QPointer turns null when its object is deleted, so the check below does not touch a
    // destroyed window.
    QPointer<forms::frmform> guard(w);
    w->Grid()->setFocus();
    QTest::keyClick(w->Grid(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || shell::MainWindow().MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(forms::FormsWindow(), nullptr);
}

TEST_F(FormsTest, BackClosesTheWindow)
{
    forms::frmform* w = OpenBlank();
    w->cmd1_Click();
    // Carries out deletions queued by deleteLater, which would otherwise wait for an event loop
    // that this test does not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::FormsWindow(), nullptr);
}

TEST_F(FormsTest, HelpOpensTheHelpFileBesideTheDataFolderExceptInTheWhiteLabelEdition)
{
    forms::frmform* w = OpenBlank();
    // None is shipped: the box says where it was looked for.
    w->mnuhlp_Click();
    EXPECT_TRUE(launcher->opened.isEmpty());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].prompt.startsWith("The help file is not installed.\r\nIt was looked for at "));
    EXPECT_TRUE(dialogs.boxes[0].prompt.endsWith("/data/Help/Yav_Form_Manager.chm")) << dialogs.boxes[0].prompt.toStdString();
    // The same window finds the file once it exists, so the path is checked at each click and not
    // once on opening.
    env->write("data/Help/Yav_Form_Manager.chm", "help");
    w->mnuhlp_Click();
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_TRUE(launcher->opened[0].endsWith("/data/Help/Yav_Form_Manager.chm")) << launcher->opened[0].toStdString();
    shell::EditionCode = QStringLiteral("QORPRODUCT130");
    w->mnuhlp_Click();
    // The file is still there, yet the count stays at 1: in this edition the click launches
    // nothing.
    EXPECT_EQ(launcher->opened.size(), 1);
}

// A form name longer than its column ends in "…"; its tool tip shows it whole.
TEST_F(FormsTest, TheFormNamesToolTipShowsTheWholeName)
{
    forms::frmform* w = OpenBlank();
    platform::grid::FlexGrid* grid = w->Grid();
    // Stays -1 if no row has a name, which the assertion after the loop catches. On equal lengths
    // the first row is kept.
    int row = -1;
    QString longest;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 1).size() > longest.size()) longest = grid->TextMatrix(r, 1), row = r;
    ASSERT_GE(row, 0);
    // The row must be inside the viewport, because the tool tip event is aimed at a point of the
    // visible cell.
    grid->scrollTo(grid->model()->index(row, 1));
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    // A precondition of the test: only a name wider than its cell is cut short.
    ASSERT_GT(grid->fontMetrics().horizontalAdvance(longest), cell.width()) << "the name fits its column";
    QHelpEvent tip(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(grid->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), longest);
    // The tool tip is shared by the whole application, so it is taken down before the next test.
    QToolTip::hideText();
}

TEST_F(FormsTest, ClientModeShowsTheClientsStatusAndHidesTheBlankButton)
{
    forms::frmform* w = OpenClientMode();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Individual");
    // isHidden() is true only for a widget that was itself hidden, whereas isVisible() would also
    // be false because of a hidden parent.
    EXPECT_TRUE(w->cmdblank()->isHidden());
}

namespace {
// Records what the opener below did: how often it ran, and the strip of the last window it made.
// The QPointer notices if that strip is deleted with its window.
struct SavedWindowStandIn {
    int opened = 0;
    QPointer<QWidget> frame3;
};

// The saved-forms window's requests, answered by its named controls.
class StandInSavedForms : public QWidget, public forms::SavedFormsRequests {
public:
    bool OffersNewForm() const override
    {
        // The caption is compared with its ampersand, the mnemonic mark, so the opener has to set
        // exactly "&New Form".
        return findChild<controls::cmd*>("Command1")->Caption() == u"&New Form";
    }
    void HideFileNameStrip() override { findChild<QWidget*>("Frame3")->hide(); }
};
}  // namespace

TEST_F(FormsTest, ClosingInClientModeBringsBackTheSavedFormsOfAClientWhoHasThem)
{
    SavedWindowStandIn saved;
    // Builds just the two named controls that StandInSavedForms looks up, and names them before
    // the window is handed to the main window.
    shell::RegisterWindowOpener("frmsave", [&saved]() -> QWidget* {
        ++saved.opened;
        auto* w = new StandInSavedForms;
        w->setObjectName("frmsave");
        auto* b = new controls::cmd(w);
        b->setObjectName("Command1");
        b->SetCaption("&New Form");
        auto* f = new QWidget(w);
        f->setObjectName("Frame3");
        saved.frame3 = f;
        shell::MainWindow().AddChildWindow(w);
        return w;
    });
    // Without a folder under SaveForm the client list stays alone.
    forms::frmform* w = OpenClientMode("C001 ");
    // The client's code carries a trailing blank and no folder exists for it yet, so nothing
    // opens.
    w->cmd1_Click();
    EXPECT_EQ(saved.opened, 0);

    // The folder is named without the blank, so "C001 " leads here only if the code is trimmed
    // before the path is built.
    QDir().mkpath(shell::DataPath + "/SaveForm/C001");
    // The client list is still open with its row selected, so only the forms window has to be
    // opened again.
    w = qobject_cast<forms::frmform*>(shell::OpenRegisteredWindow("frmform"));
    ASSERT_NE(w, nullptr);
    w->cmd1_Click();
    EXPECT_EQ(saved.opened, 1);
    ASSERT_FALSE(saved.frame3.isNull());
    // The saved-forms window was asked to hide its file name strip, not merely opened.
    EXPECT_TRUE(saved.frame3->isHidden());
    EXPECT_NE(forms::ClientListWindow(), nullptr);

    // Reached directly (blank mode), closing never goes to the saved forms.
    shell::DirectMode = true;
    w = qobject_cast<forms::frmform*>(shell::OpenRegisteredWindow("frmform"));
    w->cmd1_Click();
    // The folder still exists, so it is the direct mode that keeps the count at 1.
    EXPECT_EQ(saved.opened, 1);
}

TEST_F(FormsTest, ClosingInModifyModeClosesTheClientListToo)
{
    OpenClientList("C001", "Asha Rao", "Individual");
    shell::edform = true;
    shell::DirectMode = true;
    auto* w = qobject_cast<forms::frmform*>(shell::OpenRegisteredWindow("frmform"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(forms::ClientListWindow(), nullptr);
    w->cmd1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // In client mode the list stays open after closing, as the test above checks; in modify mode
    // it goes together with the forms window.
    EXPECT_EQ(forms::ClientListWindow(), nullptr);
}

TEST_F(FormsTest, AGridBoundToAResultShowsOneRowPerRecordAfterTheFixedCells)
{
    platform::grid::FlexGrid grid;
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetRows(5);
    // A leftover beyond the new size: binding has to replace the old rows and not add to them.
    grid.SetTextMatrix(4, 1, "old");
    int changes = 0;
    QObject::connect(&grid, &platform::grid::FlexGrid::RowColChange, [&] { ++changes; });
    grid.SetDataSource(shell::ObjConnection().execute("select 'a' as x, 'b' as y union all select 'c', null"));
    // Two records plus one fixed row make 3 rows; two fields plus one fixed column make 3 columns.
    // The field names land in the fixed row.
    ASSERT_EQ(grid.Rows(), 3);
    ASSERT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 1), "x");
    EXPECT_EQ(grid.TextMatrix(0, 2), "y");
    EXPECT_EQ(grid.TextMatrix(1, 1), "a");
    EXPECT_EQ(grid.TextMatrix(2, 1), "c");
    // A null field shows as empty text.
    EXPECT_EQ(grid.TextMatrix(2, 2), "");
    grid.SetRow(1);
    grid.SetRow(2);
    grid.SetRow(2);
    // Selecting 1, 2 and 2 again counts two changes, so choosing the current row again signals
    // nothing.
    EXPECT_EQ(changes, 2);
    grid.SetColAlignment(1, platform::grid::flexAlignRightBottom);
    EXPECT_EQ(grid.ColAlignmentFlags(1), Qt::AlignRight | Qt::AlignBottom);
    // Column 2 keeps the default: aligning one column leaves the others alone.
    EXPECT_EQ(grid.ColAlignmentFlags(2), Qt::AlignLeft | Qt::AlignVCenter);
}

TEST_F(FormsTest, ACategoryGoneFromTheCatalogueShowsTheErrorAndListsNoForms)
{
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "AUDIT"));
    ASSERT_EQ(w->Grid()->Rows(), 4);
    Exec("delete from FM_Forms where cat_id=29");
    Exec("delete from FM_Category where catname='AUDIT'");
    // The window still has AUDIT selected while its row is gone from the table, so the listing has
    // to cope with a name that has no id.
    w->fillGd();
    ASSERT_EQ(dialogs.boxes.size(), 2u);  // the lookup, then the listing that needs its id
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbOKOnly);
    EXPECT_FALSE(dialogs.boxes[0].prompt.isEmpty());
    // The four rows listed earlier must not stay on screen after the failure.
    EXPECT_EQ(w->Grid()->Rows(), 0);
    EXPECT_EQ(w->b8SideTab4()->Caption(), "Records :0");
}

TEST_F(FormsTest, TheButtonsTakeTheWindowsBackColourAndTheFrameStaysCentred)
{
    forms::frmform* w = OpenBlank();
    // The buttons report their colour as an OLE value, so the palette colour is converted before
    // the comparison.
    const uint32_t back = platform::ToOle(w->palette().color(QPalette::Window));
    for (controls::cmd* b : {w->mnumodf(), w->mnucat(), w->mnudelc(), w->mnuforms(), w->mnudelf(), w->mnuhlp(), w->cmd1()})
        EXPECT_EQ(b->BackColor(), back) << b->objectName().toStdString();
    const QRect inner = w->contentsRect();
    // Integer division rounds down: with 1001 pixels inside and a frame of 800, x is 201 / 2 =
    // 100.
    EXPECT_EQ(w->Frame1()->x(), (inner.width() - w->Frame1()->width()) / 2);
    EXPECT_EQ(w->Frame1()->y(), (inner.height() - w->Frame1()->height()) / 2);
}

TEST_F(FormsTest, ScreenshotOfTheBlankFormsWindow)
{
    forms::frmform* w = OpenBlank();
    ASSERT_TRUE(SelectCategory(w, "AFFIDAVIT"));
    // Lets pending layout and painting finish before the picture is taken.
    QCoreApplication::processEvents();
    const QImage shot = shell::MainWindow().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The category grid's cells are white and the caption bars are drawn above the grids.
    const QPoint cell = w->Category()->viewport()->mapTo(&shell::MainWindow(), QPoint(w->Category()->viewport()->width() - 4,
                                                                                   w->Category()->rowViewportPosition(1) + 4));
    // The grabbed image counts device pixels while the point is in logical ones: at a ratio of 2,
    // (50, 30) is read at (100, 60). The mask drops the alpha byte.
    EXPECT_EQ(shot.pixelColor(cell * shot.devicePixelRatio()).rgb() & 0xFFFFFF, 0xFFFFFFu);
    const QString dir = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    // The picture is written only when the environment variable names a folder; the checks above
    // run either way.
    if (!dir.isEmpty()) shot.save(dir + "/frmform.png");
}

TEST_F(FormsTest, TheToolbarsBlankFormsKeepsTheWindowsOwnCaption)
{
    shell::MainWindow().Toolbar1_ButtonClick(2);
    forms::frmform* w = Window();
    ASSERT_NE(w, nullptr);
    // Opened from the toolbar, the window keeps this caption, whereas the menu commands put their
    // own in its place.
    EXPECT_EQ(w->windowTitle(), "Modify Form");
    EXPECT_FALSE(shell::edform);
    EXPECT_FALSE(shell::ClientMode);
    EXPECT_TRUE(shell::DirectMode);
    // The next command closes it before it opens its own window.
    RunCommand("mnuedit");
    ASSERT_NE(Window(), nullptr);
    // One subwindow means that the earlier window was really closed and not left behind the new
    // one.
    EXPECT_EQ(shell::MainWindow().MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(Window()->mnumodf()->Enabled());
}
