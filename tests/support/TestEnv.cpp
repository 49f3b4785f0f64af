/*
 * Gives each test a world of its own: TestEnv points folders, settings, registry and instance
 * scope below one root, and DbTest adds a new database on the test server. These overrides are
 * shared by the whole process, so one TestEnv should live at a time. SetUp creates the TestEnv
 * before it fills in the database globals, because the constructor resets them.
 */
#include "TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/os/Locations.h"
#include "platform/os/Registry.h"
#include "platform/os/Settings.h"
#include "platform/os/SingleInstance.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUuid>

TestEnv::TestEnv()
{
    shell::ResetGlobals();
    QDir().mkpath(programFolder());
    QDir().mkpath(windowsFolder());
    QDir().mkpath(tempFolder());
    platform::Locations::SetProgramFolder(programFolder());
    platform::Locations::SetWindowsFolder(windowsFolder());
    platform::Locations::SetTempFolder(tempFolder());
    platform::Locations::SetErrorLogPath(errorLog());
    platform::SetSettingsStoreFolder(path(QStringLiteral("settings")));
    platform::registry::SetRegistryFile(path(QStringLiteral("settings/registry.json")));
    platform::SingleInstance::SetScope(root());
}

TestEnv::~TestEnv()
{
    shell::ResetGlobals();
    platform::Locations::ResetOverrides();
    platform::SetSettingsStoreFolder({});
    platform::registry::SetRegistryFile({});
    platform::SingleInstance::SetScope({});
}

QString TestEnv::programFolder() const { return path(QStringLiteral("app")); }
QString TestEnv::windowsFolder() const { return path(QStringLiteral("windows")); }
QString TestEnv::tempFolder() const { return path(QStringLiteral("temp")); }
QString TestEnv::errorLog() const { return path(QStringLiteral("vx.log")); }

QString TestEnv::write(const QString& relative, const QByteArray& bytes) const
{
    QString p = path(relative);
    // Missing parent folders are created, so tests can write nested paths directly.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(bytes);
    return p;
}

QByteArray TestEnv::read(const QString& relative) const
{
    QFile f(path(relative));
    // A file that cannot be opened reads as empty, just like an empty one; use QFile::exists to
    // tell them apart.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString TestServer::host()
{
    QString h = qEnvironmentVariable("YAV_TEST_DB_HOST");
    return h.isEmpty() ? QStringLiteral("127.0.0.1") : h;
}

// Unlike host and user this has no default: an empty port means no test server, and DbTest::SetUp
// stops on it.
QString TestServer::port()
{
    QString p = qEnvironmentVariable("YAV_TEST_DB_PORT");
    return p;
}

QString TestServer::user()
{
    QString u = qEnvironmentVariable("YAV_TEST_DB_USER");
    return u.isEmpty() ? QStringLiteral("root") : u;
}

void TestServer::UseDatabase(const QString& db)
{
    shell::ServerName = host();
    shell::ServerPort = port();
    shell::DatabaseUser = user();
    shell::DatabasePassword.clear();
    shell::DatabaseName = db;
}

QString TestServer::ConnectionString(const QString& db)
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=%1; DATABASE=%2; UID=%3; PWD=;Port=%4;OPTION=18475")
        .arg(host(), db, user(), port());
}

QString TestServer::ClosedPort()
{
    // The system picks a free port, and closing the listener leaves nothing to answer there. The
    // port stays closed only until another program takes it.
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost)) << s.errorString().toStdString();
    const QString port = QString::number(s.serverPort());
    s.close();
    return port;
}

namespace {
platform::db::Connection& admin()
{
    // One connection serves all tests and is opened again if it was closed. It uses the "mysql"
    // database, so dropping a test's database does not affect it.
    static platform::db::Connection c;
    if (!c.isOpen()) c.open(TestServer::ConnectionString(QStringLiteral("mysql")));
    return c;
}
}  // namespace

void DbTest::SetUp()
{
    ASSERT_FALSE(TestServer::port().isEmpty())
        << "No test server: run the tests through scripts/test (YAV_TEST_DB_PORT is not set)";
    env = std::make_unique<TestEnv>();
    // Sixteen hex digits of a random UUID keep test programs that share the server from meeting in
    // one database.
    database = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    try {
        admin().execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database));
        TestServer::UseDatabase(database);
        shell::ObjConnection().open(shell::BuildConnectionString(database));
    } catch (const platform::db::DbError& e) {
        FAIL() << "test server: " << e.description().toStdString();
    }
}

void DbTest::TearDown()
{
    shell::ReleaseObjConnection();
    try {
        // TearDown also runs after a failed SetUp, when the database or even the server may be
        // absent; IF EXISTS and the empty catch allow for that.
        admin().execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
    } catch (const platform::db::DbError&) {
    }
    env.reset();
}

void DbTest::Admin(const QString& sql) { admin().execute(sql); }

QString DbTest::Scalar(const QString& sql)
{
    // The first field of the first row; no row gives an empty string.
    auto rs = shell::ObjConnection().execute(sql);
    return rs.eof() ? QString() : rs.field(0).text();
}
