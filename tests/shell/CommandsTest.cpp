/*
 * Drives the commands of the main window through its menu, toolbar, shortcuts and status bar, and
 * checks what they open, start or report. Fakes stand in for the outside world: openings records
 * the windows, components the editor and utility calls, launcher the files and programs, and
 * dialogs the message boxes, which it also answers. Most tests open a blocker child window, run a
 * command, check that the blocker is gone and then look at the records. The commands read and
 * write globals such as shell::edform, shell::ClientMode, shell::DirectMode, shell::SuiteMode and
 * shell::EditionCode, so each test sets the ones it depends on and clears the records between
 * steps.
 */
#include "MainWindowFixture.h"

#include <functional>

#include "platform/menu/SmartMenu.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/Settings.h"
#include "shell/WindowHelpers.h"
#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <functional>
#include <optional>

using platform::vbCritical;
using platform::vbInformation;

namespace {

// Expected values of the three global mode flags after a command.
struct Flags {
    bool edform, clientMode, directMode;
};

// A window-opening command, from the menu bar (key) or the toolbar (index).
struct OpenCase {
    const char* menuKey;  // nullptr: toolbar
    // Stays 0 in the menu rows, so the checks further down that compare it with a toolbar index
    // cannot match a menu command by accident.
    int button;
    const char* window;
    std::optional<Flags> flags;    // none: the command leaves them alone
    const char* caption;           // nullptr: the window keeps its own
};

// Six commands appear twice, once from the menu and once from the toolbar. Both roads set the same
// flags, but the captions differ: the form windows get a new title from the menu and keep their
// own when opened from the toolbar.
const OpenCase kOpenCases[] = {
    {"mnuclnt", 0, "FrmClientApp", std::nullopt, nullptr},
    {"mnuedit", 0, "frmform", Flags{true, false, true}, "Edit Original Forms"},
    {"mnufilled", 0, "frmList", Flags{false, true, false}, "Filled Forms"},
    {"mnublank", 0, "frmform", Flags{false, false, true}, "Blank Forms"},
    {"mnucirc", 0, "frmCirculars", std::nullopt, nullptr},
    {"mnunotif", 0, "frmCirculars", std::nullopt, nullptr},
    {nullptr, 1, "FrmClientApp", std::nullopt, nullptr},
    {nullptr, 2, "frmform", Flags{false, false, true}, nullptr},
    {nullptr, 3, "frmList", Flags{false, true, false}, nullptr},
    {nullptr, 4, "frmform", Flags{true, false, true}, nullptr},
    {nullptr, 5, "frmCirculars", std::nullopt, nullptr},
    {nullptr, 6, "frmCirculars", std::nullopt, nullptr},
};

// Names the row in failure output, as the loops below run many cases inside one test.
QString label(const OpenCase& c)
{
    return c.menuKey ? QStringLiteral("menu ") + QString::fromLatin1(c.menuKey)
                     : QStringLiteral("toolbar %1").arg(c.button);
}

}  // namespace

TEST_F(MainWindowTest, WindowCommandsCloseChildrenSetFlagsAndOpenTheirWindow)
{
    for (const OpenCase& c : kOpenCases) {
        // Each command runs from both starting states. From a single one, a flag that the command
        // sets could not be told from a flag that already had that value, and an untouched flag
        // could not be told from one that was reset.
        for (bool initial : {false, true}) {
            SCOPED_TRACE(label(c).toStdString() + (initial ? " from true flags" : " from false flags"));
            shell::edform = shell::ClientMode = shell::DirectMode = initial;
            openings.clear();
            // A QPointer becomes null when the window is deleted, so IsOpen can be asked after the
            // command has closed it.
            QPointer<QMdiSubWindow> blocker = OpenBlocker();
            if (c.menuKey) {
                QAction* a = MenuAction(QString::fromLatin1(c.menuKey));
                ASSERT_NE(a, nullptr);
                a->trigger();
            } else {
                ClickToolbar(c.button);
            }
            EXPECT_FALSE(IsOpen(blocker));
            // Has to be an ASSERT: front() on an empty vector is undefined behaviour.
            ASSERT_EQ(openings.size(), 1u);
            const Opening& o = openings.front();
            EXPECT_EQ(o.name, QString::fromLatin1(c.window));
            EXPECT_EQ(o.openChildren, 0) << "child windows must close before the next one opens";
            // Rows without flags expect the starting value in all three, which proves that the
            // command left them alone.
            const Flags expected = c.flags.value_or(Flags{initial, initial, initial});
            EXPECT_EQ(shell::edform, expected.edform);
            EXPECT_EQ(shell::ClientMode, expected.clientMode);
            EXPECT_EQ(shell::DirectMode, expected.directMode);
            // The window reads the flags as it loads: they are set before it opens.
            EXPECT_EQ(o.edform, expected.edform);
            EXPECT_EQ(o.clientMode, expected.clientMode);
            ASSERT_TRUE(o.window);
            // The title a window has when no command changes it; a row with a null caption expects
            // to find it still there.
            const QString ownCaption = QString::fromLatin1(c.window) + QStringLiteral(" own caption");
            EXPECT_EQ(o.window->windowTitle(), c.caption ? QString::fromLatin1(c.caption) : ownCaption);

            const QString window = QString::fromLatin1(c.window);
            const bool edit = (c.menuKey && QString::fromLatin1(c.menuKey) == u"mnuedit") || c.button == 4;
            const bool blank = (c.menuKey && QString::fromLatin1(c.menuKey) == u"mnublank") || c.button == 2;
            // The blank command is left out here because it sets DirectMode later than the others.
            // Its recorded value is compared with the starting state further down.
            if (!blank) {
                EXPECT_EQ(o.directMode, expected.directMode);
            }
            if (edit || blank) {
                auto* wd = o.window->findChild<controls::cmd*>(QStringLiteral("cmdwd"));
                auto* cmdblank = o.window->findChild<controls::cmd*>(QStringLiteral("cmdblank"));
                auto* modify = o.window->findChild<controls::cmd*>(QStringLiteral("mnumodf"));
                ASSERT_TRUE(wd && cmdblank && modify);
                // Both form commands move cmdblank to the horizontal position of cmdwd. For the
                // blank command this fills the place of the button it hides; for the edit command
                // cmdwd stays visible but disabled.
                EXPECT_EQ(cmdblank->x(), wd->x());
                if (edit) {
                    // The buttons' own Enabled property, which their drawing and clicks follow.
                    EXPECT_TRUE(modify->Enabled());
                    EXPECT_TRUE(modify->isEnabled());
                    EXPECT_FALSE(wd->Enabled());
                    EXPECT_FALSE(wd->isEnabled());
                    EXPECT_FALSE(wd->isHidden());
                    EXPECT_TRUE(o.directMode);
                } else {
                    EXPECT_TRUE(wd->isHidden());
                    EXPECT_FALSE(modify->Enabled()) << "the blank command leaves Modify as the window has it";
                    // The blank command sets DirectMode once the window shows.
                    EXPECT_EQ(o.directMode, initial);
                }
            }
            if (window == u"frmCirculars") {
                const bool notif = (c.menuKey && QString::fromLatin1(c.menuKey) == u"mnunotif") || c.button == 6;
                // Circulars and notifications share one window class, so the selection in the
                // combo box is what tells the two commands apart.
                EXPECT_EQ(o.window->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(),
                          notif ? QStringLiteral("Notification") : QStringLiteral("Circular"));
            }
        }
    }
}

TEST_F(MainWindowTest, WindowCommandsWithoutTheirWindowOnlySetTheFlags)
{
    // With no openers registered the command has nothing to create. It must still close the
    // children and set its flags, and it must not complain in a box.
    shell::ClearWindowOpeners();
    shell::edform = shell::ClientMode = shell::DirectMode = false;
    QPointer<QMdiSubWindow> blocker = OpenBlocker();
    MenuAction(QStringLiteral("mnuedit"))->trigger();
    EXPECT_FALSE(IsOpen(blocker));
    EXPECT_TRUE(shell::edform);
    EXPECT_FALSE(shell::ClientMode);
    EXPECT_TRUE(shell::DirectMode);
    // The second command flips each of the three flags, from true, false, true to false, true,
    // false, so a flag it failed to write would show.
    ClickToolbar(3);
    EXPECT_FALSE(shell::edform);
    EXPECT_TRUE(shell::ClientMode);
    EXPECT_FALSE(shell::DirectMode);
    EXPECT_TRUE(w->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainWindowTest, ShortcutsAndMenuClicksReachTheDispatcher)
{
    // The key goes to the main window itself, so this also covers the shortcut's registration and
    // not just the command behind it.
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].name, QStringLiteral("frmform"));
    EXPECT_EQ(openings[0].window->windowTitle(), QStringLiteral("Blank Forms"));

    QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[1].name, QStringLiteral("FrmClientApp"));
    // The form opened by the first shortcut was itself a child window, so zero open children here
    // means that it was closed before this one opened.
    EXPECT_EQ(openings[1].openChildren, 0);

    // Through the menu bar with the mouse: Forms, then Filled Forms.
    platform::menu::MenuTool* forms = w->SmartMenu()->Tools().ToolAt(QStringLiteral("mnuForm"));
    ASSERT_NE(forms, nullptr);
    // Clicks need a position inside the widget, so the item's rectangle is looked up by its action
    // and the centre is used.
    QTest::mouseClick(w->SmartMenu(), Qt::LeftButton, {}, w->SmartMenu()->actionGeometry(forms->Action()).center());
    QMenu* popup = forms->Popup();
    // The popup has to be on screen before it gets a click; its item positions are also read after
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QAction* filled = MenuAction(QStringLiteral("mnufilled"));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(filled).center());
    ASSERT_EQ(openings.size(), 3u);
    EXPECT_EQ(openings[2].name, QStringLiteral("frmList"));
    EXPECT_EQ(openings[2].window->windowTitle(), QStringLiteral("Filled Forms"));
}

// ---------------------------------------------------------------- documents

TEST_F(MainWindowTest, RateDocumentsOpenInTheEditorOrSayFileNotFound)
{
    const struct {
        const char* key;
        const char* file;
    } cases[] = {{"mnugr", "GoldRate.qor"}, {"mnusr", "SilverRate.qor"}, {"mnucii", "CostInflationIndex.qor"}};
    // In suite mode the documents lie one level deeper: DataPath/Yav Form/Reports/Others instead
    // of DataPath/Reports/Others.
    for (bool suite : {false, true}) {
        shell::SuiteMode = suite;
        const QString root = suite ? shell::DataPath + QStringLiteral("/Yav Form") : shell::DataPath;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (suite ? " suite" : " standalone"));
            const QString path = root + QStringLiteral("/Reports/Others/") + QString::fromLatin1(c.file);
            // Makes sure the first run of each case meets a missing file, whatever the environment
            // already contains.
            QFile::remove(path);
            components.calls.clear();
            dialogs.boxes.clear();
            QPointer<QMdiSubWindow> blocker = OpenBlocker();
            MenuAction(QString::fromLatin1(c.key))->trigger();
            // The children close even though the document turns out to be missing, so the box
            // appears over an empty main window.
            EXPECT_FALSE(IsOpen(blocker));
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("File Not Found"));
            EXPECT_EQ(dialogs.boxes[0].icon(), vbInformation);
            EXPECT_TRUE(components.calls.empty());

            QDir().mkpath(platform::ParentFolderOf(path));
            // An empty file is enough, because the command checks that it exists and hands the
            // path on; the fake editor does not depend on its content.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            dialogs.boxes.clear();
            MenuAction(QString::fromLatin1(c.key))->trigger();
            EXPECT_TRUE(dialogs.boxes.empty());
            ASSERT_EQ(components.calls.size(), 1u);
            EXPECT_EQ(components.calls[0].op, QStringLiteral("OpenInEditor"));
            EXPECT_EQ(components.calls[0].args, QStringList{path});
        }
    }
    // The standalone path is not looked up in suite mode: the document there is not found.
    shell::SuiteMode = true;
    // The loop has left the standalone document in place. Removing just the suite folder shows
    // that the command does not fall back to the other path.
    QDir(shell::DataPath + QStringLiteral("/Yav Form")).removeRecursively();
    dialogs.boxes.clear();
    MenuAction(QStringLiteral("mnugr"))->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("File Not Found"));
}

TEST_F(MainWindowTest, AnEditorFailureOnARateDocumentIsShown)
{
    const QString path = shell::DataPath + QStringLiteral("/Reports/Others/GoldRate.qor");
    QDir().mkpath(platform::ParentFolderOf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The file exists, so this failure comes from the editor. Its own text must reach the user
    // with the critical icon, not the "File Not Found" notice.
    components.editorFails = true;
    MenuAction(QStringLiteral("mnugr"))->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("The document cannot be read"));
    EXPECT_EQ(dialogs.boxes[0].icon(), vbCritical);
}

namespace {
// Records the request as its base class does, then refuses with a reason of its own, so a test can
// follow that reason into the message box.
struct RefusingLauncher : FakeLauncher {
    bool Open(const QString& target, QString* error) override
    {
        opened.push_back(target);
        // The error pointer is optional in this interface, so it is tested before the reason is
        // written through it.
        if (error) *error = QStringLiteral("No application is registered for this file");
        return false;
    }
};
}  // namespace

TEST_F(MainWindowTest, IncomeTaxSlabFormOpensTheWorkbook)
{
    // Follows the same pattern as the rate documents, but the workbook goes to the desktop
    // launcher and not to the built-in editor.
    for (bool suite : {false, true}) {
        SCOPED_TRACE(suite ? "suite" : "standalone");
        shell::SuiteMode = suite;
        const QString path = (suite ? shell::DataPath + QStringLiteral("/Yav Form") : shell::DataPath) +
                             QStringLiteral("/Reports/Excel/Rate Chart.xls");
        dialogs.boxes.clear();
        launcher->opened.clear();
        QPointer<QMdiSubWindow> blocker = OpenBlocker();
        MenuAction(QStringLiteral("mnuitsf"))->trigger();
        EXPECT_FALSE(IsOpen(blocker));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("File Not Found"));
        EXPECT_TRUE(launcher->opened.isEmpty());

        QDir().mkpath(platform::ParentFolderOf(path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        dialogs.boxes.clear();
        MenuAction(QStringLiteral("mnuitsf"))->trigger();
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(launcher->opened, QStringList{path});
    }

    // The fixture's launcher goes first and the refusing one is then created. Nothing hands it to
    // the window, so its construction is what puts it in use. From here on launcher is empty and
    // must not be dereferenced in this test.
    launcher.reset();
    RefusingLauncher refusing;
    dialogs.boxes.clear();
    // SuiteMode is still true from the last round and the workbook exists, so the call gets as far
    // as the launcher. The expected box holds the suite path, the launcher's reason and the name
    // of the routine on three lines.
    w->IncomeTaxSlabForm();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Could not open ") + shell::DataPath +
                                           QStringLiteral("/Yav Form/Reports/Excel/Rate Chart.xls\r\nNo application is "
                                                          "registered for this file\r\nError in IncomeTaxSlabForm"));
    EXPECT_EQ(dialogs.boxes[0].icon(), vbCritical);
}

// ---------------------------------------------------------------- help and links

namespace {
// Replaces the whole settings file. A failed ASSERT returns from this helper but does not end the
// calling test, which goes on with whatever file is there.
void WriteQorDat(const QString& lines)
{
    QFile f(shell::SettingsFolder + QStringLiteral("/qor.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.toUtf8());
}
}  // namespace

TEST_F(MainWindowTest, HelpCommandsOpenTheHelpFileByTheirOwnRule)
{
    // Deep enough that the suite's folder, two levels up, is still the test's own.
    const QString program = world->path("suite/Yav Form/app");
    QDir().mkpath(program);
    platform::Locations::SetProgramFolder(program);
    const QString help = QStringLiteral("/Help/Yav_Form_Manager.chm");
    // The menu starts from the program folder and the toolbar from DataPath. With the program in
    // suite/Yav Form/app, the menu looks in suite/Yav Form/Help, or one level higher in suite/Help
    // when SuiteMode is set. The toolbar takes the parent of DataPath in both modes. The
    // white-label edition opens nothing and shows no box.
    const struct {
        bool suite;
        bool whiteLabel;
        bool menu;
        QString expected;  // empty: nothing opens
    } cases[] = {
        {false, false, true, platform::ParentFolderOf(program) + help},
        {true, false, true, platform::ParentFolderOf(platform::ParentFolderOf(program)) + help},
        {false, true, true, QString()},
        {false, false, false, platform::ParentFolderOf(shell::DataPath) + help},
        {true, false, false, platform::ParentFolderOf(shell::DataPath) + help},
        {false, true, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu ? "menu" : "toolbar") + (c.suite ? " suite" : "") +
                     (c.whiteLabel ? " white-label" : ""));
        // The loop creates and deletes files at the expected path, so it first makes sure that the
        // path lies inside the test's own folder.
        ASSERT_TRUE(c.expected.isEmpty() || c.expected.startsWith(world->root() + u'/')) << c.expected.toStdString();
        shell::SuiteMode = c.suite;
        shell::EditionCode = c.whiteLabel ? QStringLiteral("QORPRODUCT130") : QString();
        // First without the help file (none is shipped), then with it.
        for (bool installed : {false, true}) {
            SCOPED_TRACE(installed ? "installed" : "not installed");
            if (installed && !c.expected.isEmpty()) {
                QDir().mkpath(platform::ParentFolderOf(c.expected));
                QFile f(c.expected);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
            launcher->opened.clear();
            launcher->starts.clear();
            dialogs.boxes.clear();
            QPointer<QMdiSubWindow> blocker = OpenBlocker();
            if (c.menu)
                MenuAction(QStringLiteral("mnucontents"))->trigger();
            else
                ClickToolbar(9);
            EXPECT_FALSE(IsOpen(blocker));
            EXPECT_TRUE(launcher->starts.empty());
            // Three outcomes are told apart: silence for the white-label edition, the file handed
            // to the launcher when it exists, and a box naming the path when it does not.
            if (c.expected.isEmpty()) {
                EXPECT_TRUE(launcher->opened.isEmpty());
                EXPECT_TRUE(dialogs.boxes.empty());
            } else if (installed) {
                EXPECT_EQ(launcher->opened, QStringList{c.expected});
                EXPECT_TRUE(dialogs.boxes.empty());
            } else {
                EXPECT_TRUE(launcher->opened.isEmpty());
                ASSERT_EQ(dialogs.boxes.size(), 1u);
                EXPECT_EQ(dialogs.boxes[0].prompt,
                          QStringLiteral("The help file is not installed.\r\nIt was looked for at ") + c.expected);
                EXPECT_EQ(dialogs.boxes[0].icon(), vbInformation);
            }
        }
        // The two toolbar rows with a target share one path. A file left over from the first would
        // break the "not installed" round of the second.
        if (!c.expected.isEmpty()) QFile::remove(c.expected);
    }
}

TEST_F(MainWindowTest, WhatTheDesktopCannotOpenIsNamedInAMessage)
{
    launcher->openSucceeds = false;
    const QString help = QStringLiteral("/Help/Yav_Form_Manager.chm");
    const QString support = shell::MDIMain::MakerAddress(QStringLiteral("SupportSite"));
    // Both help files must exist; otherwise the help commands would stop at their "not installed"
    // box and never reach the launcher.
    for (const QString& file : {platform::ParentFolderOf(platform::Locations::ProgramFolder()) + help,
                                platform::ParentFolderOf(shell::DataPath) + help}) {
        QDir().mkpath(platform::ParentFolderOf(file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Each row pairs a way of running a command with the exact target the launcher must be given,
    // because the message repeats that target.
    const struct {
        const char* what;
        std::function<void()> run;
        QString target;
    } cases[] = {
        {"Contents", [&] { MenuAction(QStringLiteral("mnucontents"))->trigger(); },
         platform::ParentFolderOf(platform::Locations::ProgramFolder()) + help},
        {"F1", [&] { QTest::keyClick(w, Qt::Key_F1); },
         platform::ParentFolderOf(platform::Locations::ProgramFolder()) + help},
        {"toolbar Help", [&] { ClickToolbar(9); }, platform::ParentFolderOf(shell::DataPath) + help},
        {"Browse connection Path", [&] {
             // A double-click on this panel asks a question first, so a Yes is queued for it. This
             // is also why the check below looks at the last box and does not count them.
             dialogs.answers.push_back(platform::vbYes);
             w->StBar_PanelDblClick(2);
         }, shell::DataPath},
        {"Contact Us", [&] { MenuAction(QStringLiteral("mnuContactUs"))->trigger(); },
         shell::MDIMain::MakerAddress(QStringLiteral("ContactPage"))},
        {"Knowledgebase", [&] { MenuAction(QStringLiteral("mnuknowledgebase"))->trigger(); },
         support + QStringLiteral("/index.php?_m=knowledgebase&_a=view")},
        {"Troubleshooter", [&] { MenuAction(QStringLiteral("mnutroubleshooter"))->trigger(); },
         support + QStringLiteral("/index.php?_m=troubleshooter&_a=view")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.boxes.clear();
        launcher->opened.clear();
        c.run();
        // The launcher records the request even when it refuses it, so the target can be compared
        // as well as the message.
        ASSERT_EQ(launcher->opened, QStringList{c.target});
        ASSERT_FALSE(dialogs.boxes.empty());
        const auto& box = dialogs.boxes.back();
        EXPECT_EQ(box.prompt, QStringLiteral("Could not open ") + c.target +
                                  QStringLiteral("\r\nNo program on this computer is set up to open it."));
        EXPECT_EQ(box.icon(), platform::vbExclamation);
    }
    // What the desktop opens says nothing.
    launcher->openSucceeds = true;
    dialogs.boxes.clear();
    MenuAction(QStringLiteral("mnuContactUs"))->trigger();
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainWindowTest, MakerPagesComeFromTheSettingsWithDefaults)
{
    // Read before a setting is saved, so this is a built-in default; it has to be an https
    // address.
    const QString home = shell::MDIMain::MakerAddress(QStringLiteral("HomePage"));
    EXPECT_TRUE(home.startsWith(QStringLiteral("https://")));
    // Overrides one link. The knowledgebase and troubleshooter pages are built by appending a
    // query to this address and must both follow it, while the contact page has its own entry and
    // keeps its value.
    platform::SaveSetting(shell::kProductKey, QStringLiteral("Links"), QStringLiteral("SupportSite"),
                          QStringLiteral("https://help.example.org"));

    const struct {
        const char* key;
        QString expected;
    } cases[] = {
        {"mnuknowledgebase", QStringLiteral("https://help.example.org/index.php?_m=knowledgebase&_a=view")},
        {"mnutroubleshooter", QStringLiteral("https://help.example.org/index.php?_m=troubleshooter&_a=view")},
        {"mnuContactUs", shell::MDIMain::MakerAddress(QStringLiteral("ContactPage"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        launcher->opened.clear();
        QPointer<QMdiSubWindow> blocker = OpenBlocker();
        MenuAction(QString::fromLatin1(c.key))->trigger();
        EXPECT_FALSE(IsOpen(blocker));
        EXPECT_EQ(launcher->opened, QStringList{c.expected});
    }

    // The white-label edition's own contact page.
    shell::EditionCode = QStringLiteral("QORPRODUCT130");
    // For this edition the contact address comes from the Contactus line of qor.dat and not from
    // the settings used above.
    WriteQorDat(QStringLiteral("Contactus=https://wexa.example.net/contact\r\n"));
    launcher->opened.clear();
    MenuAction(QStringLiteral("mnuContactUs"))->trigger();
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("https://wexa.example.net/contact")});
}

TEST_F(MainWindowTest, SocialLinksOpenTheMakersOrTheEditionsPages)
{
    auto* label = w->findChild<QWidget*>(QStringLiteral("Label1"));
    auto* twitter = w->findChild<controls::cmd*>(QStringLiteral("cmdtwitter"));
    auto* facebook = w->findChild<controls::cmd*>(QStringLiteral("cmdfacebook"));
    ASSERT_TRUE(label && twitter && facebook);
    EXPECT_EQ(static_cast<QLabel*>(label)->text(), QStringLiteral("Follow us on"));
    auto* social = w->findChild<QWidget*>(QStringLiteral("imgsocial"));
    for (controls::cmd* b : {twitter, facebook}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->parentWidget(), social);
        // The buttons carry no caption, so the picture has to show what they are and the
        // accessible name has to tell a screen reader.
        EXPECT_TRUE(b->Caption().isEmpty());
        EXPECT_FALSE(b->PictureNormal().isNull());
        EXPECT_FALSE(b->accessibleName().isEmpty());
    }
    EXPECT_NE(twitter->PictureNormal().image, facebook->PictureNormal().image);
    for (bool white : {false, true}) {
        SCOPED_TRACE(white ? "white-label" : "own edition");
        shell::EditionCode = white ? QStringLiteral("QORPRODUCT130") : QString();
        launcher->opened.clear();
        // The launcher keeps the order of the requests, so the expected list below must follow
        // these three clicks.
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseClick(twitter, Qt::LeftButton);
        QTest::mouseClick(facebook, Qt::LeftButton);
        // The label leads to the same home page in both editions; just the two button targets
        // change.
        EXPECT_EQ(launcher->opened,
                  (QStringList{shell::MDIMain::MakerAddress(QStringLiteral("HomePage")),
                               shell::MDIMain::MakerAddress(white ? QStringLiteral("EditionTwitterPage")
                                                           : QStringLiteral("TwitterPage")),
                               shell::MDIMain::MakerAddress(white ? QStringLiteral("EditionFacebookPage")
                                                           : QStringLiteral("FacebookPage"))}));
    }
    // If both settings had the same default, the loop above could not tell which of the two the
    // button had used.
    EXPECT_NE(shell::MDIMain::MakerAddress(QStringLiteral("TwitterPage")),
              shell::MDIMain::MakerAddress(QStringLiteral("EditionTwitterPage")));
}

TEST_F(MainWindowTest, CheckForUpdatesStartsTheUpdaterOnlyUnderTheOwnTitle)
{
    const QString updater = platform::ParentFolderOf(shell::DataPath) + QStringLiteral("/Qor Support/update.exe");
    // No updater exists yet, so the command must name the expected path in a box and start
    // nothing.
    MenuAction(QStringLiteral("mnuCheckforUpgrades"))->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, updater + QStringLiteral(" file does not exists"));
    EXPECT_EQ(dialogs.boxes[0].icon(), vbInformation);
    EXPECT_TRUE(launcher->starts.empty());

    QDir().mkpath(platform::ParentFolderOf(updater));
    QFile f(updater);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    dialogs.boxes.clear();
    QPointer<QMdiSubWindow> blocker = OpenBlocker();
    MenuAction(QStringLiteral("mnuCheckforUpgrades"))->trigger();
    EXPECT_FALSE(IsOpen(blocker));
    EXPECT_TRUE(dialogs.boxes.empty());
    ASSERT_EQ(launcher->starts.size(), 1u);
    EXPECT_EQ(launcher->starts[0].program, updater);
    // The updater gets one single argument with its parts joined by "|": the program folder, the
    // product name and a last part that this test leaves open.
    ASSERT_EQ(launcher->starts[0].arguments.size(), 1);
    EXPECT_TRUE(launcher->starts[0].arguments[0].startsWith(platform::Locations::ProgramFolder() +
                                                            QStringLiteral("|YavFORM|")));
    EXPECT_EQ(launcher->starts[0].style, platform::WindowStyle::NormalFocus);

    // The updater file is still there, so the title alone now decides. Under another title the
    // command does nothing and says nothing.
    platform::SetAppTitle(QStringLiteral("Wexa Forms"));
    launcher->starts.clear();
    MenuAction(QStringLiteral("mnuCheckforUpgrades"))->trigger();
    EXPECT_TRUE(launcher->starts.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainWindowTest, QorToolsAndTheEditorButton)
{
    const QString tools = platform::ParentFolderOf(shell::DataPath) + QStringLiteral("/Qor Support/Utility/Qor Tools.exe");
    // The first click runs before the program file exists and must end in a notice with the full
    // path.
    ClickToolbar(7);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, tools + QStringLiteral(" Not found."));
    EXPECT_EQ(dialogs.boxes[0].icon(), vbInformation);
    EXPECT_TRUE(launcher->starts.empty());

    QDir().mkpath(platform::ParentFolderOf(tools));
    QFile f(tools);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QPointer<QMdiSubWindow> blocker = OpenBlocker();
    ClickToolbar(7);
    EXPECT_FALSE(IsOpen(blocker));
    ASSERT_EQ(launcher->starts.size(), 1u);
    EXPECT_EQ(launcher->starts[0].program, tools);
    EXPECT_TRUE(launcher->starts[0].arguments.isEmpty());
    // Unlike the updater, which starts in a normal window, the tools program starts minimized.
    EXPECT_EQ(launcher->starts[0].style, platform::WindowStyle::MinimizedFocus);

    // A tools program that does not start is named in a box.
    dialogs.boxes.clear();
    // The file is present, so the existence check passes and the start itself fails. The box then
    // carries the launcher's reason and a warning icon instead of the information icon.
    launcher->startSucceeds = false;
    ClickToolbar(7);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Could not start ") + tools + QStringLiteral("\r\nFile not found"));
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
    launcher->startSucceeds = true;

    components.calls.clear();
    blocker = OpenBlocker();
    ClickToolbar(8);
    EXPECT_FALSE(IsOpen(blocker));
    // This button needs no file. It asks for an empty document and must make exactly one call.
    EXPECT_EQ(components.ops(), QStringList{QStringLiteral("ShowEmptyEditor")});
}

TEST_F(MainWindowTest, UtilityCommandsAndAboutTitles)
{
    const struct {
        const char* key;
        const char* op;
    } cases[] = {{"mnuShortcutKeys", "ShowShortcutKeys"}, {"mnuWhatsNew", "ShowWhatsNew"},
                 {"mnumail", "ReportBug"}, {"mnuabout", "ShowAbout"},
                 {"mnuGenerateSystemReport", "GenerateSystemReport"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        components.calls.clear();
        QPointer<QMdiSubWindow> blocker = OpenBlocker();
        MenuAction(QString::fromLatin1(c.key))->trigger();
        EXPECT_FALSE(IsOpen(blocker));
        EXPECT_EQ(components.ops(), QStringList{QString::fromLatin1(c.op)});
    }
    // calls is cleared at the start of each round, so it still holds the call of the last row.
    // This check therefore needs GenerateSystemReport to stay last in the table.
    EXPECT_EQ(components.calls[0].args[0],
              platform::Locations::ProgramFolder() + QStringLiteral("|YavFORM|") + shell::RunningVersion());

    // The edition changes the title just in suite mode; outside it, both editions show the same
    // name.
    const struct {
        bool suite;
        const char* edition;
        const char* title;
    } titles[] = {{false, "", "Yav Form"},
                  {false, "QORPRODUCT130", "Yav Form"},
                  {true, "", "VANTORIX"},
                  {true, "QORPRODUCT130", "WEXA-ORLIND"}};
    for (const auto& t : titles) {
        SCOPED_TRACE(std::string(t.edition) + (t.suite ? " suite" : ""));
        shell::SuiteMode = t.suite;
        shell::EditionCode = QString::fromLatin1(t.edition);
        components.calls.clear();
        MenuAction(QStringLiteral("mnuabout"))->trigger();
        ASSERT_EQ(components.calls.size(), 1u);
        EXPECT_EQ(components.calls[0].args, (QStringList{QString::fromLatin1(t.title), QStringLiteral("12.5.3")}));
    }
}

TEST_F(MainWindowTest, EveryRemainingMenuItemClosesTheChildWindowsFirst)
{
    // Items whose effect the other tests check; here only the closing of the children.
    for (const char* key : {"mnucontents", "mnuknowledgebase", "mnutroubleshooter", "mnuContactUs", "mnumail",
                            "mnuShortcutKeys", "mnuWhatsNew"}) {
        SCOPED_TRACE(key);
        QPointer<QMdiSubWindow> blocker = OpenBlocker();
        MenuAction(QString::fromLatin1(key))->trigger();
        EXPECT_FALSE(IsOpen(blocker));
    }
    // The hidden Tools items cannot be reached at all: nothing happens, not even the closing.
    components.calls.clear();
    // The commands above have filled the records, so they are emptied before the check that the
    // hidden items leave no trace.
    launcher->opened.clear();
    for (const char* key : {"mnuPad", "mnuPadReport"}) {
        QPointer<QMdiSubWindow> blocker = OpenBlocker();
        MenuAction(QString::fromLatin1(key))->trigger();
        // A blocker that stays open shows that the trigger never reached the command code, since
        // the reachable commands close the children first.
        EXPECT_TRUE(IsOpen(blocker)) << key;
    }
    EXPECT_TRUE(components.calls.empty());
    EXPECT_TRUE(launcher->opened.isEmpty());
    EXPECT_TRUE(openings.empty());
}

TEST_F(MainWindowTest, SystemReportNeverShowsThePassword)
{
    // The password contains "|", which is also the separator in the information string. Code that
    // split at it could print the first half alone, so the half is checked as well as the whole.
    shell::DatabasePassword = QStringLiteral("Top$ecret|42");
    shell::ServerName = QStringLiteral("db.office.lan");
    const QString report = shell::SystemReportTool().BuildReport(platform::Locations::ProgramFolder() +
                                                          QStringLiteral("|YavFORM|12.5.3"));
    EXPECT_FALSE(report.contains(shell::DatabasePassword));
    EXPECT_FALSE(report.contains(QStringLiteral("Top$ecret")));
    // The report must still contain the product, the server and the program folder; an empty text
    // would also pass the checks for the password.
    EXPECT_TRUE(report.contains(QStringLiteral("YavFORM")));
    EXPECT_TRUE(report.contains(QStringLiteral("db.office.lan")));
    EXPECT_TRUE(report.contains(platform::Locations::ProgramFolder()));
}

// Saving the system report: the file holds the whole report, or a disk that
// fills up or a folder that is not there keeps what was there and a box names
// the file and the reason.
TEST(SystemReport, SavingWritesTheWholeReportOrKeepsTheEarlierFile)
{
    // One row per situation. The limit of 64 bytes is shorter than the report but longer than the
    // 18 bytes of the earlier file, so the write breaks off partway.
    struct Case {
        const char* target;
        const char* earlier;  // nullptr: no file before
        rlim_t limit;         // 0: no limit
        const char* reason;   // nullptr: saved
    } cases[] = {
        {"report.txt", nullptr, 0, nullptr},
        {"report.txt", "an earlier report\n", 0, nullptr},
        {"report.txt", "an earlier report\n", 64, "File too large"},
        {"report.txt", nullptr, 64, "File too large"},
        {"missing/report.txt", nullptr, 0, "the folder does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.earlier ? " over an earlier file" : "") + (c.limit ? " on a full disk" : ""));
        TestEnv env;
        FakeDialogs dialogs;
        const QString target = env.path(QString::fromLatin1(c.target));
        if (c.earlier) env.write(QString::fromLatin1(c.target), c.earlier);
        // Queues the answer for the file dialog that the Save button brings up.
        dialogs.files.push_back(target);
        bool clicked = false;
        // GenerateSystemReport blocks while its dialog is open, so the click has to be queued
        // beforehand. The timer fires once the dialog's event loop runs, finds the dialog by its
        // object name, presses Save and then closes it so that the call can return.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == u"SystemReport" && d->isVisible()) {
                    {
                        // The limit lasts until the inner block ends, so it covers the save and
                        // nothing the test does later. It is created just for the rows that have
                        // one.
                        std::optional<FileSizeLimit> full;
                        if (c.limit) full.emplace(c.limit);
                        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
                    }
                    clicked = true;
                    d->reject();
                }
        });
        const QString information = platform::Locations::ProgramFolder() + QStringLiteral("|YavFORM|12.5.3");
        int result = -1;
        shell::SystemReportTool().GenerateSystemReport(information, nullptr, result);
        // If the dialog was never found, nothing was saved and the file checks below would mean
        // little.
        ASSERT_TRUE(clicked);
        // The expected text is built a second time, so BuildReport must return the same text for
        // the same information; a value that changes between calls would break the comparison.
        const QString report = shell::SystemReportTool().BuildReport(information);
        if (!c.reason) {
            EXPECT_EQ(QString::fromUtf8(env.read(QString::fromLatin1(c.target))), report);
            EXPECT_TRUE(dialogs.boxes.empty());
            continue;
        }
        EXPECT_EQ(env.read(QString::fromLatin1(c.target)), QByteArray(c.earlier));
        // A missing file and an empty one both read as empty bytes, so existence is checked
        // separately.
        EXPECT_EQ(QFile::exists(target), c.earlier != nullptr);
        // Counts hidden files too, so a temporary file left beside the target after a failed save
        // is noticed.
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), c.earlier ? 1 : 0);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].icon(), vbCritical);
        EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("The report could not be saved. Cannot write %1: %2.")
                                               .arg(target, QString::fromLatin1(c.reason)));
    }
}

namespace {
// A child window holding unsaved work: its close step asks, as the client
// master does, and Cancel keeps it open.
struct UnsavedChild : QWidget {
    // Counts the close attempts, so a test can tell that the question was put once and not
    // repeated.
    int closes = 0;
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        const int answer = platform::MsgBox(QStringLiteral("Save the changes to the client?"),
                                            platform::vbYesNoCancel | platform::vbQuestion);
        // Ignoring the event is how Qt is told to keep the window open. Yes and No both accept it;
        // this child has nothing real to save.
        if (answer == platform::vbCancel) e->ignore();
        else e->accept();
    }
};
}  // namespace

// Every main-window command first closes the child windows; a child that keeps
// its unsaved work (Cancel at its own question) stops the command at once: no
// window opens, nothing starts, the mode flags stay, no exit question. No at
// its question lets the command go on.
TEST_F(MainWindowTest, EveryCommandStopsWhenAChildKeepsItsUnsavedWork)
{
    // One way to start a command, with the name under which a failure is reported.
    struct Road {
        QString name;
        std::function<void()> take;
    };
    std::vector<Road> roads;
    // The captured key points to a string literal and stays valid after the loop. The toolbar
    // roads below likewise copy their button number, since the loop variable is gone by the time
    // they run.
    for (const char* key : {"mnuclnt", "EXIT", "mnuedit", "mnufilled", "mnublank", "mnucirc", "mnunotif", "mnugr",
                            "mnusr", "mnucii", "mnuitsf", "mnucontents", "mnuShortcutKeys", "mnuWhatsNew", "mnumail",
                            "mnuContactUs", "mnuabout", "mnuCheckforUpgrades", "mnuknowledgebase", "mnutroubleshooter",
                            "mnuGenerateSystemReport"})
        roads.push_back({QStringLiteral("menu ") + QString::fromLatin1(key),
                         [this, key] { MenuAction(QString::fromLatin1(key))->trigger(); }});
    for (int button = 1; button <= 10; ++button)
        roads.push_back({QStringLiteral("toolbar %1").arg(button), [this, button] { ClickToolbar(button); }});
    roads.push_back({QStringLiteral("status panel 1"), [this] { w->StBar_PanelDblClick(1); }});

    for (const Road& road : roads) {
        SCOPED_TRACE(road.name.toStdString());
        for (const int answer : {platform::vbCancel, platform::vbNo}) {
            auto* child = new UnsavedChild;
            QPointer<QMdiSubWindow> sub = w->AddChildWindow(child);
            QPointer<QMdiSubWindow> other = OpenBlocker();  // a window with nothing to lose
            // The blocker was added last, so the unsaved child is made the active window again.
            // The Cancel round expects the blocker to be still open, which holds just when the
            // question comes before it is closed.
            w->MdiArea()->setActiveSubWindow(sub);
            // No command in the table at the top sets the combination true, true, false, so a
            // command that wrote its flags despite the Cancel would be noticed.
            shell::edform = true;
            shell::ClientMode = true;
            shell::DirectMode = false;
            dialogs.boxes.clear();
            // After a Cancel no exit question may follow, so the second answer is still waiting.
            // It then answers the child's question when the cleanup at the end of the round closes
            // it.
            dialogs.answers = {answer, platform::vbNo};  // its question, then No to an exit question
            components.calls.clear();
            launcher->opened.clear();
            launcher->starts.clear();
            openings.clear();
            road.take();
            ASSERT_GE(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Save the changes to the client?"));
            // Holds for the exit commands too: they stop either at the child's Cancel or at the No
            // to their own question.
            EXPECT_TRUE(w->isVisible());
            if (answer == platform::vbCancel) {
                EXPECT_EQ(dialogs.boxes.size(), 1u) << dialogs.prompts().join(" | ").toStdString();
                EXPECT_TRUE(IsOpen(sub));
                EXPECT_TRUE(IsOpen(other)) << "stopped at once, every window still open";
                EXPECT_TRUE(openings.empty());
                EXPECT_TRUE(components.calls.empty()) << components.ops().join(" ").toStdString();
                EXPECT_TRUE(launcher->opened.isEmpty());
                EXPECT_TRUE(launcher->starts.empty());
                EXPECT_TRUE(shell::edform && shell::ClientMode && !shell::DirectMode);
                // Just the Cancel branch may touch child, because the window is still open there;
                // in the other branch it may already be deleted.
                EXPECT_EQ(child->closes, 1);
            } else {
                EXPECT_FALSE(IsOpen(sub));
                EXPECT_FALSE(IsOpen(other));
            }
            // what the command opened goes before the next round
            EXPECT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
        }
    }
}

// A reference document and the toolbar's empty document replace what the
// editor shows: its question comes before the child windows close, so that
// Cancel there leaves every window as it was and nothing opens.
TEST_F(MainWindowTest, ADocumentForTheEditorAsksItBeforeTheChildWindowsClose)
{
    QDir().mkpath(shell::DataPath + QStringLiteral("/Reports/Others"));
    // The documents must exist, or the rate commands would end with "File Not Found" before the
    // editor is involved.
    for (const char* file : {"GoldRate.qor", "SilverRate.qor", "CostInflationIndex.qor"}) {
        QFile f(shell::DataPath + QStringLiteral("/Reports/Others/") + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        std::function<void()> take;
    } roads[] = {
        {"Gold Rate", [this] { MenuAction(QStringLiteral("mnugr"))->trigger(); }},
        {"Silver Rate", [this] { MenuAction(QStringLiteral("mnusr"))->trigger(); }},
        {"Cost Inflation Index", [this] { MenuAction(QStringLiteral("mnucii"))->trigger(); }},
        {"Qor Word Editor", [this] { ClickToolbar(8); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        for (const bool keeps : {true, false}) {
            QPointer<QMdiSubWindow> blocker = OpenBlocker();
            components.calls.clear();
            components.editorQuestions = 0;
            // True makes the fake editor refuse to give up its document, as a user does by
            // pressing Cancel at its question.
            components.editorKeepsItsDocument = keeps;
            road.take();
            // One question in both rounds: the editor must not be asked again when the document is
            // actually opened.
            EXPECT_EQ(components.editorQuestions, 1);
            // One value decides both outcomes. A refusal keeps the blocker open and makes no call;
            // consent closes it and makes exactly one.
            EXPECT_EQ(IsOpen(blocker), keeps);
            EXPECT_EQ(components.calls.size(), keeps ? 0u : 1u) << components.ops().join(" ").toStdString();
            EXPECT_TRUE(shell::UnloadAllChildForms(w->MdiArea()));
        }
    }
    components.editorKeepsItsDocument = false;
}
