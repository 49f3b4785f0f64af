#include "platform/os/Launcher.h"

#include "platform/os/Paths.h"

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
    if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
        url = QUrl(target);
    else
        url = QUrl::fromLocalFile(NativePath(target));
    if (!QDesktopServices::openUrl(url)) {
        if (error) *error = QStringLiteral("Cannot open ") + target;
        return false;
    }
    return true;
}

}  // namespace platform
