/*
 * Runs the database connection against real MySQL-compatible servers: values written by SQL or as
 * bound parameters are read back through the result's fields, and errors are checked for what they
 * say. Most tests use the shared connection and a table t of their own, so the fixture must supply
 * a database without one. The outage tests start and stop a second server, leaving the shared one
 * alone. They follow one Connection object through a lost link: the statement that meets it fails,
 * and a later one opens a new link.
 */
#include "support/SecondServer.h"
#include "support/TestEnv.h"
#include "platform/db/Connection.h"
#include "shell/Globals.h"

#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Field;

// Adds nothing to the fixture but the suite's name. GoogleTest does not allow TEST and TEST_F in
// one suite, so tests without the fixture go under other names.
class DbConnection : public DbTest {};

TEST_F(DbConnection, ReadsTextNumbersAndNullDistinctFromEmpty)
{
    auto& c = shell::ObjConnection();
    c.execute("create table t (id int auto_increment primary key, a varchar(20), b int, d double)");
    // The three rows set a value, an empty text and NULL side by side in column a, and 7, NULL and
    // 0 in column b, so that none of them can pass for another.
    c.execute("insert into t (a, b, d) values ('x', 7, 2.5), ('', NULL, NULL), (NULL, 0, 0)");
    auto rs = c.execute("select a, b, d from t order by id");
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(0).text(), "x");
    // The column was created as b; names are matched without regard to case.
    EXPECT_EQ(rs.field("B").toLongLong(), 7);
    EXPECT_DOUBLE_EQ(rs.field("d").toDouble(), 2.5);
    rs.moveNext();
    EXPECT_FALSE(rs.field("a").isNull());
    EXPECT_EQ(rs.field("a").text(), "");
    EXPECT_TRUE(rs.field("b").isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.field("a").isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // After the last row there is no current record, and asking for a field throws instead of
    // giving an empty value.
    EXPECT_THROW(rs.field(0), DbError);
}

TEST_F(DbConnection, KeepsUnicodeAndLongTextWhole)
{
    auto& c = shell::ObjConnection();
    c.execute("create table t (h varchar(200), body longtext)");
    const QString heading = QString::fromUtf8("Circular No. 5 – assessee’s “return” ₹ नमस्ते");
    QString body;
    // 200000 letters are more than a 16-bit length can hold, and the multi-byte characters added
    // after them show that the end is neither cut nor garbled.
    for (int i = 0; i < 200000; ++i) body += QChar(u'a' + i % 26);
    body += QString::fromUtf8("–end’");
    c.execute("insert into t values (?, ?)", {heading, body});
    auto rs = c.execute("select h, body, length(body) from t");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("h").text(), heading);
    EXPECT_EQ(rs.field("body").text().size(), body.size());
    EXPECT_EQ(rs.field("body").text(), body);
    // Text written as a literal reads back the same as a bound one.
    c.execute(QStringLiteral("insert into t values ('%1', '')").arg(heading));
    // A count of 2 means that the bound row and the literal row hold the same characters as the
    // bound search value.
    EXPECT_EQ(c.execute("select count(*) from t where h = ?", {heading}).field(0).toLongLong(), 2);
}

TEST_F(DbConnection, BoundParametersAreNeverSql)
{
    auto& c = shell::ObjConnection();
    c.execute("create table t (name varchar(100))");
    // Holds a quote, a backslash before a quote and a comment mark, each of which would change the
    // statement if the text were pasted into it.
    const QString tricky = "O'Brien\\'; drop table t; --";
    c.execute("insert into t values (?)", {tricky});
    // Finding the row also proves that table t is still there.
    auto rs = c.execute("select name from t where name = ?", {tricky});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).text(), tricky);
    // An invalid QVariant is bound as NULL, not as an empty text.
    c.execute("insert into t values (?)", {QVariant()});
    EXPECT_EQ(c.execute("select count(*) from t where name is null").field(0).toLongLong(), 1);
}

TEST_F(DbConnection, ByNameReachesTheLaterOfTwoFieldsOfOneName)
{
    auto rs = shell::ObjConnection().execute("select 'stored' as Name, 'decoded' as Name, 3 as other");
    EXPECT_EQ(rs.field("name").text(), "stored");
    // The second argument counts the fields of that name from 0, so 1 is the second one; without
    // it the first is taken.
    EXPECT_EQ(rs.field("name", 1).text(), "decoded");
    EXPECT_EQ(rs.lastField("NAME").text(), "decoded");
    EXPECT_EQ(rs.indexOf("other"), 2);
    EXPECT_FALSE(rs.hasField("missing"));
}

TEST_F(DbConnection, ReportsRowCountsAndInsertIds)
{
    auto& c = shell::ObjConnection();
    c.execute("create table t (id int auto_increment primary key, v int)");
    c.execute("insert into t (v) values (1), (2), (3)");
    // The id is checked after an insert of one row, because for several rows MySQL reports the
    // first id it gave out, not the last.
    c.execute("insert into t (v) values (4)");
    EXPECT_EQ(c.lastInsertId(), 4);
    // The values 2, 3 and 4 are changed; the row with 1 is left out.
    EXPECT_EQ(c.execute("update t set v = 0 where v > 1").rowsAffected(), 3);
}

TEST_F(DbConnection, BinaryColumnsReadAsBytes)
{
    auto& c = shell::ObjConnection();
    auto rs = c.execute("select ENCODE('secret', 'key') as e, DECODE(ENCODE('secret', 'key'), 'key') as d");
    // ENCODE returns binary data, so the value stays a byte array and is not forced through a text
    // decoding. DECODE gives bytes too, which text() can still turn into a string.
    EXPECT_EQ(rs.field("e").value().typeId(), QMetaType::QByteArray);
    EXPECT_EQ(rs.field("d").text(), "secret");
}

// Rows come in blocks through bound buffers, and one by one when a long
// column is present; either way each value reads as it is stored.
TEST_F(DbConnection, EveryKindOfValueReadsTheSameInBlocksAndAlone)
{
    auto& c = shell::ObjConnection();
    c.execute("create table t (id int primary key, big bigint, d double, dec_ decimal(12,2), dt date, "
              "v varchar(40), l1 varchar(20) character set latin1, vb varbinary(16), body mediumtext, blob_ longblob)");
    const QString accents = QString::fromUtf8("Seán – ₹ नमस्ते 😀");
    const QString latin = QString::fromUtf8("Café Ünïcode");
    QString longText;
    for (int i = 0; i < 70000; ++i) longText += QChar(u'a' + i % 26);
    longText += QString::fromUtf8("ñ😀");  // past a piece boundary, multi-byte at the end
    // Multiplying by 7 and keeping the low byte runs through all 256 byte values, zero included:
    // index 37 gives 259, stored as 3.
    QByteArray longBlob(100000, '\0');
    for (int i = 0; i < longBlob.size(); ++i) longBlob[i] = char(i * 7);
    // More rows than one block holds, so values cross block boundaries.
    const int rows = 2500;
    for (int i = 0; i < rows; ++i) {
        // Odd rows hold NULL nearly everywhere but an empty text in v; even rows hold values.
        // Neighbouring rows thus differ, and a value or a NULL mark left over from the row before
        // would show.
        const bool odd = i % 2;
        c.execute("insert into t values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {i, odd ? QVariant() : QVariant(qlonglong(9000000000LL) + i), odd ? QVariant() : QVariant(0.5 + i),
                   odd ? QVariant() : QVariant(QStringLiteral("12.50")), odd ? QVariant() : QVariant(QStringLiteral("2001-02-03")),
                   odd ? QVariant(QString("")) : QVariant(accents + QString::number(i)), odd ? QVariant() : QVariant(latin),
                   QVariant(), odd ? QVariant() : QVariant(i == 2 ? longText : QStringLiteral("short")), QVariant()});
    }
    // The order of these updates matters, as the later ones overwrite single rows. In the end id 0
    // has its own bytes, id 3 is NULL, the other multiples of 3 have the bytes set here, a
    // remainder of 1 gives an empty value, and a remainder of 2 keeps the NULL from the insert.
    c.execute("update t set vb = unhex('00FF80275C5C') where id % 3 = 0");
    c.execute("update t set vb = '' where id % 3 = 1");
    c.execute("update t set vb = unhex('00FF80276105') where id = 0");
    // The long blob goes in as hex: bound text would be turned into UTF-8.
    c.execute(QStringLiteral("update t set blob_ = unhex('%1') where id = 4").arg(QString::fromLatin1(longBlob.toHex())));
    c.execute("update t set vb = ? where id = 3", {QVariant()});

    struct Check {
        const char* select;
        // True when the select has no long column. The second select puts body before l1 and vb,
        // so short columns are also read after a long one.
        bool blockRead;
    };
    for (const Check& q : {Check{"select id, big, d, dec_, dt, v, l1, vb from t order by id", true},
                           Check{"select id, big, d, dec_, dt, v, body, l1, vb, blob_ from t order by id", false}}) {
        SCOPED_TRACE(q.select);
        auto rs = c.execute(q.select);
        ASSERT_EQ(rs.recordCount(), rows);
        for (int i = 0; i < rows; ++i, rs.moveNext()) {
            SCOPED_TRACE(i);
            const bool odd = i % 2;
            // Stops at the first row out of step, since every later comparison would fail along
            // with it.
            ASSERT_EQ(rs.field("id").toLongLong(), i);
            EXPECT_EQ(rs.field("id").value().typeId(), QMetaType::LongLong);
            if (odd) {
                for (const char* n : {"big", "d", "dec_", "dt", "l1"}) EXPECT_TRUE(rs.field(n).isNull()) << n;
                EXPECT_FALSE(rs.field("v").isNull());
                EXPECT_EQ(rs.field("v").value(), QVariant(QString("")));
            } else {
                EXPECT_EQ(rs.field("big").value(), QVariant(qlonglong(9000000000LL) + i));
                EXPECT_EQ(rs.field("d").value(), QVariant(0.5 + i));
                // Decimals and dates arrive as text, so 12.50 keeps its last zero and does not
                // pass through a double.
                EXPECT_EQ(rs.field("dec_").value(), QVariant(QStringLiteral("12.50")));
                EXPECT_EQ(rs.field("dt").value(), QVariant(QStringLiteral("2001-02-03")));
                EXPECT_EQ(rs.field("v").text(), accents + QString::number(i));
                EXPECT_EQ(rs.field("l1").text(), latin);
            }
            const Field vb = rs.field("vb");
            // Holds for NULL as well: the type comes from the column, not from the value in the
            // row.
            EXPECT_EQ(vb.value().typeId(), QMetaType::QByteArray);
            // The explicit length is needed because the bytes begin with a zero, which would end a
            // plain C string. Rows 0 and 3 are tested before the rule for multiples of 3, which
            // they are exceptions to.
            if (i == 0) EXPECT_EQ(vb.value().toByteArray(), QByteArray("\x00\xff\x80'a\x05", 6));
            else if (i == 3) EXPECT_TRUE(vb.isNull());
            else if (i % 3 == 0) EXPECT_EQ(vb.value().toByteArray(), QByteArray("\x00\xff\x80'\\\\", 6));
            else if (i % 3 == 1) {
                EXPECT_FALSE(vb.isNull());
                EXPECT_TRUE(vb.value().toByteArray().isEmpty());
            } else EXPECT_TRUE(vb.isNull());
            if (!q.blockRead) {
                if (odd) EXPECT_TRUE(rs.field("body").isNull());
                else EXPECT_EQ(rs.field("body").text(), i == 2 ? longText : QStringLiteral("short"));
                const Field blob = rs.field("blob_");
                EXPECT_EQ(blob.value().typeId(), QMetaType::QByteArray);
                // Row 4 alone was given a blob; all the others must read as NULL.
                if (i == 4) EXPECT_EQ(blob.value().toByteArray(), longBlob);
                else EXPECT_TRUE(blob.isNull());
            }
        }
        EXPECT_TRUE(rs.eof());
    }
    // An empty result still knows its columns.
    auto none = c.execute("select id, v, body from t where id < 0");
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.fieldNames(), (QStringList{"id", "v", "body"}));
}

TEST_F(DbConnection, ErrorsCarryDescriptionNumberAndSource)
{
    try {
        shell::ObjConnection().execute("select * from no_such_table");
        // Reached only if the statement did not throw; without it the test would pass without
        // checking anything.
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("no_such_table")) << e.description().toStdString();
        EXPECT_EQ(e.number(), -2147467259);
        EXPECT_EQ(e.source(), "Microsoft OLE DB Provider for ODBC Drivers");
        // The server's own error code is kept apart from number(), which holds the general value
        // checked above.
        EXPECT_EQ(e.nativeError(), 1146);
    }
}

TEST_F(DbConnection, ClosedConnectionRefusesStatements)
{
    // This object was never given a connection string, so execute has nothing to open, unlike a
    // connection whose first opening failed.
    Connection c;
    EXPECT_FALSE(c.isOpen());
    EXPECT_THROW(c.execute("select 1"), DbError);
}

TEST_F(DbConnection, FailedLoginNeverShowsThePassword)
{
    Connection c;
    // The semicolon and the closing brace both have a meaning in a connection string, so this
    // value has to travel in its quoted form.
    const QString pwd = "Sup3r;Secret}pw";
    const QString cs = QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=%1; DATABASE=mysql; UID=nobody_here; PWD=%2;Port=%3;OPTION=18475")
                           .arg(TestServer::host(), platform::db::QuoteConnectionValue(pwd), TestServer::port());
    try {
        c.open(cs);
        FAIL() << "login accepted";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_FALSE(e.description().contains(pwd));
        // Looks for the part before the semicolon as well, because a message cut at that character
        // would still give away the beginning.
        EXPECT_FALSE(e.description().contains("Sup3r"));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("Sup3r"));
    }
}

TEST(ConnectionValue, OnlyValuesWithSpecialCharactersAreBraced)
{
    // Braces are put around a value with a semicolon or a brace, and a closing brace inside is
    // doubled: x}y becomes {x}}y}. An opening brace is not doubled, and a space needs no braces.
    struct Case { const char* in; const char* out; } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"with space", "with space"},
        {"a;b", "{a;b}"},
        {"x}y", "{x}}y}"},
        {"{z", "{{z}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::db::QuoteConnectionValue(c.in), QString(c.out)) << c.in;
}

// A server that stops and comes back: the same connection object goes on.
TEST(DbConnectionOutage, ALostLinkIsReopenedAndTheOutageIsSaidInPlainWords)
{
    SecondServer server;
    ASSERT_TRUE(server.start());
    Connection c;
    c.open(server.connectionString("mysql"));
    c.execute("CREATE DATABASE outage");
    // The table is named with its database in every statement, as the connection itself is opened
    // on mysql.
    c.execute("CREATE TABLE outage.t (a int)");
    c.execute("INSERT INTO outage.t VALUES (1)");

    auto expectPlainWords = [&](const DbError& e) {
        EXPECT_TRUE(e.serverUnreachable());
        const QString text = e.description();
        EXPECT_TRUE(text.contains("\"127.0.0.1\" (port " + server.port() + ")")) << text.toStdString();
        EXPECT_TRUE(text.contains("Your data is safe")) << text.toStdString();
        EXPECT_TRUE(text.contains("try again")) << text.toStdString();
        EXPECT_FALSE(text.contains("MariaDB") || text.contains("ODBC") || text.contains("[")) << text.toStdString();
    };

    ASSERT_TRUE(server.stop());
    for (int i = 0; i < 2; ++i) {  // every statement while it is away says the same
        try {
            c.execute("SELECT a FROM outage.t");
            ADD_FAILURE() << "a statement ran without a server";
        } catch (const DbError& e) {
            expectPlainWords(e);
        }
    }

    ASSERT_TRUE(server.start());
    // No call to open comes before this: execute notices that the link is gone and makes a new one
    // with the string it was opened with.
    auto rs = c.execute("SELECT a FROM outage.t");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).text(), "1");

    // A server that went away and came back between two statements: the one
    // that meets the broken link fails in plain words and is not sent again
    // (it may have run); the next one goes on a new link.
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    try {
        c.execute("INSERT INTO outage.t VALUES (2)");
        ADD_FAILURE() << "the statement on the broken link was not reported";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.serverUnreachable());
        EXPECT_TRUE(e.description().contains("Your data is safe")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("try again")) << e.description().toStdString();
    }
    c.execute("INSERT INTO outage.t VALUES (3)");
    // The 2 is missing, so the failed insert was not repeated behind the caller's back, while the
    // 3 went through on the new link.
    EXPECT_EQ(c.execute("SELECT GROUP_CONCAT(a ORDER BY a) FROM outage.t").field(0).text(), "1,3");
}

TEST(DbConnectionOutage, AServerAwayAtTheOpeningIsReachedByALaterStatement)
{
    SecondServer server;
    Connection c;
    try {
        // The server has not been started yet, but its connection string can already be asked for.
        c.open(server.connectionString("mysql"));
        ADD_FAILURE() << "opened without a server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.serverUnreachable());
        EXPECT_TRUE(e.description().contains("cannot be reached")) << e.description().toStdString();
    }
    EXPECT_FALSE(c.isOpen());
    ASSERT_TRUE(server.start());
    // The failed open left its settings in the object, so the first statement after the server
    // starts opens the link.
    EXPECT_EQ(c.execute("SELECT 7").field(0).text(), "7");
    EXPECT_TRUE(c.isOpen());
    // A connection closed on purpose stays closed.
    c.close();
    EXPECT_THROW(c.execute("SELECT 1"), DbError);
}

// Every opening, the first and one after a broken link, bounds the session's
// waits for locks of other connections; the server's own settings stay.
TEST_F(DbConnection, TheSessionWaitsForLocksOfOthersTenSecondsAtMost)
{
    // Read before the connection is opened, to be compared with the same query at the end.
    const QString globals = Scalar("SELECT CONCAT(@@GLOBAL.lock_wait_timeout, '/', @@GLOBAL.innodb_lock_wait_timeout)");
    Connection c;
    c.open(TestServer::ConnectionString(database));
    auto session = [&] {
        return c.execute("SELECT CONCAT(@@SESSION.lock_wait_timeout, '/', @@SESSION.innodb_lock_wait_timeout)")
            .field(0)
            .text();
    };
    EXPECT_EQ(session(), "10/10");
    const QString id = c.execute("SELECT CONNECTION_ID()").field(0).text();
    // Breaks the link from another connection while the server keeps running, so that c has to
    // open a second session.
    Admin("KILL CONNECTION " + id);
    // This statement meets the broken link and fails; the call of session() after it is the one
    // that opens the new link.
    EXPECT_THROW(c.execute("SELECT 1"), DbError);
    EXPECT_EQ(session(), "10/10");
    // A different id proves that the limits were read from a new session and not from the old one.
    EXPECT_NE(c.execute("SELECT CONNECTION_ID()").field(0).text(), id);
    EXPECT_EQ(Scalar("SELECT CONCAT(@@GLOBAL.lock_wait_timeout, '/', @@GLOBAL.innodb_lock_wait_timeout)"), globals);
    EXPECT_NE(globals, "10/10") << "the server's own settings must differ for this test to tell";
}
