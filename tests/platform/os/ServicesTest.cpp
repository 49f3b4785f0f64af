/*
 * Covers the services beneath the user interface: text encodings, paths, settings, program
 * launching, message boxes, colours, the tick clock and the single-instance hand-over. Much of
 * this is process-wide state, such as environment variables, the installed launcher or the tick
 * source, so tests that replace it put it back before they end. File work happens inside a TestEnv
 * tree, and FakeDialogs answers message boxes in place of a user. Tests that start real scripts
 * poll for the files those scripts write, as the scripts run in processes of their own.
 */
#include "support/FakeDialogs.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "platform/Error.h"
#include "platform/os/Launcher.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/Settings.h"
#include "platform/os/SingleInstance.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QPalette>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

TEST(Ansi, MapsTheWindows1252Range)
{
    // The length is given explicitly and has to match the ten characters of the text below, one
    // byte for each.
    const QByteArray bytes("\x80\x91\x92\x93\x94\x96\x97\xA0\xE9\xFF", 10);
    // The no-break space is written as a number because it cannot be told from a plain space in
    // the source.
    const QString text = QString::fromUtf8("€‘’“”–—") + QChar(0xA0) + QString::fromUtf8("éÿ");
    EXPECT_EQ(platform::FromAnsi(bytes), text);
    EXPECT_EQ(platform::ToAnsi(text), bytes);
    // A character the code page lacks becomes one question mark. The rupee sign and the two
    // Devanagari code points give three, the last of them spelled \x3f, so five bytes in all.
    EXPECT_EQ(platform::ToAnsi(QString::fromUtf8("ok₹नि")), QByteArray("ok??\x3f", 5));
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    // The round trip must hold for all 256 byte values, including the few to which Windows-1252
    // assigns no character. Otherwise loading and saving an old file would alter it.
    EXPECT_EQ(platform::ToAnsi(platform::FromAnsi(all)), all);
}

// Files written here are UTF-8, those of the suite on Windows ANSI: valid UTF-8
// reads as UTF-8, anything else as ANSI, and a file written back reads the same.
TEST(Ansi, ValidUtf8ReadsAsUtf8AndAnythingElseAsAnsi)
{
    const QString mueller = QString::fromUtf8("Kanzlei Müller");
    // The choice is made for the text as a whole: one malformed sequence turns all of it into
    // ANSI. In the last row E2 82 AC alone would be a euro sign, but the lone 80 after it is not
    // valid UTF-8, so the three bytes read as three ANSI characters. Overlong forms and encoded
    // surrogates count as malformed as well. A leading byte-order mark is dropped in either case.
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } reads[] = {
        {"ASCII", "Kanzlei Mueller", "Kanzlei Mueller"},
        {"UTF-8", mueller.toUtf8(), mueller},
        {"UTF-8 behind a byte-order mark", "\xEF\xBB\xBF" + mueller.toUtf8(), mueller},
        {"a byte-order mark alone", "\xEF\xBB\xBF", ""},
        {"ANSI", "Kanzlei M\xFCller", mueller},
        {"ANSI behind what looks like a mark", "\xEF\xBB\xBFM\xFCller", QString::fromUtf8("Müller")},
        {"UTF-8 cut in a character", "M\xC3", QString::fromUtf8("MÃ")},
        {"an overlong form", "\xC0\xAF", QString::fromUtf8("À¯")},
        {"a surrogate", "\xED\xA0\x80", QString::fromUtf8("í") + QChar(0xA0) + QString::fromUtf8("€")},
        {"the euro sign both ways", "\xE2\x82\xAC \x80", QString::fromUtf8("â‚¬ €")},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(platform::FromUtf8OrAnsi(r.bytes), r.text);
    }

    const QString rupee = QString::fromUtf8("Kanzlei ₹ Müller");
    // The earlier bytes decide the encoding. A file that was UTF-8 stays so and keeps its mark; a
    // new, ASCII or ANSI file is written as ANSI. UTF-8 is used instead when the code page lacks a
    // character, or when the ANSI bytes would be read back as UTF-8: "Ã¼" would become C3 BC,
    // which is the UTF-8 form of "ü".
    const struct {
        const char* name;
        QString text;
        QByteArray earlier;
        QByteArray written;
    } writes[] = {
        {"a new file in the suite's ANSI", mueller, {}, "Kanzlei M\xFCller"},
        {"a new file the code page cannot hold", rupee, {}, rupee.toUtf8()},
        // "Ã¼" in ANSI would read back as "ü"
        {"ANSI bytes that are valid UTF-8", QString::fromUtf8("MÃ¼ller"), {}, QString::fromUtf8("MÃ¼ller").toUtf8()},
        {"an ASCII file", mueller, "Other", "Kanzlei M\xFCller"},
        {"an ANSI file", mueller, "M\xFCller", "Kanzlei M\xFCller"},
        {"an ANSI file and a letter outside the code page", rupee, "M\xFCller", rupee.toUtf8()},
        {"a UTF-8 file", mueller, QString::fromUtf8("für").toUtf8(), mueller.toUtf8()},
        {"a UTF-8 file with its mark", mueller, "\xEF\xBB\xBFOther", "\xEF\xBB\xBF" + mueller.toUtf8()},
        {"ASCII text stays ASCII", "Other", QString::fromUtf8("für").toUtf8(), "Other"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        const QByteArray bytes = platform::ToUtf8OrAnsi(w.text, w.earlier);
        EXPECT_EQ(bytes, w.written);
        // The rule behind the whole table: whatever encoding was picked, reading the bytes must
        // give the same text again.
        EXPECT_EQ(platform::FromUtf8OrAnsi(bytes), w.text);
    }
}

TEST(Paths, ResolvesExistingComponentsWithoutRegardToCase)
{
    TestEnv env;
    QDir().mkpath(env.path("Data/Reports/AFFIDAVIT"));
    env.write("Data/Reports/AFFIDAVIT/Form1.Pdf", "x");
    // Backslashes are turned into slashes and every component below the root is matched against
    // the name on disk, whose spelling is the one returned.
    EXPECT_EQ(platform::NativePath(env.root() + "\\data\\REPORTS\\affidavit\\form1.pdf"),
              env.path("Data/Reports/AFFIDAVIT/Form1.Pdf"));
    // The part that does not exist is kept as written.
    EXPECT_EQ(platform::NativePath(env.root() + "\\DATA\\NewReport\\X\\y.qor"), env.path("Data/NewReport/X/y.qor"));
    EXPECT_TRUE(platform::FileExists(env.root() + "\\data\\reports\\Affidavit\\FORM1.PDF"));
    // An existing folder does not count as a file, so the two checks cannot stand in for each
    // other.
    EXPECT_FALSE(platform::FileExists(env.root() + "\\data\\reports"));
    EXPECT_TRUE(platform::FolderExists(env.root() + "\\data\\reports"));
    EXPECT_FALSE(platform::FolderExists(""));
    EXPECT_EQ(platform::JoinPath({env.root(), "Data", "Reports"}), env.path("Data/Reports"));
}

TEST(Paths, SplitsNames)
{
    EXPECT_EQ(platform::FileNameOf("c:\\a\\b\\Form 1.tar.qor"), "Form 1.tar.qor");
    // Just the last extension is removed, so the inner ".tar" stays part of the base name.
    EXPECT_EQ(platform::BaseNameOf("/x/Form 1.tar.qor"), "Form 1.tar");
    EXPECT_EQ(platform::ExtensionOf("/x/Form.Pdf"), "Pdf");
    EXPECT_EQ(platform::ExtensionOf("/x/Form"), "");
    // A trailing slash adds no level: the parent of "/home/u/data/" is "/home/u", not
    // "/home/u/data".
    EXPECT_EQ(platform::ParentFolderOf("/home/u/data/"), "/home/u");
    // The double slash at the start of a network path survives the conversion; reduced to one it
    // would be a local path.
    EXPECT_EQ(platform::ParentFolderOf("\\\\server\\share\\data"), "//server/share");
    // A name passes if it can serve as a single path component. Blank names, "." and ".." and both
    // kinds of slash are refused, while a hyphen or a colon is accepted.
    struct Case { const char* name; bool safe; } cases[] = {
        {"AFFIDAVIT", true}, {"Form-3CD:Annexure", true}, {"", false}, {"  ", false}, {"..", false},
        {".", false}, {"a/b", false}, {"a\\b", false}, {"..\\..\\etc", false}};
    for (const auto& c : cases) EXPECT_EQ(platform::IsSafeName(c.name), c.safe) << c.name;
}

TEST(Locations, EnvironmentVariablesIgnoreCase)
{
    // The random suffix avoids a clash with a variable that is already set, and the mixed case
    // makes both the lower and the upper spelling differ from the stored name.
    const QByteArray name = "YavTestVar" + QUuid::createUuid().toString(QUuid::Id128).left(6).toLatin1();
    qputenv(name.constData(), "value1");
    EXPECT_EQ(platform::Environ(QString::fromLatin1(name).toLower()), "value1");
    EXPECT_EQ(platform::Environ(QString::fromLatin1(name).toUpper()), "value1");
    qunsetenv(name.constData());
    EXPECT_EQ(platform::Environ(QString::fromLatin1(name)), "");
}

TEST(Locations, OverridesAndDerivedFolders)
{
    TestEnv env;
    EXPECT_EQ(platform::Locations::WindowsFolder(), env.windowsFolder());
    // The system folder is derived from the Windows folder, so it follows the override without
    // being set itself.
    EXPECT_EQ(platform::Locations::SystemFolder(), env.windowsFolder() + "/system32");
    EXPECT_TRUE(QDir(platform::Locations::SystemFolder()).exists());
    EXPECT_EQ(platform::Locations::ProgramFolder(), env.programFolder());
    EXPECT_EQ(platform::Locations::ErrorLogPath(), env.errorLog());
    platform::Locations::SetComputerName("STATION7");
    EXPECT_EQ(platform::Locations::ComputerName(), "STATION7");
}

TEST(Settings, PerApplicationSectionAndKey)
{
    TestEnv env;
    platform::DeleteSetting("qor", "Restore", "Turn");  // nothing there to delete
    // Deleting a missing setting must not create the store file as a side effect.
    EXPECT_FALSE(QFile::exists(platform::SettingsStoreFolder() + "/qor.ini"));
    EXPECT_EQ(platform::GetSetting("qor", "Restore", "Turn", "def"), "def");
    platform::SaveSetting("qor", "Restore", "Turn", "1");
    // A slash in the key and a comma in the value could be taken for a separator by an ini store;
    // both have to come back unchanged.
    platform::SaveSetting("yavform", "YRP", "C/001", "a,b");
    EXPECT_EQ(platform::GetSetting("qor", "Restore", "Turn"), "1");
    EXPECT_EQ(platform::GetSetting("yavform", "YRP", "C/001"), "a,b");
    // The same section and key exist under the other application, so the default here shows that
    // applications do not share values.
    EXPECT_EQ(platform::GetSetting("yavform", "Restore", "Turn", "none"), "none");
    platform::DeleteSetting("qor", "Restore", "Turn");
    EXPECT_EQ(platform::GetSetting("qor", "Restore", "Turn", "gone"), "gone");
}

// On a full disk a setting is not saved, the earlier file stays, and the error
// names the file and why.
TEST(Settings, AFullDiskKeepsTheEarlierValueAndSaysWhy)
{
    TestEnv env;
    platform::SaveSetting("qor", "Restore", "Turn", "ON");
    const QString file = platform::SettingsStoreFolder() + "/qor.ini";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // Step 0 changes the value and step 1 deletes it. Both rewrite the store file, so both have to
    // fail in the same way.
    for (int step = 0; step < 2; ++step) {
        QString message;
        {
            // Half the present size, which the test counts on being too small for either rewrite.
            FileSizeLimit full(static_cast<rlim_t>(before.size() / 2));
            try {
                if (step == 0) platform::SaveSetting("qor", "Restore", "Turn", "OFF and more");
                else platform::DeleteSetting("qor", "Restore", "Turn");
            } catch (const platform::Error& e) {
                message = e.description();
            }
        }
        EXPECT_EQ(message, "Cannot write " + file + ": File too large.") << step;
        EXPECT_EQ(platform::GetSetting("qor", "Restore", "Turn"), "ON");
        // The bytes are compared as well as the value, so a partly rewritten file that still
        // happens to parse would be caught.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();
    }
}

TEST(Launcher, StartsWithAnArgumentListAndNoShell)
{
    TestEnv env;
    // If the arguments went through a shell, the semicolon would end the command and the touch
    // would create the file "injected". Passed as a list, the whole string reaches the script as
    // its first argument.
    const QString marker = env.path("ran;touch " + env.path("injected"));
    const QString script = env.write("tool.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$2\"\n");
    // A freshly written file is not executable, and the launcher runs the script directly, so the
    // owner needs the execute right.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString out = env.path("out.txt");
    QString error;
    ASSERT_TRUE(platform::Launcher::Current().Start(script, {marker, out}, platform::WindowStyle::Hidden, &error));
    // Start does not wait for the script to finish, so the output is polled for, up to 100 times
    // 20 ms, or two seconds.
    for (int i = 0; i < 100 && !QFile::exists(out); ++i) QThread::msleep(20);
    // The shell creates the output file when it sets up the redirection, before printf fills it,
    // so the file can exist while still empty.
    QThread::msleep(50);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), marker);
    EXPECT_FALSE(QFile::exists(env.path("injected")));
    EXPECT_FALSE(platform::Launcher::Current().Start(env.path("missing.exe"), {}, platform::WindowStyle::NormalFocus, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Dialogs, TheDoubleRecordsBoxesAndAnswersFromItsScript)
{
    FakeDialogs dialogs;
    platform::SetAppTitle("Yav Form");
    // One answer is scripted for two boxes: the first takes it, and the second, with the list used
    // up, gets vbOK.
    dialogs.answers = {platform::vbNo};
    EXPECT_EQ(platform::MsgBox("Sure?", platform::vbYesNo | platform::vbQuestion), platform::vbNo);
    EXPECT_EQ(platform::MsgBox("Done", platform::vbInformation, "Title"), platform::vbOK);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    // No title was passed, so the box carries the application title; the second box shows that an
    // explicit title takes precedence.
    EXPECT_EQ(dialogs.boxes[0].title, "Yav Form");
    // Buttons and icon travel in one flags value, and the double splits them again for checking.
    EXPECT_EQ(dialogs.boxes[0].buttons(), platform::vbYesNo);
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbQuestion);
    EXPECT_EQ(dialogs.boxes[1].title, "Title");
    dialogs.inputs = {"typed"};
    EXPECT_EQ(platform::InputBox("Name?"), "typed");
}

TEST(Colors, WindowsValuesAndSystemIndexes)
{
    // The values hold blue in the high byte and red in the low one, the reverse of the usual
    // RRGGBB. So 0x00FF0000 is pure blue, and red 1, green 2, blue 3 becomes 0x00030201.
    EXPECT_EQ(platform::OleColor(0x00FF0000u), QColor(0, 0, 255));
    EXPECT_EQ(platform::OleColor(0x000000C0u), QColor(192, 0, 0));
    EXPECT_EQ(platform::ToOle(QColor(1, 2, 3)), 0x00030201u);
    EXPECT_EQ(platform::RGB(255, 128, 0), 0x000080FFu);
    // A plain colour passes through unchanged; system colour constants are looked up in the
    // palette of the running application.
    EXPECT_EQ(platform::TranslateColor(0x00123456u), 0x00123456u);
    EXPECT_EQ(platform::OleColor(platform::vbButtonFace), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(platform::TranslateColor(platform::vbWindowText), platform::ToOle(QGuiApplication::palette().color(QPalette::Text)));
    EXPECT_EQ(platform::TwipsPerPixelX(), 15);
    // At 15 twips to the pixel, 6765 / 15 = 451.
    EXPECT_EQ(platform::TwipsToPixelsX(6765), 451);
}

TEST(Events, TheTickSourceCanBeFixed)
{
    uint32_t now = 1000;
    // The source captures the variable by reference, so adding to it moves the clock without
    // installing a new source.
    platform::SetTickSource([&] { return now; });
    EXPECT_EQ(platform::GetTickCount(), 1000u);
    now += 5;
    EXPECT_EQ(platform::GetTickCount(), 1005u);
    // An empty function brings back the real clock. This has to happen before the captured
    // variable goes out of scope.
    platform::SetTickSource({});
    uint32_t a = platform::GetTickCount();
    QThread::msleep(20);
    // The difference is unsigned and so stays right even if the counter wraps between the two
    // readings. Asking for 15 after a sleep of 20 leaves room for a coarse clock.
    EXPECT_GE(platform::GetTickCount() - a, 15u);
}

TEST(SingleInstance, ASecondCopyAsksTheFirstToActivate)
{
    // A random key keeps the test apart from other programs and from a second run of the tests at
    // the same time.
    const QString key = "Test" + QUuid::createUuid().toString(QUuid::Id128);
    EXPECT_FALSE(platform::SingleInstance::OtherRunning(key));
    EXPECT_FALSE(platform::SingleInstance::ActivateOther(key, 500));
    int activations = 0;
    bool haveWindow = true;
    {
        // What the callback returns is the answer the asking copy receives: true means a window
        // was brought up, false tells the asker to carry on by itself.
        platform::SingleInstance running(key, [&] { ++activations; return haveWindow; });
        ASSERT_TRUE(running.listening());
        EXPECT_TRUE(platform::SingleInstance::OtherRunning(key));
        EXPECT_TRUE(platform::SingleInstance::ActivateOther(key));
        EXPECT_EQ(activations, 1);
        haveWindow = false;
        EXPECT_FALSE(platform::SingleInstance::ActivateOther(key));
    }
    // Leaving the block destroyed the running instance, and that must release the key.
    EXPECT_FALSE(platform::SingleInstance::OtherRunning(key));
}

// A copy that did not take the hand-over (the running one had no window to
// show, or answers no more) holds the key from then on; a copy that ends
// gives it up while its last box shows.
TEST(SingleInstance, TheKeyGoesToTheCopyThatCanShowItself)
{
    // The two counters tell which instance was asked: the first never has a window to show, the
    // second has one.
    const QString key = "Test" + QUuid::createUuid().toString(QUuid::Id128);
    int hidden = 0, shown = 0;
    platform::SingleInstance first(key, [&] { ++hidden; return false; });
    ASSERT_TRUE(first.listening());
    EXPECT_FALSE(platform::SingleInstance::ActivateOther(key));
    // The first instance still exists and is listening, yet the new one takes over the key.
    platform::SingleInstance second(key, [&] { ++shown; return true; });
    EXPECT_TRUE(second.listening());
    EXPECT_TRUE(platform::SingleInstance::ActivateOther(key));
    // Still 1 from the refused request, so the second request went to the new holder and did not
    // pass through the first.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);

    platform::SingleInstance::WithdrawAll();
    EXPECT_FALSE(first.listening());
    EXPECT_FALSE(second.listening());
    EXPECT_FALSE(platform::SingleInstance::OtherRunning(key));
    // An instance that was withdrawn can take the key again, and its callback still works, which
    // brings the count to 2.
    EXPECT_TRUE(second.listen());
    EXPECT_TRUE(platform::SingleInstance::ActivateOther(key));
    EXPECT_EQ(shown, 2);
}

namespace {
// Sets the desktop variables for one scope and puts the old ones back.
struct DesktopEnv {
    // Old values of the variables that were set; those that were not are remembered in the other
    // set, because restoring them means removing them, not making them empty.
    QHash<QByteArray, QByteArray> saved;
    QSet<QByteArray> unset;
    explicit DesktopEnv(const QHash<QByteArray, QByteArray>& values) { set(values); }
    void set(const QHash<QByteArray, QByteArray>& values)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_ID"}) {
            // Just the first call finds a variable unrecorded. Later calls must not save again, or
            // the test's own values would replace the originals.
            if (!saved.contains(name) && !unset.contains(name)) {
                if (qEnvironmentVariableIsSet(name)) saved.insert(name, qgetenv(name));
                else unset.insert(name);
            }
            // A variable missing from the map is removed rather than left as it was, so the map
            // describes the desktop completely.
            if (values.contains(name)) qputenv(name, values.value(name));
            else qunsetenv(name);
        }
    }
    ~DesktopEnv()
    {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) qputenv(it.key(), it.value());
        for (const QByteArray& name : unset) qunsetenv(name);
    }
};
}  // namespace

TEST(SingleInstance, CopiesOnOtherDesktopsKeepApart)
{
    const QString key = "Test" + QUuid::createUuid().toString(QUuid::Id128);
    using Env = QHash<QByteArray, QByteArray>;
    // Set before the instance starts, since the desktop is part of what it listens under. Being
    // declared first, it is also destroyed last, after the instance is gone.
    DesktopEnv env(Env{{"DISPLAY", ":1"}, {"XDG_SESSION_ID", "4"}});
    platform::SingleInstance running(key, [] { return true; });
    ASSERT_TRUE(running.listening());
    struct Case {
        Env second;
        bool handsOver;
    };
    // The display decides and its screen number does not count, so ":1.0" meets ":1" even from
    // another session. A Wayland display makes it a different desktop although DISPLAY is the
    // same, and a session number alone does not match a copy that has a display.
    const Case cases[] = {
        {Env{{"DISPLAY", ":1"}, {"XDG_SESSION_ID", "4"}}, true},
        {Env{{"DISPLAY", ":1.0"}, {"XDG_SESSION_ID", "9"}}, true},  // another screen or terminal of that desktop
        {Env{{"DISPLAY", ":2"}, {"XDG_SESSION_ID", "4"}}, false},
        {Env{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}}, false},
        {Env{{"XDG_SESSION_ID", "4"}}, false},
    };
    for (const Case& c : cases) {
        // This changes the surroundings of the asking side alone; the running instance goes on
        // listening under the desktop it started with.
        env.set(c.second);
        SCOPED_TRACE(platform::SingleInstance::Desktop().toStdString());
        EXPECT_EQ(platform::SingleInstance::OtherRunning(key), c.handsOver);
        EXPECT_EQ(platform::SingleInstance::ActivateOther(key, 500), c.handsOver);
    }
    // Without any desktop the login session tells the copies apart.
    env.set(Env{{"XDG_SESSION_ID", "4"}});
    // Comparing the names is enough here, as two copies meet only if they derive the same one.
    const QString inSession4 = platform::SingleInstance::ServerName(key);
    env.set(Env{{"XDG_SESSION_ID", "5"}});
    EXPECT_NE(platform::SingleInstance::ServerName(key), inSession4);
}

TEST(DesktopLauncher, AMissingFileIsNotHandedToTheDesktop)
{
    TestEnv env;
    FakeDialogs dialogs;
    platform::DesktopLauncher launcher;
    // OpenOrSay goes through the installed launcher. Since this one is a local object, it has to
    // be uninstalled before the test ends.
    platform::Launcher::Install(&launcher);
    const QString missing = env.path(QStringLiteral("Help/Yav_Form_Manager.chm"));
    QString error;
    EXPECT_FALSE(launcher.Open(missing, &error));
    EXPECT_EQ(error, QStringLiteral("The file does not exist."));
    EXPECT_FALSE(platform::OpenOrSay(missing));
    platform::Launcher::Install(nullptr);
    // Two attempts but one box: Open just hands back the reason, and OpenOrSay is what shows it.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt,
              QStringLiteral("Could not open ") + missing + QStringLiteral("\r\nThe file does not exist."));
}

// The desktop's opener is run and heard: one that fails (no browser, no
// viewer) is said to the user by name; one that succeeds, or is still at work
// after the short wait (it waits for the program it started), is not; with
// no opener at all the desktop has nothing to open it with.
TEST(DesktopLauncher, AFailingOpenerIsSaidByNameAndAWorkingOneIsLeftAlone)
{
    TestEnv env;
    const QString document = env.write("Help/Yav_Form_Manager.chm", "help");
    const QString address = QStringLiteral("http://www.example.com/kb?a=1&b=2");
    const QByteArray oldPath = qgetenv("PATH");
    // Puts the search path back in its destructor, so it is restored even when a failing ASSERT
    // leaves the test early.
    struct Restore {
        QByteArray path;
        ~Restore() { qputenv("PATH", path); }
    } restore{oldPath};
    struct Case {
        const char* name;
        const char* opener;  // the script body; null: no opener on the path
        bool opens;
    };
    const Case cases[] = {
        {"fails", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/seen\"\nexit 1\n", false},
        {"works", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/seen\"\nexit 0\n", true},
        {"none", nullptr, false},
    };
    for (const Case& c : cases) {
        // A local file and a web address take the same route but are refused with different
        // reasons.
        for (const QString& target : {document, address}) {
            SCOPED_TRACE(std::string(c.name) + " " + target.toStdString());
            const QString bin = env.path(QStringLiteral("bin-") + QString::fromLatin1(c.name));
            QDir().mkpath(bin);
            // Both targets of a case use the same folder, so the note left by the first must not
            // pass for that of the second.
            QFile::remove(bin + "/seen");
            if (c.opener) {
                const QString script = env.write(QStringLiteral("bin-") + c.name + "/xdg-open", c.opener);
                QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            // The path holds nothing but this folder, so an opener installed on the machine cannot
            // be found. The scripts manage without a path because they name /bin/sh in full and
            // printf is built into the shell.
            qputenv("PATH", bin.toLocal8Bit());
            // Created anew for each target, so the box count below starts from zero.
            FakeDialogs dialogs;
            platform::DesktopLauncher launcher;
            platform::Launcher::Install(&launcher);
            const bool opened = platform::OpenOrSay(target);
            // Uninstalled before the checks, because a failing ASSERT returns at once and would
            // leave a pointer to a destroyed launcher.
            platform::Launcher::Install(nullptr);
            EXPECT_EQ(opened, c.opens);
            if (c.opener) {
                QFile seen(bin + "/seen");
                ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
                EXPECT_EQ(QString::fromUtf8(seen.readAll()), target);  // one argument, as given
            }
            if (c.opens) {
                EXPECT_TRUE(dialogs.boxes.empty());
                continue;
            }
            // The reason depends on the target and not on the cause: an opener that fails and one
            // that is missing give the same words.
            const QString reason = target == address ? QStringLiteral("No web browser is set up on this computer.")
                                                     : QStringLiteral("No program on this computer is set up to open it.");
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].prompt, QStringLiteral("Could not open ") + target + QStringLiteral("\r\n") + reason);
            EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
        }
    }

    // An opener that waits for the program it started: opened once the wait
    // is over, and left running (not killed) to its end.
    const QString bin = env.path("bin-waits");
    QDir().mkpath(bin);
    // The script ends with exit code 1 on purpose: a failure that comes after the wait is over
    // must no longer count. The sleep is called by its full path because the search path leads
    // nowhere else.
    const QString script =
        env.write("bin-waits/xdg-open", "#!/bin/sh\n/bin/sleep 3\nprintf done > \"${0%/*}/ended\"\nexit 1\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.toLocal8Bit());
    FakeDialogs dialogs;
    platform::DesktopLauncher launcher;
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_TRUE(launcher.Open(document, &error)) << error.toStdString();
    // Less than the three seconds the script sleeps, so Open must have returned while it was still
    // running.
    EXPECT_LT(clock.elapsed(), 2900);
    // Waits up to 300 times 20 ms, or six seconds. qWait keeps the event loop running, so news of
    // the ending process can be delivered meanwhile.
    for (int i = 0; i < 300 && !QFile::exists(bin + "/ended"); ++i) QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(bin + "/ended"));
    QTest::qWait(300);  // its last step, the exit
    EXPECT_TRUE(dialogs.boxes.empty());
}
