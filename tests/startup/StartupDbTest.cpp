/*
 * Runs the start, and its separate steps, against a real server and compares what is left in the
 * tables. The suite line or config.lan selects the mode; the standalone path adds the splash, the
 * version guard and the note table to the catalogue check. StartUpOnServer begins without a shared
 * connection, so tests that call a step directly must open one first, while VersionGuard begins
 * with it open. Fake dialogs record boxes and supply answers. The last test starts this program
 * again as two child processes to let two catalogue checks run at the same time.
 */
#include "platform/os/SingleInstance.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "startup/FormsDatabaseCheck.h"
#include "startup/InstanceAndVersion.h"
#include "startup/StartSequence.h"
#include "startup/StartupSteps.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"
#include "StartFixture.h"

#include <QApplication>
#include <QProcess>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>
#include <QDeadlineTimer>
#include <QDir>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

class StartUpOnServer : public StartOnTheTestServer {
protected:
    // Counted from 0, field 4 is the suite flag, field 5 the data folder and field 12 the port,
    // with six empty fields between the last two.
    QString suiteLine(const QString& flag)
    {
        return QString("Suite,%1,%2,%3,%4,%5,,,,,,,%6").arg(database, TestServer::host(), TestServer::user(), flag, data,
                                                           TestServer::port());
    }
    // Writes the standalone settings. The user field holds qor, yet the standalone test expects
    // DatabaseUser to be root afterwards, so the field is not simply copied. The password field is
    // empty.
    void lanFile()
    {
        env->write("config.lan", QString("YavForm,%1,qor,%2,%3,1,,%4\r\n")
                                     .arg(database, TestServer::host(), data, TestServer::port())
                                     .toUtf8());
    }
};

TEST_F(StartUpOnServer, SuiteModeChecksTheCatalogueButRunsNoVersionGuard)
{
    FakeDialogs dialogs;
    FakeLauncher launcher;
    ASSERT_TRUE(startup::StartUp(suiteLine("true")));
    // The message reads boxes[0], which is evaluated only when the check fails, and then there is
    // at least one box.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_TRUE(shell::SuiteMode);
    EXPECT_NE(ShownTopLevel("MDIMain"), nullptr);
    EXPECT_EQ(ShownTopLevel("Frm_Splash"), nullptr);
    EXPECT_EQ(Scalar("select count(*) from FM_Category"), "33");
    EXPECT_EQ(Scalar("select count(*) from FM_Forms"), "995");
    // Neither the version table nor the note table may exist, which shows that the standalone
    // steps were left out in suite mode.
    EXPECT_EQ(Scalar("select count(*) from information_schema.tables where table_schema = database() and "
                     "table_name in ('dbversion', 'tblyavpad')"),
              "0");
    EXPECT_FALSE(QFile::exists(env->path("config.lan")));
}

TEST_F(StartUpOnServer, StandaloneRunsTheSplashStepsFromTheLanFile)
{
    lanFile();
    FakeDialogs dialogs;
    FakeLauncher launcher;
    ASSERT_TRUE(startup::StartUp(""));
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    EXPECT_FALSE(shell::SuiteMode);
    EXPECT_EQ(shell::DatabaseUser, "root");
    QWidget* main = ShownTopLevel("MDIMain");
    ASSERT_NE(main, nullptr);
    // The splash goes once the main window is on the screen, never before.
    const QDeadlineTimer deadline(20000);
    // StartUp may return while the splash is still up. Events have to be handled here for the
    // windows to change, and the deadline of 20 seconds keeps a splash that stays from hanging the
    // test.
    while (ShownTopLevel("Frm_Splash") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ShownTopLevel("Frm_Splash"), nullptr);
    // isExposed asks whether the window system really shows the window, which isVisible alone does
    // not tell.
    EXPECT_TRUE(main->windowHandle()->isExposed());
    EXPECT_EQ(Scalar("select concat_ws('.',major,minor,revision) from dbversion where Prj_Name='Yav Form'"), "12.5.3");
    EXPECT_EQ(Scalar("select count(*) from TblYavPAD"), "0");
    EXPECT_EQ(Scalar("select count(*) from FM_Forms where IsMasterRec = 1"), "995");
}

TEST_F(StartUpOnServer, FalseSuiteFlagTakesTheLanFileOverTheCommandLine)
{
    lanFile();
    FakeDialogs dialogs;
    // The flag in field 4 is 0, so the other values on this line must lose to config.lan. They
    // name a database and a folder that differ from the file's, which makes a mix-up visible.
    const QString line = QString("x,otherdb,otherserver,u,0,/nowhere,,,,,").toUtf8();
    ASSERT_TRUE(startup::StartUp(line));
    EXPECT_EQ(shell::DatabaseName, database);
    EXPECT_EQ(shell::DataPath, data);
}

TEST_F(StartUpOnServer, AServerThatDropsMidStartEndsItWithTheErrorsDescription)
{
    lanFile();
    // The guard's first read waits on the server, which drops the connection meanwhile.
    Admin(QString("create view `%1`.dbversion as select 'Yav Form' as Prj_Name, 12 as Major, 5 as Minor, 3 as Revision "
                  "from (select sleep(20) as s) as w")
              .arg(database));
    std::atomic<bool> killed{false};
    // StartUp blocks this thread, so the connection is cut from a second one with its own
    // connection. It looks for the start's statement every 25 ms, up to 400 times, and so gives up
    // by itself if the statement does not come. Its own query begins with select id and cannot
    // match the pattern.
    std::thread server([&] {
        platform::db::Connection c;
        c.open(TestServer::ConnectionString("mysql"));
        for (int i = 0; i < 400 && !killed; ++i) {
            auto rs = c.execute(QString("select id from information_schema.processlist where db = '%1' and info like "
                                        "'select * from dbversion%'")
                                    .arg(database));
            if (!rs.eof()) {
                c.execute("kill connection " + rs.field(0).text());
                killed = true;
            } else {
                QThread::msleep(25);
            }
        }
    });
    FakeDialogs dialogs;
    QElapsedTimer clock;
    clock.start();
    const bool shown = startup::StartUp("");
    // Joined before the first ASSERT, because an ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    server.join();
    ASSERT_TRUE(killed);
    EXPECT_FALSE(shown);
    // The limit lies below the 20 seconds of the sleep, so a start that waited for the view to
    // finish would fail here.
    EXPECT_LT(clock.elapsed(), 15000);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_FALSE(dialogs.boxes[0].prompt.isEmpty());
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbOKOnly);
    EXPECT_EQ(ShownTopLevel("MDIMain"), nullptr);
    // What runs afterwards opens the connection again and never hangs.
    shell::FlushDatabase();
    EXPECT_TRUE(shell::ObjConnection().isOpen());
    // Still the one box from the start: opening the connection again must not show another.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(StartUpOnServer, TablesFromBeforeTheFlagAndKindColumnsAreUpgraded)
{
    // The fixture released the shared connection and StartUp is not called here, so the test opens
    // it itself. DataPath is set by hand below for the same reason.
    shell::ObjConnection().open(shell::BuildConnectionString(database));
    auto& c = shell::ObjConnection();
    // The three tables lack IsMasterRec and DocType, so the check has to add those columns before
    // it can fill or compare rows.
    c.execute("create table FM_Category (cat_id int(3) Primary Key, catname char(50))");
    c.execute("create table FM_Forms (frmname text, frmid int(5), frmpath varchar(255), cat_id int(3))");
    c.execute("create table FM_circ (id double, Cirname varchar(200) NOT NULL, FrmPath varchar(255) NOT NULL, "
              "CirDate varchar(255) NOT NULL)");
    c.execute("insert into FM_circ values (1, 'Old circular', 'a.hex', '01/04/2001'), (2, 'Another', 'b.hex', '02/04/2001')");
    shell::DataPath = data;
    FakeDialogs dialogs;
    startup::CheckFormsDatabase();
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    // Both old rows must be marked C, joined in id order to CC.
    EXPECT_EQ(Scalar("select group_concat(DocType order by id separator '') from FM_circ"), "CC");
    EXPECT_EQ(Scalar("select count(*) from FM_Category where IsMasterRec = 1"), "33");
    EXPECT_EQ(Scalar("select count(*) from FM_Forms where IsMasterRec = 1"), "995");
    // The three columns are IsMasterRec in the category and form tables and DocType in FM_circ,
    // and none of them may allow null.
    EXPECT_EQ(Scalar("select count(*) from information_schema.columns where table_schema = database() and "
                     "column_name in ('IsMasterRec', 'DocType') and is_nullable = 'NO'"),
              "3");
}

TEST_F(StartUpOnServer, TheCatalogueCheckEndsAtItsFirstFailingStatement)
{
    // The connection failed to open: the first CREATE fails and nothing is shown.
    FakeDialogs dialogs;
    // SetUp released the connection and nothing here opens it again. The error must reach the
    // caller as a DbError and not be turned into a box.
    EXPECT_THROW(startup::CheckFormsDatabase(), platform::db::DbError);
    EXPECT_TRUE(dialogs.boxes.empty());
}

class VersionGuard : public DbTest {
protected:
    // Puts one version into the table, creating the table if needed. It does not replace a row
    // that is there, so a loop must drop the table between versions. The text needs three parts
    // separated by dots, since p[2] is read unchecked.
    void stored(const char* version)
    {
        const QStringList p = QString(version).split('.');
        shell::ObjConnection().execute("Create Table If Not Exists DBVersion (Prj_Name varchar(50) not null, Major Integer not "
                                "null, Minor Integer not null, Revision Integer not null);");
        shell::ObjConnection().execute(QString("insert into dbversion values ('Yav Form', %1, %2, %3)").arg(p[0], p[1], p[2]));
    }
    QString version()
    {
        return Scalar("select concat_ws('.',major,minor,revision) from dbversion where Prj_Name='Yav Form'");
    }
    // Builds the whole expected message, with its line ends and double spaces, because the tests
    // compare it exactly. closing is the last line, which differs between a refusal and a
    // question.
    static QString text(const char* last, const char* closing)
    {
        return QString("Last Version used: %1\r\nCurrent Version : 12.5.3\r\n\r\nWARNING : \r\nYou have already used "
                       "higher version of  this Product.\r\nKindly continue with same or higher version otherwise your "
                       "database may be damaged.\r\n\r\n%2")
            .arg(last, closing);
    }
};

TEST_F(VersionGuard, ANewDatabaseGetsTheRunningVersion)
{
    FakeDialogs dialogs;
    // The return value is false when the version is new, equal or raised. In these tests it is
    // true only after the user agreed to go on with a lower version.
    EXPECT_FALSE(startup::CheckDatabaseVersion());
    EXPECT_EQ(version(), "12.5.3");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(VersionGuard, OlderAndEqualVersionsPassSilentlyAndAreRaised)
{
    // The parts are compared as numbers from the left, and the first difference decides. 9.12.4 is
    // older because 9 is below 12, although its minor 12 is above 5; 12.4.99 is older because 4 is
    // below 5, whatever the revision.
    for (const char* v : {"12.5.3", "9.12.4", "12.4.99"}) {
        shell::ObjConnection().execute("drop table if exists dbversion");
        stored(v);
        FakeDialogs dialogs;
        EXPECT_FALSE(startup::CheckDatabaseVersion()) << v;
        EXPECT_TRUE(dialogs.boxes.empty()) << v;
        EXPECT_EQ(version(), "12.5.3") << v;
    }
}

TEST_F(VersionGuard, ANewerMajorOrMinorIsAConflict)
{
    for (const char* v : {"12.6.0", "13.0.0"}) {
        shell::ObjConnection().execute("drop table if exists dbversion");
        stored(v);
        FakeDialogs dialogs;
        // The conflict leaves as an exception, after one box without a choice, and the stored
        // version must stay as it was.
        EXPECT_THROW(startup::CheckDatabaseVersion(), shell::ProgramEnd) << v;
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, text(v, "Please update your product and try again!!!"));
        EXPECT_EQ(dialogs.boxes[0].style, platform::vbCritical);
        EXPECT_EQ(dialogs.boxes[0].title, "Version Conflict");
        EXPECT_EQ(version(), v);
    }
}

TEST_F(VersionGuard, ANewerRevisionAsksAndYesLowersTheStoredVersion)
{
    // Compared as text, 10 would come before 3 and the newer revision would pass without a
    // question.
    stored("12.5.10");  // 10 is compared with 3 as a number
    FakeDialogs dialogs;
    // The answer has to be queued before the call, because the guard asks while it runs.
    dialogs.answers = {platform::vbYes};
    EXPECT_TRUE(startup::CheckDatabaseVersion());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, text("12.5.10", "Do you want continue..?"));
    EXPECT_EQ(dialogs.boxes[0].style, platform::vbQuestion | platform::vbYesNo);
    EXPECT_EQ(dialogs.boxes[0].title, "Version Conflict");
    EXPECT_EQ(version(), "12.5.3");
}

TEST_F(VersionGuard, NoToTheNewerRevisionEndsTheProgram)
{
    stored("12.5.4");
    FakeDialogs dialogs;
    // The counterpart of Yes: the program ends and 12.5.4 remains, so a later start meets the same
    // question.
    dialogs.answers = {platform::vbNo};
    EXPECT_THROW(startup::CheckDatabaseVersion(), shell::ProgramEnd);
    EXPECT_EQ(version(), "12.5.4");
}

TEST_F(StartUpOnServer, ALaterStartChangesNoCatalogueRow)
{
    lanFile();
    FakeDialogs dialogs;
    ASSERT_TRUE(startup::StartUp(""));
    // One checksum stands for the whole table. The rows are sorted first, so their order in
    // storage does not matter.
    const QString sum = "select md5(group_concat(concat_ws('|', frmname, frmid, frmpath, cat_id, IsMasterRec) order by "
                        "cat_id, frmid, frmname separator '\\n')) from FM_Forms";
    const QString cats = "select md5(group_concat(concat_ws('|', cat_id, catname, IsMasterRec) order by cat_id)) from "
                         "FM_Category";
    // group_concat cuts its result at this length, and a change after the cut would go unseen. The
    // limit belongs to a session, so it is raised for the Admin connection as well as for the
    // shared one.
    Admin("SET SESSION group_concat_max_len = 4194304");
    shell::ObjConnection().execute("SET SESSION group_concat_max_len = 4194304");
    const QString forms1 = Scalar(sum), cats1 = Scalar(cats);
    startup::CheckFormsDatabase();
    EXPECT_EQ(Scalar(sum), forms1);
    EXPECT_EQ(Scalar(cats), cats1);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(QString::fromLatin1(env->read("app/YavForm.ini")), "[Product]\r\nYavForm\r\n[Version]\r\n12.5.3\r\n");
}

namespace {
// Reads the server's count of ALTER TABLE statements for the shared connection alone. Being a
// session value it is not disturbed by other clients, but it starts again when the connection is
// reopened. The result row is name and value, hence field 1.
long long altersRun()
{
    return shell::ObjConnection().execute("show session status like 'Com_alter_table'").field(1).toLongLong();
}
}  // namespace

TEST_F(StartUpOnServer, TheFourTablesWithoutAKeyGetAnInvisibleOneOnceAndSelectStarDoesNotSeeIt)
{
    // A database of an earlier version: the four tables as their own statements
    // make them, with rows, and a notification index of two lines.
    Admin(QString("create table `%1`.DBVersion (Prj_Name varchar(50) not null, Major Integer not null, Minor Integer "
                  "not null, Revision Integer not null)").arg(database));
    // A row of another program stands beside this one's, so the upgrade must keep rows that are
    // not its own.
    Admin(QString("insert into `%1`.dbversion values ('Yav Tax', 4, 1, 0), ('Yav Form', 12, 5, 3)").arg(database));
    Admin(QString("create table `%1`.TblYavPAD (cCodeNo varchar(10) not null, vNote longtext not null, cPrjName "
                  "varchar(50) not null)").arg(database));
    Admin(QString("insert into `%1`.TblYavPAD values ('A1', 'form note', 'YavForm'), ('A1', 'tax note', 'YavTax')")
              .arg(database));
    Admin(QString("create table `%1`.FM_circ (id double, Cirname varchar(200) NOT NULL, FrmPath varchar(255) NOT NULL, "
                  "CirDate varchar(255) NOT NULL, DocType varchar(1) NOT NULL)").arg(database));
    Admin(QString("insert into `%1`.FM_circ values (7, 'Old circular', 'C-7', '01/04/2001', 'C')").arg(database));
    env->write("data/Reports/Notification/IndexNotif.txt",
               "1|First notification|N-1|02/01/2001|N\n2|Second notification|N-2|03/01/2001|N\n");
    lanFile();
    FakeDialogs dialogs;
    ASSERT_TRUE(startup::StartUp(""));
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();

    const char* const tables[] = {"dbversion", "tblyavpad", "fm_forms", "fm_circ"};
    // Describes the key column as the server reports it. When a table has no such column the query
    // returns no row and the result is empty, which is what the category table must give.
    const QString keyOf = "select concat_ws(' ', column_type, column_key, extra) from information_schema.columns where "
                          "table_schema = database() and table_name = '%1' and column_name = 'yav_row_key'";
    for (const char* t : tables)
        EXPECT_EQ(Scalar(keyOf.arg(t)), "bigint(20) unsigned PRI auto_increment, INVISIBLE") << t;
    // The category table has its own key.
    EXPECT_EQ(Scalar(keyOf.arg("fm_category")), "");
    // The rows that were there keep their values, each with a key of its own.
    EXPECT_EQ(Scalar("select group_concat(concat_ws(':', Prj_Name, Major, Minor, Revision) order by yav_row_key) from "
                     "dbversion"),
              "Yav Tax:4:1:0,Yav Form:12:5:3");
    EXPECT_EQ(Scalar("select group_concat(concat(yav_row_key, ':', vNote) order by yav_row_key) from TblYavPAD"),
              "1:form note,2:tax note");
    // The difference is 0 only if no two rows share a key and none lacks one, since
    // count(distinct) leaves out nulls.
    for (const char* t : tables)
        EXPECT_EQ(Scalar(QString("select count(*) - count(distinct yav_row_key) from %1").arg(t)), "0") << t;
    // The index was loaded into the keyed table by the bulk load without a column list.
    EXPECT_EQ(Scalar("select concat_ws('|', id, Cirname, FrmPath, CirDate, DocType) from FM_circ where FrmPath = 'N-2'"),
              "2|Second notification|N-2|03/01/2001|N");
    EXPECT_EQ(Scalar("select count(*) from FM_circ where DocType = 'N'"), "188");

    // select * and inserts without a column list, as this program and the suite's others send them.
    struct Case {
        const char* insert;
        QStringList fields;
    } cases[] = {
        {"insert into dbversion values('Yav Audit','1','2','3')", {"Prj_Name", "Major", "Minor", "Revision"}},
        {"insert into TblYavPAD values('B2','another note','YavAudit')", {"cCodeNo", "vNote", "cPrjName"}},
        {"insert into FM_Forms values('MY OWN FORM','1400','MyOwn.qor','30','0')",
         {"frmname", "frmid", "frmpath", "cat_id", "IsMasterRec"}},
        {"insert into FM_circ values('9999','A heading','C-9999','01/01/2020','C')",
         {"id", "Cirname", "FrmPath", "CirDate", "DocType"}},
    };
    auto& c = shell::ObjConnection();
    for (size_t i = 0; i < std::size(cases); ++i) {
        c.execute(cases[i].insert);
        auto rs = c.execute(QString("select * from %1 limit 1").arg(tables[i]));
        // The field list must end with the table's own columns: an invisible column is left out of
        // select * and appears only when it is named.
        EXPECT_EQ(rs.fieldNames(), cases[i].fields) << tables[i];
        // last_insert_id() is kept per connection and gives the number generated by the insert
        // just made. One matching row shows that the table numbered the new row although the
        // statement did not mention the key.
        EXPECT_EQ(Scalar(QString("select count(*) from %1 where yav_row_key = last_insert_id()").arg(tables[i])), "1")
            << tables[i];
    }

    // A second start finds the keys and alters no table.
    const long long alters = altersRun();
    startup::CheckDatabaseVersion();
    startup::EnsureReminderPadTable();
    startup::CheckFormsDatabase();
    EXPECT_EQ(altersRun(), alters);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    for (const char* t : tables) EXPECT_EQ(Scalar(keyOf.arg(t)), "bigint(20) unsigned PRI auto_increment, INVISIBLE") << t;
    // The note inserted above got key 3, so the numbering goes on from the old rows and the
    // repeated steps changed none of the keys.
    EXPECT_EQ(Scalar("select group_concat(concat(yav_row_key, ':', vNote) order by yav_row_key) from TblYavPAD"),
              "1:form note,2:tax note,3:another note");
}

// Run by TwoComputersStartingAtOnce as a child process: one computer's
// catalogue check, on the parent's database and an empty data folder, released
// by a line on its input.
TEST(CatalogueCheckChild, StartsWhenTold)
{
    const QString db = qEnvironmentVariable("YAV_CHECK_DATABASE");
    // In an ordinary run the variable is not set and the test is skipped. Without this it would
    // wait for a line on its input that nobody sends.
    if (db.isEmpty()) GTEST_SKIP() << "runs only as the child of a start-up race";
    TestEnv env;
    FakeDialogs dialogs;
    TestServer::UseDatabase(db);
    shell::DataPath = env.path("data");
    QDir().mkpath(shell::DataPath);
    shell::ObjConnection().open(shell::BuildConnectionString(db));
    // endl also flushes. Output to a pipe is otherwise buffered, and the parent would wait for a
    // line that had not been sent.
    std::cout << "ready" << std::endl;
    std::string line;
    // Everything slow is done by now, so after the parent's line the check starts at once and the
    // two children really overlap.
    std::getline(std::cin, line);
    try {
        startup::CheckFormsDatabase();
    } catch (const std::exception& e) {
        // An exception or a box becomes a test failure, which gives the child a nonzero exit code;
        // that is how the parent learns of it.
        ADD_FAILURE() << "the start failed: " << e.what();
    }
    for (const FakeDialogs::Box& b : dialogs.boxes) ADD_FAILURE() << "box: " << b.prompt.toStdString();
}

TEST_F(StartUpOnServer, TwoComputersStartingAtOnceLeaveEveryShippedRowOnceAndTheUsersRowsAsTheyWere)
{
    shell::ObjConnection().open(shell::BuildConnectionString(database));
    shell::DataPath = data;
    FakeDialogs dialogs;
    // This first, undisturbed check produces the catalogue that later serves as the reference for
    // every race.
    startup::CheckFormsDatabase();
    ASSERT_TRUE(dialogs.boxes.empty()) << dialogs.boxes[0].prompt.toStdString();
    shell::ObjConnection().execute("SET SESSION group_concat_max_len = 4194304");
    Admin("SET SESSION group_concat_max_len = 4194304");
    // The name goes in as hex, so its exact bytes are compared and a separator inside a name
    // cannot be mistaken for one between fields.
    const QString shippedForms = "select md5(group_concat(concat_ws('|', hex(frmname), frmid, frmpath, cat_id) order by "
                                 "cat_id, frmid separator '\\n')) from FM_Forms where IsMasterRec=1";
    const QString shippedCategories = "select md5(group_concat(concat_ws('|', cat_id, catname) order by cat_id)) from "
                                      "FM_Category where IsMasterRec=1";
    // coalesce turns a missing flag into 0. Without it null <> 1 would be null, and a user's row
    // without a flag would drop out of the comparison.
    const QString users = "select concat_ws('/', (select group_concat(concat_ws('|', cat_id, catname) order by cat_id) "
                          "from FM_Category where coalesce(IsMasterRec,0)<>1), (select group_concat(concat_ws('|', "
                          "frmid, cat_id, frmname, frmpath) order by frmid) from FM_Forms where coalesce(IsMasterRec,0)<>1))";
    const QString forms1 = Scalar(shippedForms), categories1 = Scalar(shippedCategories);

    // Starts two children, waits until both are ready, then releases them apartMs milliseconds
    // apart and waits for both to end. An ASSERT in here returns from the lambda alone, and the
    // checks after the call still run.
    auto race = [&](int apartMs) {
        std::vector<std::unique_ptr<QProcess>> children;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("YAV_CHECK_DATABASE", database);
        for (int i = 0; i < 2; ++i) {
            auto child = std::make_unique<QProcess>();
            child->setProcessEnvironment(e);
            // Errors and test output arrive in one stream, so a failure message can show
            // everything the child said.
            child->setProcessChannelMode(QProcess::MergedChannels);
            // The child is this same test program, limited to the one test that waits for its
            // parent.
            child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CatalogueCheckChild.StartsWhenTold"});
            children.push_back(std::move(child));
        }
        for (auto& child : children) {
            QElapsedTimer t;
            t.start();
            QByteArray said;
            bool ready = false;
            // The test framework prints its own lines first, so lines are read until one starts
            // with ready. The loop also ends after 60 seconds, or as soon as the child has
            // stopped, and the text gathered so far goes into the failure message.
            while (!ready && t.elapsed() < 60000 && child->state() != QProcess::NotRunning) {
                if (!child->canReadLine() && !child->waitForReadyRead(1000)) continue;
                const QByteArray line = child->readLine();
                said += line;
                ready = line.startsWith("ready");
            }
            ASSERT_TRUE(ready) << said.toStdString() << child->readAll().toStdString();
        }
        // Written at once, not when the event loop next runs.
        children[0]->write("go\n");
        children[0]->waitForBytesWritten(5000);
        if (apartMs) QThread::msleep(static_cast<unsigned long>(apartMs));
        children[1]->write("go\n");
        children[1]->waitForBytesWritten(5000);
        for (auto& child : children) {
            // The exit code has a meaning only once the process has finished, so the wait comes
            // first, with a limit of two minutes.
            ASSERT_TRUE(child->waitForFinished(120000));
            EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
        }
    };

    // A user's category and forms, also in shipped categories.
    shell::ObjConnection().execute("insert into FM_Category (cat_id, catname) values (40, 'MY DEEDS')");
    // The user's forms lie in category 40, which is the user's own, and in the shipped categories
    // 30 and 28. The deletions below spare them: they empty categories 29 and 32 and remove form
    // 827 from category 30.
    shell::ObjConnection().execute("insert into FM_Forms (frmid, cat_id, frmname, frmpath) values (1363, 40, 'Deed', "
                                   "'deed.qor'), (1364, 30, 'My FCRA letter', 'fcra.qor'), (1365, 28, 'My ITR', 'itr.qor')");
    const QString users1 = Scalar(users);
    struct Case {
        const char* what;
        QStringList before;
    } cases[] = {
        {"after AUDIT was deleted", {"delete from FM_Forms where cat_id=29", "delete from FM_Category where cat_id=29"}},
        {"after LLP and a form of FCRA were deleted",
         {"delete from FM_Forms where cat_id=32", "delete from FM_Category where cat_id=32",
          "delete from FM_Forms where cat_id=30 and frmid=827"}},
        {"a new database", {"drop table FM_Forms", "drop table FM_Category", "drop table FM_circ"}},
    };
    for (const Case& k : cases)
        for (int apartMs : {0, 0, 0, 1, 2, 3, 5, 8}) {
            SCOPED_TRACE(std::string(k.what) + ", " + std::to_string(apartMs) + " ms apart");
            // The damage is done before the children exist, so both find the same incomplete
            // catalogue and both try to repair it.
            for (const QString& sql : k.before) shell::ObjConnection().execute(sql);
            race(apartMs);
            EXPECT_EQ(Scalar(shippedCategories), categories1);
            EXPECT_EQ(Scalar(shippedForms), forms1);
            // The counts catch a row that both children inserted, and give a plainer message than
            // a differing checksum.
            EXPECT_EQ(Scalar("select count(*) from FM_Category where IsMasterRec=1"), "33");
            EXPECT_EQ(Scalar("select count(*) from FM_Forms where IsMasterRec=1"), "995");
            // After a drop there are no user rows left to compare, so this check is made only for
            // the cases that delete.
            if (!k.before[0].startsWith("drop")) {
                EXPECT_EQ(Scalar(users), users1);
            }
        }
}
