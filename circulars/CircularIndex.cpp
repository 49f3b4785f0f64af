#include "circulars/CircularIndex.h"

#include "circulars/FixedRows.h"
#include "circulars/IndexFile.h"
#include "platform/os/Paths.h"
#include "shell/Globals.h"

#include <QRandomGenerator>
#include <QThread>
#include <QVariantList>
#include <algorithm>

namespace circulars {

namespace {

// Sends fixed rows of a kind as one insert, in ascending id order.
void sendFixedRows(platform::db::Connection& c, QChar kind, bool byLoader)
{
    QString sql = QStringLiteral("insert into FM_circ values");
    QVariantList params;
    for (const FixedCircularRow& r : FixedCircularRows()) {
        if (r.kind != kind || r.byLoader != byLoader) continue;
        sql += params.isEmpty() ? QStringLiteral("(?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?)");
        params << QString::number(r.id) << r.heading << r.frmPath << r.date << QString(kind);
    }
    if (!params.isEmpty()) c.execute(sql, params);
}

// How often a kind is read again after meeting another computer's load, and
// the pause before each round: random, so two starts that met do not meet
// again, and growing, so that the later one outlasts the other's load.
constexpr int kLoadRounds = 16;

void pauseBeforeRound(int round)
{
    QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(10, 40) * std::min(round, 6)));
}

long long kindCount(platform::db::Connection& c, const QString& kind, bool locking)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM FM_circ where DocType=?");
    if (locking) sql += QStringLiteral(" FOR UPDATE");
    return c.execute(sql, {kind}).field(0).toLongLong();
}

void reloadKind(platform::db::Connection& c, QChar kind, const QString& file, void (*addNew)(platform::db::Connection&))
{
    const QString k = QString(kind);
    c.execute(QStringLiteral("DELETE FROM FM_circ where DocType=?"), {k});
    QString path = platform::NativePath(file);
    const QString charset = IndexFileCharacterSetOf(path);
    // Inside the quoted file name a backslash escapes, and a quote would end it.
    path.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("'"), QStringLiteral("\\'"));
    c.execute(QStringLiteral("LOAD DATA local INFILE '") + path + QStringLiteral("' INTO TABLE FM_circ CHARACTER SET ") + charset +
              QStringLiteral(" FIELDS TERMINATED BY '|'"));
    sendFixedRows(c, kind, true);
    addNew(c);
}

// A failure that another computer's reload of the same kind causes: a lock it
// holds (we never wait for it), a deadlock, or a cluster node refusing our
// rows because another node wrote the same ones.
bool isAnotherComputersLoad(const platform::db::DbError& e) { return e.nativeError() == 1205 || e.nativeError() == 1213; }

// While a kind is reloaded, every statement fails at once on a row (or gap)
// that another computer's reload holds, instead of waiting for it: a start
// waiting there would keep the server's "flush tables with read lock" (a
// window closing elsewhere) waiting for the whole lock wait, since the
// other's next statement waits for that flush. The session's own bound comes
// back afterwards.
class NoRowLockWait {
public:
    explicit NoRowLockWait(platform::db::Connection& c) : c_(c)
    {
        bound_ = c.execute(QStringLiteral("select @@session.innodb_lock_wait_timeout")).field(0).toLongLong();
        c.execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout=0"));
    }
    ~NoRowLockWait()
    {
        try {
            c_.execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout=") + QString::number(bound_));
        } catch (const platform::db::DbError&) {
            // The connection is gone; a new one gets its bound when it opens.
        }
    }
    NoRowLockWait(const NoRowLockWait&) = delete;
    NoRowLockWait& operator=(const NoRowLockWait&) = delete;

private:
    platform::db::Connection& c_;
    long long bound_ = 0;
};

void rollBack(platform::db::Connection& c)
{
    try {
        c.execute(QStringLiteral("ROLLBACK"));
    } catch (const platform::db::DbError&) {
        // The connection is gone: the server has dropped the transaction.
    }
}

void loadKind(platform::db::Connection& c, QChar kind, int total, void (*addNew)(platform::db::Connection&))
{
    const QString file = CircularIndexFile(kind);
    if (!platform::FileExists(file)) return;
    const QString k = QString(kind);
    for (int round = 1;; ++round) {
        // A complete kind, the usual start, takes no lock.
        if (kindCount(c, k, false) == total) return;
        // The count, the delete, the load and the fixed rows are one change:
        // a second start sees the kind before or after it, never half loaded,
        // and judges the count again under the first one's row locks. The
        // repeatable read makes an empty kind's count lock its gap, so that
        // two loads into an empty table meet instead of both inserting.
        try {
            NoRowLockWait noWait(c);
            c.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            c.execute(QStringLiteral("START TRANSACTION"));
            if (kindCount(c, k, true) != total) reloadKind(c, kind, file, addNew);
            c.execute(QStringLiteral("COMMIT"));
            return;
        } catch (const platform::db::DbError& e) {
            rollBack(c);
            if (!isAnotherComputersLoad(e)) throw;
            if (round == kLoadRounds) {
                // The next start judges the count again.
                qWarning("The circular index was left for the next start: %s", qPrintable(e.description()));
                return;
            }
        }
        pauseBeforeRound(round);
    }
}

}  // namespace

QString CircularIndexFile(QChar kind)
{
    return shell::TemplateRoot() + (kind == u'C' ? QStringLiteral("\\Reports\\Circular\\IndexCirc.txt")
                                      : QStringLiteral("\\Reports\\Notification\\IndexNotif.txt"));
}

void LoadCircularIndexes(platform::db::Connection& c)
{
    loadKind(c, u'C', kCircularTotal, AddNewCirculars);
    loadKind(c, u'N', kNotificationTotal, AddNewNotifications);
}

void AddNewCirculars(platform::db::Connection& c) { sendFixedRows(c, u'C', false); }
void AddNewNotifications(platform::db::Connection& c) { sendFixedRows(c, u'N', false); }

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
