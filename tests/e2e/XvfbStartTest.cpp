#include "shell/Globals.h"
#include "support/TestEnv.h"
#include "XSession.h"

#include <optional>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

int Colours(const QImage& shot)
{
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8) colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

// Stops a started copy at the end of the test, whatever state it is in.
struct Stop {
    QProcess& p;
    ~Stop()
    {
        // A copy stopped by the test takes no signal until it runs again.
        if (p.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(p.processId()), SIGCONT);
        StopProcess(p, 15000);
    }
};

}  // namespace

// The real program, started as a user would under an X server, against the
// test server.
class XvfbStart : public DbTest {
protected:
    QString build = QStringLiteral(YAV_BUILD_DIR);
    QString app;
    XServer x;
    QProcessEnvironment e;

    // A program folder of its own with config.lan beside it, an X server, and
    // an environment of its own (home, temporary folder: the single-instance
    // socket lies there, so no copy another run started is met).
    void prepare()
    {
        ASSERT_FALSE(QStandardPaths::findExecutable("Xvfb").isEmpty()) << "Xvfb is not installed";
        ASSERT_FALSE(QStandardPaths::findExecutable("xwininfo").isEmpty()) << "xwininfo is not installed";
        app = env->path("prog/app");
        ASSERT_TRUE(InstallProgram(build, app));
        const QString data = env->path("data");
        QDir().mkpath(data + "/Reports");
        env->write("prog/config.lan", LanLine(database, TestServer::host(), data, TestServer::port()));
        ASSERT_TRUE(x.start()) << "Xvfb did not start: " << x.error.toStdString();
        e = DesktopEnvironment(x.display);
        UseOwnHome(e, env->path("home"));
    }
    void start(QProcess& program, const QStringList& args)
    {
        ASSERT_TRUE(StartProgram(program, e, app + "/yavform", args)) << program.errorString().toStdString();
    }
    // Waits while the copy runs for a top-level window of that title; true when one shows.
    bool waitForWindow(QProcess& program, const QByteArray& title, int ms = 180000)
    {
        const QByteArray quoted = '"' + title + '"';
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            if (RunTool("xwininfo", {"-root", "-tree"}, e).contains(quoted)) return true;
            program.waitForFinished(200);
        }
        return false;
    }
    static std::string output(QProcess& program)
    {
        return QString("exit code %1\n").arg(program.exitCode()).toStdString() +
               QString::fromLocal8Bit(program.readAll()).toStdString();
    }
    void storeVersion(const char* version)
    {
        const QStringList v = QString(version).split('.');
        shell::ObjConnection().execute("Create Table If Not Exists DBVersion (Prj_Name varchar(50) not null, Major Integer "
                                "not null, Minor Integer not null, Revision Integer not null)");
        shell::ObjConnection().execute("delete from dbversion");
        shell::ObjConnection().execute("insert into dbversion values ('Yav Form', ?, ?, ?)", {v[0], v[1], v[2]});
    }
};

// It must show its main window, and the screen is kept as a PNG.
TEST_F(XvfbStart, TheProgramShowsItsMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    const QString artifacts = ArtifactsFolder(build);
    const QString png = artifacts + "/program-xvfb.png";
    QFile::remove(png);

    QProcess program;
    Stop stop{program};
    ASSERT_NO_FATAL_FAILURE(start(program, {}));
    // A generous deadline: a loaded machine starts the program slowly.
    const QDeadlineTimer deadline(180000);
    ASSERT_TRUE(waitForWindow(program, "Form Manager")) << output(program);

    // The window is mapped; its first paint may come later.
    QImage shot;
    while (!deadline.hasExpired()) {
        RunTool(build + "/bin/xshot", {png}, e);
        shot = QImage(png);
        if (!shot.isNull() && Colours(shot) > 20) break;
        QThread::msleep(200);
    }
    ASSERT_FALSE(shot.isNull()) << output(program);
    EXPECT_GT(Colours(shot), 20) << "a drawn window, not an empty screen";
    EXPECT_EQ(program.state(), QProcess::Running) << output(program);
    EXPECT_EQ(Scalar("select count(*) from FM_Forms"), "995");
    EXPECT_EQ(Scalar("select concat_ws('.',major,minor,revision) from dbversion"), "12.5.3");
}

// A second start while the first copy shows its main window hands over to it
// and ends, without a window of its own.
TEST_F(XvfbStart, ASecondStartHandsOverToTheRunningCopy)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    QProcess first, second;
    Stop stopFirst{first}, stopSecond{second};
    ASSERT_NO_FATAL_FAILURE(start(first, {}));
    ASSERT_TRUE(waitForWindow(first, "Form Manager")) << output(first);
    ASSERT_NO_FATAL_FAILURE(start(second, {}));
    EXPECT_TRUE(second.waitForFinished(60000)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << output(second);
    EXPECT_EQ(RunTool("xwininfo", {"-root", "-tree"}, e).count("\"Form Manager\""), 1);
    EXPECT_EQ(first.state(), QProcess::Running) << output(first);
}

// A copy that met the "Version Conflict" box is ending: a start made while it
// is still there, hangs or after it died must show its own error box, never
// hand over to it and end without a word.
TEST_F(XvfbStart, AStartAfterAVersionConflictShowsItsOwnError)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    enum class First { AtItsBox, Hung, Killed };
    const struct {
        const char* name;
        First first;
        QStringList args;
    } cases[] = {
        {"still at its box, one argument", First::AtItsBox, {"a,b,c"}},
        {"still at its box, three arguments", First::AtItsBox, {"a,", "b,", "c"}},
        {"hung at its box", First::Hung, {"a,b,c"}},
        {"killed at its box", First::Killed, {"a,b,c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeVersion("13.0.0");
        QProcess first, second;
        Stop stopFirst{first}, stopSecond{second};
        ASSERT_NO_FATAL_FAILURE(start(first, {}));
        ASSERT_TRUE(waitForWindow(first, "Version Conflict")) << output(first);
        if (c.first == First::Hung) ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
        if (c.first == First::Killed) {
            first.kill();
            first.waitForFinished();
        }
        storeVersion("12.5.3");

        ASSERT_NO_FATAL_FAILURE(start(second, c.args));
        // The box of the missing field carries the application's title.
        EXPECT_TRUE(waitForWindow(second, "Yav Form", 60000)) << output(second);
        EXPECT_EQ(second.state(), QProcess::Running) << output(second);
    }
}

// Under a window manager, driven by keys alone as a user at the keyboard:
// the program has the keyboard from its start, a window a command opens has
// it at once, and the maintenance dialogs do not let the window manager
// maximise them.
TEST_F(XvfbStart, KeysReachEachNewWindowAndTheDialogsCannotBeMaximised)
{
    for (const char* tool : {"openbox", "xdotool", "xprop"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is not installed";
    ASSERT_NO_FATAL_FAILURE(prepare());
    const QString data = env->path("data");
    QProcess gen;
    gen.start(build + "/bin/yavsample", {"--force", data});  // over the empty folders made for the start
    ASSERT_TRUE(gen.waitForFinished(120000) && gen.exitCode() == 0) << gen.readAllStandardError().toStdString();
    // New Category is offered on the server's own machine only.
    env->write("prog/config.lan", LanLine(database, "localhost", data, TestServer::port()));
    QProcess wm, program;
    Stop stopWm{wm}, stopProgram{program};
    QString why;
    ASSERT_TRUE(StartOpenbox(wm, e, &why)) << "openbox did not start: " << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(start(program, {}));

    // The id of the shown window of exactly that name, or 0.
    auto windowId = [&](const QString& name, int ms) -> qulonglong {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            const QByteArray ids = RunTool(
                "xdotool", {"search", "--onlyvisible", "--name", '^' + QRegularExpression::escape(name) + '$'}, e);
            if (!ids.trimmed().isEmpty()) return ids.trimmed().split('\n').first().toULongLong();
            QThread::msleep(100);
        }
        return 0;
    };
    auto key = [&](const char* keys) { RunTool("xdotool", {"key", "--clearmodifiers", keys}, e); };
    // Keys go to the active window: on a loaded machine the focus comes back
    // to the main window a while after a dialog closed.
    auto active = [&](const QByteArray& name, int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (RunTool("xdotool", {"getactivewindow", "getwindowname"}, e).trimmed() == name) return true;
            QThread::msleep(100);
        }
        return false;
    };

    ASSERT_NE(windowId("Form Manager", 180000), 0u) << output(program);
    QThread::msleep(500);
    key("ctrl+l");
    ASSERT_NE(windowId("Form Manager - [Blank Forms]", 20000), 0u) << "Ctrl+L after the start did nothing";
    const struct {
        const char* keys;
        const char* title;
    } dialogs[] = {{"alt+n", "Add New Category"}, {"alt+a", "Add New Form"}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        key(d.keys);
        const qulonglong id = windowId(QString::fromLatin1(d.title), 20000);
        ASSERT_NE(id, 0u) << d.keys << " did not open the dialog";
        QByteArray actions;
        for (int i = 0; i < 50 && !actions.contains("_NET_WM_ACTION_CLOSE"); ++i, QThread::msleep(100))
            actions = RunTool("xprop", {"-id", QString::number(id), "_NET_WM_ALLOWED_ACTIONS"}, e);
        ASSERT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
        EXPECT_FALSE(actions.contains("MAXIMIZE")) << actions.toStdString();
        key("Escape");
        ASSERT_TRUE(active("Form Manager - [Blank Forms]", 20000)) << "the main window did not get the focus back";
    }
    // F3 in the forms window asks for the keyword.
    key("F3");
    EXPECT_NE(windowId("Search", 20000), 0u) << "F3 did not reach the forms window";
    key("Escape");
}

namespace {

// Where the pixels of an xwd dump of the screen lie (24 or 32 bits a pixel, as
// Xvfb's 24-bit screens give); nullopt when it cannot be read.
struct XwdPixels {
    qint64 start;
    quint32 width, height, bpp, line;
};
std::optional<XwdPixels> XwdLayout(const QByteArray& xwd)
{
    if (xwd.size() < 100) return std::nullopt;
    auto field = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(xwd.constData()) + 4 * i;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    };
    const XwdPixels l{qint64(field(0)) + 12 * qint64(field(19)), field(4), field(5), field(11), field(12)};
    if ((l.bpp != 24 && l.bpp != 32) || l.start + qint64(l.line) * l.height > xwd.size()) return std::nullopt;
    return l;
}

// The share of black among every 8th pixel of an xwd dump; -1 when it cannot be read.
double BlackShare(const QByteArray& xwd)
{
    const auto l = XwdLayout(xwd);
    if (!l) return -1;
    int black = 0, all = 0;
    for (quint32 y = 0; y < l->height; y += 8)
        for (quint32 x = 0; x < l->width; x += 8) {
            const char* px = xwd.constData() + l->start + qint64(y) * l->line + l->bpp / 8 * x;
            ++all;
            black += (px[0] | px[1] | px[2]) == 0;
        }
    return all ? double(black) / all : -1;
}

// The picture of an xwd dump BlackShare reads, to keep a frame that failed.
QImage XwdImage(const QByteArray& xwd)
{
    const auto l = XwdLayout(xwd);
    if (!l) return {};
    QImage image(int(l->width), int(l->height), QImage::Format_RGB32);
    for (quint32 y = 0; y < l->height; ++y)
        for (quint32 x = 0; x < l->width; ++x) {
            const auto* px =
                reinterpret_cast<const unsigned char*>(xwd.constData()) + l->start + qint64(y) * l->line + l->bpp / 8 * x;
            image.setPixel(int(x), int(y), qRgb(px[2], px[1], px[0]));
        }
    return image;
}

}  // namespace

// Under a window manager: from the splash to the main window the screen never
// turns black (the main window is mapped in its background's colour), and a
// message box asks for no minimise or maximise, cannot be maximised, and comes
// back when minimised all the same (openbox offers that to every dialog); a
// picture of the box is kept.
TEST_F(XvfbStart, TheMainWindowIsNeverBlackAndMessageBoxesStayUnminimisedAndUnmaximised)
{
    for (const char* tool : {"openbox", "xdotool", "xprop", "xwd"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is not installed";
    ASSERT_NO_FATAL_FAILURE(prepare());
    // The desktop's opener here finds no program for anything, as on a machine without viewers.
    const QString bin = env->path("bin");
    QDir().mkpath(bin);
    const QString opener = env->write("bin/xdg-open", "#!/bin/sh\necho \"no method available for opening '$1'\" >&2\nexit 3\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    e.insert("PATH", bin + u':' + e.value("PATH"));
    QProcess wm, program;
    Stop stopWm{wm}, stopProgram{program};
    // A manager that takes over the splash late unmaps it for a moment: the
    // black screen this test looks for, though not the program's.
    QString why;
    ASSERT_TRUE(StartOpenbox(wm, e, &why)) << "openbox did not start: " << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(start(program, {}));

    // Frames as fast as xwd takes them, from the splash to the painted main window.
    // The splash covers a small part of the screen, the main window most of it.
    bool splashSeen = false;
    int frames = 0, unreadable = 0, mainFrames = 0;
    QByteArray previous;
    const QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running && mainFrames < 10) {
        const QByteArray shot = RunTool("xwd", {"-root", "-silent"}, e);
        const double black = BlackShare(shot);
        if (black < 0) {
            ASSERT_LT(++unreadable, 50) << "xwd gives no 32-bit pictures: " << shot.size() << " bytes "
                                        << shot.left(100).toHex().toStdString();
            continue;
        }
        ++frames;
        if (black < 0.95) splashSeen = true;
        else if (splashSeen) {
            ADD_FAILURE() << "the screen turned black after the splash (frame " << frames << ")";
            XwdImage(shot).save(ArtifactsFolder(build) + QString("/black-frame-%1.png").arg(frames));
            if (!previous.isEmpty()) XwdImage(previous).save(ArtifactsFolder(build) + QString("/black-frame-%1-before.png").arg(frames));
        }
        previous = shot;
        mainFrames = black < 0.5 ? mainFrames + 1 : 0;
        QThread::msleep(10);  // a breath for the rest of a loaded machine
    }
    ASSERT_EQ(mainFrames, 10) << output(program);
    EXPECT_TRUE(splashSeen);

    auto windowId = [&](const QString& name, int ms) -> qulonglong {
        const QDeadlineTimer until(ms);
        while (!until.hasExpired() && program.state() == QProcess::Running) {
            const QByteArray ids = RunTool(
                "xdotool", {"search", "--onlyvisible", "--name", '^' + QRegularExpression::escape(name) + '$'}, e);
            if (!ids.trimmed().isEmpty()) return ids.trimmed().split('\n').first().toULongLong();
            QThread::msleep(100);
        }
        return 0;
    };
    ASSERT_NE(windowId("Form Manager", 60000), 0u) << output(program);
    QThread::msleep(500);
    // F1: no help file is installed here, and a box says so.
    RunTool("xdotool", {"key", "--clearmodifiers", "F1"}, e);
    const qulonglong box = windowId("Yav Form", 20000);
    ASSERT_NE(box, 0u) << "F1 showed no box";
    QByteArray actions;
    for (int i = 0; i < 50 && !actions.contains("_NET_WM_ACTION_CLOSE"); ++i, QThread::msleep(100))
        actions = RunTool("xprop", {"-id", QString::number(box), "_NET_WM_ALLOWED_ACTIONS"}, e);
    ASSERT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("MAXIMIZE")) << actions.toStdString();
    // The Motif hints ask for no minimise (8) and no maximise (16) function.
    const QByteArray motif = RunTool("xprop", {"-id", QString::number(box), "_MOTIF_WM_HINTS"}, e);
    const QList<QByteArray> values = motif.mid(motif.indexOf('=') + 1).split(',');
    ASSERT_GE(values.size(), 2) << motif.toStdString();
    const uint functions = values[1].trimmed().toUInt(nullptr, 16);
    EXPECT_EQ(functions & (8u | 16u), 0u) << motif.toStdString();

    const QString artifacts = ArtifactsFolder(build);
    QThread::msleep(300);
    RunTool(build + "/bin/xshot", {artifacts + "/help-not-installed-box.png"}, e);
    // openbox minimises it all the same when asked: it comes straight back.
    auto shown = [&] {
        return RunTool("xwininfo", {"-id", QString::number(box)}, e).contains("IsViewable") &&
               RunTool("xprop", {"-id", QString::number(box), "WM_STATE"}, e).contains("Normal");
    };
    RunTool("xdotool", {"windowminimize", QString::number(box)}, e);
    bool back = false;
    for (int i = 0; i < 30 && !back; ++i, QThread::msleep(100)) back = shown();
    EXPECT_TRUE(back) << "the minimised box did not come back";
    QThread::msleep(400);
    RunTool("xdotool", {"key", "--clearmodifiers", "Return"}, e);
    bool closed = false;
    for (int i = 0; i < 50 && !closed; ++i, QThread::msleep(100))
        closed = !RunTool("xwininfo", {"-id", QString::number(box)}, e).contains("IsViewable");
    EXPECT_TRUE(closed) << "Return did not reach the box after it came back";

    // With the help file there and no program for it, the box names the file.
    const QString help = env->write("prog/Help/Yav_Form_Manager.chm", "help");
    RunTool("xdotool", {"key", "--clearmodifiers", "F1"}, e);
    const qulonglong failed = windowId("Yav Form", 20000);
    ASSERT_NE(failed, 0u) << "F1 with no program for the help file showed no box";
    QThread::msleep(400);
    RunTool(build + "/bin/xshot", {artifacts + "/help-not-opened-box.png"}, e);
    RunTool("xdotool", {"key", "--clearmodifiers", "Return"}, e);
    EXPECT_EQ(program.state(), QProcess::Running) << output(program);
    // It was the desktop's opener that said no, handed the file as one argument.
    QByteArray said;
    for (int i = 0; i < 20 && !said.contains("no method available"); ++i) {
        program.waitForReadyRead(100);
        said += program.readAll();
    }
    EXPECT_TRUE(said.contains("no method available for opening '" + QFileInfo(help).canonicalFilePath().toUtf8() + "'"))
        << said.toStdString();
}
