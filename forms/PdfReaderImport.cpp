/*
 * Makes an external PDF reader load an XML data file into a form. ImportXmlIntoPdf takes the
 * reader's path from the registry's open command and the version from the program file, and falls
 * back to the installer offer when either is unusable. RunReaderImport starts the reader, waits
 * for the window title that fits the version and types the menu keys and the file path into it.
 * The wait blocks the calling thread.
 */
#include "forms/PdfReaderImport.h"

#include "platform/SkipFailure.h"
#include "platform/os/FileVersion.h"
#include "platform/os/Launcher.h"
#include "platform/os/Paths.h"
#include "platform/os/Registry.h"
#include "platform/os/WindowKeys.h"
#include "platform/ui/Dialogs.h"
#include "shell/HelpTexts.h"

#include <QProcess>
#include <QThread>

namespace forms {

using platform::SkipFailure;

namespace {

constexpr int kAttempts = 10;
// Ten looks half a second apart give the reader five seconds to show its
// window; a pause of a few microseconds would give up before any reader is up.
int g_attemptPause = 500;

QString readOpenCommand()
{
    namespace reg = platform::registry;
    uint32_t key = 0;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Classes\\acrobat\\Shell\\Open\\command"),
                          reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return {};
    QString buffer(255, u' ');
    uint32_t length = 0;
    const long rc = reg::RegQueryValueEx(key, QString(), &buffer, 255, &length);
    reg::RegCloseKey(key);
    if (rc != reg::ERROR_SUCCESS || length == 0) return {};
    // The reported length counts the closing null, so a length of 41 keeps 40 characters. The zero
    // test above matters too: left(-1) would return the whole blank-filled buffer.
    return buffer.left(static_cast<int>(length) - 1);
}

// Starting the installer does not resume the import: ImportXmlIntoPdf returns false afterwards
// whatever the answer was, so the import has to be asked for again.
void offerInstaller()
{
    const int answer = platform::MsgBox(
        QStringLiteral("Acrobat 7.8/8.5 Not Installed on Your computer. Please Install Acrobat First.") +
            QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want to Install Acrobat Reader 7.0.8"),
        platform::vbQuestion | platform::vbYesNo);
    if (answer != platform::vbYes) return;
    SkipFailure([] {
        const QString installer = shell::SupportFolder() + QStringLiteral("\\AdbeRdr708_en_US.exe");
        if (platform::FileExists(installer))
            platform::Launcher::Current().Start(installer, {}, platform::WindowStyle::MinimizedFocus);
        else
            platform::MsgBox(shell::SupportFolder() + QStringLiteral("\\AdbeRdr708_en_us.exe") + QStringLiteral(" File Not Found"),
                             platform::vbOKOnly);
    });
}

}  // namespace

int ReaderAttemptPause() { return g_attemptPause; }
// Must not be negative: the wait casts the value to unsigned, which would make a negative pause
// enormous.
void SetReaderAttemptPause(int milliseconds) { g_attemptPause = milliseconds; }

QString ReaderPathOfCommand(const QString& command)
{
    int at = command.indexOf(QStringLiteral("/u"), 0, Qt::CaseInsensitive);
    if (at < 0) at = command.indexOf(QStringLiteral("/ u"), 0, Qt::CaseInsensitive);
    // In C:\Reader.exe /u "%1" the switch is at 14, so the first 13 characters are the path. A
    // switch at 0 has no path before it.
    if (at < 1) return {};
    return command.left(at - 1);
}

int ReaderVersionOf(const QString& fileVersion)
{
    const QStringList parts = fileVersion.split(u'.');
    if (parts.size() < 3) return 7;
    const int v1 = parts[0].trimmed().toInt();
    const int v3 = parts[2].trimmed().toInt();
    if (v1 == 7 || v3 == 8) return 7;
    if (v1 == 8) return 8;
    return 0;
}

QString ReaderWindowTitle(int version, const QString& documentTitle)
{
    // AppActivate is given this text to find the window, so the order of the parts and the
    // brackets matter.
    return version == 8 ? documentTitle + QStringLiteral(" - Adobe Reader")
                        : QStringLiteral("Adobe Reader - ") + u'[' + documentTitle + u']';
}

// True says that a usable reader was found, not that the data arrived: a failed start, or a window
// that never shows up, is not passed back to the caller.
bool ImportXmlIntoPdf(const QString& readerArgument, const QString& documentTitle, const QString& dataFile)
{
    QString path;
    SkipFailure([&] { path = ReaderPathOfCommand(readOpenCommand()); });
    if (path.isEmpty() || !platform::FileExists(path)) {
        offerInstaller();
        return false;
    }
    const int version = ReaderVersionOf(platform::FileVersion(path));
    if (version == 0) {
        offerInstaller();
        return false;
    }
    if (!readerArgument.isEmpty()) RunReaderImport(path, version, readerArgument, documentTitle, dataFile);
    return true;
}

void RunReaderImport(const QString& readerPath, int version, const QString& readerArgument,
                     const QString& documentTitle, const QString& dataFile)
{
    if (version != 7 && version != 8) return;
    // The argument is the reader's command-line text; it reaches the reader
    // as an argument list, never through a shell.
    SkipFailure([&] {
        platform::Launcher::Current().Start(readerPath, QProcess::splitCommand(readerArgument),
                                            platform::WindowStyle::MaximizedFocus);
    });
    if (dataFile.isEmpty()) return;
    const QString title = ReaderWindowTitle(version, documentTitle);
    // The path is typed as it stands: written in the key notation it would
    // turn "~", "+", "%" and brackets (a short name such as PROGRA~1) into keys.
    const QString typedPath = platform::LiteralKeys(dataFile);
    // In key notation % is Alt and ~ is Enter. Version 8 gets F and D after Alt+D; version 7 gets
    // five steps down, one to the right and Enter. Both end with the typed path and Enter.
    const QStringList keys = version == 8
                                 ? QStringList{QStringLiteral("%D"), QStringLiteral("F"), QStringLiteral("D"), typedPath,
                                               QStringLiteral("~")}
                                 : QStringList{QStringLiteral("%D"), QStringLiteral("{DOWN}"), QStringLiteral("{DOWN}"),
                                               QStringLiteral("{DOWN}"), QStringLiteral("{DOWN}"),
                                               QStringLiteral("{DOWN}"), QStringLiteral("{RIGHT}"),
                                               QStringLiteral("~"), typedPath, QStringLiteral("~")};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Keys go to whichever window has the focus, so none is sent before the activation has
        // succeeded.
        if (platform::AppActivate(title)) {
            for (const QString& k : keys) platform::SendKeys(k);
            return;
        }
        QThread::msleep(static_cast<unsigned long>(g_attemptPause));
    }
    platform::MsgBox(QStringLiteral("Auto Import Unable to open XML File. Please Open PDF Manually and Import XML File"),
                     platform::vbCritical);
}

}  // namespace forms
