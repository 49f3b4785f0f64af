#include "platform/os/Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace platform {
namespace {

struct Overrides {
    QString windows, temp, program, errorLog, computer, exeName;
};
Overrides& ov()
{
    static Overrides o;
    return o;
}

QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

}  // namespace

QString Environ(const QString& name)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    if (env.contains(name)) return env.value(name);
    for (const QString& key : env.keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return env.value(key);
    return {};
}

QString Locations::DataHome()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return ensured(base + QStringLiteral("/yavform"));
}

QString Locations::WindowsFolder()
{
    if (!ov().windows.isEmpty()) return ensured(ov().windows);
    QString e = Environ(QStringLiteral("WINDIR"));
    if (!e.isEmpty()) return e;
    return ensured(DataHome() + QStringLiteral("/windows"));
}

QString Locations::SystemFolder() { return ensured(WindowsFolder() + QStringLiteral("/system32")); }

QString Locations::TempFolder()
{
    if (!ov().temp.isEmpty()) return ensured(ov().temp);
    QString e = Environ(QStringLiteral("TEMP"));
    if (e.isEmpty()) e = Environ(QStringLiteral("TMP"));
    if (!e.isEmpty()) return e;
    return ensured(QDir::tempPath());
}

QString Locations::WindowsTempFolder() { return ensured(WindowsFolder() + QStringLiteral("/Temp")); }

QString Locations::ProgramFolder()
{
    if (!ov().program.isEmpty()) return ov().program;
    return QCoreApplication::applicationDirPath();
}

QString Locations::ExeName()
{
    if (!ov().exeName.isEmpty()) return ov().exeName;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString Locations::ComputerName()
{
    if (!ov().computer.isEmpty()) return ov().computer;
    QString e = Environ(QStringLiteral("COMPUTERNAME"));
    if (!e.isEmpty()) return e;
    return QHostInfo::localHostName().toUpper();
}

QString Locations::ErrorLogPath()
{
    if (!ov().errorLog.isEmpty()) return ov().errorLog;
    return DataHome() + QStringLiteral("/vx.log");
}

QString Locations::DocumentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

void Locations::SetWindowsFolder(const QString& p) { ov().windows = p; }
void Locations::SetTempFolder(const QString& p) { ov().temp = p; }
void Locations::SetProgramFolder(const QString& p) { ov().program = p; }
void Locations::SetErrorLogPath(const QString& p) { ov().errorLog = p; }
void Locations::SetComputerName(const QString& n) { ov().computer = n; }
void Locations::SetExeName(const QString& n) { ov().exeName = n; }
void Locations::ResetOverrides() { ov() = Overrides{}; }

}  // namespace platform
