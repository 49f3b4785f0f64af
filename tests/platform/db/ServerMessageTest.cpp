/*
 * Checks that a failure of the database server reaches the user as plain sentences naming the
 * server, while the driver's own text stays readable on the error object. The first test needs no
 * server: it feeds made-up error numbers and driver texts through FaultOf and PlainServerMessage.
 * The fixture test then provokes the same kinds of failure on a real server and catches the
 * DbError, and the last test connects to places where no server answers and limits the waiting
 * time. The three tests share expectPlain, which looks for the place and rejects fragments of raw
 * driver text.
 */
#include "platform/db/Connection.h"
#include "platform/db/ServerMessage.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <functional>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::ServerFault;

namespace {

// The place is expected in the form ServerPlace::text() gives, with the host in quotes and then
// the port, such as "db.office" (port 3307).
void expectPlain(const QString& text, const QString& place)
{
    EXPECT_TRUE(text.contains(place)) << text.toStdString();
    for (const char* raw : {"[ma-", "MariaDB", "ODBC", "Access denied", "try restarting transaction"})
        EXPECT_FALSE(text.contains(raw)) << raw << "\n" << text.toStdString();
}

// The values go in by marker number, not by parameter order, so the port comes last as %5. The
// single arg() call fills the markers in one pass, so a percent sign inside a value is not taken
// for a marker.
QString cs(const QString& host, const QString& port, const QString& db, const QString& user, const QString& pwd)
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=%1; DATABASE=%2; UID=%3; PWD=%4;Port=%5;OPTION=18475")
        .arg(host, db, user, pwd, port);
}

}  // namespace

// Every kind of failure the driver reports is said in words, and each says
// what it must: which server, what failed and what to do.
TEST(PlainServerMessage, EveryKindSaysWhatFailedWhichServerAndWhatToDo)
{
    // The password is put in here so that the loop below can show that it does not turn up in a
    // message.
    const platform::db::ServerPlace place = platform::db::PlaceOf(
        "DRIVER={MySQL ODBC 3.51 Driver}; SERVER=db.office; DATABASE=VANTORIX; UID=clerk; PWD=S3cret;Port=3307");
    EXPECT_EQ(place.text(), "\"db.office\" (port 3307)");
    // The native number and the SQLSTATE go in, and the fault and every listed fragment must come
    // out. Several numbers may share one fault, as 2006 and 2013 do.
    const struct {
        int native;
        const char* state;
        ServerFault fault;
        QStringList words;
    } cases[] = {
        {1045, "28000", ServerFault::Refused, {"refused the user \"clerk\"", "password", "config.lan"}},
        {1049, "42000", ServerFault::UnknownDatabase, {"no database \"VANTORIX\"", "config.lan"}},
        {1044, "42000", ServerFault::NotPermitted, {"user \"clerk\"", "\"VANTORIX\"", "rights"}},
        {1205, "HY000", ServerFault::LockWait, {"another computer is using the same rows", "try again"}},
        {1213, "40001", ServerFault::Deadlock, {"another computer", "Nothing was changed", "try again"}},
        {1062, "23000", ServerFault::Duplicate, {"same key", "Duplicate entry '7' for key 'PRIMARY'"}},
        {2006, "HY000", ServerFault::Interrupted, {"was interrupted", "Your data is safe", "try again"}},
        {2013, "HY000", ServerFault::Interrupted, {"was interrupted", "try again"}},
        {2002, "HY000", ServerFault::Unreachable, {"cannot be reached", "running", "config.lan"}},
        {2003, "HY000", ServerFault::Unreachable, {"cannot be reached", "config.lan"}},
        {2005, "HY000", ServerFault::UnknownHost, {"no computer of that name", "config.lan"}},
        {1146, "42S02", ServerFault::Other, {"could not carry out this step", "doesn't exist", "(error 1146)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.native);
        EXPECT_EQ(platform::db::FaultOf(c.native, c.state), c.fault);
        // Only two driver texts are needed, because most kinds do not expect the server's sentence
        // in the message. 1062 expects the duplicate entry quoted, and 1146, as Other, expects
        // "doesn't exist" together with its number.
        const QString driver = c.native == 1062 ? "[ma-3.1.15][10.11.6-MariaDB]Duplicate entry '7' for key 'PRIMARY'"
                                                : "[ma-3.1.15][10.11.6-MariaDB]Table 'x.y' doesn't exist";
        const QString text = platform::db::PlainServerMessage(c.fault, place, driver, c.native, "/office/config.lan");
        expectPlain(text, place.text());
        for (const QString& w : c.words) EXPECT_TRUE(text.contains(w)) << w.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("S3cret"));
    }
    // The bracketed prefixes of driver and server are cut off and the sentence after them is kept.
    EXPECT_EQ(platform::db::ServerSentence("[ma-3.1.15][10.11.6-MariaDB]Unknown column 'a'"), "Unknown column 'a'");
}

// The same from the real server, each failure met as a user meets it.
class ServerErrors : public DbTest {};

TEST_F(ServerErrors, EachFailureOfTheRealServerComesInPlainWordsWithTheDriversTextKept)
{
    const QString host = TestServer::host(), port = TestServer::port(), place = "\"" + host + "\" (port " + port + ")";
    Admin(QString("CREATE TABLE `%1`.t (id int primary key, v int) ENGINE=InnoDB").arg(database));
    Admin(QString("INSERT INTO `%1`.t VALUES (7, 0)").arg(database));
    // Shared by the duplicate key and lock wait cases and by the last check, so it must outlive
    // the loop; the lambdas capture it by reference.
    Connection other;
    other.open(TestServer::ConnectionString(database));

    const struct {
        const char* name;
        int native;
        std::function<void()> run;
        const char* words;
    } cases[] = {
        {"wrong password", 1045, [&] { Connection c; c.open(cs(host, port, database, "root", "Wr0ngPass")); },
         "refused the user \"root\""},
        {"unknown database", 1049, [&] { Connection c; c.open(cs(host, port, "no_such_db_here", "root", "")); },
         "no database \"no_such_db_here\""},
        {"duplicate key", 1062, [&] { other.execute("INSERT INTO t VALUES (7, 1)"); }, "same key"},
        {"lock wait", 1205,
         [&] {
             // With autocommit off the update keeps its row lock. When other's update throws,
             // holder is destroyed on the way out without a commit, so its v = 1 is rolled back
             // and the row still reads 0 at the end.
             Connection holder;
             holder.open(TestServer::ConnectionString(database));
             holder.execute("SET autocommit = 0");
             holder.execute("UPDATE t SET v = 1 WHERE id = 7");
             // The server's default wait is far longer, and the case would last as long.
             other.execute("SET SESSION innodb_lock_wait_timeout = 1");
             other.execute("UPDATE t SET v = 2 WHERE id = 7");
         },
         "another computer is using the same rows"},
        {"gone", 2013,
         [&] {
             Connection victim;
             victim.open(TestServer::ConnectionString(database));
             // The session reads its own id so that a different session can kill it; the next
             // statement then meets the dead connection.
             const QString id = victim.execute("SELECT CONNECTION_ID()").field(0).text();
             Admin("KILL CONNECTION " + id);
             victim.execute("SELECT 1");
         },
         "was interrupted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "no failure";
        } catch (const DbError& e) {
            expectPlain(e.description(), place);
            EXPECT_TRUE(e.description().contains(c.words)) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains("Wr0ngPass"));
            EXPECT_TRUE(e.driverText().startsWith("[ma-")) << e.driverText().toStdString();
            // A killed connection may show as lost during the query or as already gone, depending
            // on when the client notices, so either number passes.
            if (c.native == 2013) EXPECT_TRUE(e.nativeError() == 2013 || e.nativeError() == 2006) << e.nativeError();
            else EXPECT_EQ(e.nativeError(), c.native);
        }
    }
    // Nothing was lost: the row stands as it was.
    EXPECT_EQ(other.execute("SELECT v FROM t WHERE id = 7").field(0).text(), "0");
}

// The three cases fail at different stages: the port refuses, the name does not resolve, or the
// connection is taken and no greeting follows.
TEST(ServerAway, ClosedPortUnknownHostAndASilentListenerEndInBoundedTimeInPlainWords)
{
    TestEnv env;
    const QString closedPort = TestServer::ClosedPort();
    QTcpServer silent;
    // Takes the connection (the system does, in its queue) and never says a word.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // listen() was given no port, so the system picked a free one, which is known only from here
    // on.
    const QString silentPort = QString::number(silent.serverPort());
    const struct {
        QString host, port;
        const char* words;
        // The silent listener can only end by timeout, so its limit is the connect timeout plus
        // four seconds. The other two fail without waiting for a server's answer and get fixed
        // limits.
        qint64 atMostMs;
    } cases[] = {
        {"127.0.0.1", closedPort, "cannot be reached", 3000},
        {"yav-nowhere.invalid", "3306", "no computer of that name", 10000},
        {"127.0.0.1", silentPort, "does not answer", (platform::db::kConnectSeconds + 4) * 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        QElapsedTimer clock;
        clock.start();
        Connection conn;
        try {
            conn.open(cs(c.host, c.port, "mysql", "root", ""));
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.serverUnreachable());
            expectPlain(e.description(), "\"" + c.host + "\" (port " + c.port + ")");
            EXPECT_TRUE(e.description().contains(c.words)) << e.description().toStdString();
        }
        // Read after the catch block, so the time covers the failed open and the building of its
        // message.
        EXPECT_LT(clock.elapsed(), c.atMostMs);
    }
}
