// Start-up time: from process start to the main window shown, on an empty
// database (first start) and on a loaded one (every later start), with the
// sample data set (its circular index is loaded at the first start), against the
// time the server alone needs for the same statements sent by the mariadb client.
//
//   bench_startup --port PORT [--host 127.0.0.1] [--runs N]
// The server must allow root without a password over TCP (scripts/server.sh).

#include "platform/db/Connection.h"
#include "platform/os/Locations.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Dialogs.h"
#include "startup/StartSequence.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Boxes would stop the run: the start-up must not show any.
class NoBoxes : public platform::Dialogs {
public:
    // The exit code 3 comes at once, without unwinding, so no start-up code runs on after a box.
    // Nothing has reached standard output by then, so the parent reports that the child gave no
    // answer.
    int MsgBox(const QString& p, int, const QString&) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(p));
        std::fflush(stderr);
        std::_Exit(3);
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString OpenFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// One start-up in a process of its own. The dialogs, the folders and the instance scope are set
// before StartUp runs, all under the world folder. The process id in the scope keeps it different
// for each child, even when two share a world.
int child(int argc, char** argv, const QString& world)
{
    QApplication app(argc, argv);
    NoBoxes boxes;
    platform::Dialogs::Install(&boxes);
    platform::Locations::SetProgramFolder(world + "/app");
    platform::Locations::SetWindowsFolder(world + "/windows");
    platform::Locations::SetErrorLogPath(world + "/vx.log");
    platform::SingleInstance::SetScope(world + QString::number(QCoreApplication::applicationPid()));
    const bool shown = startup::StartUp(QString());
    QApplication::processEvents();
    std::printf(shown ? "shown\n" : "ended\n");
    // Standard output is a pipe here and therefore buffered, and _Exit does not flush it. Without
    // this line the parent would never see the answer that stops its clock.
    std::fflush(stdout);
    std::_Exit(shown ? 0 : 2);
}

struct Options {
    QString host = "127.0.0.1";
    QString port;
    int runs = 5;
};

// The connection is opened on first use and kept for the whole process. The options count only
// while it is closed.
platform::db::Connection& admin(const Options& o)
{
    static platform::db::Connection c;
    if (!c.isOpen())
        c.open(QString("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=%1; DATABASE=mysql; UID=root; PWD=;Port=%2;OPTION=18475")
                   .arg(o.host, o.port));
    return c;
}

// The clock runs from just before the process is started to its first bytes on standard output, so
// loading the program is included. Any failure ends the whole benchmark.
double runChild(const QString& self, const QString& world)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(self, {"--child", world});
    // This is also false when the child ends without writing anything, not only after the 60
    // seconds.
    if (!p.waitForReadyRead(60000)) { std::fprintf(stderr, "child gave no answer\n"); std::exit(1); }
    // Read before the output is fetched and the child's end awaited, so that neither is counted.
    const double ms = t.nsecsElapsed() / 1e6;
    const QByteArray out = p.readAllStandardOutput();
    p.waitForFinished(10000);
    if (!out.startsWith("shown")) { std::fprintf(stderr, "child: %s\n", out.constData()); std::exit(1); }
    return ms;
}

// The statements of one start, from the server's general log.
QStringList statementsFromLog(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // An entry is an optional time stamp, a thread number, a command of one or two words, a tab
    // and the text. "   12 Query\tSELECT 1" gives the kind "Query" and the text "SELECT 1".
    static const QRegularExpression head(R"(^(?:\d{6}\s+\d+:\d+:\d+)?\s+\d+\s+(\w+(?: \w+)?)\t(.*)$)");
    QStringList out;
    QString kind, current;
    // Stores the entry collected so far if it was run as a Query or an Execute. Other kinds, such
    // as Connect or Prepare, are dropped, so a prepared statement is not taken twice.
    auto flush = [&] {
        if ((kind == "Query" || kind == "Execute") && !current.trimmed().isEmpty()) out << current;
        current.clear();
    };
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        auto m = head.match(line);
        if (m.hasMatch()) {
            flush();
            kind = m.captured(1);
            current = m.captured(2);
        } else if (!kind.isEmpty()) {
            // A statement with line breaks spans several log lines, which are joined again here.
            // Lines ahead of the first entry are skipped, as kind is still empty.
            current += '\n' + line;
        }
    }
    // No further entry follows the last one to push it out.
    flush();
    // The driver's own session set-up is not part of the start-up's work.
    out.erase(std::remove_if(out.begin(), out.end(), [](const QString& s) {
                  return s.startsWith("SET ", Qt::CaseInsensitive) || s.startsWith("select @@", Qt::CaseInsensitive) ||
                         s.contains("general_log");
              }),
              out.end());
    return out;
}

// Replays the statements through the command-line client. The file is written and closed before
// the clock starts, but the client's own start and connection are counted.
double runClient(const Options& o, const QString& db, const QStringList& statements, const QString& dir)
{
    QFile f(dir + "/statements.sql");
    f.open(QIODevice::WriteOnly);
    for (const QString& s : statements) f.write((s + ";\n").toUtf8());
    f.close();
    QProcess p;
    p.setStandardInputFile(f.fileName());
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    // --force carries on after a statement that fails, and --local-infile lets LOAD DATA LOCAL
    // through. --no-defaults must come first to keep option files out.
    p.start("mariadb", {"--no-defaults", "--local-infile=1", "-h" + o.host, "-P" + o.port, "-uroot", "--force", db});
    p.waitForFinished(120000);
    return t.nsecsElapsed() / 1e6;
}

// Takes a copy because it sorts. With an even count it gives the upper middle value: of four
// values, the third. The vector must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // Decided before any application object exists, since child() makes its own QApplication and a
    // process may hold only one.
    if (argc >= 3 && QString(argv[1]) == "--child") return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--port") o.port = args[i + 1];
        if (args[i] == "--host") o.host = args[i + 1];
        if (args[i] == "--runs") o.runs = args[i + 1].toInt();
    }
    if (o.port.isEmpty()) { std::fprintf(stderr, "usage: bench_startup --port PORT [--runs N]\n"); return 2; }

    QTemporaryDir tmp;
    const QString self = QCoreApplication::applicationFilePath();
    // The full sample data set, so the first start loads the circular index too.
    const QString sample = tmp.path() + "/sample";
    {
        QProcess gen;
        gen.start(QCoreApplication::applicationDirPath() + "/../../bin/yavsample", {sample});
        if (!gen.waitForFinished(120000) || gen.exitCode() != 0) {
            std::fprintf(stderr, "cannot make the sample data set\n");
            return 1;
        }
    }
    // Lays out a world folder: config.lan stands beside app, not in it, and names the database,
    // host, sample folder and port. The file is flushed and closed when the lambda returns, before
    // a child starts.
    auto world = [&](const QString& name, const QString& db) {
        const QString w = tmp.path() + "/" + name;
        QDir().mkpath(w + "/app");
        QFile lan(w + "/config.lan");
        lan.open(QIODevice::WriteOnly);
        lan.write(QString("YavForm,%1,qor,%2,%3,1,,%4\r\n").arg(db, o.host, sample, o.port).toUtf8());
        return w;
    };

    std::vector<double> first, later, clientFirst, clientLater;
    for (int r = 0; r < o.runs; ++r) {
        const QString db = QString("bench_startup_%1").arg(r);
        admin(o).execute("DROP DATABASE IF EXISTS " + db);
        const QString w = world(QString("w%1").arg(r), db);
        // Only the first run is logged; its statements serve the client in every run.
        const bool logIt = r == 0;
        const QString log1 = tmp.path() + "/first.log", log2 = tmp.path() + "/later.log";
        if (logIt) admin(o).execute(QString("SET GLOBAL general_log_file='%1', general_log=1").arg(log1));
        first.push_back(runChild(self, w));
        // The log is switched off and pointed at a second file between the two starts, so that
        // each start's statements can be read separately.
        if (logIt) admin(o).execute(QString("SET GLOBAL general_log=0, general_log_file='%1'").arg(log2));
        if (logIt) admin(o).execute("SET GLOBAL general_log=1");
        later.push_back(runChild(self, w));
        if (logIt) admin(o).execute("SET GLOBAL general_log=0");
        // Two more later starts on the same database make three per run: five runs give 5 first
        // and 15 later times.
        for (int k = 1; k < 3; ++k) later.push_back(runChild(self, w));
        static QStringList firstStatements, laterStatements;
        if (logIt) {
            firstStatements = statementsFromLog(log1);
            laterStatements = statementsFromLog(log2);
            std::printf("statements: first start %lld, later start %lld\n", (long long)firstStatements.size(),
                        (long long)laterStatements.size());
        }
        const QString cdb = db + "_client";
        admin(o).execute("DROP DATABASE IF EXISTS " + cdb);
        admin(o).execute("CREATE DATABASE " + cdb);
        // The order matters: the first start's statements fill the client's empty database, and
        // the later start's statements then run on it loaded.
        clientFirst.push_back(runClient(o, cdb, firstStatements, tmp.path()));
        clientLater.push_back(runClient(o, cdb, laterStatements, tmp.path()));
        admin(o).execute("DROP DATABASE IF EXISTS " + cdb);
        admin(o).execute("DROP DATABASE IF EXISTS " + db);
    }
    const double f = median(first), l = median(later), cf = median(clientFirst), cl = median(clientLater);
    std::printf("first start:  %8.1f ms   (server alone %7.1f ms, ratio %.2f)   target <= 2000 ms %s\n", f, cf, f / cf,
                f <= 2000 ? "MET" : "MISSED");
    std::printf("later start:  %8.1f ms   (server alone %7.1f ms, ratio %.2f)   target <=  500 ms %s\n", l, cl, l / cl,
                l <= 500 ? "MET" : "MISSED");
    // A missed target shows only in the printed text; the exit code stays 0.
    return 0;
}
