#pragma once
// What the tests under an X server share: a private server and the X tools
// run to their end.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Ends a started helper: asked first, killed when it does not end in time.
inline void StopProcess(QProcess& p, int ms = 10000)
{
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
    }
}

// Stops a started helper when the test ends, however it ends.
struct StopAtEnd {
    QProcess& p;
    int ms = 15000;
    ~StopAtEnd() { StopProcess(p, ms); }
};

// A private X server on a display it picks for itself (-displayfd), so it
// cannot race with servers other runs start at the same moment.
struct XServer {
    QProcess process;
    QString display, error;
    bool start(const QString& screen = QStringLiteral("1280x1024x24"))
    {
        process.start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
        if (!process.waitForStarted(30000)) {
            error = process.errorString();
            return false;
        }
        // The number is written once the server takes connections.
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!out.contains('\n') && !deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime())))
            out += process.readAllStandardOutput();
        if (!out.contains('\n')) {
            error = QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        display = u':' + QString::fromLatin1(out.trimmed());
        return true;
    }
    ~XServer() { StopProcess(process); }
};

// A user of its own under `home` for the programs a test starts: whatever
// they keep (settings, caches, logs, sockets, temporary files) goes there and
// not to the home or the runtime folder of whoever runs the tests.
inline void UseOwnHome(QProcessEnvironment& e, const QString& home)
{
    e.insert("HOME", home);
    e.insert("XDG_CONFIG_HOME", home + "/.config");
    e.insert("XDG_DATA_HOME", home + "/.local/share");
    e.insert("XDG_CACHE_HOME", home + "/.cache");
    e.insert("XDG_STATE_HOME", home + "/.local/state");
    e.insert("XDG_RUNTIME_DIR", home + "/runtime");
    e.insert("TMPDIR", home + "/tmp");
    QDir().mkpath(home + "/tmp");
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs a helper to its end and returns what it printed.
inline QByteArray RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& e)
{
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput();
}

// Waits until a window manager names itself on the root window. On a busy
// machine its start can take many seconds, so the wait is long; a manager that
// ended meanwhile is reported at once with what it printed.
inline bool WaitForWindowManager(QProcess& wm, const QProcessEnvironment& e, QString* why, int ms = 60000)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (wm.state() == QProcess::NotRunning) {
            *why = QStringLiteral("it ended: ") + QString::fromLocal8Bit(wm.readAllStandardError());
            return false;
        }
        if (RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, e).contains("window id")) return true;
        wm.waitForFinished(100);
    }
    *why = QStringLiteral("it did not name itself within %1 s").arg(ms / 1000);
    return false;
}

// The environment for programs on `display`: the caller's, less what would
// send them to the off-screen platform or to a Wayland desktop.
inline QProcessEnvironment DesktopEnvironment(const QString& display)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("QT_QPA_PLATFORM");
    e.remove("WAYLAND_DISPLAY");
    e.insert("DISPLAY", display);
    return e;
}

// Starts openbox in `e` and waits until it manages windows; false with the
// reason in `why` when it does not.
inline bool StartOpenbox(QProcess& wm, const QProcessEnvironment& e, QString* why)
{
    wm.setProcessEnvironment(e);
    wm.start("openbox", {"--sm-disable"});
    if (!wm.waitForStarted(30000)) {
        *why = wm.errorString();
        return false;
    }
    return WaitForWindowManager(wm, e, why);
}

// The line of config.lan for the program's database on `server`, its data
// folder `data`.
inline QByteArray LanLine(const QString& database, const QString& server, const QString& data, const QString& port)
{
    return QString("YavForm,%1,qor,%2,%3,1,,%4\r\n").arg(database, server, data, port).toUtf8();
}

// An X server of `screen` with openbox managing it (ready once the manager
// names itself on the root window: a window mapped before that is left to
// itself), and in `e` the environment for programs on it, with a home of
// their own under `home`; false with the reason in `why` when either does not
// start.
inline bool StartDesktop(XServer& x, QProcess& wm, QProcessEnvironment& e, const QString& home, QString* why,
                         const QString& screen = QStringLiteral("1280x1024x24"))
{
    if (!x.start(screen)) {
        *why = QStringLiteral("Xvfb did not start: ") + x.error;
        return false;
    }
    e = DesktopEnvironment(x.display);
    UseOwnHome(e, home);
    if (!StartOpenbox(wm, e, why)) {
        *why = QStringLiteral("openbox did not start: ") + *why;
        return false;
    }
    return true;
}

// The build's program copied into a program folder `app` of its own
// (config.lan goes into the folder above it).
inline bool InstallProgram(const QString& build, const QString& app)
{
    QDir().mkpath(app);
    if (!QFile::copy(build + "/app/yavform", app + "/yavform")) return false;
    return QFile::setPermissions(app + "/yavform", QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
}

// Starts `path` in `e`, its output and errors read as one.
inline bool StartProgram(QProcess& p, const QProcessEnvironment& e, const QString& path, const QStringList& args = {})
{
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path, args);
    return p.waitForStarted(30000);
}

// Where the screenshots go: the run's artifacts folder, else the build's.
inline QString ArtifactsFolder(const QString& build)
{
    QString artifacts = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (artifacts.isEmpty()) artifacts = build + "/artifacts";
    QDir().mkpath(artifacts);
    return artifacts;
}

// The ids of the shown windows named exactly `name`.
inline QList<qulonglong> WindowsNamed(const QString& name, const QProcessEnvironment& e)
{
    QList<qulonglong> out;
    const QByteArray ids =
        RunTool("xdotool", {"search", "--onlyvisible", "--name", '^' + QRegularExpression::escape(name) + '$'}, e);
    for (const QByteArray& id : ids.trimmed().split('\n'))
        if (!id.isEmpty()) out << id.toULongLong();
    return out;
}

// A window's place and size on the screen, frame not counted.
inline QRect WindowGeometry(qulonglong id, const QProcessEnvironment& e)
{
    const QString out = QString::fromLatin1(RunTool("xwininfo", {"-id", QString::number(id)}, e));
    auto field = [&](const char* name) {
        const auto m = QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

// Keys typed into the active window, and a click of the mouse.
inline void PressKeys(const char* keys, const QProcessEnvironment& e)
{
    RunTool("xdotool", {"key", "--clearmodifiers", QString::fromLatin1(keys)}, e);
}
inline void ClickAt(QPoint at, const QProcessEnvironment& e)
{
    RunTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}, e);
}

// The whole screen, kept as `name`.png in `folder` and read back.
inline QImage Screenshot(const QString& build, const QString& folder, const QString& name, const QProcessEnvironment& e)
{
    const QString png = folder + u'/' + name + QStringLiteral(".png");
    QFile::remove(png);
    RunTool(build + "/bin/xshot", {png}, e);
    return QImage(png);
}
