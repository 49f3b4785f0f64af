#include "platform/client/ClientRows.h"

#include "platform/client/ClientTables.h"
#include "platform/db/Connection.h"

namespace platform::client {
namespace {

constexpr int kDuplicateKey = 1062;
constexpr int kLockWaitTimeout = 1205;
constexpr int kDeadlock = 1213;
// A deadlock (or a cluster node's certification failure, which reads the
// same) is the server's word that another writer came first: try again, a
// few times.
constexpr int kTries = 5;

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

// The condition that the column still holds what was loaded, byte for byte
// (a case-insensitive or space-padding comparison would miss a change).
QString stillLoaded(const QString& column, const StoredValue& loaded, QVariantList& params)
{
    if (loaded.null) return column + QStringLiteral(" is null");
    params << QString::fromLatin1(loaded.bytes.toHex());
    return loaded.binary ? QStringLiteral("hex(%1)=?").arg(column)
                         : QStringLiteral("hex(convert(%1 using utf8mb4))=?").arg(column);
}

// One statement that writes only while every changed column still holds
// what was loaded: the compare and the write are one step on the server,
// and no lock outlives it.
bool updateIfUnchanged(db::Connection& c, const ClientCodec& codec, const QString& code,
                       const std::vector<ColumnChange>& changes)
{
    QStringList assignments, conditions;
    QVariantList params, conditionParams;
    for (const ColumnChange& ch : changes) {
        const QString column = checkedColumn(ch.column);
        assignments << column + u'=' + valueExpr(codec, column, ch.value);
        params << ch.value;
        conditions << stillLoaded(column, ch.loaded, conditionParams);
    }
    params << code;
    params += conditionParams;
    const db::Recordset rs =
        c.execute(QStringLiteral("update listemp set %1 where cCodeNo=? and %2")
                      .arg(assignments.join(u','), conditions.join(QStringLiteral(" and "))),
                  params);
    // The connection counts the rows found, changed or not.
    return rs.rowsAffected() > 0;
}

// Why the write found no row: the client is gone, or columns changed. A
// column that already holds my value is no conflict; it becomes the one to
// write over (`sameAsMine`, with what it holds now).
ClientWrite whyNotWritten(db::Connection& c, const ClientCodec& codec, const QString& code,
                          std::vector<ColumnChange>& changes, bool* allMine)
{
    ClientWrite out;
    const db::Recordset rs = c.execute(
        QStringLiteral("Select *,") + codec.decodedColumns() + QStringLiteral(" from listemp where cCodeNo=?"), {code});
    if (rs.eof()) {
        out.result = ClientWrite::Gone;
        return out;
    }
    *allMine = true;
    for (ColumnChange& ch : changes) {
        const StoredValue now = StoredValue::Of(rs.field(ch.column));
        const QString theirs = isEncoded(ch.column) ? rs.lastField(ch.column).text() : rs.field(ch.column).text();
        if (theirs == ch.value) {
            // Both computers typed the same: nothing to choose between.
            ch.loaded = now;
            continue;
        }
        *allMine = false;
        if (now != ch.loaded) out.conflicts.push_back({ch.column, theirs, now});
    }
    if (!out.conflicts.empty()) out.result = ClientWrite::Conflicts;
    return out;
}

int nativeOf(const std::exception& e)
{
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    return db ? db->nativeError() : 0;
}

}  // namespace

ClientCodec ClientCodec::Built() const
{
    const QString encodedParam = encode ? encode(QStringLiteral("?")) : QString();
    const QString decoded = decodedColumns ? decodedColumns() : QString();
    auto original = encode;
    return {[encodedParam, original](const QString& valueExpr) {
                return valueExpr == u"?" ? encodedParam : original(valueExpr);
            },
            [decoded] { return decoded; }};
}

StoredValue StoredValue::Of(const db::Field& field)
{
    StoredValue v;
    v.null = field.isNull();
    if (v.null) return v;
    const QVariant& value = field.value();
    v.binary = value.typeId() == QMetaType::QByteArray;
    v.bytes = v.binary ? value.toByteArray() : field.text().toUtf8();
    return v;
}

bool IsLockWait(const std::exception& e) { return nativeOf(e) == kLockWaitTimeout; }

ClientWrite WriteClientColumns(db::Connection& c, const ClientCodec& codec, const QString& code,
                               const std::vector<ColumnChange>& changes)
{
    if (changes.empty()) return {};
    std::vector<ColumnChange> pending = changes;
    for (int attempt = 1;; ++attempt) {
        try {
            if (updateIfUnchanged(c, codec, code, pending)) return {};
            bool allMine = false;
            const ClientWrite why = whyNotWritten(c, codec, code, pending, &allMine);
            // (a connection that counts only the rows it changed finds none
            // when every value was already there)
            if (why.result != ClientWrite::Written || allMine) return why;
        } catch (const db::DbError& e) {
            if (e.nativeError() != kDeadlock) throw;
        }
        if (attempt >= kTries)
            throw db::DbError(QStringLiteral("The client %1 keeps changing on another computer.").arg(code));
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
