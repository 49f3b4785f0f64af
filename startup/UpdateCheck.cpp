#include "startup/UpdateCheck.h"

#include "platform/Error.h"
#include "platform/os/FileVersion.h"
#include "platform/os/Launcher.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/Settings.h"
#include "platform/os/Signature.h"
#include "platform/Product.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"
#include "shell/HelpTexts.h"
#include "shell/MDIMain.h"

#include <QFile>

namespace startup {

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
    QString text = platform::FromUtf8OrAnsi(f.readAll());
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
    if (ma != shell::kVersionMajor) return ma > shell::kVersionMajor;
    if (mi != shell::kVersionMinor) return mi > shell::kVersionMinor;
    return re > shell::kVersionRevision;
}

}  // namespace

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
    return shell::MDIMain::MakerAddress(QStringLiteral("UpdaterDownload"));
}

bool CheckForUpdate(const QString& key)
{
    const QString s = shell::SupportFolder();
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
    const bool network = shell::DataPath.startsWith(QStringLiteral("\\\\")) || shell::DataPath.startsWith(QStringLiteral("//"));
    const QString serverIni = shell::DataPath + u'\\' + key + QStringLiteral(".ini");
    if (network && platform::FileExists(serverUpdater) && platform::FileExists(serverIni) &&
        isNewer(serverVersionLine(serverIni, key))) {
        if (platform::FileExists(serverUpdater)) {
            if (platform::MsgBox(QStringLiteral("Do you want update your product from server ?"),
                                 platform::vbQuestion | platform::vbYesNo) == platform::vbYes) {
                platform::Launcher::Current().Start(platform::NativePath(serverUpdater), {QStringLiteral("5")},
                                                    platform::WindowStyle::NormalFocus);
                shell::EndProgram();
            }
        }
        return true;
    }

    // 4. The maker's updater, standalone under the product's own title only.
    if (!shell::SuiteMode && platform::AppTitle() == platform::ProductName() && platform::FileExists(updateExe)) {
        if (firstDigit(platform::FileVersion(updateExe)) < 5) {
            const QString text =
                QStringLiteral("Your Update utility is old please update with new utility. ") + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Do you want download new utility now?") + QStringLiteral("\r\n") +
                QStringLiteral("(if click yes then please save this location '") + platform::ParentFolderOf(shell::DataPath) +
                QStringLiteral("\\Qor Support") + QStringLiteral("')") + QStringLiteral("\r\n") +
                QStringLiteral("Make sure you are connected to the Internet.");
            if (platform::MsgBox(text, platform::vbInformation | platform::vbYesNo) == platform::vbYes)
                platform::OpenOrSay(UpdaterDownloadAddress());
        }
        if (firstDigit(platform::FileVersion(updateExe)) > 3)
            platform::Launcher::Current().Start(
                platform::NativePath(updateExe), {platform::Locations::ProgramFolder() + u'|' + key + u'|' + shell::RunningVersion()},
                platform::WindowStyle::NormalFocus);
    }
    return false;
}

}  // namespace startup
