#include "restore/RestorePoints.h"

#include "platform/db/Connection.h"
#include "platform/db/TableBackup.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/zip/ZipArchiver.h"
#include "restore/FrmDataRestore.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <filesystem>

namespace restore {

namespace {

std::function<QString(const QString&, QWidget*)>& chooser()
{
    static std::function<QString(const QString&, QWidget*)> c;
    return c;
}

std::function<void(const QString&)>& stepHook()
{
    static std::function<void(const QString&)> h;
    return h;
}

void step(const QString& name)
{
    if (stepHook()) stepHook()(name);
}

QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")); }

bool serverIsLocal()
{
    const QString cs = shell::BuildConnectionString(shell::DatabaseName).toUpper();
    if (cs.contains(QStringLiteral("SERVER=LOCALHOST"))) return true;
    const QString computer = platform::Locations::ComputerName();
    return !computer.isEmpty() && cs.contains(computer);
}

// The backup folder goes whatever way the step ends.
struct FolderRemover {
    QString path;
    ~FolderRemover() { QDir(path).removeRecursively(); }
};

QString reasonOf(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

// The archive of every file of `folder` beside it; a ZipResult, `why` the
// system's reason of a failure.
int zipFolder(const QString& folder, QString* why)
{
    QString f = folder;
    f.replace(u'\\', u'/');
    while (f.size() > 1 && f.endsWith(u'/')) f.chop(1);
    platform::zip::ZipArchiver archiver;
    archiver.SetArchiveName(platform::ParentFolderOf(f) + u'/' + platform::FileNameOf(f) + QStringLiteral(".ZIP"));
    archiver.SetArchiveFlagA(true);
    archiver.SetArchiveFlagB(true);
    archiver.SetArchiveLevel(0);
    long added = 0;
    archiver.AddFiles(f + QStringLiteral("/*.*"), added);
    const int result = archiver.CreateArchive();
    if (why) *why = archiver.ErrorText();
    return result;
}

}  // namespace

void SetRestorePointStepHook(std::function<void(const QString&)> hook) { stepHook() = std::move(hook); }

void RemoveRestorePointLeftovers()
{
    const QString windows = platform::Locations::WindowsFolder();
    if (windows.isEmpty()) return;
    QDir dir(platform::NativePath(windows));
    // The dump folder tmpYYMMDDHHMMSS, its archive tmpYYMMDDHHMMSS.ZIP and the
    // zip library's own temporary file beside it (.ZIP.XXXXXX).
    static const QRegularExpression folder(QStringLiteral("^tmp\\d{12}$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression archive(QStringLiteral("^tmp\\d{12}\\.zip(\\.[A-Za-z0-9]{6})?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        if (e.isDir() && !e.isSymLink() && folder.match(e.fileName()).hasMatch())
            QDir(e.filePath()).removeRecursively();
        else if ((e.isFile() || e.isSymLink()) && archive.match(e.fileName()).hasMatch())
            QFile::remove(e.filePath());
    }
}

QString RestorePointSetting()
{
    return platform::GetSetting(QStringLiteral("qor"), QStringLiteral("Restore"), QStringLiteral("Turn"),
                                QStringLiteral("ON"));
}

void CreateRestorePoint(bool force)
{
    RemoveRestorePointLeftovers();
    if (!serverIsLocal()) return;
    if (shell::RestorePointPrompt) {
        const QString offer = RestorePointSetting() == u"ON" ? QStringLiteral("OFF") : QStringLiteral("ON");
        const int answer = platform::MsgBox(QStringLiteral("\r\nDo you want Turn ") + offer +
                                                QStringLiteral(" 'Creation Restore Point' \r\n\r\n\r\n"),
                                            platform::vbQuestion | platform::vbYesNoCancel,
                                            QStringLiteral("Setting Creation Restore Point"));
        if (answer == platform::vbYes)
            platform::SaveSetting(QStringLiteral("qor"), QStringLiteral("Restore"), QStringLiteral("Turn"),
                                  RestorePointSetting() == u"ON" ? QStringLiteral("OFF") : QStringLiteral("ON"));
        platform::DoEvents();
    }
    if (RestorePointSetting() == u"OFF") return;

    // The scan runs on a hidden restore window, which unloads itself.
    QPointer<FrmDataRestore> scanner = new FrmDataRestore();
    const bool due = scanner->ScanFile();
    delete scanner.data();
    if (!due && !force) return;

    const QString windows = platform::Locations::WindowsFolder();
    const QString folder = windows + QStringLiteral("/tmp") + stamp();
    // A folder of that name can only be left over from an interrupted step.
    QDir(folder).removeRecursively();
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(platform::NativePath(folder)).constData(), made);
    if (made)
        throw RestorePointNotWritten(QStringLiteral("Cannot create the restore point folder %1 (%2)").arg(folder, reasonOf(made)));
    FolderRemover remover{folder};

    platform::db::Connection& c = shell::ObjConnection();
    auto tables = c.execute(QStringLiteral("show tables"));
    for (; !tables.eof(); tables.moveNext()) {
        const QString table = tables.field(0).text();
        try {
            if (shell::TableExists(table)) platform::db::BackupTable(c, table, folder);
        } catch (const platform::db::BackupFileError& e) {
            throw RestorePointNotWritten(e.description());
        }
    }
    step(QStringLiteral("tables"));

    QString why;
    const int zipped = zipFolder(folder, &why);
    // An empty database has no files to archive: no restore point, nothing to tell.
    if (zipped == platform::zip::kZipNoFiles) return;
    const QString zip = platform::NativePath(folder + QStringLiteral(".zip"));
    if (zipped != platform::zip::kZipOk)
        throw RestorePointNotWritten(
            QStringLiteral("Cannot write the restore point archive %1 (%2)").arg(folder + QStringLiteral(".ZIP"), why));
    step(QStringLiteral("archive"));
    const QString kbu = windows + QStringLiteral("/tmp") + stamp() + QStringLiteral(".kbu");
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(zip).constData(), QFile::encodeName(kbu).constData(), renamed);
    if (renamed) {
        QFile::remove(zip);
        throw RestorePointNotWritten(QStringLiteral("Cannot name the restore point archive %1 (%2)").arg(kbu, reasonOf(renamed)));
    }
}

QString RestorePointNotTakenText(const QString& reason, const QString& folder)
{
    return QStringLiteral("The restore point of the database was not taken.\r\n\r\n") + reason +
           QStringLiteral("\r\n\r\nYour data is unchanged and the program goes on without it. Make room in the "
                          "folder %1 (or make it writable): the next start takes the restore point.")
               .arg(folder);
}

void CreateDueRestorePoint()
{
    try {
        CreateRestorePoint(false);
    } catch (const RestorePointNotWritten& e) {
        platform::MsgBox(RestorePointNotTakenText(e.description(), platform::Locations::WindowsFolder()),
                         platform::vbExclamation | platform::vbOKOnly);
    }
}

bool ZipFolder(const QString& folder) { return zipFolder(folder, nullptr) == platform::zip::kZipOk; }

void SetFolderChooser(std::function<QString(const QString&, QWidget*)> c) { chooser() = std::move(c); }

QString BrowseForFolder(const QString& title, const QString& defaultPath, QWidget* owner)
{
    QString chosen = chooser() ? chooser()(title, owner)
                               : QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return defaultPath;
    if (!chosen.endsWith(u'\\')) chosen += u'\\';
    return chosen;
}

void RecreateDatabase(const QString& name)
{
    platform::db::Connection& c = shell::ObjConnection();
    const QString quoted = platform::db::QuoteIdentifier(name);
    c.execute(QStringLiteral("Drop database if exists ") + quoted);
    c.execute(QStringLiteral("Create database if not exists ") + quoted + QStringLiteral(" CHARACTER SET utf8mb4"));
}

}  // namespace restore
