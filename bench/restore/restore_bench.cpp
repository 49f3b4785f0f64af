// Restore points against the server's own tools, one step per process so that
// each is timed from outside as a whole:
//
//   bench_restore setup   PORT DB MB       a data database of about MB megabytes
//   bench_restore take    PORT DB WINDIR   a restore point of DB into WINDIR (as the start-up takes one)
//   bench_restore restore PORT WINDIR DB   the newest restore point of WINDIR into a fresh DB (as the restore window does)
//   bench_restore same    PORT DB1 DB2     exit 0 when both databases hold the same tables and rows
//
// bench/restore/run.sh sets up a private server and times take against
// mariadb-dump and restore against loading that dump with the mariadb client.

#include "platform/db/Connection.h"
#include "platform/db/TableBackup.h"
#include "platform/os/Locations.h"
#include "platform/zip/ZipArchiver.h"
#include "restore/RestorePoints.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

using platform::db::Connection;

void useServer(const QString& port, const QString& database)
{
    shell::ServerName = QStringLiteral("localhost");
    shell::ServerPort = port;
    shell::DatabaseUser = QStringLiteral("root");
    shell::DatabasePassword.clear();
    shell::DatabaseName = database;
}

// Client rows with encoded columns, circular headings, documents of some
// hundred kilobytes and a few of megabytes: the mix of a practice's database.
int setup(const QString& port, const QString& db, int megabytes)
{
    useServer(port, QStringLiteral("mysql"));
    Connection c;
    c.open(shell::BuildConnectionString(QStringLiteral("mysql")));
    const QString q = platform::db::QuoteIdentifier(db);
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + q);
    c.execute(QStringLiteral("CREATE DATABASE ") + q + QStringLiteral(" CHARACTER SET utf8mb4"));
    c.execute(QStringLiteral("USE ") + q);
    c.execute(QStringLiteral("CREATE TABLE listemp (cCodeNo varchar(10) primary key, cName varchar(60), cmidname "
                             "varchar(60), clastname varchar(60), cPan varbinary(40), cAddress text, dBirth date, "
                             "nIncome decimal(14,2), lActive tinyint(1) not null default 1) ENGINE=MyISAM"));
    c.execute(QStringLiteral("INSERT INTO listemp SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT('Name ', seq, ' \u00e9'), "
                             "'Kumar', CONCAT('Rao', seq % 97), ENCODE(CONCAT('ABCDE', seq), 'key'), "
                             "REPEAT(CONCAT('Flat ', seq, ', Road\\tLane\\n'), 6), '1970-01-01' + INTERVAL seq % 9000 DAY, "
                             "seq * 17.25, seq % 2 FROM seq_1_to_20000"));
    c.execute(QStringLiteral("CREATE TABLE fm_circ (id int auto_increment primary key, Cirname varchar(250), CirDate "
                             "varchar(10), FrmPath varchar(100), DocType varchar(1)) ENGINE=MyISAM"));
    c.execute(QStringLiteral("INSERT INTO fm_circ (Cirname, CirDate, FrmPath, DocType) SELECT CONCAT('Circular No. ', "
                             "seq, ' on the assessment of ', REPEAT('income ', seq % 20)), '01/04/2019', CONCAT('C-', "
                             "seq), IF(seq % 3, 'C', 'N') FROM seq_1_to_15000"));
    c.execute(QStringLiteral("CREATE TABLE TblYavPAD (cCodeNo varchar(10) not null, vNote longtext not null, cPrjName "
                             "varchar(50) not null) ENGINE=MyISAM"));
    c.execute(QStringLiteral("CREATE TABLE documents (id int primary key, body longblob) ENGINE=MyISAM"));
    // Documents of 100 kB (text and bytes mixed) fill what the rows leave.
    const long long rest = std::max<long long>(0, static_cast<long long>(megabytes) * 1024 * 1024 - 12LL * 1024 * 1024);
    const long long docs = rest / (100 * 1024);
    c.execute(QStringLiteral("INSERT INTO documents SELECT seq, REPEAT(CONCAT(REPEAT(MD5(seq), 8), RANDOM_BYTES(256)), "
                             "200) FROM seq_1_to_%1").arg(docs));
    c.execute(QStringLiteral("INSERT INTO TblYavPAD SELECT CONCAT('C', LPAD(seq, 6, '0')), REPEAT('Reminder: file the "
                             "return. ', 1 + seq % 50), 'Yav Form' FROM seq_1_to_5000"));
    // Three documents of 3 MB.
    c.execute(QStringLiteral("INSERT INTO documents SELECT 1000000 + seq, REPEAT(CONCAT(REPEAT('page ', 200), "
                             "RANDOM_BYTES(24)), 3000) FROM seq_1_to_3"));
    auto rs = c.execute(QStringLiteral("SELECT SUM(DATA_LENGTH) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"),
                        {db});
    std::printf("%s: %.1f MB of rows\n", qPrintable(db), rs.field(0).toDouble() / 1048576.0);
    return 0;
}

int take(const QString& port, const QString& db, const QString& windows)
{
    useServer(port, db);
    platform::Locations::SetWindowsFolder(windows);
    shell::ObjConnection().open(shell::BuildConnectionString(db));
    restore::CreateRestorePoint(true);
    return QDir(windows).entryList({QStringLiteral("*.kbu")}).isEmpty() ? 1 : 0;
}

int restoreNewest(const QString& port, const QString& windows, const QString& db)
{
    const QStringList points = QDir(windows).entryList({QStringLiteral("*.kbu")}, QDir::Files, QDir::Name);
    if (points.isEmpty()) return 1;
    useServer(port, QStringLiteral("mysql"));
    Connection admin;
    admin.open(shell::BuildConnectionString(QStringLiteral("mysql")));
    const QString q = platform::db::QuoteIdentifier(db);
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + q);
    admin.execute(QStringLiteral("CREATE DATABASE ") + q);
    const QString folder = windows + u'/' + db;
    QDir(folder).removeRecursively();
    platform::zip::ZipExtractor x;
    long result = 0;
    if (x.ExtractArchive(windows + u'/' + points.last(), folder, QString(), result) != 0) return 1;
    Connection c;
    c.open(shell::BuildConnectionString(db));
    int failed = 0;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.frm")}, QDir::Files, QDir::Name)) {
        auto rs = platform::db::RestoreTable(c, file.left(file.size() - 4), folder);
        if (rs.field(2).text() != u"status") {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(rs.field(3).text()));
            ++failed;
        }
    }
    QDir(folder).removeRecursively();
    return failed ? 1 : 0;
}

int same(const QString& port, const QString& a, const QString& b)
{
    useServer(port, a);
    Connection c;
    c.open(shell::BuildConnectionString(a));
    auto tables = c.execute(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                                           "ORDER BY TABLE_NAME"),
                            {a});
    int differ = 0;
    for (; !tables.eof(); tables.moveNext()) {
        const QString t = platform::db::QuoteIdentifier(tables.field(0).text());
        const QString x = c.execute(QStringLiteral("CHECKSUM TABLE ") + platform::db::QuoteIdentifier(a) + u'.' + t)
                              .field(1).text();
        const QString y = c.execute(QStringLiteral("CHECKSUM TABLE ") + platform::db::QuoteIdentifier(b) + u'.' + t)
                              .field(1).text();
        std::printf("%-12s %s %s\n", qPrintable(tables.field(0).text()), qPrintable(x), x == y ? "same" : "DIFFERENT");
        if (x != y) ++differ;
    }
    return differ ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    try {
        if (a.size() == 5 && a[1] == u"setup") return setup(a[2], a[3], a[4].toInt());
        if (a.size() == 5 && a[1] == u"take") return take(a[2], a[3], a[4]);
        if (a.size() == 5 && a[1] == u"restore") return restoreNewest(a[2], a[3], a[4]);
        if (a.size() == 5 && a[1] == u"same") return same(a[2], a[3], a[4]);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 2;
    }
    std::fprintf(stderr, "usage: bench_restore setup|take|restore|same PORT ...\n");
    return 2;
}
