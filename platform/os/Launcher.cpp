#include "platform/os/Launcher.h"

#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {
Launcher* g_installed = nullptr;
}

Launcher& Launcher::Current()
{
    static DesktopLauncher real;
    return g_installed ? *g_installed : real;
}

void Launcher::Install(Launcher* launcher) { g_installed = launcher; }

bool DesktopLauncher::Start(const QString& program, const QStringList& arguments, WindowStyle, QString* error)
{
    QString exe = NativePath(program);
    if (!QFileInfo::exists(exe)) {
        QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty()) {
            if (error) *error = QStringLiteral("File not found");
            return false;
        }
        exe = found;
    }
    QProcess process;
    process.setProgram(exe);
    process.setArguments(arguments);
    if (!process.startDetached()) {
        // The system's reason: a file that is no program here, or may not be run.
        if (error) *error = process.errorString();
        return false;
    }
    return true;
}

namespace {

// How long the desktop's opener may take to say that it failed. An opener
// still running after that has handed the target to a program (on some
// desktops it waits for that program to end).
constexpr int kOpenerWaitMs = 2000;

// Runs the opener on the target and waits for its verdict, the window
// repainting meanwhile (the user's keys and clicks wait their turn, so no
// command starts while this one is unfinished). True when it succeeded or is
// still at work when the wait ends.
bool RunOpener(const QString& opener, const QString& target)
{
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) wait.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    process->start(opener, {target});
    timer.start(kOpenerWaitMs);
    if (process->state() != QProcess::NotRunning) wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (process->state() != QProcess::NotRunning) {
        // Left to finish on its own; it goes when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool ok = process->error() != QProcess::FailedToStart && process->exitStatus() == QProcess::NormalExit &&
                    process->exitCode() == 0;
    process->deleteLater();
    return ok;
}

}  // namespace

bool DesktopLauncher::Open(const QString& target, QString* error)
{
    QUrl url;
    const bool address = target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"));
    if (address) {
        url = QUrl(target);
    } else {
        if (!QFileInfo::exists(NativePath(target))) {
            if (error) *error = QStringLiteral("The file does not exist.");
            return false;
        }
        url = QUrl::fromLocalFile(NativePath(target));
    }
    // The desktop's own opener, run here so that its failure is heard (Qt
    // counts an opener that started as a success). Without one, Qt's own ways.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const bool opened = opener.isEmpty() ? QDesktopServices::openUrl(url)
                                         : RunOpener(opener, address ? target : NativePath(target));
    if (!opened) {
        if (error)
            *error = address ? QStringLiteral("No web browser is set up on this computer.")
                             : QStringLiteral("No program on this computer is set up to open it.");
        return false;
    }
    return true;
}

namespace {
// What failed, then the system's reason on a line of its own.
QString FailureText(const QString& what, const QString& reason)
{
    return reason.isEmpty() ? what : what + QStringLiteral("\r\n") + reason;
}
}  // namespace

QString NotOpenedText(const QString& target, const QString& reason)
{
    return FailureText(QStringLiteral("Could not open ") + target, reason);
}

bool OpenOrSay(const QString& target)
{
    QString error;
    if (Launcher::Current().Open(target, &error)) return true;
    MsgBox(NotOpenedText(target, error), vbExclamation);
    return false;
}

bool StartOrSay(const QString& program, const QStringList& arguments, WindowStyle style)
{
    QString error;
    if (Launcher::Current().Start(program, arguments, style, &error)) return true;
    MsgBox(FailureText(QStringLiteral("Could not start ") + program, error), vbExclamation);
    return false;
}

}  // namespace platform
