/*
 * Drives the main window with Qt mouse events, menu triggers and close calls, then checks what the
 * user would see and which parts of the program were called. The fixture supplies the window `w`
 * and the recorders that tests read afterwards: `components.calls`, `openings`, `dialogs.boxes`
 * and `launcher`. Replies to message boxes are put in `dialogs.answers` before the event that
 * raises the box, and recorders are cleared between steps so that a count covers one step. The
 * title and the edition code take effect while the window loads, so a test that changes them must
 * release the window and make it again.
 */
#include "MainWindowFixture.h"

#include "platform/client/QorClientData.h"
#include "platform/menu/SmartMenu.h"
#include "platform/richtext/Rtf.h"
#include "platform/ui/Colors.h"
#include "shell/Components.h"
#include "shell/Database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>

using platform::menu::MenuTool;

namespace {
// Truncating means each call leaves only the given lines in the file. The destructor of `f` closes
// it, so the text is on disk when the function returns. A failed ASSERT leaves only this helper,
// not the test that called it.
void WriteQorDat(const QString& lines)
{
    QFile f(shell::SettingsFolder + QStringLiteral("/qor.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.toUtf8());
}

// One row of the menu bar as the user sees it: "-" for a separator.
struct Row {
    // A separator row fills only `key`. An empty `imageKey` or `shortcut` means the item must have
    // none.
    QString key, caption, imageKey, shortcut;
};
}  // namespace

TEST_F(MainWindowTest, LoadWritesCaptionPanelsAndEditorHostInfo)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Form Manager"));
    EXPECT_EQ(w->PanelText(2), QStringLiteral("SERVER : localhost"));
    EXPECT_EQ(w->PanelText(4), QStringLiteral("Version : 12.5.3"));
    EXPECT_TRUE(w->PanelText(1).isEmpty());
    EXPECT_TRUE(w->PanelText(3).isEmpty());
    // An ASSERT and not an EXPECT, because the next checks index `calls[0]`.
    ASSERT_FALSE(components.calls.empty());
    EXPECT_EQ(components.calls[0].op, QStringLiteral("SetEditorHostInfo"));
    EXPECT_EQ(components.calls[0].args, (QStringList{QStringLiteral("Yav Form"), QStringLiteral("plain")}));
    EXPECT_EQ(w->QorClientData1()->Server(), QStringLiteral("localhost"));
    EXPECT_EQ(w->QorClientData1()->Database(), QStringLiteral("yavdata"));

    // Before the window shows, the client area has the style colour.
    shell::ReleaseMainWindow();
    // MainWindow() builds a new window here and nothing shows it, so the brush is still a plain
    // colour and not the bitmap. `w` is not updated after the release and must not be used below.
    EXPECT_EQ(shell::MainWindow().MdiArea()->background().color(), platform::OleColor(0x00EEC9B5u));
}

TEST_F(MainWindowTest, AnotherTitleBrandsTheEditor)
{
    // The old window goes first, then the call list is emptied, so `calls[0]` can only come from
    // the new window. The title has to be set before MakeWindow(), since loading passes it to the
    // editor.
    shell::ReleaseMainWindow();
    components.calls.clear();
    platform::SetAppTitle(QStringLiteral("Wexa Forms"));
    MakeWindow();
    ASSERT_FALSE(components.calls.empty());
    EXPECT_EQ(components.calls[0].args, (QStringList{QStringLiteral("Wexa Forms"), QStringLiteral("branded")}));
}

TEST_F(MainWindowTest, MenuBarHoldsEveryMenuItemSeparatorImageAndShortcut)
{
    const QString sep = QStringLiteral("-");
    const Row sepRow{sep, {}, {}, {}};
    // Each entry pairs a top-level menu with its items in display order. The loop below compares
    // position by position, so moving, adding or removing a menu item means changing this table
    // too.
    const std::vector<std::pair<Row, std::vector<Row>>> expected = {
        {{"mnumaster", "&Master", "", ""},
         {{"mnuclnt", "&Client Master", "cm", "Ctrl+M"}, sepRow, {"EXIT", "E&xit", "exit", ""}}},
        {{"mnuForm", "&Forms", "", ""},
         {{"mnuedit", "&Edit Original Forms", "edform", "Ctrl+E"}, sepRow,
          {"mnufilled", "&Filled Forms", "filledform", "Ctrl+F"}, sepRow,
          {"mnublank", "&Blank Forms", "blankform", "Ctrl+L"}}},
        {{"mnucirc1", "&Circulars/Notification", "", ""},
         {{"mnucirc", "&Circulars", "circ", "Ctrl+U"}, {"mnunotif", "&Notification", "notif", "Ctrl+N"}}},
        {{"mnuTools", "&Tools", "", ""}, {{"mnuPad", "&Reminder Pad", "", ""}, {"mnuPadReport", "&Reminder Report", "", ""}}},
        {{"mnuother", "&Others", "", ""},
         {{"mnugr", "Gold Rate", "gr", ""}, sepRow, {"mnusr", "&Silver Rate", "sr", ""}, sepRow,
          {"mnucii", "&Cost Inflation Index", "cii", ""}, sepRow, {"mnuitsf", "&Income Tax Slab Form", "itsf", ""}}},
        {{"mnuhelp", "&Help", "", ""},
         {{"mnucontents", "Contents...", "help", "F1"}, sepRow, {"mnuShortcutKeys", "Shortcut Keys...", "", ""},
          {"mnuWhatsNew", "What's New...", "", ""}, {"mnumail", "Report a Bug...", "", ""},
          {"mnuContactUs", "Contact Us...", "", ""}, {"mnuabout", "About Form Manager...", "", ""},
          {"mnuCheckforUpgrades", "Check for Updates...", "", ""}, {"mnuknowledgebase", "Knowledgebase...", "", ""},
          {"mnutroubleshooter", "Troubleshooter...", "", ""}, sepRow,
          {"mnuGenerateSystemReport", "Generate System Report...", "", ""}}},
    };
    // Tool collections count from 1, while `expected` and the QAction lists count from 0, hence
    // the `+ 1` in the ToolAt calls below.
    auto& tools = w->SmartMenu()->Tools();
    ASSERT_EQ(tools.Count(), 6);
    // A top-level menu has kind 0; within a menu, 200 marks an item and 204 a separator.
    EXPECT_EQ(tools.ToolAt(3)->Kind(), 0);
    for (int t = 0; t < 6; ++t) {
        MenuTool* top = tools.ToolAt(t + 1);
        const auto& [head, items] = expected[t];
        SCOPED_TRACE(head.key.toStdString());
        EXPECT_EQ(top->ToolKey(), head.key);
        EXPECT_EQ(top->ToolCaption(), head.caption);
        EXPECT_EQ(top->Action()->text(), head.caption);
        ASSERT_EQ(top->SubTools().Count(), int(items.size()));
        const QList<QAction*> actions = top->Popup()->actions();
        // Tool `i + 1` and action `i` are compared as a pair, which needs exactly one action per
        // tool, separators included.
        ASSERT_EQ(actions.size(), int(items.size()));
        for (int i = 0; i < int(items.size()); ++i) {
            MenuTool* item = top->SubTools().ToolAt(i + 1);
            const Row& row = items[i];
            if (row.key == sep) {
                EXPECT_EQ(item->Kind(), 204);
                EXPECT_TRUE(actions[i]->isSeparator());
                continue;
            }
            EXPECT_EQ(item->Kind(), 200);
            EXPECT_EQ(item->ToolKey(), row.key);
            EXPECT_EQ(item->ToolCaption(), row.caption);
            EXPECT_EQ(actions[i]->text(), row.caption);
            EXPECT_EQ(item->ImageKey(), row.imageKey);
            EXPECT_EQ(item->ShortcutText(), row.shortcut);
            // An empty shortcut text gives an empty QKeySequence, so this also proves that items
            // without a shortcut have no key bound.
            EXPECT_EQ(actions[i]->shortcut(), QKeySequence(row.shortcut));
            // Only the keys that name a picture of the collection show one.
            const bool named = !row.imageKey.isEmpty() && w->SmartMenu()->Images().Find(row.imageKey);
            // "cm" is found in the collection, so its action must have an icon. "gr" is a
            // non-empty key that Find() does not know, so the tool keeps the key but its action
            // must have no icon.
            EXPECT_EQ(!actions[i]->icon().isNull(), named) << row.key.toStdString();
        }
    }
    // The ten pictures and their keys; "gr", "sr", "cii" and "itsf" name none.
    auto& images = w->SmartMenu()->Images();
    // The order is checked as well as the keys: ImageAt(1) must be "cm", which is `keys[0]`, and
    // ImageAt(10) must be "notif".
    ASSERT_EQ(images.Count(), 10);
    const QStringList keys = {"cm", "blankform", "filledform", "edform", "exit", "help", "tool", "QorWord", "circ", "notif"};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(images.ImageAt(i)->ImageKey(), keys[i - 1]);
    for (const char* k : {"gr", "sr", "cii", "itsf"}) EXPECT_EQ(images.Find(QString::fromLatin1(k)), nullptr);

    // Tools is hidden; the system-report item shows outside the white-label edition.
    EXPECT_FALSE(tools.ToolAt(4)->ToolVisible());
    // The tool's own flag and the Qt action are checked separately, since either could change
    // without the other. The hidden menu still counts as one of the six and keeps position 4.
    EXPECT_FALSE(tools.ToolAt(4)->Action()->isVisible());
    EXPECT_TRUE(MenuAction(QStringLiteral("mnuGenerateSystemReport"))->isVisible());
}

TEST_F(MainWindowTest, SystemReportItemIsHiddenOnlyForExactlyNo)
{
    // With this edition code the settings file decides whether the item shows.
    shell::EditionCode = QStringLiteral("QORPRODUCT130");
    const struct {
        const char* value;
        bool visible;
    } cases[] = {{"NO", false}, {"no", true}, {"No", true}, {"YES", true}, {"", true}};
    // The comparison is case-sensitive: "NO" hides the item, while "no", "No" and an empty value
    // leave it visible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The file must be written before MakeWindow(), because the item's visibility is settled
        // while the new window loads.
        WriteQorDat(QStringLiteral("mnuGenerateSystemReport=%1\r\n").arg(QString::fromLatin1(c.value)));
        shell::ReleaseMainWindow();
        MakeWindow();
        EXPECT_EQ(MenuAction(QStringLiteral("mnuGenerateSystemReport"))->isVisible(), c.visible);
    }
    // Outside the white-label edition the settings file is not read.
    WriteQorDat(QStringLiteral("mnuGenerateSystemReport=NO\r\n"));
    // The file still holds the "NO" that hid the item in the first case, so if the item shows now,
    // that can only be due to the cleared edition code.
    shell::EditionCode.clear();
    shell::ReleaseMainWindow();
    MakeWindow();
    EXPECT_TRUE(MenuAction(QStringLiteral("mnuGenerateSystemReport"))->isVisible());
}

TEST_F(MainWindowTest, ToolbarHasTenButtonsWithTipsAndPictures)
{
    // `picture` is a one-based index into ImageList1 and does not follow the button order: button
    // 5 shows picture 9, and button 10 shows picture 5.
    const struct {
        const char* tip;
        int picture;
    } buttons[] = {{"Open Client Master", 1},  {"Open Blank Forms", 2},        {"Open Filled Document", 3},
                   {"Edit Original Form", 4},  {"Click for Open Circular", 9}, {"Click for Open Notification", 10},
                   {"Qor Tools", 7},           {"Qor Word Editor", 8},         {"Help", 6},
                   {"Exit", 5}};
    for (int i = 1; i <= 10; ++i) {
        QAction* a = ToolbarAction(i);
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(a->toolTip(), QString::fromLatin1(buttons[i - 1].tip));
        // QIcon has no equality operator, so both icons are rendered at 24 pixels and compared as
        // images.
        EXPECT_EQ(a->icon().pixmap(24).toImage(), w->ImageList1(buttons[i - 1].picture).pixmap(24).toImage()) << i;
    }
    // The ten pictures differ from each other.
    for (int i = 1; i <= 10; ++i)
        for (int j = i + 1; j <= 10; ++j)
            EXPECT_NE(w->ImageList1(i).pixmap(24).toImage(), w->ImageList1(j).pixmap(24).toImage()) << i << " " << j;
}

TEST_F(MainWindowTest, ToolbarBoxesSitAtTheRightEnd)
{
    w->resize(1200, 700);
    // Lets the pending resize and layout events run; geometry read before that could still belong
    // to the old size.
    QTest::qWait(0);
    auto* social = w->findChild<QWidget*>(QStringLiteral("imgsocial"));
    auto* picture1 = w->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_TRUE(social && picture1);
    const int right = w->Toolbar1()->contentsRect().right();
    // The box may end up to 12 pixels from the edge, which leaves room for margins and spacing of
    // the style.
    EXPECT_NEAR(picture1->geometry().right(), right, 12);
    EXPECT_LE(social->geometry().right(), picture1->geometry().left());
    // Together with the check above, this fixes the order from left to right: the tenth button,
    // `imgsocial`, `Picture1`.
    EXPECT_GT(social->geometry().left(), w->Toolbar1()->widgetForAction(ToolbarAction(10))->geometry().right());
}

// ---------------------------------------------------------------- status bar

TEST_F(MainWindowTest, PanelOneOpensTheClientListKeepingTheFlags)
{
    // The flags get mixed values, so a handler that set them all to true or all to false would be
    // caught by the checks at the end.
    shell::edform = true;
    shell::ClientMode = false;
    shell::DirectMode = true;
    QPointer<QMdiSubWindow> blocker = OpenBlocker();
    QTest::mouseDClick(w->Panel(1), Qt::LeftButton);
    EXPECT_FALSE(IsOpen(blocker));
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].name, QStringLiteral("frmList"));
    // No child was open at the moment frmList opened, so the blocker had been closed before and
    // not after.
    EXPECT_EQ(openings[0].openChildren, 0);
    EXPECT_EQ(openings[0].window->windowTitle(), QStringLiteral("frmList own caption"));
    EXPECT_TRUE(shell::edform);
    EXPECT_FALSE(shell::ClientMode);
    EXPECT_TRUE(shell::DirectMode);
}

TEST_F(MainWindowTest, PanelTwoShowsTheConnectionWithoutThePassword)
{
    // Server and database names are given in odd case on purpose: "DATA server" must appear as
    // "Data Server" and "yav DATA" as "Yav Data".
    shell::ServerName = QStringLiteral("DATA server");
    shell::DatabaseName = QStringLiteral("yav DATA");
    shell::DatabasePassword = QStringLiteral("s3cret-Pass");
    // The path contains spaces, quotes, a semicolon and a dollar sign. It must reach both the box
    // and the launcher unchanged, without the recasing applied to the names.
    shell::DataPath = world->path(QStringLiteral("data/Yav Data; rm -rf $HOME 'x'"));
    const QString expected = QStringLiteral(
                                 "\r\nSoftware Type   \t: Individual (Yav Form)"
                                 "\r\nData Host       \t: Data Server"
                                 "\r\nDatabase        \t: Yav Data"
                                 "\r\nConnection Path \t: [ ") +
                             shell::DataPath + QStringLiteral(" ]\r\n\r\nDo you want Browse connection Path ?");

    dialogs.answers = {platform::vbNo};
    QTest::mouseDClick(w->Panel(2), Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, expected);
    // vbDefaultButton2 makes No the default, so pressing Enter does not open the folder.
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbYesNo | platform::vbInformation | platform::vbDefaultButton2);
    EXPECT_FALSE(dialogs.boxes[0].prompt.contains(shell::DatabasePassword));
    EXPECT_TRUE(launcher->opened.isEmpty());
    EXPECT_TRUE(launcher->starts.empty());

    dialogs.answers = {platform::vbYes};
    QTest::mouseDClick(w->Panel(2), Qt::LeftButton);
    // The path is handed over as one single entry to open, and no process is started with it.
    EXPECT_EQ(launcher->opened, QStringList{shell::DataPath});
    EXPECT_TRUE(launcher->starts.empty());

    // Only the first line of the text depends on this flag. The function is called on the class,
    // so it needs no window and sees the flag at once.
    shell::SuiteMode = true;
    EXPECT_TRUE(shell::MDIMain::ConnectionInfoText().startsWith(QStringLiteral("\r\nSoftware Type   \t: Vantorix\r\n")));

    // Panels 3 and 4 do nothing.
    dialogs.boxes.clear();
    QTest::mouseDClick(w->Panel(3), Qt::LeftButton);
    QTest::mouseDClick(w->Panel(4), Qt::LeftButton);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(openings.empty());
}

// ---------------------------------------------------------------- gestures

TEST_F(MainWindowTest, RestoreGestureNeedsRightButtonWithShiftCtrlAlt)
{
    // A QMdiArea is a scroll area, so clicks on its background arrive at the viewport and not at
    // the area itself.
    QWidget* area = w->MdiArea()->viewport();
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        bool restore;
    } cases[] = {
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, true},
        {Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier, false},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::RightButton, Qt::NoModifier, false},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::LeftButton, Qt::AltModifier, false},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, false},
    };
    // The match is exact: leaving out one of the three modifiers or adding Meta stops the gesture.
    // Right button with Alt alone is not in the table, because that is the gesture that creates
    // the database and it has its own tests.
    for (const auto& c : cases) {
        // The sum of the button and modifier values tells the cases apart in a failure message.
        SCOPED_TRACE(int(c.mods) + int(c.button));
        openings.clear();
        dialogs.boxes.clear();
        QTest::mousePress(area, c.button, c.mods, QPoint(20, 20));
        QTest::mouseRelease(area, c.button, c.mods, QPoint(20, 20));
        EXPECT_EQ(openings.size(), c.restore ? 1u : 0u);
        if (c.restore) {
            EXPECT_EQ(openings[0].name, QStringLiteral("FrmDataRestore"));
        }
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(MainWindowTest, GesturesAreIgnoredUnderTheHourglass)
{
    QWidget* area = w->MdiArea()->viewport();
    // The hourglass is tried in two ways, first as the application's override cursor and then as
    // the window's own cursor. Each must block the gesture by itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTest::mousePress(area, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, QPoint(20, 20));
    QTest::mousePress(area, Qt::RightButton, Qt::AltModifier, QPoint(20, 20));
    // An override cursor belongs to the whole application, so it must be taken off again before
    // the window's own cursor can be tested alone.
    QApplication::restoreOverrideCursor();
    w->setCursor(Qt::WaitCursor);
    QTest::mousePress(area, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, QPoint(20, 20));
    w->unsetCursor();
    EXPECT_TRUE(openings.empty());
    EXPECT_TRUE(dialogs.boxes.empty());

    // The same press as before now works, which shows that it was the cursor that held it back.
    QTest::mousePress(area, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, QPoint(20, 20));
    EXPECT_EQ(openings.size(), 1u);
}

TEST_F(MainWindowTest, GesturesOnAChildWindowAreNotBackgroundClicks)
{
    QPointer<QMdiSubWindow> child = OpenBlocker();
    child->setGeometry(0, 0, 300, 200);
    QWidget* area = w->MdiArea()->viewport();
    // QTest sends the press straight to the viewport even though the child covers the point (50,
    // 50). The handler therefore has to find out for itself that a child lies there.
    QTest::mousePress(area, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, QPoint(50, 50));
    EXPECT_TRUE(openings.empty());
}

TEST_F(MainWindowDbTest, AltGestureCreatesTheDefaultDatabase)
{
    // A name of its own, so that the gesture has to create this database and does not meet the one
    // the fixture uses.
    shell::DatabaseName = database + QStringLiteral("_cl");
    QWidget* area = w->MdiArea()->viewport();
    QTest::mousePress(area, Qt::RightButton, Qt::AltModifier, QPoint(20, 20));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Default Database successfully created!"));
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbInformation);
    // Each table is looked up by schema and name in information_schema. Scalar() returns text, so
    // one match reads "1".
    for (const char* table : {"listemp", "listempassesyear", "listfill"})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='%1' "
                                        "AND table_name='%2'")
                             .arg(shell::DatabaseName, QString::fromLatin1(table))),
                  QStringLiteral("1"))
            << table;
    // A second time finds everything in place.
    QTest::mousePress(area, Qt::RightButton, Qt::AltModifier, QPoint(20, 20));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].prompt, QStringLiteral("Default Database successfully created!"));
    Admin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(shell::DatabaseName));
}

TEST_F(MainWindowDbTest, AltGestureReportsAFailureAsAFailure)
{
    // One case has a port on which no connection is expected and a usable name; the other has the
    // real port and a name with a backtick in it. Both must end in an error box.
    const struct {
        QString port, database;
    } cases[] = {{QStringLiteral("1"), database}, {TestServer::port(), QStringLiteral("bad`name; DROP")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        shell::ServerPort = c.port;
        shell::DatabaseName = c.database;
        dialogs.boxes.clear();
        QTest::mousePress(w->MdiArea()->viewport(), Qt::RightButton, Qt::AltModifier, QPoint(20, 20));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        // The wording of the error is left open: it must have some text, must not be the success
        // message and must carry the critical icon.
        EXPECT_NE(dialogs.boxes[0].prompt, QStringLiteral("Default Database successfully created!"));
        EXPECT_FALSE(dialogs.boxes[0].prompt.isEmpty());
        EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
    }
}

// ---------------------------------------------------------------- background

TEST_F(MainWindowTest, BackgroundBitmapNeedsSevenThousandTwipsOfClientHeight)
{
    // Low client area: the back colour stays.
    shell::ReleaseMainWindow();
    MakeWindow(QSize(1300, 300));
    // Guards the setup. At 96 dpi a pixel is 15 twips, so 7000 twips are about 467 pixels; a
    // window 300 pixels high stays below that, and one 800 pixels high has room to pass it.
    ASSERT_LT(platform::PixelsToTwipsY(w->MdiArea()->viewport()->height()), 7000);
    EXPECT_EQ(w->MdiArea()->background().style(), Qt::SolidPattern);

    w->resize(1300, 800);
    QTest::qWait(0);
    const QSize area = w->MdiArea()->viewport()->size();
    ASSERT_GE(platform::PixelsToTwipsY(area.height()), 7000);
    const QBrush bg = w->MdiArea()->background();
    ASSERT_EQ(bg.style(), Qt::TexturePattern);
    const QImage image = bg.textureImage();
    // The texture is as large as the client area, not as the bitmap, so the brush does not repeat
    // inside the area.
    EXPECT_EQ(image.size(), area);
    const QImage bitmap = shell::MDIMain::BackgroundBitmap();
    EXPECT_EQ(bitmap.size(), QSize(1024, 768));
    // Equal pixels at the same offset show that the bitmap is drawn from the top left corner and
    // not centred.
    EXPECT_EQ(image.pixel(5, 5), bitmap.pixel(5, 5));
    // Beyond the bitmap's width the box's back colour &H00FFDEB1 shows.
    EXPECT_EQ(QColor(image.pixel(1100, 10)), platform::OleColor(0x00FFDEB1u));

    // Lower again: the picture stays as it was.
    const qint64 key = image.cacheKey();
    // An equal cache key means the brush still holds the very same image, so shrinking below the
    // limit neither removed nor redrew it.
    w->resize(1300, 300);
    QTest::qWait(0);
    EXPECT_EQ(w->MdiArea()->background().textureImage().cacheKey(), key);
}

// ---------------------------------------------------------------- exit

namespace {
// A child window that notes how many boxes had been shown when it closed.
struct NotingChild : QWidget {
    // Neither pointer is owned. Both refer to objects of the test, which must outlive this widget.
    FakeDialogs* dialogs;
    int* boxesAtClose;
    NotingChild(FakeDialogs* d, int* out) : dialogs(d), boxesAtClose(out) {}
    void closeEvent(QCloseEvent* e) override
    {
        *boxesAtClose = int(dialogs->boxes.size());
        e->accept();
    }
};
}  // namespace

TEST_F(MainWindowDbTest, ExitYesClosesChildrenFlushesAndReleasesUtilityThenEditor)
{
    // The three rounds leave by the menu item, by toolbar button 10 and by closing the window; all
    // must behave alike.
    for (int via = 0; via < 3; ++via) {
        SCOPED_TRACE(via);
        if (via > 0) {
            shell::ReleaseMainWindow();
            // The exit in the previous round closed the connection and released the objects, so
            // the next round needs an open connection and a new window.
            if (!shell::ObjConnection().isOpen()) shell::ObjConnection().open(shell::BuildConnectionString(database));
            MakeWindow();
        }
        dialogs.boxes.clear();
        // Stays at -1 if the child never closes. A 0 means it closed before any box came up, and a
        // 1 would mean after the question.
        int boxesAtClose = -1;
        w->AddChildWindow(new NotingChild(&dialogs, &boxesAtClose));
        QStringList released;
        // The accessors return references, so both objects exist from here on. The lambdas write
        // to `released`, a local of this round, which works because the confirmed exit destroys
        // both objects within the same round.
        QObject::connect(&shell::ObjUtility(), &QObject::destroyed, [&] { released << QStringLiteral("utility"); });
        QObject::connect(&shell::ObjEditor(), &QObject::destroyed, [&] { released << QStringLiteral("editor"); });
        dialogs.answers = {platform::vbYes};
        if (via == 0) MenuAction(QStringLiteral("EXIT"))->trigger();
        else if (via == 1) ClickToolbar(10);
        else w->close();
        EXPECT_EQ(boxesAtClose, 0) << "children close before the question";
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Are you sure you want to exit from Form Manager"));
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbYesNo | platform::vbQuestion);
        // The list also fixes the order: the utility object must go before the editor.
        EXPECT_EQ(released, (QStringList{QStringLiteral("utility"), QStringLiteral("editor")}));
        EXPECT_FALSE(shell::ObjUtilityExists());
        EXPECT_FALSE(shell::ObjEditorExists());
        EXPECT_FALSE(shell::ObjConnection().isOpen());
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(MainWindowDbTest, ExitAsksAboutAChangedDocumentInTheEditor)
{
    shell::ObjEditor().SetTemplateSaveTarget(shell::DataPath, QStringLiteral("AFFIDAVIT"), QStringLiteral("frm1"));
    shell::ObjEditor().SetEditModes(true, true, false);
    EXPECT_TRUE(shell::ObjEditor().OpenDocument(env->write(QStringLiteral("data/Yav Data/Reports/AFFIDAVIT/frm1.qor"), "{\\rtf1 Affidavit\\par}")));
    bool flag = true;
    shell::ObjEditor().ShowEditor(flag);
    // The inserted text makes the document differ from the file, which is what triggers the save
    // question. It goes in front of "Affidavit", as the text checks below show.
    shell::ObjEditor().EditorText().SetSelText(QStringLiteral("Sworn by "));

    // The editor asks first, as the child windows do: Cancel there keeps the
    // program and the typing, and the exit question never comes.
    dialogs.answers = {platform::vbCancel};
    // Only one answer is queued, for the editor's question; Cancel there must stop the exit before
    // a second box.
    MenuAction(QStringLiteral("EXIT"))->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Do you want to save the changes to the document?"));
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(shell::ObjEditorExists());
    EXPECT_TRUE(shell::ObjEditor().Window()->isVisible());
    EXPECT_TRUE(shell::ObjEditor().EditorText().Text().startsWith(QStringLiteral("Sworn by ")));
    EXPECT_TRUE(shell::ObjConnection().isOpen());

    // Yes and Yes: the document is saved, then the program ends
    dialogs.boxes.clear();
    // Answers are used in the order of the boxes: the first Yes saves the document, the second
    // confirms the exit.
    dialogs.answers = {platform::vbYes, platform::vbYes};
    MenuAction(QStringLiteral("EXIT"))->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Do you want to save the changes to the document?"));
    EXPECT_EQ(dialogs.boxes[1].prompt, QStringLiteral("Are you sure you want to exit from Form Manager"));
    QTextDocument saved;
    // The document was opened from Reports, but the save goes to NewReport, under the folder and
    // form names given to SetTemplateSaveTarget.
    QFile file(shell::DataPath + QStringLiteral("/NewReport/AFFIDAVIT/frm1.qor"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is parsed back and compared as plain text, so the exact RTF markup does not matter.
    ASSERT_TRUE(platform::richtext::ReadRtf(file.readAll(), saved));
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("Sworn by Affidavit"));
    EXPECT_FALSE(shell::ObjEditorExists());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindowDbTest, ExitNoLeavesAnEmptyWorkingWindow)
{
    int boxesAtClose = -1;
    w->AddChildWindow(new NotingChild(&dialogs, &boxesAtClose));
    // These calls make sure both objects exist, so the checks after the No show that they were
    // kept.
    shell::ObjUtility();
    shell::ObjEditor();
    dialogs.answers = {platform::vbNo};
    MenuAction(QStringLiteral("EXIT"))->trigger();
    EXPECT_EQ(boxesAtClose, 0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Answering No comes too late for the children: they closed before the question and are not
    // brought back, but the window, both objects and the connection remain.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(shell::ObjUtilityExists());
    EXPECT_TRUE(shell::ObjEditorExists());
    EXPECT_TRUE(shell::ObjConnection().isOpen());
    // It works on.
    ClickToolbar(1);
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].name, QStringLiteral("FrmClientApp"));
}

namespace {
// Ignoring the close event makes Qt keep the widget open. The test sets `refuse` to false when the
// child should let go.
struct RefusingChild : QWidget {
    bool refuse = true;
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse) e->ignore();
        else e->accept();
    }
};
}  // namespace

TEST_F(MainWindowTest, AChildThatRefusesToCloseKeepsTheProgramOpenUnasked)
{
    auto* child = new RefusingChild;
    QPointer<QMdiSubWindow> sub = w->AddChildWindow(child);
    // A refused close must change nothing, so all three ways can be tried on the same window
    // without making it again.
    for (int via = 0; via < 3; ++via) {
        SCOPED_TRACE(via);
        if (via == 0) MenuAction(QStringLiteral("EXIT"))->trigger();
        else if (via == 1) ClickToolbar(10);
        else w->close();
        EXPECT_TRUE(dialogs.boxes.empty()) << "no exit question while a child stays open";
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(IsOpen(sub));
    }
    // Once it lets go, the exit asks as always.
    child->refuse = false;
    // No keeps the window alive for the last checks. The child is gone by then, since it closes
    // before the question.
    dialogs.answers = {platform::vbNo};
    w->close();
    EXPECT_FALSE(IsOpen(sub));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Are you sure you want to exit from Form Manager"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindowTest, ExitFromAMinimisedWindowShowsItMaximisedFirst)
{
    w->showMinimized();
    dialogs.answers = {platform::vbNo};
    w->close();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Qt can hold the minimised and maximised flags at once, so one must be seen set and the other
    // cleared.
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
}

TEST_F(MainWindowTest, MainWindowIsMadeOnceAndShownMaximised)
{
    // MainWindow() returns the existing window or makes one, while CurrentMainWindow() only
    // reports and gives null after the release.
    EXPECT_EQ(&shell::MainWindow(), w);
    EXPECT_EQ(shell::CurrentMainWindow(), w);
    w->ShowMaximized();
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    shell::ReleaseMainWindow();
    EXPECT_EQ(shell::CurrentMainWindow(), nullptr);
    // The window has been released, so the fixture's pointer is cleared to keep anything from
    // using it later.
    w = nullptr;
}

TEST_F(MainWindowTest, AChildShownWithoutControlBoxHearsEachTimeItBecomesActive)
{
    int formsActivated = 0, listActivated = 0;
    auto* forms = new QWidget;
    auto* list = new QWidget;
    QPointer<QMdiSubWindow> formsSub = w->ShowChildWithoutControlBox(forms, [&] { ++formsActivated; });
    QPointer<QMdiSubWindow> listSub = w->ShowChildWithoutControlBox(list, [&] { ++listActivated; });
    EXPECT_FALSE(formsSub->windowFlags() & Qt::WindowSystemMenuHint) << "no control box";
    // Showing the children may already have run the callbacks, so the checks count from here and
    // not from zero.
    const int formsBefore = formsActivated, listBefore = listActivated;
    w->MdiArea()->setActiveSubWindow(formsSub);
    EXPECT_EQ(formsActivated, formsBefore + 1);
    EXPECT_EQ(listActivated, listBefore);
    // Going to the other child and back adds one call for each: the forms child is then two above
    // its start, the list child one.
    w->MdiArea()->setActiveSubWindow(listSub);
    w->MdiArea()->setActiveSubWindow(formsSub);
    EXPECT_EQ(formsActivated, formsBefore + 2);
    EXPECT_EQ(listActivated, listBefore + 1);
    // A closed child hears nothing more.
    formsSub->close();
    QTest::qWait(0);
    EXPECT_FALSE(IsOpen(formsSub));
    const int formsAtClose = formsActivated;
    // Clearing the active window first makes the next call a real change of activation, a moment
    // at which the closed child could be called by mistake.
    w->MdiArea()->setActiveSubWindow(nullptr);
    w->MdiArea()->setActiveSubWindow(listSub);
    EXPECT_EQ(formsActivated, formsAtClose);
    EXPECT_EQ(w->MdiArea()->activeSubWindow(), listSub);
}
