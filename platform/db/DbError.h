#pragma once
#include "platform/Error.h"
#include "platform/db/ServerMessage.h"
#include <QString>

namespace platform::db {

// A failure of the database layer, in the shape the callers show it:
// description, number and source (the number and source an ODBC provider reports).
class DbError : public platform::Error {
public:
    static constexpr long kProviderNumber = -2147467259;  // 0x80004005
    static inline const QString kProviderSource = QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");

    DbError(QString description, long number = kProviderNumber, QString source = kProviderSource,
            QString sqlState = {}, int nativeError = 0);

    const QString& sqlState() const { return sqlState_; }
    int nativeError() const { return nativeError_; }
    // The server could not be reached (or the link to it broke): the text is
    // for the user.
    bool serverUnreachable() const { return unreachable_; }
    static DbError Unreachable(QString description);
    // A failure the server or the driver reported: its description is the plain
    // message (PlainServerMessage), the driver's own text is kept here for the log.
    static DbError FromServer(const QString& driverText, const QString& sqlState, int nativeError,
                              const QString& connectionString, ServerFault fault);
    bool fromServer() const { return fromServer_; }
    ServerFault fault() const { return fault_; }
    const ServerPlace& place() const { return place_; }
    const QString& driverText() const { return driverText_; }

private:
    QString sqlState_;
    int nativeError_;
    bool unreachable_ = false;
    bool fromServer_ = false;
    ServerFault fault_ = ServerFault::Other;
    ServerPlace place_;
    QString driverText_;
};

}  // namespace platform::db
