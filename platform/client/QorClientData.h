#pragma once
#include <QString>
#include <QWidget>

namespace platform::client {

// The client-data control: it keeps the connection values of the suite's
// client tables and, when asked, creates the default client database with
// those tables (listemp, listempassesyear, listfill) where they are missing.
class QorClientData : public QWidget {
    Q_OBJECT
public:
    explicit QorClientData(QWidget* parent = nullptr);

    // options: "Password=<password>|Port=<port>" (either part may be missing).
    // With createDefault the database and its tables are created when missing;
    // throws platform::Error when the server refuses.
    void ConnectClientData(const QString& server, const QString& database, const QString& user,
                           bool createDefault, const QString& options);

    QString Server() const { return server_; }
    QString Database() const { return database_; }
    QString User() const { return user_; }
    QString Port() const { return port_; }
    bool HasPassword() const { return !password_.isEmpty(); }

    // Splits "Password=...|Port=..." into its values; unknown parts are ignored.
    static void ParseOptions(const QString& options, QString& password, QString& port);

private:
    void createDefaultDatabase();
    QString server_, database_, user_, password_, port_;
};

}  // namespace platform::client
