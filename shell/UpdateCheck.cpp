#include "shell/UpdateCheck.h"

#include "platform/Error.h"
#include "platform/os/FileVersion.h"
#include "platform/os/Launcher.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/Settings.h"
#include "platform/os/Signature.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"

#include <QFile>

namespace {

// VB's Val of a text's first character: its digit, or 0.
int firstDigit(const QString& text)
{
    return !text.isEmpty() && text[0].isDigit() ? text[0].digitValue() : 0;
}

// The leading number of a text, as Val reads it ("12abc" -> 12, "x" -> 0);
// a run of digits of any length stays a (large) number.
double leadingNumber(const QString& text)
{
    double v = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

QString serverVersionLine(const QString& path, const QString& key)
{
    QFile f(platform::NativePath(path));
    // The file exists (the caller checked): one that cannot be read is an error.
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Permission denied: ") + path + QStringLiteral(" (") + f.errorString() + u')', 70);
    QString text = platform::FromAnsi(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i + 3 < lines.size(); ++i) {
        if (lines[i] == QStringLiteral("[Product]") && lines[i + 1].compare(key, Qt::CaseInsensitive) == 0 &&
            lines[i + 2] == QStringLiteral("[Version]"))
            return lines[i + 3];
    }
    return {};
}

bool isNewer(const QString& versionLine)
{
    if (versionLine.count(u'.') != 2) return false;
    const QStringList p = versionLine.split(u'.');
    const double ma = leadingNumber(p[0]), mi = leadingNumber(p[1]), re = leadingNumber(p[2]);
    if (ma != kVersionMajor) return ma > kVersionMajor;
    if (mi != kVersionMinor) return mi > kVersionMinor;
    return re > kVersionRevision;
}

}  // namespace

QString SupportFolder() { return platform::ParentFolderOf(DataPath) + QStringLiteral("\\Qor Support"); }

QString UpdaterPublicKey()
{
    return platform::GetSetting(QStringLiteral("YavForm"), QStringLiteral("Update"), QStringLiteral("PublicKey"));
}

bool PendingUpdaterIsSigned(const QString& path)
{
    QFile file(platform::NativePath(path));
    QFile sig(platform::NativePath(path + QStringLiteral(".sig")));
    if (!file.open(QIODevice::ReadOnly) || !sig.open(QIODevice::ReadOnly)) return false;
    return platform::VerifySignature(file.readAll(), sig.readAll(), UpdaterPublicKey());
}

QString UpdaterDownloadAddress()
{
    return MDIMain::MakerAddress(QStringLiteral("UpdaterDownload"));
}

bool CheckForUpdate(const QString& key)
{
    const QString s = SupportFolder();
    const QString updateExe = s + QStringLiteral("\\update.exe");
    const QString updateTmp = s + QStringLiteral("\\update.TMP");
    const QString serverUpdater = s + QStringLiteral("\\TAVR.exe");

    // 1. A freshly downloaded updater replaces the old one, but only when the
    // maker's signature vouches for it; failures are skipped.
    if (platform::FileExists(updateTmp) && PendingUpdaterIsSigned(updateTmp)) {
        if (platform::FileExists(updateExe)) {
            QFile old(platform::NativePath(updateExe));
            old.setPermissions(old.permissions() | QFileDevice::WriteOwner);
            old.remove();
        }
        // The signature goes with the installed file; a failed rename keeps both
        // for the next start.
        if (QFile::rename(platform::NativePath(updateTmp), platform::NativePath(updateExe)))
            QFile::remove(platform::NativePath(updateTmp + QStringLiteral(".sig")));
    }

    // 2. and 3. The server's newer version on a network installation.
    const bool network = DataPath.startsWith(QStringLiteral("\\\\")) || DataPath.startsWith(QStringLiteral("//"));
    const QString serverIni = DataPath + u'\\' + key + QStringLiteral(".ini");
    if (network && platform::FileExists(serverUpdater) && platform::FileExists(serverIni) &&
        isNewer(serverVersionLine(serverIni, key))) {
        if (platform::FileExists(serverUpdater)) {
            if (platform::MsgBox(QStringLiteral("Do you want update your product from server ?"),
                                 platform::vbQuestion | platform::vbYesNo) == platform::vbYes) {
                platform::Launcher::Current().Start(platform::NativePath(serverUpdater), {QStringLiteral("5")},
                                                    platform::WindowStyle::NormalFocus);
                EndProgram();
            }
        }
        return true;
    }

    // 4. The maker's updater, standalone under the product's own title only.
    if (!SuiteMode && platform::AppTitle() == QStringLiteral("Yav Form") && platform::FileExists(updateExe)) {
        if (firstDigit(platform::FileVersion(updateExe)) < 5) {
            const QString text =
                QStringLiteral("Your Update utility is old please update with new utility. ") + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Do you want download new utility now?") + QStringLiteral("\r\n") +
                QStringLiteral("(if click yes then please save this location '") + platform::ParentFolderOf(DataPath) +
                QStringLiteral("\\Qor Support") + QStringLiteral("')") + QStringLiteral("\r\n") +
                QStringLiteral("Make sure you are connected to the Internet.");
            if (platform::MsgBox(text, platform::vbInformation | platform::vbYesNo) == platform::vbYes)
                platform::Launcher::Current().Open(UpdaterDownloadAddress());
        }
        if (firstDigit(platform::FileVersion(updateExe)) > 3)
            platform::Launcher::Current().Start(
                platform::NativePath(updateExe), {platform::Locations::ProgramFolder() + u'|' + key + u'|' + RunningVersion()},
                platform::WindowStyle::NormalFocus);
    }
    return false;
}

QString VersionHistoryText()
{
    struct Entry { const char* heading; std::initializer_list<const char*> items; };
    static const Entry history[] = {
        {"Version 12.5.3", {"1. Income Tax forms updated", "2. Notification updated upto 05-Apr-2017",
                            "3. Circular updated upto 11-Apr-2017", "4. Fixed Issues of Previous Version."}},
        {"Version 12.2.1", {}},
        {"Version 11.9.3", {"1. Income Tax forms updated", "2. ROC Forms updated",
                            "3. Income Tax Notification updated upto 26-Jul-2016",
                            "4. Income Tax Circular updated upto 27-Jul-2016", "5. Fixed Issues of Previous Version."}},
        {"Version 11.8.2", {"1. Fixed Issues of Previous Version."}},
        {"Version 11.2.1", {"1. Income Tax forms updated.", "2. ROC forms updated.",
                            "3. Income Tax Notifications updated upto 16-Dec-2015.",
                            "4. Income Tax Circulars updated upto 27-Nov-2015."}},
        {"Version 10.12.5", {}},
        {"Version 10.10.4", {"1. Updation of New Circulars and Notifications upto 15-Oct-2015."}},
        {"Version 10.8.3", {"1. Fixed Issues of Previous Version."}},
        {"Version 10.2.2", {"1. Fixed Issues of Previous Version."}},
        {"Version 10.2.1", {"1. Fixed Issues of Previous Version."}},
        {"Version 9.12.4", {"1. Updation of New Circulars and Notifications.", "2. Fixed Issues of Previous Version."}},
        {"Version 9.8.3", {"1. Fixed Issues of Previous Version."}},
        {"Version 9.5.2", {"1. Fixed Issues of Previous Version."}},
        {"Version 9.2.1", {"1. Fixed Issues of Previous Version."}},
        {"Version 8.11.4", {"1. Updation of New Circulars and Notifications.", "2. Fixed Issues of Previous Version."}},
        {"Version 8.8.3", {"1. Fixed Issues of Previous Version."}},
        {"Version 8.6.2", {"1. Updation of New Circulars and Notifications."}},
        {"Version 8.1.1", {"1. Updation of New Circulars and Notifications."}},
        {"Version 7.6.2", {"1. Fixed Issues of Previous Version"}},
        {"Version 7.2.1", {"1. Fixed Errors of Previous Version"}},
        {"Version 6.12.6", {"1. Updation of New Circulars and Notifications.", "2. Fixed Errors of Previous Version"}},
        {"Version 6.9.5", {"1. Updation of New Circulars and Notifications.", "2. Fixed Errors of Previous Version"}},
        {"Version 6.6.4", {"1. Fixed Errors of Previous Version"}},
        {"Version 6.5.3", {"1. New forms 16,16A,13 and 27D introduced in Income tax", "2. Fixed Errors of Previous Version"}},
        {"Version 6.3.2", {"1. 2010 Circulars and Notifications updated", "2. Fixed Errors of Previous Version"}},
        {"Version 6.1.1", {"1. Audit Form FCRA Provided", "2. Fixed Errors of Previous Version"}},
        {"Version 5.11.5", {"1. Updation of New Forms and Notifications.", "2. Fixed Errors of Previous Version"}},
        {"Version 5.8.4", {"1. Fixed Errors of Previous Version"}},
        {"Version 5.7.3", {"1. Updation of ITR Forms", "2. Fixed Errors of Previous Version"}},
        {"Version 5.6.2", {"1. Updation of ROC Forms", "2. Fixed Errors of Previous Version"}},
        {"Version 5.2.1", {"1. Updation of New Circulars", "2. Updation of New Notifications.", "3. New Form 15CA,15CG",
                           "4. Shortcut Keys... Provided (Help->Shortcut Keys...)",
                           "5. Manual check update option (Help->Check For Update...)"}},
    };
    const QString br = QStringLiteral("\r\n\r\n");
    QString text;
    for (const Entry& e : history) {
        const QString heading = QString::fromLatin1(e.heading);
        text += (heading == QStringLiteral("Version 5.2.1") ? QStringLiteral("\r\n\r\n\r\n") : br) + heading;
        for (const char* item : e.items) text += br + QString::fromLatin1(item);
    }
    return text;
}

void ShowWhatsNew()
{
    int value = 0;
    ObjUtility().ShowVersionHistory(VersionHistoryText(), value);
}

QVector<QStringList> ShortcutKeyTable()
{
    return {
        {QStringLiteral("Master"), QStringLiteral("Client Master"), QStringLiteral("Ctrl + M")},
        {QStringLiteral("Forms"), QStringLiteral("Edit Original Forms"), QStringLiteral("Ctrl + E")},
        {QStringLiteral("Forms"), QStringLiteral("Filled Forms"), QStringLiteral("Ctrl + F")},
        {QStringLiteral("Forms"), QStringLiteral("Blank Forms"), QStringLiteral("Ctrl + L")},
        {QStringLiteral("Circulars/Notification"), QStringLiteral("Circulars"), QStringLiteral("Ctrl + U")},
        {QStringLiteral("Circulars/Notification"), QStringLiteral("Notification"), QStringLiteral("Ctrl + N")},
        {QStringLiteral("Help"), QString(), QStringLiteral("F1")},
        {QStringLiteral("Exit"), QString(), QStringLiteral("Alt + F4")},
    };
}

void ShowShortcutKeys()
{
    // The table has a utility instance of its own.
    platform::SuiteUtility utility;
    int value = 0;
    utility.ShowShortcutTable(ShortcutKeyTable(), value);
}
