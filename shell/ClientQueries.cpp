#include "shell/ClientQueries.h"

#include "platform/db/Connection.h"
#include "shell/ClientFields.h"
#include "shell/Globals.h"

#include <QRegularExpression>

namespace shell {

namespace {

QString selectAll()
{
    return QStringLiteral("Select *,") + DecodeClientColumns(QString(), QString(), 4) + QStringLiteral(" from ListEmp");
}

QString decoded(const char* reference)
{
    return DecodeClientColumns(QString::fromLatin1(reference), QStringLiteral("False"), 0);
}

}  // namespace

ClientQuery AllClients() { return {selectAll() + QStringLiteral(" Order By ") + decoded("cname"), {}}; }

ClientQuery ClientsByCode(const QString& typed)
{
    return {selectAll() + QStringLiteral(" where cCodeNo like ?"), {typed.trimmed() + u'%'}};
}

ClientQuery ClientsByName(const QString& typed)
{
    // The blanks between the parts follow the stored columns: an empty stored
    // middle or last name adds none. The suite stores an empty name encoded,
    // which adds a blank of its own, so runs of blanks count as one; and the
    // decoded parts are bytes, compared as text without regard to case.
    const QString sql = selectAll() + QStringLiteral(" where regexp_replace(convert(concat(") + decoded("ListEmp.cname") +
                        QStringLiteral(",if(ListEmp.cmidname='','',' '),") + decoded("ListEmp.cmidname") +
                        QStringLiteral(",if(ListEmp.clastname='','',' '),") + decoded("ListEmp.clastname") +
                        QStringLiteral(") using utf8mb4),' {2,}',' ') collate utf8mb4_general_ci like ?");
    // Compared with single blanks, as the name is.
    QString pattern = typed.trimmed();
    pattern.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
    return {sql, {pattern + u'%'}};
}

platform::db::Recordset RunClientQuery(const ClientQuery& query)
{
    return query.params.isEmpty() ? ObjConnection().execute(query.sql) : ObjConnection().execute(query.sql, query.params);
}

platform::db::Recordset ClientStatusNames()
{
    return ObjConnection().execute(QStringLiteral("select cCode, cName from listfill where cType='Status'"));
}

std::optional<QString> StatusNameOf(const std::optional<QString>& code)
{
    auto rs = ObjConnection().execute(QStringLiteral("select cName from listfill where cType='Status' and cCode=?"),
                                      {code ? QVariant(*code) : QVariant()});
    if (rs.eof() || rs.field(0).isNull()) return std::nullopt;
    return rs.field(0).text();
}

std::optional<platform::db::Recordset> ClientRowOf(ClientTable table, const QString& code)
{
    const QString name = table == ClientTable::Clients ? QStringLiteral("listemp") : QStringLiteral("listempassesyear");
    platform::db::Recordset rs = ObjConnection().execute(
        QStringLiteral("Select *,") + DecodeClientColumns(QString(), QString(), 4) + QStringLiteral(" from ") + name +
            QStringLiteral(" where ccodeno=?"),
        {code});
    if (rs.eof()) return std::nullopt;
    return rs;
}

}  // namespace shell
