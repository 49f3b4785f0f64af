#pragma once
// What the tests under an X server share: a private server and the X tools
// run to their end.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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
