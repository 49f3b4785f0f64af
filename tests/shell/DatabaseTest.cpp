/*
 * Tests the shell's database functions: building the connection string, opening the shared
 * connection, flushing it, and adding missing columns and row keys. The functions read their
 * settings from shell globals such as ServerName, so a test sets those before the call. Many tests
 * then check two things: what the server holds afterwards, through a query, and which message
 * boxes a FakeDialogs in scope has recorded. An empty box list proves silence, and an exact count
 * proves that each failure was shown once. The tests on the DbTest fixture find the shared
 * connection already usable, while the lock test opens it on a server of its own.
 */
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/SecondServer.h"
#include "support/TestEnv.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

// Adds nothing to DbTest; it only gives the tests around shell::ObjConnection() a suite name of
// their own.
class SharedConnection : public DbTest {};

TEST(ConnectionString, IsWrittenExactlyWithItsBlanks)
{
    TestEnv env;
    shell::ServerName = "LOCALHOST";
    shell::DatabaseUser = "root";
    shell::DatabasePassword = "pw";
    shell::ServerPort = "3306";
    // The whole text is compared, blanks included: one follows each semicolon up to PWD, but none
    // stands before Port or OPTION. A plain value such as pw gets no braces.
    EXPECT_EQ(shell::BuildConnectionString("VANTORIX"),
              "DRIVER={MySQL ODBC 3.51 Driver}; SERVER=LOCALHOST; DATABASE=VANTORIX; UID=root; PWD=pw;Port=3306;OPTION=18475");
}

TEST(ConnectionString, ValueWithSemicolonCannotAddAttributes)
{
    TestEnv env;
    shell::ServerName = "h";
    shell::DatabaseUser = "u";
    shell::DatabasePassword = "x;DATABASE=other";
    shell::ServerPort = "1";
    // The semicolon in the password makes the value come out in braces, so the driver reads
    // "x;DATABASE=other" as one password and d stays the only database named.
    EXPECT_EQ(shell::BuildConnectionString("d"),
              "DRIVER={MySQL ODBC 3.51 Driver}; SERVER=h; DATABASE=d; UID=u; PWD={x;DATABASE=other};Port=1;OPTION=18475");
}

TEST_F(SharedConnection, LocalhostInAnyCaseReachesTheServerOverTcp)
{
    // The connection is released first so that OpenConnection has to connect anew under the name
    // being tested.
    shell::ReleaseObjConnection();
    for (const char* name : {"localhost", "LocalHost"}) {
        shell::ServerName = name;
        FakeDialogs dialogs;
        shell::OpenConnection();
        EXPECT_TRUE(shell::ObjConnection().isOpen()) << name;
        EXPECT_TRUE(dialogs.boxes.empty());
        // Without this release the second spelling would find the connection of the first pass
        // still open and prove nothing.
        shell::ReleaseObjConnection();
    }
}

// A refused opening says so once, in plain words, and the program ends; only
// a server other than the local one gets Explorer started at it as well.
TEST_F(SharedConnection, AFailedOpeningShowsOnePlainBoxAndEnds)
{
    const struct {
        const char* server;
        bool explorer;
    } cases[] = {{"localhost", false}, {"127.0.0.1", true}};  // the local address is not "LOCALHOST"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        shell::ReleaseObjConnection();
        // Both fakes live inside the loop, so their lists start empty for each case and the counts
        // below belong to one opening.
        FakeDialogs dialogs;
        FakeLauncher launcher;
        shell::ServerName = c.server;
        shell::DatabaseUser = "no_such_user";
        shell::DatabasePassword = "TopSecret9";
        platform::SetAppTitle("Yav Form");
        // The end of the program arrives as an exception, which lets the test catch it and look at
        // the state left behind.
        EXPECT_THROW(shell::OpenConnection(), shell::ProgramEnd);
        EXPECT_FALSE(shell::ObjConnection().isOpen());
        // An ASSERT, because the lines below read boxes[0] and must not run on an empty list.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        const QString text = dialogs.boxes[0].prompt;
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbCritical | platform::vbOKOnly);
        EXPECT_EQ(dialogs.boxes[0].title, "Yav Form");
        EXPECT_TRUE(text.contains("refused the user \"no_such_user\"")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString("\"%1\" (port %2)").arg(c.server, shell::ServerPort))) << text.toStdString();
        EXPECT_TRUE(text.contains("config.lan")) << text.toStdString();
        // The box may name the user, the server and the port, but neither the password nor the
        // driver's own wording.
        EXPECT_FALSE(text.contains("TopSecret9"));
        EXPECT_FALSE(text.contains("[ma-") || text.contains("Access denied")) << text.toStdString();
        // The flush on the closed connection stays silent.
        shell::FlushDatabase();
        EXPECT_EQ(dialogs.boxes.size(), 1u);
        if (c.explorer) {
            ASSERT_EQ(launcher.starts.size(), 1u);
            EXPECT_EQ(launcher.starts[0].program, "explorer");
            // The literal stands for two backslashes, so Explorer gets the server as a network
            // path.
            EXPECT_EQ(launcher.starts[0].arguments, QStringList{QString("\\\\") + c.server});
            EXPECT_EQ(launcher.starts[0].style, platform::WindowStyle::Hidden);
        } else {
            EXPECT_TRUE(launcher.starts.empty());
        }
    }
}

TEST_F(SharedConnection, TableExistsMatchesLikeAPattern)
{
    EXPECT_FALSE(shell::TableExists("FM_Forms"));
    shell::ObjConnection().execute("create table FMXForms (a int)");
    EXPECT_TRUE(shell::TableExists("FM_Forms"));  // "_" stands for any one character
    // Case does not matter either: fmxforms finds FMXForms.
    EXPECT_TRUE(shell::TableExists("fmxforms"));
    // "_" covers exactly one character, so this pattern needs eleven characters and FMXForms, with
    // eight, cannot match it.
    EXPECT_FALSE(shell::TableExists("FM_Category"));
}

TEST_F(SharedConnection, FlushRunsOnAnOpenConnectionWithoutMessages)
{
    FakeDialogs dialogs;
    shell::ObjConnection().execute("create table t (a int)");
    shell::FlushDatabase();
    EXPECT_TRUE(dialogs.boxes.empty());
    // The read lock of the ninth statement was released by the tenth.
    shell::ObjConnection().execute("insert into t values (1)");
    EXPECT_EQ(Scalar("select count(*) from t"), "1");
}

// Another computer holds a table (LOCK TABLES) on a server of the test's own,
// so the read lock that waits for it stalls no other test.
TEST(FlushAgainstALockedTable, TheReadLockGivesUpInSecondsAndTheSessionKeepsItsBound)
{
    TestEnv env;
    SecondServer server;
    ASSERT_TRUE(server.start());
    // Table locks belong to a session, so the holder and the later writer each need a connection
    // of their own to act as other computers.
    platform::db::Connection admin, holder, writer;
    // The mysql database exists on a new server, so admin can connect before office has been
    // created.
    admin.open(server.connectionString(QStringLiteral("mysql")));
    admin.execute(QStringLiteral("CREATE DATABASE office"));
    holder.open(server.connectionString(QStringLiteral("office")));
    holder.execute(QStringLiteral("create table t (a int)"));
    // Both tables are made before the lock, because a session under LOCK TABLES can reach only the
    // tables it has locked. u stays unlocked for the writer further down.
    holder.execute(QStringLiteral("create table u (a int)"));
    holder.execute(QStringLiteral("LOCK TABLES t WRITE"));
    shell::ObjConnection().open(server.connectionString(QStringLiteral("office")));

    FakeDialogs dialogs;
    QElapsedTimer timer;
    timer.start();
    shell::FlushDatabase();
    const qint64 ms = timer.elapsed();
    // With the session's own bound it would wait 10 s, holding up every writer.
    EXPECT_LT(ms, (shell::kFlushLockWaitSeconds + 3) * 1000) << ms;
    EXPECT_TRUE(dialogs.boxes.empty());
    // Whatever shorter bound the flush waits under, the session variable must read
    // kLockWaitSeconds again, or later statements on this connection would give up too early.
    EXPECT_EQ(shell::ObjConnection().execute(QStringLiteral("select @@session.lock_wait_timeout")).field(0).text(),
              QString::number(platform::db::kLockWaitSeconds));
    // The read lock is gone: another computer writes at once.
    writer.open(server.connectionString(QStringLiteral("office")));
    timer.restart();
    // The row goes into u because t is still locked by the holder. Only a read lock left over from
    // the flush could hold this insert up.
    writer.execute(QStringLiteral("insert into u values (1)"));
    EXPECT_LT(timer.elapsed(), 2000);
    holder.execute(QStringLiteral("UNLOCK TABLES"));
    // The shared connection outlives this test but its server does not, so it is closed here.
    shell::ObjConnection().close();
}

TEST_F(SharedConnection, AddColumnFillsByKindAndLeavesWhatIsThere)
{
    // The cases run in order on one database, and tables stay from one to the next: the third
    // creates t, so the fourth has to drop it first. A kind of N fills with a number and C with a
    // character.
    struct Case {
        const char* what;
        std::vector<const char*> setup;
        const char *table, *column, *type, *fill, *kind;
        const char* query;
        const char* expected;
    } cases[] = {
        {"every row filled by number",
         {"create table FM_Category (cat_id int(3) primary key, catname char(50))",
          "insert into FM_Category values (1, 'A'), (2, 'B')"},
         "FM_Category", "IsMasterRec", "Tinyint(1) NOT NULL", "0", "N",
         "select count(*) from FM_Category where IsMasterRec = 0", "2"},
        {"every row filled by character", {"create table FM_circ (id int)", "insert into FM_circ values (1)"},
         "FM_circ", "DocType", "varchar(1) NOT NULL", "C", "C", "select DocType from FM_circ", "C"},
        {"an existing column of another case is left alone",
         {"create table t (ismasterrec int)", "insert into t values (5)"},
         "t", " IsMasterRec ", "Tinyint(1) NOT NULL", "0", "N", "select ismasterrec from t", "5"},
        {"no fill runs no update", {"drop table t", "create table t (a int)", "insert into t values (1)"},
         "t", "k", "varchar(3) NOT NULL", "", "N", "select concat('[', k, ']') from t", "[]"},
    };
    for (const Case& k : cases) {
        FakeDialogs dialogs;
        for (const char* sql : k.setup) shell::ObjConnection().execute(sql);
        // In the third case the name comes with blanks around it and in another case, yet it must
        // be recognised as ismasterrec. Otherwise the fill of 0 would replace the 5.
        shell::AddColumnIfMissing(k.table, k.column, k.type, k.fill, k.kind);
        // The last case relies on concat giving NULL for a NULL argument: "[]" shows that k was
        // added and that the old row holds an empty text, not NULL.
        EXPECT_EQ(Scalar(k.query), k.expected) << k.what;
        EXPECT_TRUE(dialogs.boxes.empty()) << k.what;
    }
}

TEST_F(SharedConnection, AddColumnOnAMissingTableShowsEachFailureAndGoesOn)
{
    // The function does not stop at its first failure. Without a fill a missing table gives two
    // boxes; with a fill the update fails as well and gives the third.
    struct Case { const char* fill; size_t boxes; } cases[] = {{"0", 3}, {"", 2}};
    for (const auto& k : cases) {
        FakeDialogs dialogs;
        shell::AddColumnIfMissing("no_table", "c", "int", k.fill, "n");
        ASSERT_EQ(dialogs.boxes.size(), k.boxes) << k.fill;
        for (const auto& b : dialogs.boxes) {
            EXPECT_EQ(b.style, platform::vbOKOnly);
            EXPECT_TRUE(b.prompt.contains("no_table"));
            // The error number starts right after the line break, and the source name follows it
            // without a blank.
            EXPECT_TRUE(b.prompt.contains("\r\n-2147467259Microsoft OLE DB Provider for ODBC Drivers"))
                << b.prompt.toStdString();
        }
    }
}


TEST_F(SharedConnection, AColumnThatAnotherComputerAddedMeanwhileIsNeitherReportedNorFilledAgain)
{
    // The column is there but unseen by the field scan (as when another
    // computer's start added it between this one's scan and its ALTER); that
    // start's check has marked a row since.
    auto& c = shell::ObjConnection();
    // An INVISIBLE column is left out of "select *", so a scan of the selected fields misses it
    // and the ALTER then runs into a duplicate name.
    c.execute("create table flags (id int primary key, IsMasterRec tinyint(1) NOT NULL DEFAULT 0 INVISIBLE)");
    // The columns are named because an insert without a column list would not expect a value for
    // the invisible one.
    c.execute("insert into flags (id, IsMasterRec) values (1, 1), (2, 0)");
    FakeDialogs dialogs;
    shell::AddColumnIfMissing("flags", "IsMasterRec", "Tinyint(1) NOT NULL", "0", "N");
    // The streamed prompt is evaluated only when the expectation fails, which means that there is
    // a box to read.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    // A second fill with 0 would give "0,0"; the 1 kept in the first row shows that no update ran.
    EXPECT_EQ(c.execute("select group_concat(IsMasterRec order by id) from flags").field(0).text(), "1,0");
    // Any other failure of the ALTER is still shown.
    shell::AddColumnIfMissing("flags", "Broken", "no_such_type", "", "N");
    // The first call left the list empty, so this one box comes from the unknown type. With no
    // fill given, no update follows to add another.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

namespace {
// ALTER statements the shared connection has run in its session.
long long altersRun()
{
    // Each row of the result holds a name and a value, so field(1) is the count. It grows for as
    // long as the session lasts, which is why callers compare it with an earlier reading.
    return shell::ObjConnection().execute("show session status like 'Com_alter_table'").field(1).toLongLong();
}
}  // namespace

TEST_F(SharedConnection, ATableWithoutAPrimaryKeyGetsAnInvisibleOneOnce)
{
    auto& c = shell::ObjConnection();
    c.execute("create table TblYavPAD (cCodeNo varchar(10) not null, vNote longtext not null, cPrjName varchar(50) not null)");
    // A1 and YavForm both appear twice, so neither column could serve as a key by itself.
    c.execute("insert into TblYavPAD values ('A1', 'one', 'YavForm'), ('A1', 'two', 'YavTax'), ('B2', 'three', 'YavForm')");
    FakeDialogs dialogs;
    const long long before = altersRun();
    shell::AddRowKeyIfMissing("TblYavPAD");
    EXPECT_EQ(altersRun(), before + 1);
    EXPECT_EQ(Scalar("select concat_ws(' ', column_key, extra) from information_schema.columns where table_schema = "
                     "database() and table_name = 'tblyavpad' and column_name = 'yav_row_key'"),
              "PRI auto_increment, INVISIBLE");
    // The rows keep their order and values; each has a key of its own.
    EXPECT_EQ(Scalar("select group_concat(concat(yav_row_key, ':', vNote) order by yav_row_key) from TblYavPAD"),
              "1:one,2:two,3:three");
    // A caller that selects every column must still get the three it knows; INVISIBLE keeps the
    // new key out of that list.
    EXPECT_EQ(c.execute("select * from TblYavPAD").fieldNames(), (QStringList{"cCodeNo", "vNote", "cPrjName"}));

    // A second start finds the key and runs no ALTER.
    shell::AddRowKeyIfMissing("TblYavPAD");
    // The name in lower case must lead to the same table and its key, or a second ALTER would be
    // tried.
    shell::AddRowKeyIfMissing("tblyavpad");
    EXPECT_EQ(altersRun(), before + 1);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
}

TEST_F(SharedConnection, TablesWithAKeyOfTheirOwnAndViewsAreLeftAlone)
{
    auto& c = shell::ObjConnection();
    c.execute("create table FM_Category (cat_id int(3) primary key, catname char(50))");
    // There is no primary key here, but a unique key over a NOT NULL column identifies each row
    // just as well.
    c.execute("create table keyed (code varchar(10) not null, unique key (code))");
    // A view whose name holds the LIKE wildcard beside a table that the pattern would match.
    c.execute("create table FMxcirc (id int)");
    // FMxcirc has no key, so a check that took it for the view would run an ALTER and change the
    // count below.
    c.execute("create view FM_circ as select id from FMxcirc");
    FakeDialogs dialogs;
    const long long before = altersRun();
    for (const char* table : {"FM_Category", "keyed", "FM_circ"}) shell::AddRowKeyIfMissing(table);
    EXPECT_EQ(altersRun(), before);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    // The whole schema is searched, so a key added to FMxcirc by mistake would show up too.
    EXPECT_EQ(Scalar("select count(*) from information_schema.columns where table_schema = database() and "
                     "column_name = 'yav_row_key'"),
              "0");
}

TEST_F(SharedConnection, AMissingTableShowsItsFailureAsTheColumnUpgradeDoes)
{
    FakeDialogs dialogs;
    shell::AddRowKeyIfMissing("no_table");
    // One box is enough here, where AddColumnIfMissing shows two or three for a missing table.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbOKOnly);
    EXPECT_TRUE(dialogs.boxes[0].prompt.contains("no_table")) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_TRUE(dialogs.boxes[0].prompt.contains("\r\n-2147467259Microsoft OLE DB Provider for ODBC Drivers"));
}
