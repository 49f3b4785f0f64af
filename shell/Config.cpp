#include "shell/Config.h"

#include "platform/db/Connection.h"
#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/os/Registry.h"
#include "platform/text/Ansi.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/LanFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace shell {

namespace {

// The source of the program's own failures.
const QString kOwnSource = QStringLiteral("YavForm");

struct LanFailure {
    QString description;
    QString source;
    QString userMessage;  // a faulty line is shown before the program ends
};

QStringList textLines(const QByteArray& bytes)
{
    QString text = platform::FromUtf8OrAnsi(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString scrub(QString text)
{
    if (!DatabasePassword.isEmpty()) text.replace(DatabasePassword, QStringLiteral("****"));
    return text;
}

void writeLanErrorLog(const LanFailure& f)
{
    QString time = QLocale::system().toString(QTime::currentTime(), LogTimeFormat());
    QString text = QStringLiteral("LAN SETTING\r\n") + scrub(f.description) + QStringLiteral("\r\n") +
                   QStringLiteral("DATABASE :") + DatabaseName + QStringLiteral(" SERVER :") + ServerName + time +
                   QStringLiteral("\r\n") + scrub(f.source) + QStringLiteral("\r\n");
    // The log is replaced whole: a failed write keeps the earlier one. Nothing
    // is shown during the start-up, so a log that cannot be written is told on
    // the standard error.
    const QString path = platform::Locations::ErrorLogPath();
    try {
        platform::WriteFileWhole(path, platform::ToAnsi(text));
    } catch (const platform::Error& e) {
        qWarning("%s", qPrintable(e.description()));
    }
}

[[noreturn]] void fail(const QString& description, const QString& source = kOwnSource)
{
    throw LanFailure{description, source, {}};
}

}  // namespace

QString ReadSetting(const QString& key)
{
    if (EditionCode.toUpper() != QStringLiteral("QORPRODUCT130")) return {};
    const QString path = platform::NativePath(SettingsFolder + QStringLiteral("\\qor.dat"));
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly))
        throw platform::db::DbError(QStringLiteral("Permission denied"), 70, kOwnSource);
    const QString wanted = key.trimmed().toUpper();
    QString result;
    for (const QString& line : textLines(file.readAll())) {
        if (line.isEmpty()) continue;
        const QStringList pieces = line.split(u'=');
        if (pieces.size() < 2) continue;  // a line without "=" carries no value
        if (pieces[0].trimmed().toUpper() == wanted) result = pieces[1];
    }
    return result;
}

QString LogTimeFormat()
{
    // The system's long time format without its time zone: the time of day as
    // the system writes it.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.replace(zone, QStringLiteral(" "));
    format = format.trimmed();
    return format.isEmpty() ? QStringLiteral("HH:mm:ss") : format;
}

QString LanSettingFile()
{
    const QString folder = platform::ParentFolderOf(platform::Locations::ProgramFolder());
    QDir dir(folder);
    for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden))
        if (e.compare(QStringLiteral("config.lan"), Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(QStringLiteral("config.lan"));
}

QString DefaultLanLine(const QString& productKey)
{
    return productKey + QStringLiteral(",VANTORIX,qor,localhost,") + platform::Locations::ProgramFolder() +
           QStringLiteral(",") + QStringLiteral("1,,3306");
}

bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
    return re.match(name).hasMatch();
}

namespace {

// Written whole: on a full disk or in a folder that refuses the temporary
// file, the earlier file stays as it was.
void writeLanFile(const QString& path, const QByteArray& bytes)
{
    try {
        platform::WriteFileWhole(path, bytes);
    } catch (const platform::Error& e) {
        fail(QStringLiteral("Path/File access error: ") + e.description());
    }
}

QStringList takeLanLine(const QString& productKey)
{
    const QString path = LanSettingFile();
    QFile file(path);
    if (!file.exists()) {
        writeLanFile(path, platform::ToUtf8OrAnsi(DefaultLanLine(productKey) + QStringLiteral("\r\n")));
        return DefaultLanLine(productKey).split(u',');
    }
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Permission denied: ") + path + QStringLiteral(" (") + file.errorString() + u')');
    const QByteArray bytes = file.readAll();
    file.close();

    const LanReading reading = ReadLanLines(bytes, productKey);
    if (reading.kind == LanReading::Fault) {
        const QString where = QStringLiteral("Line %1 of config.lan: %2").arg(reading.line).arg(reading.fault);
        throw LanFailure{where, kOwnSource,
                         QStringLiteral("The LAN settings file cannot be read.\r\n\r\n") + where +
                             QStringLiteral(".\r\nFile: ") + path +
                             QStringLiteral("\r\n\r\nThe details are written in the error log ") +
                             platform::Locations::ErrorLogPath() +
                             QStringLiteral(".\r\nCorrect that line, then start the program again.")};
    }
    if (reading.kind != LanReading::None) return reading.fields;

    // No line of the key: the default one is added on a line of its own.
    if (!QFileInfo(path).isWritable())
        fail(QStringLiteral("Permission denied: ") + path + QStringLiteral(" (the file is read-only)"));
    // In the file's own encoding, so that its lines read back as they were.
    QString whole = platform::FromUtf8OrAnsi(bytes);
    if (!whole.isEmpty() && !whole.endsWith(u'\n') && !whole.endsWith(u'\r')) whole += QStringLiteral("\r\n");
    whole += DefaultLanLine(productKey) + QStringLiteral("\r\n");
    writeLanFile(path, platform::ToUtf8OrAnsi(whole, bytes));
    return DefaultLanLine(productKey).split(u',');
}

}  // namespace

void ReadLanSetting(const QString& productKey)
{
    try {
        const QStringList f = takeLanLine(productKey);
        DatabaseName = f[1];
        DatabaseUser = f[2];
        ServerName = f[3].toUpper();
        DataPath = f[4];
        if (f.size() >= 7) DatabasePassword = f[6];
        if (f.size() >= 8) ServerPort = f[7];
        if (DatabaseUser.toUpper() == QStringLiteral("QOR")) DatabaseUser = QStringLiteral("root");
        if (ServerPort.isEmpty()) ServerPort = QStringLiteral("3306");

        const QString tail = QStringLiteral(" Not Found. Please Check LAN Setting");
        QString missing;
        if (ServerName.isEmpty()) missing = QStringLiteral("Server");
        else if (DatabaseName.isEmpty()) missing = QStringLiteral("Database");
        else if (DataPath.isEmpty()) missing = QStringLiteral("Data Path");
        if (!missing.isEmpty()) {
            EndingMsgBox(missing + tail, platform::vbCritical | platform::vbOKOnly);
            EndProgram();
        }
        if (!platform::FolderExists(DataPath)) {
            EndingMsgBox(QStringLiteral("Server : ") + ServerName + QStringLiteral("\r\n") + QStringLiteral("Database : ") +
                                 DatabaseName + QStringLiteral("\r\n") + QStringLiteral("\r\n") + QStringLiteral("Path ") +
                                 DataPath + QStringLiteral(" not found. Please Check LAN Setting") +
                                 QStringLiteral("\r\n") + QStringLiteral("\r\n"),
                             platform::vbCritical | platform::vbOKOnly);
            EndProgram();
        }

        // The database name becomes an identifier of the statement: only a
        // plain one is accepted, and it goes in quoted.
        if (!IsPlainIdentifier(DatabaseName))
            fail(QStringLiteral("Invalid database name: only letters, digits, '_' and '$' are allowed"));
        platform::db::Connection priv;
        priv.open(BuildConnectionString(QStringLiteral("mysql")));
        // utf8mb4 whatever the server's default, so text reads back as it was written
        priv.execute(QStringLiteral("Create database if not exists `") + DatabaseName +
                     QStringLiteral("` CHARACTER SET utf8mb4"));
        priv.execute(QStringLiteral("Create database if not exists YavUtility CHARACTER SET utf8mb4"));
    } catch (const LanFailure& f) {
        writeLanErrorLog(f);
        if (!f.userMessage.isEmpty()) {
            EndingMsgBox(f.userMessage, platform::vbCritical | platform::vbOKOnly);
            EndProgram();
        }
    } catch (const platform::db::DbError& e) {
        // The log keeps the driver's own words; the box later says them plainly.
        writeLanErrorLog({e.fromServer() ? e.driverText() : e.description(), e.source(), {}});
    }
}

// --- registry -------------------------------------------------------------

uint32_t RegKeyHandle = 0;
uint32_t RegRootHandle = 0;
uint32_t RegDataLength = 0;
QString RegDataBuffer;
long RegResult = 0;

uint32_t RootKeyHandle(const QString& name)
{
    using namespace platform::registry;
    static const std::pair<const char*, uint32_t> roots[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
        {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA}, {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {"HKEY_DYN_DATA", HKEY_DYN_DATA},
    };
    for (const auto& [n, h] : roots)
        if (name == QLatin1String(n)) return h;
    return 0;
}

void SplitRegPath(QString& path, uint32_t& rootHandle)
{
    if (path.endsWith(u'\\') || !path.startsWith(QStringLiteral("HKEY_"))) {
        rootHandle = 0;
        return;
    }
    const int slash = path.indexOf(u'\\');
    if (slash >= 0) {
        rootHandle = RootKeyHandle(path.left(slash));
        path = path.mid(slash + 1);
    } else {
        rootHandle = RootKeyHandle(path);
        path.clear();
    }
}

QString RegReadString(const QString& fullKeyPath, const QString& valueName)
{
    using namespace platform::registry;
    QString path = fullKeyPath;
    SplitRegPath(path, RegRootHandle);
    if (RegRootHandle == 0) return {};
    RegResult = RegOpenKeyEx(RegRootHandle, path, KEY_READ, &RegKeyHandle);
    if (RegResult != ERROR_SUCCESS) return {};
    RegDataBuffer = QString(255, u' ');
    RegDataLength = 255;
    RegResult = RegQueryValueEx(RegKeyHandle, valueName, &RegDataBuffer, RegDataLength, &RegDataLength);
    RegCloseKey(RegKeyHandle);
    if (RegResult != ERROR_SUCCESS) return {};
    const int nul = RegDataBuffer.indexOf(QChar(0));
    return (nul >= 0 ? RegDataBuffer.left(nul) : RegDataBuffer).trimmed();
}

void RegWriteString(const QString& fullKeyPath, const QString& valueName, const QString& text)
{
    using namespace platform::registry;
    QString path = fullKeyPath;
    SplitRegPath(path, RegRootHandle);
    if (RegRootHandle == 0) return;
    RegResult = RegOpenKeyEx(RegRootHandle, path, KEY_WRITE, &RegKeyHandle);
    if (RegResult != ERROR_SUCCESS) return;
    RegResult = RegSetValueEx(RegKeyHandle, valueName, REG_SZ, text, static_cast<uint32_t>(text.size()));
    RegCloseKey(RegKeyHandle);
}

}  // namespace shell
