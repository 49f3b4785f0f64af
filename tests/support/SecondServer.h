#pragma once
#include <QString>
#include <QTemporaryDir>

// A MariaDB server of the test's own on a free port, which the test stops and
// starts; the suite's shared server stays up. Its files go with the object.
class SecondServer {
public:
    SecondServer();
    ~SecondServer();
    // Both fail the test (and return false) when the server does not answer or go.
    bool start();
    bool stop();
    QString port() const { return port_; }
    // Connection string for a database of this server.
    QString connectionString(const QString& database) const;

private:
    // The script's exit code (-1 when it did not end); a failure fails the
    // test unless `report` is false.
    int script(const QStringList& args, bool report = true);
    QTemporaryDir dir_;
    QString port_;
    bool started_ = false;  // once it ran, its port is kept
};
