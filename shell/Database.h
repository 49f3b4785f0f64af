#pragma once
#include "platform/db/Connection.h"
#include <QString>

namespace shell {

// The connection string of the shared connection, for the given database.
QString BuildConnectionString(const QString& database);

void OpenConnection();
bool TableExists(const QString& tableName);
void FlushDatabase();
void AddColumnIfMissing(const QString& table, const QString& column, const QString& definition,
                        const QString& fillValue, const QString& kind, platform::db::Connection* connection = nullptr);

}  // namespace shell
