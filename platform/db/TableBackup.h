#pragma once
#include "platform/db/Connection.h"
#include <QString>

namespace platform::db {

// The server's table backup and restore, done by the client: BackupTable writes
// a table's definition (table + ".frm", the CREATE TABLE text) and its rows
// (table + ".dat") into a folder; RestoreTable reads them back into the
// connection's current database. Both answer with the server's result rows:
// Table ("database.table"), Op ("backup" / "restore"), Msg_type ("status" or
// "error"), Msg_text ("OK" or the reason).
//
// Row file: UTF-8 lines. The first is "columns" followed by each column as
// tab, kind letter ('s': the value's own bytes, 'b': a bit value as a number)
// and the column name in hex; then one line per row: the values, tab-separated,
// each the hex of its bytes or "\N" for NULL.

// A backup file that cannot be written (a full disk, a folder that refuses it):
// a failure of the folder, not of the server.
class BackupFileError : public DbError {
public:
    using DbError::DbError;
};

// Throws DbError when the table cannot be read, BackupFileError when a file
// cannot be written; then no file of the table is left in the folder.
Recordset BackupTable(Connection& connection, const QString& table, const QString& folder);

// Never throws for a bad or missing file, a table that already exists or a row
// the server refuses: the answer says "error" with the reason, and a table it
// created is dropped again. Only a failure of the connection itself throws.
Recordset RestoreTable(Connection& connection, const QString& table, const QString& folder);

// A table name that may be written between backquotes: not empty, at most 64
// characters, no NUL, no trailing blank. Backquotes inside are doubled.
QString QuoteIdentifier(const QString& name);

}  // namespace platform::db
