/*
 * Starts the program against servers that refuse, do not exist or stay silent, and checks that it
 * ends in bounded time with one box for the user. The start fixture supplies a database and an
 * empty data folder. Each test writes config.lan or passes a suite line, runs start(), which puts
 * the global state back first, and inspects the recorded boxes and launches. A separate connection
 * counts the tables so that changes on the server show up. The last test polls for the waiting
 * window while the start is still running.
 */
#include "platform/db/Connection.h"
#include "platform/os/Locations.h"
#include "platform/os/SingleInstance.h"
#include "shell/Config.h"
#include "shell/Globals.h"
#include "startup/ServerWait.h"
#include "startup/StartSequence.h"
#include "support/FakeDialogs.h"
#include "support/FakeLauncher.h"
#include "support/TestEnv.h"
#include "StartFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// The start against a server that cannot be used: one plain box that names
// what it must, then the end, in bounded time, and nothing on the server or in
// config.lan changed.
class StartAgainstABadServer : public StartOnTheTestServer {
protected:
    // Builds one config.lan line; the parameter order differs from the order in the file. The six
    // values are filled in by a single arg call, so a percent sign within a value is not taken for
    // another place marker.
    QString lanLine(const QString& user, const QString& server, const QString& password, const QString& port)
    {
        return QString("YavForm,%1,%2,%3,%4,1,%5,%6\r\n").arg(database, user, server, data, password, port);
    }
    // started begins as true, so a result that was not filled in fails the tests that expect
    // false.
    struct Outcome {
        bool started = true;
        qint64 ms = 0;
        std::vector<FakeDialogs::Box> boxes;
        std::vector<FakeLauncher::StartRecord> starts;
    };
    // Runs one start from a known state and copies the results out before the fakes go out of
    // scope. Both fakes have to exist before StartUp is called, as its boxes and launches are read
    // from them. The clock starts after the preparation, so ms covers StartUp alone.
    Outcome start(const QString& argumentText = {})
    {
        // Each start is a first copy: an earlier one of this process is not seen.
        static int n = 0;
        platform::SingleInstance::SetScope(env->root() + QString::number(++n));
        // Settings and the shared connection left by an earlier case would otherwise carry over
        // into this start.
        shell::ResetGlobals();
        shell::ReleaseObjConnection();
        FakeDialogs dialogs;
        FakeLauncher launcher;
        QElapsedTimer clock;
        clock.start();
        Outcome o;
        o.started = startup::StartUp(argumentText);
        o.ms = clock.elapsed();
        o.boxes = dialogs.boxes;
        o.starts = launcher.starts;
        return o;
    }
    // Uses its own connection to the server's mysql database, so it works whatever state the
    // shared connection is in. A database that does not exist simply counts 0 tables.
    long long tables()
    {
        platform::db::Connection look;
        look.open(TestServer::ConnectionString("mysql"));
        return look.execute("select count(*) from information_schema.tables where table_schema = ?", {database})
            .field(0)
            .toLongLong();
    }
};

TEST_F(StartAgainstABadServer, EachFailureIsOnePlainBoxNamingWhatItMustThenTheEnd)
{
    const QString closed = TestServer::ClosedPort();
    const QString limited = "lim_" + database.right(12);
    Admin(QString("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'Lim1ted9'").arg(limited));
    Admin(QString("CREATE USER '%1'@'localhost' IDENTIFIED BY 'Lim1ted9'").arg(limited));
    struct Case {
        const char* name;
        QString lan;
        QStringList words;  // each must be in the box
        bool explorer;
    };
    const QString port = TestServer::port();
    // Names from config.lan are expected in capitals, hence LOCALHOST. The last field says whether
    // one program launch must be recorded: it is true for the cases that name another server and
    // false for localhost. Names under .invalid are reserved and do not resolve.
    const std::vector<Case> cases = {
        {"wrong password, local server", lanLine("root", "localhost", "Wr0ngPass", port),
         {"refused the user \"root\"", "\"LOCALHOST\" (port " + port + ")"}, false},
        {"unknown user, another server", lanLine("nobody_here", TestServer::host(), "Wr0ngPass", port),
         {"refused the user \"nobody_here\"", "\"" + TestServer::host() + "\" (port " + port + ")"}, true},
        {"a user who may not create the database", lanLine(limited, "localhost", "Lim1ted9", port),
         {"does not allow the user \"" + limited + "\"", "\"LOCALHOST\" (port " + port + ")"}, false},
        {"nothing listens on the local port", lanLine("root", "localhost", "", closed),
         {"cannot be reached", "\"LOCALHOST\" (port " + closed + ")"}, false},
        {"nothing listens on another server's port", lanLine("root", TestServer::host(), "", closed),
         {"cannot be reached", "\"" + TestServer::host() + "\" (port " + closed + ")"}, true},
        {"a server name that does not resolve", lanLine("root", "yav-nowhere.invalid", "", port),
         {"no computer of that name", "\"YAV-NOWHERE.INVALID\" (port " + port + ")"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString lan = env->write("config.lan", c.lan.toUtf8());
        const QByteArray before = c.lan.toUtf8();
        // Counted anew for each case, so a change made by one start is not blamed on the next.
        const long long tablesBefore = tables();
        const Outcome o = start();
        EXPECT_FALSE(o.started);
        EXPECT_LT(o.ms, 10000);
        ASSERT_EQ(o.boxes.size(), 1u);
        const QString text = o.boxes[0].prompt;
        for (const QString& w : c.words) EXPECT_TRUE(text.contains(w)) << w.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(shell::LanSettingFile())) << text.toStdString();
        EXPECT_TRUE(text.contains("closes now")) << text.toStdString();
        // None of the driver's wording and neither of the passwords may reach the box, while its
        // own plain words must.
        for (const char* raw : {"[ma-", "MariaDB", "ODBC", "Access denied", "Wr0ngPass", "Lim1ted9"})
            EXPECT_FALSE(text.contains(raw)) << raw << "\n" << text.toStdString();
        EXPECT_EQ(o.boxes[0].style, platform::vbCritical | platform::vbOKOnly);
        EXPECT_EQ(o.starts.size(), c.explorer ? 1u : 0u);
        EXPECT_EQ(ShownTopLevel("MDIMain"), nullptr);
        // Nothing lost: the settings file and the server as they were.
        QFile f(shell::LanSettingFile());
        // Compares the bytes, so even a rewrite with other line ends would be noticed.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_EQ(tables(), tablesBefore);
        // The driver's own words went to the error log, never a password.
        QFile log(platform::Locations::ErrorLogPath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        EXPECT_TRUE(logged.contains("[ma-")) << logged.toStdString();
        EXPECT_FALSE(logged.contains("Wr0ngPass") || logged.contains("Lim1ted9"));
        log.close();
        // The log is removed so that the next case finds its own entries and not those of this
        // one. It is closed first, because some platforms refuse to remove an open file.
        QFile::remove(log.fileName());
        QFile::remove(lan);
    }
    Admin(QString("DROP USER '%1'@'127.0.0.1'").arg(limited));
    Admin(QString("DROP USER '%1'@'localhost'").arg(limited));
}

TEST_F(StartAgainstABadServer, InSuiteModeTheBoxNamesNoSettingsFile)
{
    const QString closed = TestServer::ClosedPort();
    const Outcome o =
        start(QString("Suite,%1,localhost,root,true,%2,,,,,,,%3").arg(database, data, closed));
    EXPECT_FALSE(o.started);
    ASSERT_EQ(o.boxes.size(), 1u);
    EXPECT_TRUE(o.boxes[0].prompt.contains("\"localhost\" (port " + closed + ") cannot be reached"))
        << o.boxes[0].prompt.toStdString();
    EXPECT_FALSE(o.boxes[0].prompt.contains("config.lan"));
}

// A listener of the test's own takes the connection and never says a word, as
// a frozen server does: the waiting window names it within two seconds, the
// box within thirty.
TEST_F(StartAgainstABadServer, ASilentServerIsWaitedForInSightAndThenSaidNotToAnswer)
{
    QTcpServer silent;
    // No port is given, so the system picks a free one. Connections are completed by the system
    // while nothing here reads or answers them, which is what makes the server look frozen.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString port = QString::number(silent.serverPort());
    env->write("config.lan", lanLine("root", "localhost", "", port).toUtf8());

    QElapsedTimer clock;
    // Stays at -1 until the window has been seen, so the check for 0 or more tells not shown apart
    // from shown at once.
    qint64 waitShownAt = -1;
    QString waitText;
    QTimer look;
    look.setInterval(50);
    // This timer can fire only while the start itself handles events on this thread. A start that
    // blocked would leave waitShownAt at -1 and fail the test. The first sighting is kept and
    // later ticks return at once.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (waitShownAt >= 0) return;
        if (QWidget* w = ShownTopLevel("ServerWait")) {
            waitShownAt = clock.elapsed();
            if (auto* l = w->findChild<QLabel*>("lblWaiting")) waitText = l->text();
        }
    });
    look.start();
    clock.start();
    const Outcome o = start();
    // Stopped before the checks, so that the lambda no longer touches the local values.
    look.stop();

    EXPECT_FALSE(o.started);
    ASSERT_GE(waitShownAt, 0) << "no waiting window";
    EXPECT_LT(waitShownAt, 2000);
    EXPECT_TRUE(waitText.contains("\"LOCALHOST\" (port " + port + ")")) << waitText.toStdString();
    EXPECT_LT(o.ms, 30000);
    ASSERT_EQ(o.boxes.size(), 1u);
    const QString text = o.boxes[0].prompt;
    EXPECT_TRUE(text.contains("\"LOCALHOST\" (port " + port + ") does not answer")) << text.toStdString();
    EXPECT_TRUE(text.contains(shell::LanSettingFile())) << text.toStdString();
    EXPECT_FALSE(text.contains("[ma-")) << text.toStdString();
    EXPECT_EQ(ShownTopLevel("ServerWait"), nullptr) << "the waiting window stays after the wait";
    EXPECT_EQ(ShownTopLevel("MDIMain"), nullptr);
}
