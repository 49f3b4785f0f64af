#pragma once
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace shell {

// The statements on the suite's client tables (listemp, listempassesyear and
// listfill) that the client list and the filler send. Each throws
// platform::db::DbError when its statement fails, unless it says otherwise.
// The statements carry the field key (ClientFields.h): keep them on record
// only through MaskFieldKey.

// A client list statement and the values bound to its '?'.
struct ClientQuery {
    QString sql;
    QVariantList params;
};
// Every client, by decoded first name.
ClientQuery AllClients();
// The clients whose code starts with the typed text (trimmed).
ClientQuery ClientsByCode(const QString& typed);
// The clients whose decoded full name starts with the typed text (trimmed,
// runs of blanks as one), without regard to case.
ClientQuery ClientsByName(const QString& typed);
// Every column of the clients and the decoded client columns after them.
platform::db::Recordset RunClientQuery(const ClientQuery& query);

// Every status code and name of listfill.
platform::db::Recordset ClientStatusNames();
// listfill's name of a status code; none when it has no such row or the name
// is NULL. A code of none looks up NULL.
std::optional<QString> StatusNameOf(const std::optional<QString>& code);

enum class ClientTable {
    Clients,          // listemp: one row per client
    AssessmentYears,  // listempassesyear: the same columns per assessment year
};
// A client's row of a table with every column and the decoded client columns;
// none when the table has no row of that code.
std::optional<platform::db::Recordset> ClientRowOf(ClientTable table, const QString& code);

}  // namespace shell
