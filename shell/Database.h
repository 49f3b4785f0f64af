#pragma once
#include "platform/db/Connection.h"
#include <QString>

namespace shell {

// The connection string of the shared connection, for the given database.
QString BuildConnectionString(const QString& database);

// Opens the shared connection; when it cannot be opened, one box says why in
// plain words (naming config.lan in the standalone start) and the program ends.
void OpenConnection();
// That box's text for a failed opening.
QString ConnectionFailureMessage(const platform::db::DbError& e);
bool TableExists(const QString& tableName);
// How long the flush's read lock waits for another connection's statement or
// table lock before it gives up (and says nothing, as every flush failure).
inline constexpr int kFlushLockWaitSeconds = 2;
void FlushDatabase();
void AddColumnIfMissing(const QString& table, const QString& column, const QString& definition,
                        const QString& fillValue, const QString& kind, platform::db::Connection* connection = nullptr);

// The column of the row key that AddRowKeyIfMissing gives a table without a
// primary key: no statement of the suite names it.
inline constexpr const char* kRowKeyColumn = "yav_row_key";

// Gives a table that has no primary key an invisible auto-increment one, so a
// replica or cluster node finds each changed row by its key instead of reading
// the whole table. `select *` and inserts without a column list do not see it.
// One ALTER, only when the table has no primary key; a failure is shown as the
// column upgrade shows its failures, and the check goes on. A key that another
// computer's start added meanwhile is no failure.
void AddRowKeyIfMissing(const QString& table, platform::db::Connection* connection = nullptr);

}  // namespace shell
