#include "forms/PdfReaderImport.h"
#include "platform/os/Paths.h"
#include "platform/os/Registry.h"
#include "platform/os/WindowKeys.h"
#include "shell/Globals.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace of the Qt types. Without them a failed comparison would print strings as containers of
// characters instead of readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" / ")).toStdString(); }
QT_END_NAMESPACE

namespace {

namespace reg = platform::registry;
const QString kCommandKey = QStringLiteral("Software\\Classes\\acrobat\\Shell\\Open\\command");
const QString kOffer = QStringLiteral(
    "Acrobat 7.8/8.5 Not Installed on Your computer. Please Install Acrobat First.\r\n\r\nDo you want to Install "
    "Acrobat Reader 7.0.8");
const QString kGiveUp =
    QStringLiteral("Auto Import Unable to open XML File. Please Open PDF Manually and Import XML File");

// The ASSERT leaves this helper only, not the calling test, which then runs on with the failure
// recorded. The key is created first because opening it needs it to exist.
void SetOpenCommand(const QString& value)
{
    reg::RegCreateKey(reg::HKEY_LOCAL_MACHINE, kCommandKey);
    uint32_t key = 0;
    ASSERT_EQ(reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kCommandKey, reg::KEY_WRITE, &key), reg::ERROR_SUCCESS);
    // The empty name addresses the key's default value, which is where Windows keeps an open
    // command. The length passed is the number of characters in the string, not of bytes.
    reg::RegSetValueEx(key, QString(), reg::REG_SZ, value, static_cast<uint32_t>(value.size()));
    reg::RegCloseKey(key);
}

// A version resource as a Windows program file carries it.
QByteArray VersionResource(int a, int b, int c, int d)
{
    // The three 16-bit header words of the resource stay zero; the name follows them.
    QByteArray r(6, '\0');
    // A zero after each character turns the 15 letters into 30 bytes of UTF-16, low byte first.
    // With the 6 header bytes and the 2-byte terminator that makes 38, which the padding raises to
    // 40, so the fixed block starts on a multiple of four.
    for (char ch : QByteArray("VS_VERSION_INFO")) r.append(ch).append('\0');
    r.append(2, '\0');
    while (r.size() % 4) r.append('\0');
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) r.append(char((v >> (8 * i)) & 0xFF));
    };
    le32(0xFEEF04BDu);
    le32(0x00010000u);
    le32((uint32_t(a) << 16) | uint32_t(b));
    le32((uint32_t(c) << 16) | uint32_t(d));
    // Four values of 4 bytes and these 36 zeros give the 52 bytes of the fixed version block.
    r.append(36, '\0');
    return r;
}

// A registry path written the Windows way, with "\".
QString Backslashed(QString path) { return path.replace(u'/', u'\\'); }

}  // namespace

class ReaderImportBase : public ::testing::Test {
protected:
    TestEnv env;
    FakeDialogs dialogs;

    void SetUp() override
    {
        // The support folder with the installer is looked for beside this one, under "suite", so
        // the installer test depends on this path.
        shell::DataPath = env.path(QStringLiteral("suite/Yav Data"));
        QDir().mkpath(shell::DataPath);
        // The shortest pause lets the attempts run out quickly where no window will ever turn up.
        forms::SetReaderAttemptPause(1);
    }
    // The pause is not part of the fixture and outlives the test, so it has to be put back for
    // whatever runs next in the same process.
    void TearDown() override { forms::SetReaderAttemptPause(500); }
    QString Reader(const QString& relative, const QByteArray& version)
    {
        // Enough of a program file for the version to be read from it; it is no runnable program,
        // so this suits only tests with the fake launcher.
        return env.write(relative, QByteArray("MZ program\n") + version);
    }
};

// The routine's rules without a reader window: the registry value, the
// version test, the offer of the installer.
class ReaderImport : public ReaderImportBase {
protected:
    FakeLauncher launcher;
};

TEST_F(ReaderImport, TheReaderPathIsTheTextBeforeTheSwitch)
{
    // The switch is found in either case and with a space after the slash, and the blank before it
    // is dropped. Quotes round the path are kept. Without a switch, or with nothing before it, the
    // path is empty.
    const struct {
        const char* command;
        const char* path;
    } cases[] = {
        {"C:\\Program Files\\Adobe\\Reader 8.0\\Reader\\AcroRd32.exe /u \"%1\"",
         "C:\\Program Files\\Adobe\\Reader 8.0\\Reader\\AcroRd32.exe"},
        {"C:\\Reader\\AcroRd32.exe /U \"%1\"", "C:\\Reader\\AcroRd32.exe"},
        {"C:\\Reader\\AcroRd32.exe / u \"%1\"", "C:\\Reader\\AcroRd32.exe"},
        {"\"C:\\Reader\\AcroRd32.exe\" /u \"%1\"", "\"C:\\Reader\\AcroRd32.exe\""},
        {"C:\\Reader\\AcroRd32.exe \"%1\"", ""},
        {"/u \"%1\"", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forms::ReaderPathOfCommand(QString::fromLatin1(c.command)), QString::fromLatin1(c.path)) << c.command;
}

TEST_F(ReaderImport, VersionsSevenAndEightAreDrivenOthersLeadToTheOffer)
{
    const struct {
        const char* version;
        int drivenAs;
    } cases[] = {{"7.0.8.0", 7}, {"6.1.8.3", 7}, {"7.1.0.0", 7}, {"8.1.2.0", 8}, {"8.0.0.1", 8},
                 {"9.0.0.0", 0}, {"6.0.0.0", 0}, {"10.1.8.0", 7}, {"7.0", 7},     {"", 7}};
    for (const auto& c : cases) EXPECT_EQ(forms::ReaderVersionOf(QString::fromLatin1(c.version)), c.drivenAs) << c.version;
    // The window is found by its title, and the two versions put the document name at opposite
    // ends of it.
    EXPECT_EQ(forms::ReaderWindowTitle(8, QStringLiteral("Form 16")), QStringLiteral("Form 16 - Adobe Reader"));
    EXPECT_EQ(forms::ReaderWindowTitle(7, QStringLiteral("Form 16")), QStringLiteral("Adobe Reader - [Form 16]"));
}

TEST_F(ReaderImport, NoSuitableReaderOffersTheInstaller)
{
    const QString reader9 = Reader(QStringLiteral("r9/AcroRd32.exe"), VersionResource(9, 0, 0, 0));
    const QString reader8 = Reader(QStringLiteral("r8/AcroRd32.exe"), VersionResource(8, 1, 2, 0));
    // The quoted and the switchless command both name the version 8 file that would do, so it is
    // the form of the command that leads to the offer: the quotes stay in the path, and without a
    // switch the path is empty.
    const struct {
        QString command;
        const char* why;
    } cases[] = {
        {Backslashed(reader9) + " /u \"%1\"", "version 9"},
        {"\"" + Backslashed(reader8) + "\" /u \"%1\"", "quoted path"},
        {Backslashed(reader8) + " \"%1\"", "no switch"},
        {Backslashed(env.path("missing/AcroRd32.exe")) + " /u \"%1\"", "no file"},
        {QString(300, u'x') + " /u", "longer than the value's buffer"},
    };
    for (const auto& c : cases) {
        SetOpenCommand(c.command);
        dialogs.boxes.clear();
        dialogs.answers = {platform::vbNo};
        EXPECT_FALSE(forms::ImportXmlIntoPdf("form.pdf", "form", "data.xml")) << c.why;
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.why;
        EXPECT_EQ(dialogs.boxes[0].prompt, kOffer);
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbQuestion | platform::vbYesNo);
        EXPECT_TRUE(launcher.starts.empty()) << c.why;
    }
    // No key at all: the offer too.
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbNo};
    // Another registry file takes the place of the one SetOpenCommand wrote to, so the command
    // from the last case is out of reach.
    reg::SetRegistryFile(env.path("settings/empty-registry.json"));
    EXPECT_FALSE(forms::ImportXmlIntoPdf("form.pdf", "form", "data.xml"));
    EXPECT_EQ(dialogs.prompts(), QStringList{kOffer});
}

TEST_F(ReaderImport, YesRunsTheInstallerFromTheSupportFolderOrSaysItIsMissing)
{
    SetOpenCommand(QStringLiteral("C:\\none\\AcroRd32.exe /u \"%1\""));
    const QString support = env.path("suite/Qor Support");
    // The one answer is for the offer; the second box has just an OK button and reports the
    // missing installer.
    dialogs.answers = {platform::vbYes};
    EXPECT_FALSE(forms::ImportXmlIntoPdf("form.pdf", "form", "data.xml"));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].prompt, env.path("suite") + "\\Qor Support\\AdbeRdr708_en_us.exe File Not Found");
    EXPECT_EQ(dialogs.boxes[1].style, platform::vbOKOnly);
    EXPECT_TRUE(launcher.starts.empty());

    // The message spells the name "en_us" and the file on disk has "en_US". The installer must
    // still be found, and its native path must carry the spelling on disk.
    env.write("suite/Qor Support/AdbeRdr708_en_US.exe", "installer");
    dialogs.boxes.clear();
    dialogs.answers = {platform::vbYes};
    EXPECT_FALSE(forms::ImportXmlIntoPdf("form.pdf", "form", "data.xml"));
    EXPECT_EQ(dialogs.prompts(), QStringList{kOffer});
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(platform::NativePath(launcher.starts[0].program), support + "/AdbeRdr708_en_US.exe");
    EXPECT_TRUE(launcher.starts[0].arguments.isEmpty());
    EXPECT_EQ(launcher.starts[0].style, platform::WindowStyle::MinimizedFocus);
}

TEST_F(ReaderImport, AnEmptyArgumentGivesTrueWithoutStartingAnything)
{
    // A reader of a supported version is registered, so that the missing start comes from the
    // empty argument and not from an unsuitable reader.
    const QString reader = Reader(QStringLiteral("r7/AcroRd32.exe"), VersionResource(7, 0, 8, 0));
    SetOpenCommand(Backslashed(reader) + " /u \"%1\"");
    EXPECT_TRUE(forms::ImportXmlIntoPdf(QString(), "form", "data.xml"));
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ReaderImport, WithoutAnXDisplayTheAttemptsRunOutWithTheCriticalMessage)
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const QString reader = Reader(QStringLiteral("r8/AcroRd32.exe"), VersionResource(8, 1, 2, 0));
    SetOpenCommand(Backslashed(reader) + " /u \"%1\"");
    // The first argument is split like a command line: the quotes keep "/forms/Form 16.pdf" in one
    // piece and "/s" becomes a second argument. The result is true although no data was imported,
    // so the failure shows only in the message.
    EXPECT_TRUE(forms::ImportXmlIntoPdf("\"/forms/Form 16.pdf\" /s", "Form 16", "/data/form16.xml"));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(platform::NativePath(launcher.starts[0].program), reader);
    EXPECT_EQ(launcher.starts[0].arguments, QStringList({"/forms/Form 16.pdf", "/s"}));
    EXPECT_EQ(launcher.starts[0].style, platform::WindowStyle::MaximizedFocus);
    EXPECT_EQ(dialogs.prompts(), QStringList{kGiveUp});
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbCritical);
    if (!display.isEmpty()) qputenv("DISPLAY", display);
}

TEST_F(ReaderImport, KeyNotationIsParsedAndPathsAreTypedAsTheyStand)
{
    using platform::KeyStep;
    // One vector serves all calls, so ParseKeys has to replace what an earlier call left in it,
    // not add to it.
    std::vector<KeyStep> steps;
    ASSERT_TRUE(platform::ParseKeys(QStringLiteral("%D"), &steps));
    EXPECT_EQ(steps, (std::vector<KeyStep>{{KeyStep::Combo, "alt+d"}}));
    // A count repeats a key, so {DOWN}{DOWN 2} gives three steps. "+" holds Shift for the next
    // character, and "^" before a bracket holds Ctrl for each one inside. Neighbouring plain
    // characters join into one text step, also when they come from braces, as "+}{" does.
    ASSERT_TRUE(platform::ParseKeys(QStringLiteral("{DOWN}{DOWN 2}{RIGHT}~ab+c^(xy){+}{}}{{}"), &steps));
    EXPECT_EQ(steps, (std::vector<KeyStep>{{KeyStep::Combo, "Down"},
                                           {KeyStep::Combo, "Down"},
                                           {KeyStep::Combo, "Down"},
                                           {KeyStep::Combo, "Right"},
                                           {KeyStep::Combo, "Return"},
                                           {KeyStep::Text, "ab"},
                                           {KeyStep::Combo, "shift+c"},
                                           {KeyStep::Combo, "ctrl+x"},
                                           {KeyStep::Combo, "ctrl+y"},
                                           {KeyStep::Text, "+}{"}}));
    // An unclosed brace, an unknown key name, an unmatched bracket on either side and a count that
    // is no number are each refused.
    for (const char* bad : {"{DOWN", "{NOSUCHKEY}", "(ab", "ab)", "{DOWN x}"})
        EXPECT_FALSE(platform::ParseKeys(QString::fromLatin1(bad), &steps)) << bad;

    // The path is full of characters with a meaning in the notation. LiteralKeys must escape them
    // so that parsing gives back the same path as a single text step.
    const QString path = QStringLiteral("C:\\PROGRA~1\\Data (2024)\\a+b%c^d{e}[f].xml");
    ASSERT_TRUE(platform::ParseKeys(platform::LiteralKeys(path), &steps));
    EXPECT_EQ(steps, (std::vector<KeyStep>{{KeyStep::Text, path}}));
}

// The whole road on a private X server with a window manager, against the
// stand-in reader registered in the emulated registry.
class ReaderOnDisplay : public ReaderImportBase {
protected:
    QProcess xvfb, wm;
    QByteArray savedDisplay, savedPlatform;
    QString display;

    void SetUp() override
    {
        ReaderImportBase::SetUp();
        // The base class has just set the pause to 1. A real program needs time to show its
        // window, so the attempts get their full spacing again.
        forms::SetReaderAttemptPause(500);
        const QString xvfbExe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        ASSERT_FALSE(xvfbExe.isEmpty()) << "Xvfb is not installed";
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is not installed";
        // Xvfb picks a free display itself and names it on its output.
        xvfb.start(xvfbExe, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        ASSERT_TRUE(xvfb.waitForStarted(5000));
        QByteArray number;
        QElapsedTimer t;
        t.start();
        // The number may arrive in pieces, so reading goes on to the newline; "1" could be the
        // start of "12". The loop also ends when Xvfb exits early.
        while (!number.contains('\n') && t.elapsed() < 15000 && xvfb.state() == QProcess::Running) {
            xvfb.waitForReadyRead(100);
            number += xvfb.readAllStandardOutput();
        }
        // toInt gives 0 for unreadable text as well as for display 0, hence the separate test for
        // "0". An output of "99" makes the display ":99".
        if (number.trimmed().toInt() > 0 || number.trimmed() == "0") display = u':' + QString::fromLatin1(number.trimmed());
        ASSERT_FALSE(display.isEmpty()) << "no display for Xvfb";
        savedDisplay = qgetenv("DISPLAY");
        savedPlatform = qgetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", display.toLatin1());
        qunsetenv("QT_QPA_PLATFORM");  // the stand-in shows a real window
        // Taken after DISPLAY was changed, so the window manager connects to the private server.
        // Its HOME lies in the test folder, which keeps the user's own settings out of the run.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("HOME", env.path("home"));
        wm.setProcessEnvironment(e);
        wm.start(openbox, {"--sm-disable"});
        ASSERT_TRUE(wm.waitForStarted(5000));
        // A started process is not yet a working window manager. The property appears on the root
        // window once one is in charge, and bringing the reader's window to the front relies on
        // that.
        ASSERT_TRUE(WaitFor([] {
            QProcess p;
            p.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            p.waitForFinished(3000);
            return p.readAll().contains("window id");
        }, 60000)) << "openbox did not start";
    }
    void TearDown() override
    {
        // The window manager goes before the server it is connected to. Xvfb is first asked to
        // end, so that it can clear up after itself, and killed only if it does not within three
        // seconds.
        wm.kill();
        wm.waitForFinished(3000);
        xvfb.terminate();
        if (!xvfb.waitForFinished(3000)) {
            xvfb.kill();
            xvfb.waitForFinished(3000);
        }
        if (savedDisplay.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", savedDisplay);
        if (!savedPlatform.isEmpty()) qputenv("QT_QPA_PLATFORM", savedPlatform);
        ReaderImportBase::TearDown();
    }
    template <typename F>
    static bool WaitFor(F&& ready, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (ready()) return true;
            QThread::msleep(50);
        }
        // One last look after the time is up, so that a condition met during the final sleep still
        // counts.
        return ready();
    }
    // The stand-in reader as a reader program file of the given version.
    QString InstallStandIn(const QString& folder, int a, int b, int c, int d)
    {
        QFile standIn(QStringLiteral(YAV_BUILD_DIR "/bin/readerstandin"));
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(standIn.open(QIODevice::ReadOnly)) << "stand-in reader not built";
        const QString path = env.path(folder + "/AcroRd32.exe");
        // The bytes added at the end do not keep the program from running, and they give the
        // version test something to find.
        env.write(folder + "/AcroRd32.exe", standIn.readAll() + VersionResource(a, b, c, d));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList Log(const QString& file)
    {
        QFile f(file);
        // A log that does not exist yet reads as empty, so a test can start polling before the
        // reader has written its first line.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    static QStringList Typed(const QString& text)
    {
        // The reader logs typed text one character per line, so "ab" is expected as "text a" and
        // "text b".
        QStringList out;
        for (QChar c : text) out << QStringLiteral("text ") + c;
        return out;
    }
};

TEST_F(ReaderOnDisplay, EachVersionGetsItsKeystrokes)
{
    // The name holds brackets, "+", "~" and "%", which would turn into key combinations if the
    // path were typed without escaping.
    const QString dataFile = env.path("data/form 16 (A+B)~%.xml");
    const QString pdf = env.path("forms/Form16.pdf");
    const struct {
        int version[4];
        QStringList keys;
    } cases[] = {
        {{7, 0, 8, 0},
         QStringList{"key Alt+D", "key Down", "key Down", "key Down", "key Down", "key Down", "key Right",
                     "key Return"} + Typed(dataFile) + QStringList{"key Return"}},
        {{6, 2, 8, 1},
         QStringList{"key Alt+D", "key Down", "key Down", "key Down", "key Down", "key Down", "key Right",
                     "key Return"} + Typed(dataFile) + QStringList{"key Return"}},
        {{8, 1, 2, 0}, QStringList{"key Alt+D", "text F", "text D"} + Typed(dataFile) + QStringList{"key Return"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString folder = QStringLiteral("Adobe %1/Reader").arg(++n);
        const QString reader = InstallStandIn(folder, c.version[0], c.version[1], c.version[2], c.version[3]);
        SetOpenCommand(Backslashed(reader) + " /u \"%1\"");
        const QString log = env.path(QStringLiteral("keys-%1.log").arg(n));
        // The reader inherits the variable when it starts, so it must be set before the import. A
        // log for each case keeps their lines apart.
        qputenv("READER_STANDIN_LOG", log.toLocal8Bit());
        dialogs.boxes.clear();
        EXPECT_TRUE(forms::ImportXmlIntoPdf("\"" + pdf + "\"", "Form16", dataFile));
        const QStringList expected = QStringList{"start " + pdf} + c.keys;
        // The result is not checked here: if the time runs out, the comparison below fails and
        // shows which lines are missing.
        WaitFor([&] { return Log(log).size() >= expected.size(); }, 15000);
        EXPECT_EQ(Log(log), expected) << c.version[0] << "." << c.version[2];
        EXPECT_TRUE(dialogs.boxes.empty());
    }
    qunsetenv("READER_STANDIN_LOG");
}

TEST_F(ReaderOnDisplay, AnEmptyDataFileStartsTheReaderAndSendsNoKeys)
{
    const QString reader = InstallStandIn("Adobe/Reader", 8, 1, 2, 0);
    SetOpenCommand(Backslashed(reader) + " /u \"%1\"");
    const QString log = env.path("keys.log");
    qputenv("READER_STANDIN_LOG", log.toLocal8Bit());
    EXPECT_TRUE(forms::ImportXmlIntoPdf(env.path("forms/Form16.pdf"), "Form16", QString()));
    qunsetenv("READER_STANDIN_LOG");
    // The reader comes up on the PDF file and is left alone.
    EXPECT_TRUE(WaitFor([] { return platform::AppActivate("Form16 - Adobe Reader"); }, 15000));
    // Time for stray keys to reach the log before it is compared.
    QThread::msleep(300);
    EXPECT_EQ(Log(log), QStringList{"start " + env.path("forms/Form16.pdf")});
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ReaderOnDisplay, TenAttemptsRunOutWhenNoWindowHasTheTitle)
{
    const QString reader = InstallStandIn("Adobe/Reader", 8, 1, 2, 0);
    SetOpenCommand(Backslashed(reader) + " /u \"%1\"");
    const QString log = env.path("keys.log");
    qputenv("READER_STANDIN_LOG", log.toLocal8Bit());
    // The reader shows "Form16 - Adobe Reader"; the caller looks for another document.
    EXPECT_TRUE(forms::ImportXmlIntoPdf(env.path("forms/Form16.pdf"), "Form 17", env.path("data.xml")));
    qunsetenv("READER_STANDIN_LOG");
    EXPECT_EQ(dialogs.prompts(), QStringList{kGiveUp});
    EXPECT_EQ(dialogs.boxes.at(0).style, platform::vbCritical);
    // The reader stays open on the PDF file and got no keys.
    EXPECT_TRUE(platform::AppActivate("Form16 - Adobe Reader"));
    EXPECT_EQ(Log(log), QStringList{"start " + env.path("forms/Form16.pdf")});
}
