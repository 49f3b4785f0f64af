#include "startup/InstanceAndVersion.h"

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/SingleInstance.h"
#include "platform/Product.h"
#include "platform/ui/Dialogs.h"
#include "restore/RestorePoints.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace startup {

bool ActivatePreviousInstance()
{
    // This copy's own title is put aside so that the search cannot find itself.
    const QString kept = platform::AppTitle();
    platform::SetAppTitle(QStringLiteral("unwanted instance"));
    const bool found = platform::SingleInstance::ActivateOther(shell::kProductKey);
    platform::SetAppTitle(kept);
    return found;
}

void WriteVersionIni(const QString& key)
{
    const QString path = platform::NativePath(platform::Locations::ProgramFolder() + u'\\' + key + QStringLiteral(".ini"));
    const QFileInfo file(path);
    if (!file.absoluteDir().exists())
        throw platform::Error(QStringLiteral("Path/File access error: ") + path + QStringLiteral(" (the folder does not exist)"), 75);
    if (file.exists()) {
        // A read-only file (no write bit at all) is not forced, whoever runs us;
        // nor is a folder in its place.
        const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!file.isFile() || !(file.permissions() & writable))
            throw platform::Error(QStringLiteral("Permission denied: ") + path, 70);
    }
    const QByteArray text = (QStringLiteral("[Product]\r\n") + key + QStringLiteral("\r\n[Version]\r\n") +
                             shell::RunningVersion() + QStringLiteral("\r\n")).toLatin1();
    // Replaced whole: the earlier file stays when the new one cannot be written.
    try {
        platform::WriteFileWhole(path, text);
    } catch (const platform::Error& e) {
        throw platform::Error(e.description(), 75);
    }
}

namespace {

const QString kProject = platform::ProductName();

QString versionText(long ma, long mi, long re, const QString& closing)
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("Last Version used: %1.%2.%3").arg(ma).arg(mi).arg(re) + br +
           QStringLiteral("Current Version : ") + shell::RunningVersion() + br + br + QStringLiteral("WARNING : ") + br +
           QStringLiteral("You have already used higher version of  this Product.") + br +
           QStringLiteral("Kindly continue with same or higher version otherwise your database may be damaged.") + br +
           br + closing;
}

}  // namespace

bool CheckDatabaseVersion()
{
    auto& c = shell::ObjConnection();
    const QString m = QString::number(shell::kVersionMajor), n = QString::number(shell::kVersionMinor),
                  r = QString::number(shell::kVersionRevision);
    bool asked = false;
    if (!shell::TableExists(QStringLiteral("DBVersion")))
        c.execute(QStringLiteral("Create Table If Not Exists DBVersion (Prj_Name varchar(50) not null, Major Integer not "
                                 "null, Minor Integer not null, Revision Integer not null);"));
    shell::AddRowKeyIfMissing(QStringLiteral("DBVersion"));
    auto rs = c.execute(QStringLiteral("select * from dbversion where Prj_Name=?"), {kProject});
    if (rs.eof()) {
        c.execute(QStringLiteral("insert into dbversion (Prj_name,Major,Minor,revision) values(?,?,?,?)"),
                  {kProject, m, n, r});
    } else {
        const long ma = rs.field(QStringLiteral("Major")).toLongLong();
        const long mi = rs.field(QStringLiteral("Minor")).toLongLong();
        const long re = rs.field(QStringLiteral("Revision")).toLongLong();
        if (ma > shell::kVersionMajor || (ma == shell::kVersionMajor && mi > shell::kVersionMinor)) {
            shell::EndingMsgBox(versionText(ma, mi, re, QStringLiteral("Please update your product and try again!!!")),
                         platform::vbCritical | platform::vbOKOnly, QStringLiteral("Version Conflict"));
            shell::EndProgram();
        }
        if (ma == shell::kVersionMajor && mi == shell::kVersionMinor && re > shell::kVersionRevision) {
            asked = true;
            if (platform::MsgBox(versionText(ma, mi, re, QStringLiteral("Do you want continue..?")),
                                 platform::vbQuestion | platform::vbYesNo,
                                 QStringLiteral("Version Conflict")) == platform::vbNo)
                shell::EndProgram();
        }
    }
    auto stored =
        c.execute(QStringLiteral("select concat_ws('.',major,minor,revision) from dbversion where Prj_Name=?"), {kProject});
    if (!stored.eof()) {
        const QStringList p = stored.field(0).text().split(u'.');
        const long sa = p.value(0).toLong(), si = p.value(1).toLong(), sr = p.value(2).toLong();
        const bool older = sa != shell::kVersionMajor ? sa < shell::kVersionMajor
                           : si != shell::kVersionMinor ? si < shell::kVersionMinor
                                                 : sr < shell::kVersionRevision;
        if (older) restore::CreateRestorePoint(true);
    }
    c.execute(QStringLiteral("update dbversion set Major=?,Minor=?,revision=? where Prj_name=?"), {m, n, r, kProject});
    return asked;
}

}  // namespace startup
