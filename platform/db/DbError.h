#pragma once
#include "platform/Error.h"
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

private:
    QString sqlState_;
    int nativeError_;
    bool unreachable_ = false;
};

}  // namespace platform::db
