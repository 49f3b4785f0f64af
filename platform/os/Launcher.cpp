#include "platform/os/Launcher.h"

#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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
    QStringList args;
    for (const QString& a : arguments) args << a;
    if (!QProcess::startDetached(exe, args)) {
        if (error) *error = QStringLiteral("File not found");
        return false;
    }
    return true;
}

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
    if (!QDesktopServices::openUrl(url)) {
        if (error)
            *error = address ? QStringLiteral("No web browser is set up on this computer.")
                             : QStringLiteral("No program on this computer is set up to open it.");
        return false;
    }
    return true;
}

bool OpenOrSay(const QString& target)
{
    QString error;
    if (Launcher::Current().Open(target, &error)) return true;
    QString text = QStringLiteral("Could not open ") + target;
    if (!error.isEmpty()) text += QStringLiteral("\r\n") + error;
    MsgBox(text, vbExclamation);
    return false;
}

}  // namespace platform
