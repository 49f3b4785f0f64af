#pragma once
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariantList>

namespace platform::db {

// One ODBC connection, opened with a full connection string. Statements are
// sent as plain text, or with '?' parameters bound as UTF-8 text / numbers.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws DbError. The connection string never appears in an error text.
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
