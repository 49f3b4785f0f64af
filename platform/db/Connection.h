#pragma once
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariantList>
#include <functional>

namespace platform::db {

// Bounds of every wait on the server, in seconds, unless a connection string
// names its own (CONN_TIMEOUT, READ_TIMEOUT, WRITE_TIMEOUT): the opening, the
// handshake included; each read or write of a statement.
inline constexpr int kConnectSeconds = 8;
inline constexpr int kReadWriteSeconds = 25;
// The program's own statements wait at most this long for a lock another
// connection holds (a table locked, a row in an open transaction), so a
// window says so in seconds; the server's own settings, which other programs
// share, stay as they are.
inline constexpr int kLockWaitSeconds = 10;

// The connection string for a statement that is long on purpose (a restore,
// a table backup): no read or write bound, the opening still bounded.
QString WithoutReadTimeout(const QString& connectionString);

// Runs the blocking calls (an opening, a statement) of every connection made on
// the window thread; it may keep the windows painted and say what it waits for
// (`server`: "NAME" (port N)). The call must have ended when it returns.
// nullptr, the default, runs them directly.
using BlockingRunner = void (*)(const std::function<void()>& call, const QString& server);
void SetBlockingRunner(BlockingRunner runner);

// One ODBC connection, opened with a full connection string. Statements are
// sent as plain text, or with '?' parameters bound as UTF-8 text / numbers.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws DbError. The connection string never appears in an error text; a
    // failure the server or the driver reports is said in plain words
    // (ServerMessage.h) and its driver text goes to the log.
    void open(const QString& connectionString);
    void close();
    bool isOpen() const;

    // Runs a statement; a result set, when the statement gives one, is read whole.
    // A connection whose link to the server broke (the statement fails) is
    // opened again by the next statement. While the server cannot be reached
    // the error says so in plain words (serverUnreachable()).
    Recordset execute(const QString& sql);
    Recordset execute(const QString& sql, const QVariantList& params);
    // The connection string of the last opening (it holds the password: never
    // shown or logged), for a private connection of the same kind.
    QString connectionString() const;
    // The ODBC connection handle (SQLHDBC) for a reader that streams a large
    // result itself; null while closed.
    void* odbcHandle() const;
    // The AUTO_INCREMENT value of the last insert on this connection.
    long long lastInsertId();

private:
    Recordset run(const QString& sql, const QVariantList& params);
    void reopen();
    struct Impl;
    Impl* d;
};

// Quotes a value for an ODBC connection string: a value holding ';', '{' or '}'
// is wrapped in braces with '}' doubled; any other value goes in unchanged.
QString QuoteConnectionValue(const QString& value);

// Makes sure the ODBC driver manager finds the project's driver registration:
// sets ODBCSYSINI when the environment does not.
void EnsureOdbcSysIni();

}  // namespace platform::db
