#include "shell/Database.h"

#include "platform/db/ServerMessage.h"
#include "platform/db/TableBackup.h"
#include "platform/os/Launcher.h"
#include "platform/ui/Dialogs.h"
#include "shell/Config.h"
#include "shell/Globals.h"

namespace shell {

using platform::db::Connection;
using platform::db::DbError;
using platform::db::QuoteConnectionValue;

QString BuildConnectionString(const QString& database)
{
    // Values go in as they stand; only one holding ';', '{' or '}' is
    // brace-quoted, so that it cannot add attributes of its own.
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=") + QuoteConnectionValue(ServerName) +
           QStringLiteral("; DATABASE=") + QuoteConnectionValue(database) + QStringLiteral("; UID=") +
           QuoteConnectionValue(DatabaseUser) + QStringLiteral("; PWD=") + QuoteConnectionValue(DatabasePassword) +
           QStringLiteral(";Port=") + QuoteConnectionValue(ServerPort) + QStringLiteral(";OPTION=") +
           QString::number(18475);
}

QString ConnectionFailureMessage(const DbError& e)
{
    // In suite mode the values come from the command line, not from config.lan.
    const QString settings = SuiteMode ? QString() : LanSettingFile();
    return platform::db::PlainServerMessage(e, settings) +
           QStringLiteral("\r\n\r\nThe program cannot work without its database server and closes now.");
}

void OpenConnection()
{
    try {
        ObjConnection().open(BuildConnectionString(DatabaseName));
    } catch (const DbError& e) {
        // One plain box, then the end: every later step of the start-up needs
        // the connection and would only fail again.
        EndingMsgBox(ConnectionFailureMessage(e), platform::vbCritical | platform::vbOKOnly);
        if (ServerName.toUpper() != QStringLiteral("LOCALHOST"))
            platform::Launcher::Current().Start(QStringLiteral("explorer"), {QStringLiteral("\\\\") + ServerName},
                                                platform::WindowStyle::Hidden);
        EndProgram();
    }
}

bool TableExists(const QString& tableName)
{
    QString pattern = tableName;
    pattern.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("'"), QStringLiteral("''"));
    return !ObjConnection().execute(QStringLiteral("show table status like '") + pattern + u'\'').eof();
}

void FlushDatabase()
{
    static const char* const statements[] = {
        "Flush Tables",       "Flush Logs",           "Flush hosts",
        "flush privileges",   "flush status",         "flush des_key_file",
        "flush query cache",  "flush user_resources", "flush tables with read lock",
        "unlock tables",
    };
    Connection& c = ObjConnection();
    // The read lock stops every writer of the server, on every computer, for
    // as long as it waits for a statement or a table lock of another: it
    // gives up after a moment, so no window (here or elsewhere) hangs on it.
    const auto lockWait = [&c](int seconds) {
        try {
            c.execute(QStringLiteral("SET SESSION lock_wait_timeout=%1").arg(seconds));
        } catch (const DbError&) {
        }
    };
    lockWait(kFlushLockWaitSeconds);
    for (const char* s : statements) {
        try {
            c.execute(QString::fromLatin1(s));
        } catch (const DbError&) {
            // The flush reports nothing, one statement at a time.
        }
    }
    lockWait(platform::db::kLockWaitSeconds);
}

namespace {
void showFailure(const DbError& e)
{
    platform::MsgBox(e.description() + QStringLiteral("\r\n") + QString::number(e.number()) + e.source(),
                     platform::vbOKOnly);
}

// The ALTER found the column (or key) that another computer's start added
// after this one looked: the table is as wanted.
bool addedMeanwhile(const DbError& e) { return e.nativeError() == 1060 || e.nativeError() == 1068; }
}  // namespace

void AddColumnIfMissing(const QString& table, const QString& column, const QString& definition,
                        const QString& fillValue, const QString& kind, Connection* connection)
{
    Connection& c = connection ? *connection : ObjConnection();
    bool found = false;
    try {
        // Only the field names are read.
        auto rs = c.execute(QStringLiteral("select * from ") + table + QStringLiteral(" limit 0"));
        const QString wanted = column.trimmed().toUpper();
        for (const QString& name : rs.fieldNames())
            if (name.trimmed().toUpper() == wanted) { found = true; break; }
    } catch (const DbError& e) {
        showFailure(e);
    }
    if (found) return;
    try {
        c.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column + u' ' + definition);
    } catch (const DbError& e) {
        // The computer that added it fills it; filling it again here would
        // overwrite what that computer's check wrote since.
        if (addedMeanwhile(e)) return;
        showFailure(e);
    }
    if (fillValue.isEmpty()) return;
    const QString fill = kind == QStringLiteral("N")
                             ? QStringLiteral("update ") + table + QStringLiteral(" set ") + column + u'=' + fillValue
                             : QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral("='") +
                                   fillValue + u'\'';
    try {
        c.execute(fill);
    } catch (const DbError& e) {
        showFailure(e);
    }
}

void AddRowKeyIfMissing(const QString& table, Connection* connection)
{
    Connection& c = connection ? *connection : ObjConnection();
    const QString key = QString::fromLatin1(kRowKeyColumn);
    try {
        // SHOW COLUMNS lists invisible columns too, and names the table as the
        // other statements do.
        auto rs = c.execute(QStringLiteral("show columns from ") + platform::db::QuoteIdentifier(table));
        for (; !rs.eof(); rs.moveNext())
            if (rs.field(QStringLiteral("Key")).text() == QStringLiteral("PRI") ||
                rs.field(QStringLiteral("Field")).text().compare(key, Qt::CaseInsensitive) == 0)
                return;
        // A view of that name (another program's) has no key to get.
        auto kind = c.execute(QStringLiteral("select table_type from information_schema.tables "
                                             "where table_schema=database() and table_name=?"),
                              {table});
        if (kind.eof() || kind.field(0).text() != QStringLiteral("BASE TABLE")) return;
        c.execute(QStringLiteral("ALTER TABLE ") + platform::db::QuoteIdentifier(table) + QStringLiteral(" ADD COLUMN ") + key +
                  QStringLiteral(" bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY"));
    } catch (const DbError& e) {
        if (!addedMeanwhile(e)) showFailure(e);
    }
}

}  // namespace shell
