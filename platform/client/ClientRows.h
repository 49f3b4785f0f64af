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

    // The same expressions built once, here, for statements that run on
    // another thread (the builders may read settings); the writers below
    // only ever encode a bound "?".
    ClientCodec Built() const;
};

// A column's value exactly as it is stored (the bytes of an encoded column,
// the text of a plain one, or none): what tells whether another computer
// wrote the column since it was read.
struct StoredValue {
    bool null = true;
    bool binary = false;  // the bytes of a binary column, else UTF-8 text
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

// Writes only the changed columns of the stored client `code`, in one
// statement that writes only while each of them still holds what was loaded.
// When one no longer does (another computer wrote it meanwhile, and not the
// same value), nothing is written and the conflicts come back. No table lock,
// no named lock and no transaction held across statements, so it works alike
// on one server and on a cluster behind one proxy; a deadlock or a cluster's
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
