#pragma once
#include <QString>

namespace platform::db {

class DbError;

// The one step that turns a failure of the database server into words for a
// practitioner: what failed, which server, what to do. The driver's own text
// never reaches a box; it goes to the log (LogDriverText).

// Where a connection goes, read from its connection string (never the password).
struct ServerPlace {
    QString server;
    QString port;
    QString user;
    QString database;
    // "SERVER" (port N), as every message names the server.
    QString text() const;
};
ServerPlace PlaceOf(const QString& connectionString);

// What kind of failure the server's (or the driver's) error number says.
enum class ServerFault {
    Other,           // any other refusal of a statement
    Refused,         // 1045: the user name or password is not accepted
    NotPermitted,    // 1044, 1142, 1227 ...: the user may not do this
    UnknownDatabase, // 1049
    Unreachable,     // 2002, 2003: nothing listens, or no route
    UnknownHost,     // 2005: the server's name does not resolve
    NotAnswering,    // the server took the connection and said nothing in time
    Interrupted,     // 2006, 2013 during a statement: the link broke
    LockWait,        // 1205
    Deadlock,        // 1213
    Duplicate,       // 1062
};
ServerFault FaultOf(int nativeError, const QString& sqlState);

// The plain message for a failure. `serverText` is the driver's text: only its
// server sentence (without the driver's bracketed prefixes) is quoted, and only
// where no plain sentence says more. `settingsFile`, when given, is named as
// the place to correct a server, user, password or database name.
QString PlainServerMessage(ServerFault fault, const ServerPlace& place, const QString& serverText = {},
                           int nativeError = 0, const QString& settingsFile = {});
// The same for an error that the connection threw, its settings file named.
QString PlainServerMessage(const DbError& e, const QString& settingsFile);

// The server's own sentence of a driver text: "[ma-3.1.15][10.11.6-MariaDB]Duplicate ..."
// gives "Duplicate ...".
QString ServerSentence(const QString& driverText);

// Keeps a driver's text for the log (the program's standard error); the
// password of the connection is never in it.
void LogDriverText(const ServerPlace& place, const QString& driverText);

}  // namespace platform::db
