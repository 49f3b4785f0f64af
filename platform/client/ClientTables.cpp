/*
 * Holds the client column names in two arrays and derives from them both the table definitions and
 * the name lists that the row-writing code checks columns against, so the schema and the accepted
 * names agree. It also maps residential status codes to their texts. CreateClientTables runs its
 * three statements in turn over the caller's connection.
 */
#include "platform/client/ClientTables.h"

#include "platform/db/Connection.h"

namespace platform::client {
namespace {

const char* const kPlainColumns[] = {"cCodeNo", "cTitle",  "cTitle1", "cTitle2",   "cSex",      "cMaritalStat",
                                     "cStatus", "cResiStatus", "cGir", "cCircle",  "cRange",    "CWard",
                                     "cAreaCode", "cAoType", "cRangeCode", "cAoNo", "cRegist"};
// Membership here makes a column VARBINARY and makes the writers encode its non-empty values;
// moving a name between the arrays changes both.
const char* const kEncodedColumns[] = {
    "cName", "cmidname", "clastname", "cPAN", "dDOB", "cSignPerson", "cFather", "cHouseNo", "cHouseName",
    "cStreet", "cArea", "cCity", "cState", "cPin", "cStdCode", "cPhone", "cMobile", "cFax", "cEmail",
    "cWebsite", "cHouseNoR", "cHouseNameR", "cStreetR", "cAreaR", "cCityR", "cStateR", "cPinR", "cStdCodeR",
    "cPhoneR"};

QString columnDefinitions()
{
    QString cols = QStringLiteral("cCodeNo VARCHAR(20) NOT NULL");
    // cCodeNo is skipped because it already stands first as NOT NULL for the primary keys; a
    // second definition would make the statement fail.
    for (const char* c : kPlainColumns)
        if (QLatin1String(c) != QLatin1String("cCodeNo"))
            cols += QStringLiteral(", %1 VARCHAR(100) NULL").arg(QLatin1String(c));
    for (const char* c : kEncodedColumns) cols += QStringLiteral(", %1 VARBINARY(512) NULL").arg(QLatin1String(c));
    return cols;
}

}  // namespace

QStringList PlainClientColumns()
{
    QStringList out;
    for (const char* c : kPlainColumns) out << QString::fromLatin1(c);
    return out;
}

QStringList EncodedClientColumns()
{
    QStringList out;
    for (const char* c : kEncodedColumns) out << QString::fromLatin1(c);
    return out;
}

const std::vector<ResidentialStatus>& ResidentialStatuses()
{
    static const std::vector<ResidentialStatus> all = {
        {"01", "Resident"}, {"02", "Non Resident"}, {"03", "Resident But not Ordinarily Resident"}};
    return all;
}

// The match is exact, so "02" gives "Non Resident", while "2", an empty code or an unknown one
// falls back to the first entry, "Resident".
QString ResidentialStatusText(const QString& code)
{
    for (const ResidentialStatus& s : ResidentialStatuses())
        if (code == QLatin1String(s.code)) return QString::fromLatin1(s.text);
    return QString::fromLatin1(ResidentialStatuses().front().text);
}

void CreateClientTables(db::Connection& c, const QString& database)
{
    // With no database name the tables go unqualified into the connection's current database.
    const QString q = database.isEmpty() ? QString() : QStringLiteral("`") + database + QStringLiteral("`.");
    // An existing table is left as it is, so a column added to the arrays later does not reach it.
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1listemp (%2, PRIMARY KEY (cCodeNo))").arg(q, columnDefinitions()));
    // The year is part of the key, so one client can have a row per year.
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1listempassesyear (cAssesYear VARCHAR(10) NOT NULL "
                             "DEFAULT '', %2, PRIMARY KEY (cCodeNo, cAssesYear))")
                  .arg(q, columnDefinitions()));
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1listfill (cType VARCHAR(30) NOT NULL, cCode "
                             "VARCHAR(20) NOT NULL, cName VARCHAR(100) NULL, PRIMARY KEY (cType, cCode))")
                  .arg(q));
}

}  // namespace platform::client
