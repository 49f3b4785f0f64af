// A primary and a row-based replica of it: the catalogue check with the
// circular index load of a first start, then a start that reloads the
// notification index and restores the shipped forms, run against the primary;
// the replica's time to apply what each wrote, against the primary's time to
// write it. Once on tables without row keys (the check as it ran before it
// gave them keys), once with the start-up's own check.
//
//   bench_replication --port PRIMARY --replica-port REPLICA [DATADIR] [--runs N]
//   (bench/replication/run.sh starts both servers)
//
// The replica's apply time: its SQL thread is stopped while the primary works,
// its I/O thread fetches everything meanwhile, then the SQL thread starts and
// MASTER_GTID_WAIT times it to the primary's last transaction.

#include "../common/BenchSupport.h"

#include "circulars/CircularIndex.h"
#include "forms/Catalogue.h"
#include "startup/FormsDatabaseCheck.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

namespace {

using platform::db::Connection;

Connection& replica(const QString& port = {})
{
    static Connection c;
    if (!c.isOpen())
        c.open(QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=127.0.0.1; DATABASE=mysql; UID=root; PWD=;Port=%1;"
                              "OPTION=18475").arg(port));
    return c;
}

QString field(Connection& c, const QString& sql, const QString& name)
{
    auto rs = c.execute(sql);
    return rs.eof() ? QString() : rs.field(name).text();
}

// The check without the row keys: the same steps in the same order.
void CheckWithoutRowKeys()
{
    forms::CreateCategoryTable();
    shell::AddColumnIfMissing(QStringLiteral("FM_Category"), QStringLiteral("IsMasterRec"),
                              QStringLiteral("Tinyint(1) NOT NULL"), QStringLiteral("0"), QStringLiteral("N"));
    forms::CreateFormsTable();
    forms::UpgradeFormsTable();
    shell::ObjConnection().execute(circulars::kCreateCircularTable);
    shell::AddColumnIfMissing(QStringLiteral("FM_circ"), QStringLiteral("DocType"), QStringLiteral("varchar(1) NOT NULL"),
                              QStringLiteral("C"), QStringLiteral("C"));
    forms::RestoreShippedCatalogue();
    circulars::LoadCircularIndexes();
}

struct Times {
    double primaryMs, replicaMs;
};

// Runs `work` on the primary while the replica's SQL thread waits, then times
// the replica's catching up.
Times Timed(const std::function<void()>& work)
{
    Connection& r = replica();
    r.execute(QStringLiteral("STOP SLAVE SQL_THREAD"));
    QElapsedTimer t;
    t.start();
    work();
    const double primaryMs = double(t.nsecsElapsed()) / 1e6;
    auto& p = shell::ObjConnection();
    const QString gtid = p.execute(QStringLiteral("SELECT @@GLOBAL.gtid_binlog_pos")).field(0).text();
    const QString file = field(p, QStringLiteral("SHOW MASTER STATUS"), QStringLiteral("File"));
    const QString pos = field(p, QStringLiteral("SHOW MASTER STATUS"), QStringLiteral("Position"));
    for (int i = 0;; ++i) {
        const QString st = QStringLiteral("SHOW SLAVE STATUS");
        if (field(r, st, QStringLiteral("Master_Log_File")) == file &&
            field(r, st, QStringLiteral("Read_Master_Log_Pos")) == pos)
            break;
        if (i > 6000) {
            std::fprintf(stderr, "the replica did not fetch the primary's log: %s\n",
                         qPrintable(field(r, st, QStringLiteral("Last_IO_Error"))));
            std::exit(1);
        }
        QThread::msleep(10);
    }
    t.restart();
    r.execute(QStringLiteral("START SLAVE SQL_THREAD"));
    const QString waited = r.execute(QStringLiteral("SELECT MASTER_GTID_WAIT(?, 1800)"), {gtid}).field(0).text();
    const double replicaMs = double(t.nsecsElapsed()) / 1e6;
    if (waited != QStringLiteral("0")) {
        std::fprintf(stderr, "the replica did not apply the primary's log: %s\n",
                     qPrintable(field(r, QStringLiteral("SHOW SLAVE STATUS"), QStringLiteral("Last_SQL_Error"))));
        std::exit(1);
    }
    return {primaryMs, replicaMs};
}

void Report(const char* what, const Times& t)
{
    std::printf("%-58s primary %9.1f ms   replica %9.1f ms   ratio %6.2f\n", what, t.primaryMs, t.replicaMs,
                t.replicaMs / t.primaryMs);
    std::fflush(stdout);
}

Times Median(const std::vector<Times>& v)
{
    std::vector<double> p, r;
    for (const Times& t : v) p.push_back(t.primaryMs), r.push_back(t.replicaMs);
    return {bench::Median(p), bench::Median(r)};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    bench::Server server = bench::TakeServer(args);
    QString replicaPort;
    if (const int i = int(args.indexOf(QStringLiteral("--replica-port"))); i >= 0 && i + 1 < args.size()) {
        replicaPort = args[i + 1];
        args.remove(i, 2);
    }
    if (replicaPort.isEmpty()) {
        std::fprintf(stderr, "usage: bench_replication --port PRIMARY --replica-port REPLICA [DATADIR] [--runs N]\n");
        return 2;
    }
    const int runs = bench::TakeInt(args, "--runs", 3);
    QTemporaryDir tmp;
    bench::PrivateWorld(tmp.path());
    shell::DataPath = bench::SampleData(args.value(0), tmp.path());
    if (shell::DataPath.isEmpty()) return 1;
    replica(replicaPort);

    const std::pair<const char*, void (*)()> modes[] = {{"without row keys", CheckWithoutRowKeys},
                                                         {"with row keys", startup::CheckFormsDatabase}};
    double ratio[2] = {};
    for (int m = 0; m < 2; ++m) {
        const auto& [name, check] = modes[m];
        std::printf("== %s\n", name);
        bench::UseFreshDatabase(server);
        Report("first start: tables, catalogue seed, index load", Timed(check));
        auto& c = shell::ObjConnection();
        std::printf("  rows: %s circulars and notifications, %s forms\n",
                    qPrintable(c.execute(QStringLiteral("select count(*) from FM_circ")).field(0).text()),
                    qPrintable(c.execute(QStringLiteral("select count(*) from FM_Forms")).field(0).text()));
        std::vector<Times> reloads;
        for (int i = 0; i < runs; ++i) {
            // One shipped form and one notification gone: the next check
            // restores the 995 forms and reloads the notification index.
            c.execute(QStringLiteral("delete from FM_Forms where IsMasterRec=1 limit 1"));
            c.execute(QStringLiteral("delete from FM_circ where DocType='N' limit 1"));
            Timed([] {});
            reloads.push_back(Timed(check));
        }
        const Times t = Median(reloads);
        Report("later start: forms restore, notification reload (median)", t);
        ratio[m] = t.replicaMs / t.primaryMs;
        // Both servers hold the same rows.
        const QString sum = QStringLiteral("CHECKSUM TABLE `%1`.FM_circ, `%1`.FM_Forms").arg(server.database);
        auto a = shell::ObjConnection().execute(sum), b = replica().execute(sum);
        for (; !a.eof() && !b.eof(); a.moveNext(), b.moveNext())
            if (a.field(1).text() != b.field(1).text()) {
                std::fprintf(stderr, "the replica differs in %s\n", qPrintable(a.field(0).text()));
                return 1;
            }
        bench::DropDatabase(server);
    }
    std::printf("replica apply time / primary time at the later start: without row keys %.2f, with row keys %.2f   "
                "target <= 2 %s\n",
                ratio[0], ratio[1], ratio[1] <= 2 ? "MET" : "MISSED");
    return 0;
}
