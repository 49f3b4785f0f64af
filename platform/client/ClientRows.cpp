#include "platform/client/ClientRows.h"

#include "platform/client/ClientTables.h"
#include "platform/db/Connection.h"

namespace platform::client {
namespace {

constexpr int kDuplicateKey = 1062;
constexpr int kLockWaitTimeout = 1205;
constexpr int kDeadlock = 1213;
// A deadlock (or a cluster node's certification failure, which reads the
// same) is the server's word that another writer came first: read again.
constexpr int kDeadlockTries = 5;

bool isEncoded(const QString& column) { return EncodedClientColumns().contains(column, Qt::CaseInsensitive); }

// An empty value is stored empty, as the readers expect of an empty name.
QString valueExpr(const ClientCodec& codec, const QString& column, const QString& value)
{
    return isEncoded(column) && !value.isEmpty() ? codec.encode(QStringLiteral("?")) : QStringLiteral("?");
}

// The column's name as the table spells it: only the known ones become SQL.
QString checkedColumn(const QString& column)
{
    for (const QStringList& known : {PlainClientColumns(), EncodedClientColumns()})
        for (const QString& k : known)
            if (k.compare(column, Qt::CaseInsensitive) == 0) return k;
    throw db::DbError(QStringLiteral("No client column is called \"%1\".").arg(column));
}

// Ends the transaction on every road out; a rollback on a broken link has
// nothing left to undo.
class Transaction {
public:
    explicit Transaction(db::Connection& c) : c_(c) { c_.execute(QStringLiteral("START TRANSACTION")); }
    ~Transaction()
    {
        if (open_) try {
                c_.execute(QStringLiteral("ROLLBACK"));
            } catch (const db::DbError&) {
            }
    }
    void commit()
    {
        c_.execute(QStringLiteral("COMMIT"));
        open_ = false;
    }

private:
    db::Connection& c_;
    bool open_ = true;
};

ClientWrite writeOnce(db::Connection& c, const ClientCodec& codec, const QString& code,
                      const std::vector<ColumnChange>& changes)
{
    ClientWrite out;
    Transaction t(c);
    // The row as it is now, held against other writers until the commit.
    const db::Recordset rs = c.execute(QStringLiteral("Select *,") + codec.decodedColumns() +
                                           QStringLiteral(" from listemp where cCodeNo=? for update"),
                                       {code});
    if (rs.eof()) {
        out.result = ClientWrite::Gone;
        return out;
    }
    for (const ColumnChange& ch : changes) {
        const StoredValue now = StoredValue::Of(rs.field(ch.column));
        if (now == ch.loaded) continue;
        const QString theirs = isEncoded(ch.column) ? rs.lastField(ch.column).text() : rs.field(ch.column).text();
        // Both computers typed the same: nothing to choose between.
        if (theirs == ch.value) continue;
        out.conflicts.push_back({ch.column, theirs, now});
    }
    if (!out.conflicts.empty()) {
        out.result = ClientWrite::Conflicts;
        return out;
    }
    QStringList assignments;
    QVariantList params;
    for (const ColumnChange& ch : changes) {
        assignments << checkedColumn(ch.column) + u'=' + valueExpr(codec, ch.column, ch.value);
        params << ch.value;
    }
    params << code;
    c.execute(QStringLiteral("update listemp set %1 where cCodeNo=?").arg(assignments.join(u',')), params);
    t.commit();
    return out;
}

int nativeOf(const std::exception& e)
{
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    return db ? db->nativeError() : 0;
}

}  // namespace

StoredValue StoredValue::Of(const db::Field& field)
{
    StoredValue v;
    v.null = field.isNull();
    if (v.null) return v;
    const QVariant& value = field.value();
    v.bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : field.text().toUtf8();
    return v;
}

bool IsLockWait(const std::exception& e) { return nativeOf(e) == kLockWaitTimeout; }

ClientWrite WriteClientColumns(db::Connection& c, const ClientCodec& codec, const QString& code,
                               const std::vector<ColumnChange>& changes)
{
    if (changes.empty()) return {};
    for (int attempt = 1;; ++attempt) {
        try {
            return writeOnce(c, codec, code, changes);
        } catch (const db::DbError& e) {
            if (e.nativeError() != kDeadlock || attempt >= kDeadlockTries) throw;
        }
    }
}

ClientWrite InsertClient(db::Connection& c, const ClientCodec& codec,
                         const std::vector<std::pair<QString, QString>>& values)
{
    QStringList columns, exprs;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << checkedColumn(column);
        exprs << valueExpr(codec, column, value);
        params << value;
    }
    ClientWrite out;
    try {
        // A plain insert: a client added meanwhile by someone else is refused by its key.
        c.execute(QStringLiteral("insert into listemp (%1) values (%2)").arg(columns.join(u','), exprs.join(u',')),
                  params);
    } catch (const db::DbError& e) {
        if (e.nativeError() != kDuplicateKey) throw;
        out.result = ClientWrite::Taken;
    }
    return out;
}

}  // namespace platform::client
