#include "platform/db/ServerMessage.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace platform::db {

namespace {

QString attribute(const QString& connectionString, const QString& name)
{
    QString found;
    for (const QString& part : connectionString.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            QString v = part.mid(eq + 1).trimmed();
            if (v.startsWith(u'{') && v.endsWith(u'}')) v = v.mid(1, v.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
            found = v;  // the driver takes the last one
        }
    }
    return found;
}

QString inFile(const QString& settingsFile) { return settingsFile.isEmpty() ? QStringLiteral("the program's settings") : settingsFile; }

const QString kSafe = QStringLiteral("Your data is safe: it stays on the server, and nothing has been changed.");

}  // namespace

QString ServerPlace::text() const
{
    QString t = u'"' + server + u'"';
    if (!port.isEmpty()) t += QStringLiteral(" (port ") + port + u')';
    return t;
}

ServerPlace PlaceOf(const QString& cs)
{
    ServerPlace p;
    p.server = attribute(cs, QStringLiteral("SERVER"));
    p.port = attribute(cs, QStringLiteral("Port"));
    p.user = attribute(cs, QStringLiteral("UID"));
    if (p.user.isEmpty()) p.user = attribute(cs, QStringLiteral("USER"));
    p.database = attribute(cs, QStringLiteral("DATABASE"));
    return p;
}

ServerFault FaultOf(int native, const QString& state)
{
    switch (native) {
    case 1045: return ServerFault::Refused;
    case 1044: case 1142: case 1143: case 1227: case 1370: return ServerFault::NotPermitted;
    case 1049: return ServerFault::UnknownDatabase;
    case 2002: case 2003: return ServerFault::Unreachable;
    case 2005: return ServerFault::UnknownHost;
    case 2006: case 2013: case 2055: return ServerFault::Interrupted;
    case 1205: return ServerFault::LockWait;
    case 1213: return ServerFault::Deadlock;
    case 1062: case 1586: return ServerFault::Duplicate;
    default: break;
    }
    if (state == u"28000") return ServerFault::Refused;
    if (state == u"08S01" || state == u"08003") return ServerFault::Interrupted;
    if (state == u"08001") return ServerFault::Unreachable;
    if (state == u"HYT00" || state == u"HYT01") return ServerFault::NotAnswering;
    return ServerFault::Other;
}

QString ServerSentence(const QString& driverText)
{
    static const QRegularExpression prefixes(QStringLiteral("^(\\s*\\[[^\\]]*\\])+\\s*"));
    return QString(driverText).remove(prefixes).trimmed();
}

QString PlainServerMessage(ServerFault fault, const ServerPlace& place, const QString& serverText, int native,
                           const QString& settingsFile)
{
    const QString where = place.text();
    const QString user = u'"' + place.user + u'"';
    switch (fault) {
    case ServerFault::Refused:
        return QStringLiteral("The database server %1 refused the user %2: the user name or the password is not "
                              "accepted.\r\n\r\n%3\r\nCheck the user and the password in %4, then start the program again.")
            .arg(where, user, kSafe, inFile(settingsFile));
    case ServerFault::NotPermitted:
        return QStringLiteral("The database server %1 does not allow the user %2 %3.\r\n\r\n%4\r\n"
                              "Ask the person who looks after the server to give this user the rights it needs, or "
                              "name another user in %5.")
            .arg(where, user,
                 native == 1044 && !place.database.isEmpty()
                     ? QStringLiteral("to use or to create the database \"%1\"").arg(place.database)
                     : QStringLiteral("to do this step"),
                 kSafe, inFile(settingsFile));
    case ServerFault::UnknownDatabase:
        return QStringLiteral("The database server %1 has no database \"%2\".\r\n\r\n%3\r\nCheck the database name in "
                              "%4, then start the program again.")
            .arg(where, place.database, kSafe, inFile(settingsFile));
    case ServerFault::Unreachable:
        return QStringLiteral("The database server %1 cannot be reached just now.\r\n\r\n%2\r\n"
                              "Check that the server is running and that this computer can reach it, then try again.")
                   .arg(where, kSafe) +
               (settingsFile.isEmpty() ? QString()
                                       : QStringLiteral("\r\nThe server and its port are named in %1.").arg(settingsFile));
    case ServerFault::UnknownHost:
        return QStringLiteral("The database server %1 could not be reached: no computer of that name is known on "
                              "this network.\r\n\r\n%2\r\nCheck the server's name in %3, then try again.")
            .arg(where, kSafe, inFile(settingsFile));
    case ServerFault::NotAnswering:
        return QStringLiteral("The database server %1 does not answer: it took the connection but sent nothing back "
                              "in time. It may be stopped, frozen or overloaded.\r\n\r\n%2\r\nCheck that the server "
                              "is running, then try again.")
                   .arg(where, kSafe) +
               (settingsFile.isEmpty() ? QString()
                                       : QStringLiteral("\r\nThe server and its port are named in %1.").arg(settingsFile));
    case ServerFault::Interrupted:
        return QStringLiteral("The connection to the database server %1 was interrupted, and this step was not "
                              "completed.\r\n\r\nYour data is safe on the server; the connection is opened again at "
                              "the next step.\r\nPlease try again.")
            .arg(where);
    case ServerFault::LockWait:
        return QStringLiteral("The database server %1 did not carry out this step: another computer is using the "
                              "same rows just now, and the wait for them ran out.\r\n\r\nNothing was changed by this "
                              "step. Please try again in a moment.")
            .arg(where);
    case ServerFault::Deadlock:
        return QStringLiteral("The database server %1 undid this step: another computer was changing the same rows "
                              "at the same moment.\r\n\r\nNothing was changed by this step. Please try again.")
            .arg(where);
    case ServerFault::Duplicate:
        return QStringLiteral("The database server %1 did not store this: an entry with the same key is there "
                              "already (%2).\r\n\r\nNothing was changed by this step.")
            .arg(where, ServerSentence(serverText));
    case ServerFault::Other:
        break;
    }
    const QString sentence = ServerSentence(serverText);
    return QStringLiteral("The database server %1 could not carry out this step: %2%3\r\n\r\nPlease try again; "
                          "if it happens again, tell the person who looks after the server.")
        .arg(where, sentence.isEmpty() ? QStringLiteral("it gave no reason") : sentence,
             native ? QStringLiteral(" (error %1).").arg(native) : QStringLiteral("."));
}

QString PlainServerMessage(const DbError& e, const QString& settingsFile)
{
    if (!e.fromServer()) return e.description();
    return PlainServerMessage(e.fault(), e.place(), e.driverText(), e.nativeError(), settingsFile);
}

void LogDriverText(const ServerPlace& place, const QString& driverText)
{
    if (driverText.isEmpty()) return;
    // The program's log is its standard error (the desktop session's log).
    // Informational: the caller decides whether the failure is one to warn of.
    qInfo("database server %s: %s", qPrintable(place.text()), qPrintable(driverText.simplified()));
}

}  // namespace platform::db
