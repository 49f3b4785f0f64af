#include "startup/StartupSteps.h"

#include "platform/db/Connection.h"
#include "platform/os/Launcher.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QCollator>
#include <QDir>
#include <algorithm>

namespace startup {

QString FindDotNetFolder()
{
    const QString windir = platform::Environ(QStringLiteral("windir"));
    QString base = windir + QStringLiteral("\\Microsoft.NET\\Framework64");
    if (!platform::FolderExists(base)) base = windir + QStringLiteral("\\Microsoft.NET\\Framework");
    if (!platform::FolderExists(base)) return {};
    QDir dir(platform::NativePath(base));
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), order);
    for (const QString& name : names) {
        // The leading letter (the v of "v2.0.50727") goes; then digits with at
        // most one decimal point, as far as they go.
        const QString rest = name.mid(1);
        QString number;
        bool point = false;
        for (QChar c : rest) {
            if (c.isDigit()) number += c;
            else if (c == u'.' && !point) { point = true; number += c; }
            else break;
        }
        if (number.toDouble() >= 2) return dir.filePath(name);
    }
    return {};
}

void RegisterComponents()
{
    const QString framework = FindDotNetFolder();
    const QString s = platform::Locations::SystemFolder().toLower() + u'/';
    static const char* const files[] = {"dorvel.dll", "QorClient.ocx", "QorWordx.dll",
                                        "Qorutility.dll", "yavziplibrary.dll", "QORWIN.dll"};
    QString error;
    for (const char* f : files) {
        const QString path = s + QString::fromLatin1(f);
        if (!platform::FileExists(path)) continue;
        if (!platform::Launcher::Current().Start(QStringLiteral("regsvr32"), {path, QStringLiteral("/s")},
                                                 platform::WindowStyle::MinimizedFocus, &error)) {
            platform::MsgBox(error, platform::vbOKOnly);
            return;
        }
    }
    const QString tasmik = s + QStringLiteral("tasmik.dll");
    if (platform::FileExists(tasmik)) {
        const QString regasm =
            framework.isEmpty() ? QStringLiteral("RegAsm.exe") : framework + QStringLiteral("/RegAsm.exe");
        if (!platform::Launcher::Current().Start(regasm, {tasmik, QStringLiteral("/tlb"), QStringLiteral("/s")},
                                                 platform::WindowStyle::MinimizedFocus, &error))
            platform::MsgBox(error, platform::vbOKOnly);
    }
}

void EnsureReminderPadTable()
{
    shell::ObjConnection().execute(QStringLiteral("Create Table if not exists TblYavPAD(cCodeNo varchar(10)not null,vNote "
                                           "longtext not null,cPrjName varchar(50) not null)"));
    shell::AddRowKeyIfMissing(QStringLiteral("TblYavPAD"));
}

}  // namespace startup
