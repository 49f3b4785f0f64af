#include "support/KeptWarnings.h"
#include "support/TestEnv.h"
#include "circulars/CircularIndex.h"
#include "circulars/FixedRows.h"
#include "circulars/IndexFile.h"
#include "shell/Globals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>

class CircularIndex : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        shell::DataPath = env->path("data");
        QDir().mkpath(shell::DataPath + "/Reports/Circular");
        QDir().mkpath(shell::DataPath + "/Reports/Notification");
        shell::ObjConnection().execute(circulars::kCreateCircularTable);
    }
    QString count(const char* kind)
    {
        return Scalar(QString("select count(*) from FM_circ where DocType='%1'").arg(kind));
    }
    void index(const char* kind, const QByteArray& lines)
    {
        env->write(kind[0] == 'C' ? "data/Reports/Circular/IndexCirc.txt" : "data/Reports/Notification/IndexNotif.txt",
                   lines);
    }
};

TEST_F(CircularIndex, TheSampleSetLoadsBothKindsToTheirTotals)
{
    QProcess gen;
    const QString data = env->path("sample");
    gen.start(QStringLiteral(YAV_BUILD_DIR) + "/bin/yavsample", {data});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    shell::DataPath = data;
    circulars::LoadCircularIndexes();
    EXPECT_EQ(count("C"), "1107");
    EXPECT_EQ(count("N"), "9309");
    // Fixed rows as published: a trailing space, a typographic apostrophe, a long heading cut to 200.
    EXPECT_EQ(Scalar("select concat('[', Cirname, ']') from FM_circ where id = 9150 and DocType = 'N'"),
              "[Notification No. 86/2015 [F. No. 500/1/2014-APA-II] ]");
    EXPECT_TRUE(Scalar("select Cirname from FM_circ where id = 9192 and DocType = 'C'").contains(QString::fromUtf8("employer’s")));
    EXPECT_EQ(Scalar("select max(char_length(Cirname)) from FM_circ"), "200");
    EXPECT_EQ(Scalar("select concat_ws('|', FrmPath, CirDate) from FM_circ where id = 9252 and DocType = 'C'"),
              "C-8796|24/03/2017");
    // A later start finds both totals and changes nothing.
    shell::ObjConnection().execute("update FM_circ set Cirname = 'marked' where id = 9186 and DocType = 'C'");
    circulars::LoadCircularIndexes();
    EXPECT_EQ(Scalar("select Cirname from FM_circ where id = 9186 and DocType = 'C'"), "marked");
    // A row deleted by hand makes the kind reload.
    shell::ObjConnection().execute("delete from FM_circ where id = 9335 and DocType = 'N'");
    circulars::LoadCircularIndexes();
    EXPECT_EQ(count("N"), "9309");
    EXPECT_EQ(Scalar("select Cirname from FM_circ where id = 9186 and DocType = 'C'"), "marked");
}

TEST_F(CircularIndex, AKindWithoutIndexFileIsLeftAlone)
{
    index("C", "1|First circular|C-1|01/04/1961|C\n");
    shell::ObjConnection().execute("insert into FM_circ values (5, 'kept', 'N-5', '01/01/2000', 'N')");
    circulars::LoadCircularIndexes();
    EXPECT_EQ(count("N"), "1");
    EXPECT_EQ(count("C"), QString::number(1 + 4 + 65));
}

TEST_F(CircularIndex, AShortIndexReloadsAtEveryStart)
{
    // A line of the other kind sits in the circular index: both kinds miss their totals.
    index("C", "1|One|C-1|01/04/1961|C\n2|Two – dash|C-2|02/04/1961|C\n3|Other kind|N-3|03/04/1961|N\n");
    index("N", "4|Four|N-4|04/04/1961|N\n");
    for (int start = 0; start < 2; ++start) {
        shell::ObjConnection().execute("update FM_circ set Cirname = 'stale'");
        circulars::LoadCircularIndexes();
        EXPECT_EQ(count("C"), QString::number(2 + 69));
        EXPECT_EQ(count("N"), QString::number(1 + 186));
        EXPECT_EQ(Scalar("select count(*) from FM_circ where Cirname = 'stale'"), "0");
    }
    EXPECT_EQ(Scalar("select Cirname from FM_circ where FrmPath = 'C-2'"), QString::fromUtf8("Two – dash"));
}

TEST_F(CircularIndex, SuiteModeLooksOneLevelDeeperAndPathsMayHoldQuotes)
{
    shell::DataPath = env->path("it's data");
    shell::SuiteMode = true;
    env->write("it's data/Yav Form/Reports/Notification/IndexNotif.txt", "7|Seven|N-7|07/07/2007|N\n");
    EXPECT_EQ(circulars::CircularIndexFile(u'N'), shell::DataPath + "\\Yav Form\\Reports\\Notification\\IndexNotif.txt");
    circulars::LoadCircularIndexes();
    EXPECT_EQ(count("N"), QString::number(1 + 186));
    EXPECT_EQ(count("C"), "0");
}

TEST_F(CircularIndex, AddCircularNumbersAndRefusesARepeatedHeading)
{
    circulars::AddCircular("New heading", "C", "C-1", "01/01/2020");
    EXPECT_EQ(Scalar("select concat_ws('|', id, Cirname, FrmPath, CirDate, DocType) from FM_circ"),
              "1|New heading|C-1|01/01/2020|C");
    circulars::AddCircular("New heading", "C", "C-9", "02/02/2020");
    EXPECT_EQ(Scalar("select count(*) from FM_circ"), "1");
    circulars::AddCircular("New heading", "N", "N-2", "03/03/2020");
    EXPECT_EQ(Scalar("select max(id) from FM_circ"), "2");
}

TEST_F(CircularIndex, AFailingBulkLoadIsThrown)
{
    shell::ObjConnection().execute("drop table FM_circ");
    index("C", "1|One|C-1|01/04/1961|C\n");
    EXPECT_THROW(circulars::LoadCircularIndexes(), platform::db::DbError);
}

TEST_F(CircularIndex, TheRowsAreTheSameWhateverTheDatabasesDefaultCharacterSet)
{
    // A shared server or database may default to latin1; the load must not read the file in it.
    shell::ObjConnection().execute("set session character_set_database = latin1");
    struct Case {
        const char* name;
        QByteArray line;
        QString heading;
    };
    const std::vector<Case> cases = {
        {"UTF-8", "1|Dash – employer’s ₹|C-1|01/04/1961|C\n", QString::fromUtf8("Dash – employer’s ₹")},
        {"ANSI code page", "1|Dash \x96 employer\x92s|C-1|01/04/1961|C\n", QString::fromUtf8("Dash – employer’s")},
        {"ASCII", "1|Plain|C-1|01/04/1961|C\n", QStringLiteral("Plain")},
    };
    for (const Case& c : cases) {
        index("C", c.line);
        circulars::LoadCircularIndexes();
        EXPECT_EQ(Scalar("select Cirname from FM_circ where FrmPath = 'C-1'"), c.heading) << c.name;
        EXPECT_EQ(Scalar("select count(*) from FM_circ where DocType = 'C'"), QString::number(1 + 69)) << c.name;
    }
}

TEST(IndexFileCharacterSet, ValidUtf8IsUtf8mb4AndAnythingElseTheAnsiCodePage)
{
    EXPECT_EQ(circulars::IndexFileCharacterSet(""), "utf8mb4");
    EXPECT_EQ(circulars::IndexFileCharacterSet("1|a|C-1|01/01/2000|C\n"), "utf8mb4");
    EXPECT_EQ(circulars::IndexFileCharacterSet("1|\xE2\x80\x93|C-1|01/01/2000|C\n"), "utf8mb4");
    EXPECT_EQ(circulars::IndexFileCharacterSet("1|\x96|C-1|01/01/2000|C\n"), "latin1");
    EXPECT_EQ(circulars::IndexFileCharacterSet("1|\xE2\x80"), "latin1");  // cut inside a character
}

// Two computers that start at the same moment load the index together, each
// on its own connection, released at once or a few milliseconds apart. Each
// round must end with the rows loaded by one of them: the other reads again
// within its bounded rounds and never leaves the kind for the next start.
class CircularIndexRace : public CircularIndex {
protected:
    // Warnings the load writes when it leaves a kind for the next start.
    std::optional<KeptWarnings> kept;
    QStringList warnings() const { return kept->texts(); }
    void TearDown() override
    {
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
        kept.reset();
        CircularIndex::TearDown();
    }
    void SetUp() override
    {
        CircularIndex::SetUp();
        kept.emplace(QStringLiteral("The circular index"));
        // Index files of the full length, so that a complete kind is left alone.
        QByteArray circulars, notifications;
        for (int i = 1; i <= circulars::kCircularTotal - 69; ++i)
            circulars += QStringLiteral("%1|Circular %1|C-%1|01/04/1961|C\n").arg(i).toUtf8();
        for (int i = 1; i <= circulars::kNotificationTotal - 186; ++i)
            notifications += QStringLiteral("%1|Notification %1|N-%1|01/04/1961|N\n").arg(i).toUtf8();
        index("C", circulars);
        index("N", notifications);
    }

    // Runs the load on two connections of their own; returns their failures.
    // `alongside`, when set, runs on a third connection from the same moment;
    // loadsDone tells it when both loads have ended.
    QStringList RaceTwoLoads(int apartMs, const std::function<void(platform::db::Connection&)>& alongside = {})
    {
        const int parties = alongside ? 4 : 3;
        loadsDone = false;
        std::latch go(parties);
        QStringList failures;
        std::mutex failuresLock;
        auto fail = [&](const QString& text) {
            std::lock_guard<std::mutex> hold(failuresLock);
            failures << text;
        };
        auto run = [&](int delayMs, const std::function<void(platform::db::Connection&)>& work) {
            platform::db::Connection c;
            try {
                c.open(TestServer::ConnectionString(database));
            } catch (const std::exception& e) {
                fail(QString::fromUtf8(e.what()));
                go.count_down();
                return;
            }
            go.arrive_and_wait();
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            try {
                work(c);
            } catch (const std::exception& e) {
                fail(QString::fromUtf8(e.what()));
            }
        };
        auto load = [](platform::db::Connection& c) {
            // As the start-up check: the table's create, then the load.
            c.execute(circulars::kCreateCircularTable);
            circulars::LoadCircularIndexes(c);
        };
        std::thread first(run, 0, load), second(run, apartMs, load);
        std::thread third;
        if (alongside) third = std::thread(run, 0, alongside);
        go.arrive_and_wait();
        first.join();
        second.join();
        loadsDone = true;
        if (third.joinable()) third.join();
        return failures;
    }

    std::atomic<bool> loadsDone{false};

    // Each kind at its total, and no row twice.
    void ExpectEachRowOnce()
    {
        EXPECT_EQ(count("C"), QString::number(circulars::kCircularTotal));
        EXPECT_EQ(count("N"), QString::number(circulars::kNotificationTotal));
        EXPECT_EQ(Scalar("select count(*) from (select 1 from FM_circ group by DocType, id having count(*) > 1) d"), "0");
    }
};

TEST_F(CircularIndexRace, TwoStartsOnANewTableLoadEachRowOnce)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        shell::ObjConnection().execute("drop table if exists FM_circ");
        const QStringList failures = RaceTwoLoads(round % 4);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        ExpectEachRowOnce();
        if (HasFailure()) break;
    }
}

TEST_F(CircularIndexRace, TwoStartsAfterRowsWereDeletedReloadEachRowOnce)
{
    circulars::LoadCircularIndexes();
    const char* deletions[] = {
        "delete from FM_circ where DocType = 'C' and id = 9254",
        "delete from FM_circ where DocType = 'N'",
        "delete from FM_circ where id < 100",
        "delete from FM_circ",
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        shell::ObjConnection().execute(deletions[round % 4]);
        const QStringList failures = RaceTwoLoads(round % 3 * 2);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        ExpectEachRowOnce();
        if (HasFailure()) break;
    }
}

// A window closing on a third computer flushes the tables under a read lock
// while two starts load: the flush ends at once, never after a lock wait.
TEST_F(CircularIndexRace, AFlushOfTheTablesDuringTwoLoadsDoesNotWait)
{
    std::atomic<long long> longestMs{0};
    std::atomic<int> flushes{0};
    auto flushing = [&](platform::db::Connection& c) {
        for (int i = 0; !loadsDone; i = (i + 1) % 6) {
            QElapsedTimer t;
            t.start();
            c.execute("Flush Tables");
            c.execute("flush tables with read lock");
            c.execute("unlock tables");
            longestMs = std::max<long long>(longestMs, t.elapsed());
            ++flushes;
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * i));
        }
    };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        flushes = 0;
        shell::ObjConnection().execute(round % 2 ? "delete from FM_circ" : "drop table if exists FM_circ");
        const QStringList failures = RaceTwoLoads(round % 3, flushing);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        ExpectEachRowOnce();
        EXPECT_GT(flushes.load(), 0);
        if (HasFailure()) break;
    }
    // A lock wait of the program's own session lasts 10 s.
    EXPECT_LT(longestMs.load(), 3000);
}

// A program that holds the table's rows in a long transaction: the load does
// not wait on it, reads again a bounded number of times, leaves the kind for
// the next start and gives the session its own lock wait back.
TEST_F(CircularIndexRace, RowsHeldByAnotherConnectionAreReadAgainABoundedNumberOfTimesThenLeftForTheNextStart)
{
    circulars::LoadCircularIndexes();
    shell::ObjConnection().execute("delete from FM_circ where DocType = 'C' and id = 9254");
    const QString bound = Scalar("select @@session.innodb_lock_wait_timeout");
    platform::db::Connection holder;
    holder.open(TestServer::ConnectionString(database));
    holder.execute("START TRANSACTION");
    holder.execute("select count(*) from FM_circ for update");
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(circulars::LoadCircularIndexes());
    // Sixteen rounds of short pauses, not one lock wait of the session's bound.
    EXPECT_LT(t.elapsed(), 6000);
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings()[0].startsWith("The circular index was left for the next start"));
    kept->clear();
    EXPECT_EQ(Scalar("select @@session.innodb_lock_wait_timeout"), bound);
    EXPECT_EQ(count("C"), QString::number(circulars::kCircularTotal - 1));
    holder.execute("ROLLBACK");
    // The next start loads it.
    circulars::LoadCircularIndexes();
    ExpectEachRowOnce();
}
