#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace platform::db {
class Connection;
class Field;
}  // namespace platform::db

namespace platform::client {

// The host's expression builders for the encoded client columns.
struct ClientCodec {
    // The encoding expression of a value expression (such as "?").
    std::function<QString(const QString& valueExpr)> encode;
    // The select list of the decoded client columns, each under its own name.
    std::function<QString()> decodedColumns;
};

// A column's value exactly as it is stored (the bytes of an encoded column,
// the text of a plain one, or none): what tells whether another computer
// wrote the column since it was read.
struct StoredValue {
    bool null = true;
    QByteArray bytes;
    static StoredValue Of(const db::Field& field);
    bool operator==(const StoredValue& o) const { return null == o.null && bytes == o.bytes; }
    bool operator!=(const StoredValue& o) const { return !(*this == o); }
};

// One column the user changed: its new value, and what was stored in it when
// the client was read.
struct ColumnChange {
    QString column;
    QString value;
    StoredValue loaded;
};

// A changed column that another computer wrote meanwhile.
struct ColumnConflict {
    QString column;
    QString theirs;   // decoded, as the boxes would show it
    StoredValue now;  // stored now: the "loaded" value of an overwrite
};

struct ClientWrite {
    enum Result {
        Written,
        Conflicts,  // nothing written: `conflicts` says where
        Gone,       // the client's row is no longer there: nothing written
        Taken,      // a new client whose code the key refused: nothing written
    } result = Written;
    std::vector<ColumnConflict> conflicts;
};

// Writes only the changed columns of the stored client `code`, in one short
// transaction that reads the row FOR UPDATE first: when a changed column no
// longer holds what was loaded (and not already the new value), nothing is
// written and the conflicts come back. No table lock and no named lock, so it
// works alike on one server and on a cluster. A deadlock or a cluster's
// certification failure is tried again. Throws db::DbError (a lock wait that
// ends unanswered among them: IsLockWait).
ClientWrite WriteClientColumns(db::Connection& c, const ClientCodec& codec, const QString& code,
                               const std::vector<ColumnChange>& changes);

// Adds a new client with these (column, value) pairs, cCodeNo among them; a
// code that is taken, however spelt, is refused by the table's key (Taken).
// Throws db::DbError.
ClientWrite InsertClient(db::Connection& c, const ClientCodec& codec,
                         const std::vector<std::pair<QString, QString>>& values);

// The server gave up waiting for a lock another connection holds (a table
// locked, a row in another open transaction).
bool IsLockWait(const std::exception& e);

}  // namespace platform::client
