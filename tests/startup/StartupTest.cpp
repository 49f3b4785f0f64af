#include "platform/Error.h"
#include "platform/os/Locations.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Dialogs.h"
#include "shell/Branding.h"
#include "shell/Globals.h"
#include "startup/FrmSplash.h"
#include "startup/InstanceAndVersion.h"
#include "startup/StartSequence.h"
#include "startup/StartupSteps.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}
}  // namespace

TEST(CommandLine, ReadsFieldsByPosition)
{
    TestEnv env;
    startup::ReadCommandLine("x,db1,srv, usr ,TRUE,/data,6,7,8,QORPRODUCT130,10,secret,3307,13");
    EXPECT_EQ(shell::DatabaseName, "db1");
    EXPECT_EQ(shell::ServerName, "srv");
    EXPECT_EQ(shell::DatabaseUser, " usr ");
    EXPECT_TRUE(shell::SuiteMode);
    EXPECT_EQ(shell::DataPath, "/data");
    EXPECT_EQ(shell::EditionCode, "QORPRODUCT130");
    EXPECT_EQ(shell::DatabasePassword, "secret");
    EXPECT_EQ(shell::ServerPort, "3307");
}

TEST(CommandLine, ElevenFieldsLeavePasswordAndPortEmpty)
{
    TestEnv env;
    startup::ReadCommandLine(",d,s,u,0,p,,,,,");
    EXPECT_FALSE(shell::SuiteMode);
    EXPECT_EQ(shell::DatabasePassword, "");
    EXPECT_EQ(shell::ServerPort, "");
}

TEST(CommandLine, SuiteFlagTruthValues)
{
    struct Case { const char* flag; bool suite; bool error; } cases[] = {
        {"true", true, false}, {"False", false, false}, {"0", false, false}, {"-1", true, false},
        {"2", true, false}, {"yes", false, true}, {"", false, true}, {"inf", false, true}, {"nan", false, true}};
    for (const auto& c : cases) {
        TestEnv env;
        const QString line = QString("a,d,s,u,%1,p,6,7,8,9,10").arg(c.flag);
        if (c.error) {
            try {
                startup::ReadCommandLine(line);
                ADD_FAILURE() << c.flag;
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.description(), "Type mismatch") << c.flag;
            }
        } else {
            startup::ReadCommandLine(line);
            EXPECT_EQ(shell::SuiteMode, c.suite) << c.flag;
        }
    }
}

TEST(CommandLine, TooFewFieldsEndTheStartUpWithTheMissingFieldError)
{
    TestEnv env;
    FakeDialogs dialogs;
    EXPECT_FALSE(startup::StartUp("a,b,c"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Subscript out of range");
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbOKOnly);
    EXPECT_EQ(topLevel("MDIMain"), nullptr);
    // Fields are stored as they are read.
    EXPECT_EQ(shell::DatabaseName, "b");
    EXPECT_EQ(shell::ServerName, "c");
}

// The box that ends the start-up: while it shows, a later start must not
// hand over to this copy, which is about to end.
TEST(CommandLine, WhileTheErrorShowsALaterStartDoesNotHandOver)
{
    TestEnv env;
    struct Dialogs : FakeDialogs {
        std::vector<bool> answering;
        int MsgBox(const QString& prompt, int style, const QString& title) override
        {
            answering.push_back(platform::SingleInstance::OtherRunning(shell::kProductKey));
            return FakeDialogs::MsgBox(prompt, style, title);
        }
    } dialogs;
    EXPECT_FALSE(startup::StartUp("a,b,c"));
    EXPECT_EQ(dialogs.answering, std::vector<bool>{false});
}

TEST(VersionFile, IsRewrittenWithCrLfLines)
{
    TestEnv env;
    env.write("app/YavForm.ini", "old contents that are longer than the new ones\r\n");
    startup::WriteVersionIni("YavForm");
    EXPECT_EQ(env.read("app/YavForm.ini"), "[Product]\r\nYavForm\r\n[Version]\r\n12.5.3\r\n");
}

// The version file is replaced whole: on a full disk the earlier one stays and
// the start-up ends with a message that names it and the reason.
TEST(VersionFile, AFullDiskKeepsTheEarlierFile)
{
    TestEnv env;
    const QByteArray earlier = "[Product]\r\nYavForm\r\n[Version]\r\n1.0.0\r\n";
    env.write("app/YavForm.ini", earlier);
    FakeDialogs dialogs;
    {
        FileSizeLimit full(10);
        EXPECT_FALSE(startup::StartUp(""));
    }
    EXPECT_EQ(env.read("app/YavForm.ini"), earlier);
    EXPECT_EQ(QDir(env.programFolder()).entryList(QDir::Files), QStringList{"YavForm.ini"});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Cannot write " + env.path("app/YavForm.ini") + ": File too large.");
}

TEST(VersionFile, AnUnwritableProgramFolderEndsTheStartUp)
{
    TestEnv env;
    platform::Locations::SetProgramFolder(env.path("missing/app"));
    FakeDialogs dialogs;
    EXPECT_FALSE(startup::StartUp(""));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].prompt.contains("YavForm.ini")) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_EQ(dialogs.boxes[0].icon(), 0);
    EXPECT_EQ(topLevel("Frm_Splash"), nullptr);
}

TEST(VersionFile, OneThatCannotBeDeletedEndsTheStartUpUnchanged)
{
    struct Case { const char* name; bool folder; } cases[] = {{"read-only file", false}, {"folder in its place", true}};
    for (const auto& c : cases) {
        TestEnv env;
        const QString ini = env.path("app/YavForm.ini");
        if (c.folder) {
            env.write("app/YavForm.ini/inside", "x");
        } else {
            env.write("app/YavForm.ini", "[Product]\r\nYavForm\r\n[Version]\r\n1.0.0\r\n");
            QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        FakeDialogs dialogs;
        EXPECT_FALSE(startup::StartUp("")) << c.name;
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.name;
        EXPECT_TRUE(dialogs.boxes[0].prompt.startsWith("Permission denied")) << dialogs.boxes[0].prompt.toStdString();
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbOKOnly) << c.name;
        EXPECT_EQ(topLevel("Frm_Splash"), nullptr);
        if (!c.folder) {
            EXPECT_EQ(env.read("app/YavForm.ini"), "[Product]\r\nYavForm\r\n[Version]\r\n1.0.0\r\n");
            QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        }
        // The program folder holds no half-written file beside it.
        const QStringList files = c.folder ? QStringList{} : QStringList{"YavForm.ini"};
        EXPECT_EQ(QDir(env.programFolder()).entryList(QDir::Files | QDir::Hidden), files) << c.name;
    }
}

TEST(Handover, TheRunningCopyRestoresItsMinimisedMainWindow)
{
    struct Case { Qt::WindowState before; } cases[] = {{Qt::WindowNoState}, {Qt::WindowMaximized}};
    for (const auto& c : cases) {
        QWidget main;
        main.setObjectName("MDIMain");
        main.setWindowState(c.before);
        main.show();
        main.setWindowState(main.windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(main.isMinimized());
        EXPECT_TRUE(startup::RestoreMainWindow());
        EXPECT_FALSE(main.isMinimized());
        EXPECT_EQ(main.windowState() & Qt::WindowMaximized, c.before & Qt::WindowMaximized);
    }
    // While the start-up runs there is no main window yet: the splash comes to
    // the front, and the later copy still ends.
    TestEnv env;
    startup::Frm_Splash splash;
    splash.show();
    splash.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(startup::RestoreMainWindow());
    EXPECT_FALSE(splash.isMinimized());
    // Without any window to show the later copy must not end.
    splash.hide();
    EXPECT_FALSE(startup::RestoreMainWindow());
}

TEST(Handover, ASecondCopyActivatesTheFirstAndEnds)
{
    TestEnv env;
    FakeDialogs dialogs;
    int activations = 0;
    platform::SingleInstance running(shell::kProductKey, [&] { ++activations; return true; });
    EXPECT_FALSE(startup::StartUp(""));
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(QFile::exists(env.path("app/YavForm.ini")));
    EXPECT_EQ(topLevel("Frm_Splash"), nullptr);
    EXPECT_EQ(platform::AppTitle(), "Yav Form");
}

TEST(Splash, CaptionsShowDoubledAmpersandsAsOne)
{
    struct Case { const char* caption; const char* shown; } cases[] = {
        {"Registering && Initializing Components...", "Registering & Initializing Components..."},
        {"Creating && Checking Database...", "Creating & Checking Database..."},
        {"&File", "File"},
        {"plain", "plain"}};
    QLabel label;
    for (const auto& c : cases) {
        startup::Frm_Splash::SetCaption(&label, c.caption);
        EXPECT_EQ(label.text(), QString(c.shown)) << c.caption;
        EXPECT_EQ(label.property("Caption").toString(), QString(c.caption));
    }
}

TEST(Splash, ShiftAloneAsksForTheRestorePointPrompt)
{
    TestEnv env;
    startup::Frm_Splash splash;
    splash.show();
    auto press = [&](int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&splash, &e);
    };
    press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(shell::RestorePointPrompt);
    press(Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(shell::RestorePointPrompt);
    press(Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(shell::RestorePointPrompt);
    press(Qt::Key_Shift, Qt::NoModifier);  // Shift itself counts
    EXPECT_TRUE(shell::RestorePointPrompt);
    press(Qt::Key_B, Qt::NoModifier);
    EXPECT_TRUE(shell::RestorePointPrompt);  // never cleared
}

TEST(Splash, StaysWhileLoadingAndUnloadsWhenDeactivatedAfter)
{
    TestEnv env;
    auto* splash = new startup::Frm_Splash;
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    splash->show();
    splash->Form_Deactivate();
    EXPECT_TRUE(splash->isVisible());
    splash->LoadingDone = true;
    splash->Form_Deactivate();
    EXPECT_FALSE(splash->isVisible());
    delete splash;
}

TEST(Splash, LayoutOfItsControls)
{
    startup::Frm_Splash splash;
    EXPECT_EQ(splash.size(), QSize(451, 307));
    EXPECT_EQ(splash.lblpName()->pos(), QPoint(136, 114));
    EXPECT_EQ(splash.lblName1()->pos(), QPoint(137, 115));
    EXPECT_EQ(splash.Lblprogress()->pos(), QPoint(4, 225));
    EXPECT_EQ(splash.lblpName()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(splash.Lblprogress()->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_FALSE(splash.Dir1()->isVisibleTo(&splash));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
}

TEST(Branding, OnlyTheWhiteLabelEditionLoadsPictures)
{
    TestEnv env;
    shell::SettingsFolder = env.path("qorsetting");
    QDir().mkpath(shell::SettingsFolder);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(shell::SettingsFolder + "/splash.jpg"));
    QLabel target;
    shell::LoadBrandingPicture("SPLASH", &target);
    EXPECT_TRUE(target.pixmap().isNull());
    shell::EditionCode = "qorproduct130";
    shell::LoadBrandingPicture("SPLASH", &target);
    EXPECT_EQ(target.pixmap().size(), QSize(8, 8));
    QLabel other;
    shell::LoadBrandingPicture("WALLPAPER", &other);  // no FMWALLPAPER.jpg: keeps its own
    EXPECT_TRUE(other.pixmap().isNull());
    shell::LoadBrandingPicture("splash", &other);  // kinds compare exactly
    EXPECT_TRUE(other.pixmap().isNull());
    env.write("qorsetting/FMWALLPAPER.jpg", "not a picture");
    EXPECT_THROW(shell::LoadBrandingPicture("WALLPAPER", &other), platform::Error);
}

TEST(Branding, TheWallpaperAndTheIconGoToTheMainWindow)
{
    TestEnv env;
    shell::SettingsFolder = env.path("qorsetting");
    QDir().mkpath(shell::SettingsFolder);
    shell::EditionCode = "QORPRODUCT130";
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(shell::SettingsFolder + "/fmwallpaper.JPG", "JPG"));  // names ignore case
    ASSERT_TRUE(img.save(shell::SettingsFolder + "/icon.ico", "ICO"));
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    shell::LoadBrandingPicture("WALLPAPER", &main);
    EXPECT_EQ(area->background().textureImage().size(), QSize(16, 16));
    EXPECT_TRUE(main.windowIcon().isNull());
    shell::LoadBrandingPicture("ICON", &main);
    EXPECT_FALSE(main.windowIcon().isNull());
    EXPECT_FALSE(main.windowIcon().pixmap(16, 16).isNull());
    env.write("qorsetting/icon.ico", "not an icon");
    EXPECT_THROW(shell::LoadBrandingPicture("ICON", &main), platform::Error);
}

TEST(Components, RegistrationStartsEachPresentFileInOrder)
{
    TestEnv env;
    FakeLauncher launcher;
    FakeDialogs dialogs;
    const QString sys = platform::Locations::SystemFolder();
    for (const char* f : {"QORWIN.dll", "dorvel.dll", "tasmik.dll"}) env.write(QString("windows/system32/") + f, "x");
    qputenv("windir", env.path("nowin").toUtf8());
    startup::RegisterComponents();
    qunsetenv("windir");
    ASSERT_EQ(launcher.starts.size(), 3u);
    EXPECT_EQ(launcher.starts[0].program, "regsvr32");
    EXPECT_EQ(launcher.starts[0].arguments, (QStringList{sys.toLower() + "/dorvel.dll", "/s"}));
    EXPECT_EQ(launcher.starts[0].style, platform::WindowStyle::MinimizedFocus);
    EXPECT_EQ(launcher.starts[1].arguments[0], sys.toLower() + "/QORWIN.dll");
    EXPECT_EQ(launcher.starts[2].program, "RegAsm.exe");
    EXPECT_EQ(launcher.starts[2].arguments, (QStringList{sys.toLower() + "/tasmik.dll", "/tlb", "/s"}));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(Components, AFailedStartStopsTheRegistrationWithItsDescription)
{
    TestEnv env;
    FakeLauncher launcher;
    launcher.startSucceeds = false;
    FakeDialogs dialogs;
    for (const char* f : {"dorvel.dll", "QorClient.ocx"}) env.write(QString("windows/system32/") + f, "x");
    startup::RegisterComponents();
    EXPECT_EQ(launcher.starts.size(), 1u);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbOKOnly);
}

TEST(Components, DotNetFolderIsTheFirstOfVersionTwoOrMore)
{
    TestEnv env;
    struct Case { QStringList folders; QString framework; QString expected; } cases[] = {
        {{"v1.0.3705", "v1.1.4322", "v2.0.50727", "v4.0.30319"}, "Framework", "v2.0.50727"},
        {{"v1.1.4322", "misc"}, "Framework", ""},
        {{"v4.0.30319"}, "Framework64", "v4.0.30319"},
        {{"v10.0"}, "Framework", "v10.0"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString win = env.path(QString("win%1").arg(n++));
        for (const QString& f : c.folders) QDir().mkpath(win + "/Microsoft.NET/" + c.framework + "/" + f);
        qputenv("windir", win.toUtf8());
        const QString found = startup::FindDotNetFolder();
        if (c.expected.isEmpty()) EXPECT_EQ(found, "");
        else EXPECT_EQ(found, win + "/Microsoft.NET/" + c.framework + "/" + c.expected);
    }
    qunsetenv("windir");
}
