#include "platform/client/QorClientData.h"

#include "platform/client/ClientTables.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <QRegularExpression>

namespace platform::client {
namespace {

// Names that go into the statements as quoted identifiers.
bool isPlainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
    return re.match(name).hasMatch();
}

}  // namespace

QorClientData::QorClientData(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QorClientData1"));
}

void QorClientData::ParseOptions(const QString& options, QString& password, QString& port)
{
    password.clear();
    port.clear();
    // The password may itself hold "|": the port is the part after the last "|Port=".
    QString rest = options;
    const int portAt = rest.lastIndexOf(QStringLiteral("|Port="), -1, Qt::CaseInsensitive);
    if (portAt >= 0) {
        port = rest.mid(portAt + 6);
        rest = rest.left(portAt);
    } else if (rest.startsWith(QStringLiteral("Port="), Qt::CaseInsensitive)) {
        port = rest.mid(5);
        rest.clear();
    }
    if (rest.startsWith(QStringLiteral("Password="), Qt::CaseInsensitive)) password = rest.mid(9);
}

void QorClientData::ConnectClientData(const QString& server, const QString& database, const QString& user,
                                      bool createDefault, const QString& options)
{
    server_ = server;
    database_ = database;
    user_ = user;
    ParseOptions(options, password_, port_);
    if (createDefault) createDefaultDatabase();
}

void QorClientData::createDefaultDatabase()
{
    if (!isPlainName(database_))
        throw Error(QStringLiteral("Invalid database name: ") + database_, 0, QStringLiteral("QorClientData"));
    using db::QuoteConnectionValue;
    QString cs = QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;UID=%2;PWD=%3;OPTION=18475")
                     .arg(QuoteConnectionValue(server_), QuoteConnectionValue(user_), QuoteConnectionValue(password_));
    if (!port_.isEmpty()) cs += QStringLiteral(";Port=") + QuoteConnectionValue(port_);
    try {
        db::Connection c;
        c.open(cs);
        const QString q = QStringLiteral("`") + database_ + QStringLiteral("`");
        c.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4").arg(q));
        CreateClientTables(c, database_);
        c.close();
    } catch (const db::DbError& e) {
        throw Error(e.description(), e.number(), QStringLiteral("QorClientData"));
    }
}

}  // namespace platform::client
