#include "circulars/CircularIndex.h"

#include "circulars/FixedRows.h"
#include "circulars/IndexFile.h"
#include "platform/os/Paths.h"
#include "shell/Globals.h"

#include <QVariantList>

namespace circulars {

namespace {

// Sends fixed rows of a kind as one insert, in ascending id order.
void sendFixedRows(QChar kind, bool byLoader)
{
    QString sql = QStringLiteral("insert into FM_circ values");
    QVariantList params;
    for (const FixedCircularRow& r : FixedCircularRows()) {
        if (r.kind != kind || r.byLoader != byLoader) continue;
        sql += params.isEmpty() ? QStringLiteral("(?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?)");
        params << QString::number(r.id) << r.heading << r.frmPath << r.date << QString(kind);
    }
    if (!params.isEmpty()) shell::ObjConnection().execute(sql, params);
}

void loadKind(QChar kind, int total, void (*addNew)())
{
    const QString file = CircularIndexFile(kind);
    if (!platform::FileExists(file)) return;
    const QString k = QString(kind);
    auto& c = shell::ObjConnection();
    const long long count = c.execute(QStringLiteral("SELECT COUNT(*) FROM FM_circ where DocType=?"), {k}).field(0).toLongLong();
    if (count == total) return;
    c.execute(QStringLiteral("DELETE FROM FM_circ where DocType=?"), {k});
    QString path = platform::NativePath(file);
    const QString charset = IndexFileCharacterSetOf(path);
    // Inside the quoted file name a backslash escapes, and a quote would end it.
    path.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("'"), QStringLiteral("\\'"));
    c.execute(QStringLiteral("LOAD DATA local INFILE '") + path + QStringLiteral("' INTO TABLE FM_circ CHARACTER SET ") +
              charset + QStringLiteral(" FIELDS TERMINATED BY '|'"));
    sendFixedRows(kind, true);
    addNew();
}

}  // namespace

QString CircularIndexFile(QChar kind)
{
    return shell::TemplateRoot() + (kind == u'C' ? QStringLiteral("\\Reports\\Circular\\IndexCirc.txt")
                                      : QStringLiteral("\\Reports\\Notification\\IndexNotif.txt"));
}

void LoadCircularIndexes()
{
    loadKind(u'C', kCircularTotal, AddNewCirculars);
    loadKind(u'N', kNotificationTotal, AddNewNotifications);
}

void AddNewCirculars() { sendFixedRows(u'C', false); }
void AddNewNotifications() { sendFixedRows(u'N', false); }

void AddCircular(const QString& heading, const QString& kind, const QString& frmPath, const QString& date)
{
    auto& c = shell::ObjConnection();
    if (c.execute(QStringLiteral("select COUNT(*) from FM_circ WHERE DocType=? and Cirname=?"), {kind, heading})
            .field(0)
            .toLongLong() > 0)
        return;
    auto rs = c.execute(QStringLiteral("select MAX(id) from FM_circ"));
    double max = rs.eof() || rs.field(0).isNull() ? 0 : rs.field(0).toDouble();
    const double id = max == 0 ? 1 : max + 1;
    c.execute(QStringLiteral("insert into `FM_circ` (`id`,`Cirname`,`FrmPath`,`CirDate`,`DocType`) values (?,?,?,?,?)"),
              {id, heading, frmPath, date, kind});
}

const QString kCircularOrder = QStringLiteral(
    " ORDER BY concat(SUBSTRING(cirdate,7,4), '/' ,SUBSTRING(cirdate,4,2) ,'/',SUBSTRING(cirdate,1,2))");

namespace {

const QString kDateExpr =
    QStringLiteral(" and concat(SUBSTRING(cirdate,7,4), '/' ,SUBSTRING(cirdate,4,2) ,'/',SUBSTRING(cirdate,1,2))");

// "dd/mm/yyyy" as "yyyy/mm/dd", the order the dates compare in.
QString rebuilt(const QString& d) { return d.mid(6, 4) + u'/' + d.mid(3, 2) + u'/' + d.mid(0, 2); }

}  // namespace

platform::db::Recordset CircularRows(const CircularFilter& filter)
{
    QString sql = QStringLiteral("select * from FM_circ where doctype=?");
    QVariantList params{filter.kind};
    if (!filter.fromDate.isEmpty()) {
        sql += kDateExpr + QStringLiteral(">=?");
        params << rebuilt(filter.fromDate);
    }
    if (!filter.toDate.isEmpty()) {
        sql += kDateExpr + QStringLiteral("<=?");
        params << rebuilt(filter.toDate);
    }
    if (filter.year) {
        sql += QStringLiteral(" and substring(cirdate,7,4)=?");
        params << *filter.year;
    }
    if (filter.headingContains) {
        sql += QStringLiteral(" and cirName LIKE ?");
        params << u'%' + *filter.headingContains + u'%';
    }
    return shell::ObjConnection().execute(sql + kCircularOrder, params);
}

QStringList CircularYears(const QString& kind)
{
    auto rs = shell::ObjConnection().execute(
        QStringLiteral(
            "select distinct(substring(cirdate,7,4)) from FM_circ where doctype=? order by substring(cirdate,7,4) Desc"),
        {kind});
    QStringList years;
    for (; !rs.eof(); rs.moveNext()) years << rs.field(0).text();
    return years;
}

long long CircularCount(const QString& kind)
{
    return shell::ObjConnection().execute(QStringLiteral("select count(*) from FM_circ where doctype=?"), {kind}).field(0).toLongLong();
}

}  // namespace circulars
