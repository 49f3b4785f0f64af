#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A private world for one test: temporary Windows, program, temp and settings
// folders and error log, fresh globals; all undone at the end.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    QString root() const { return dir_.path(); }
    QString programFolder() const;   // root/app (config.lan goes in root)
    QString windowsFolder() const;
    QString tempFolder() const;
    QString errorLog() const;
    QString path(const QString& relative) const { return root() + u'/' + relative; }
    // Writes a file (bytes as given) and returns its path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// The private MariaDB server that the test script started. Each fixture gets
// a database of its own, dropped at the end. A missing server fails the test.
struct TestServer {
    static QString host();
    static QString port();
    static QString user();
    // Sets the connection globals to the test server and the given database.
    static void UseDatabase(const QString& database);
    static QString ConnectionString(const QString& database);
    // A port on the local host where nothing listens, as when the server stopped.
    static QString ClosedPort();
};

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The database of this test, created empty; the shared connection is open on it.
    QString database;
    std::unique_ptr<TestEnv> env;
    // Runs a statement on the admin connection (not the shared one).
    void Admin(const QString& sql);
    QString Scalar(const QString& sql);
};
