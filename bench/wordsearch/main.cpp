// The circular word search over the whole sample set: every circular and
// notification container searched for a word, once through the temporary
// document on disk (unpack to tmp.qor, open the file) and once decrypted in
// memory, as the window does. Both roads must list the same rows.
//
//   bench_wordsearch [DATADIR] [--rounds N]
//
// Without DATADIR a sample set is generated into a temporary folder.

#include "circulars/FixedRows.h"
#include "circulars/WordSearch.h"
#include "platform/os/Locations.h"
#include "platform/ui/Events.h"
#include "platform/utility/SuiteUtility.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

struct Row {
    QString kind, frmPath;
};

std::vector<Row> IndexRows(const QString& data)
{
    std::vector<Row> rows;
    const struct { const char* kind; const char* file; } kinds[] = {
        {"C", "/Reports/Circular/IndexCirc.txt"}, {"N", "/Reports/Notification/IndexNotif.txt"}};
    for (const auto& k : kinds) {
        QFile f(data + QString::fromLatin1(k.file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('|');
            if (fields.size() == 5) rows.push_back({QString::fromLatin1(k.kind), QString::fromUtf8(fields[2])});
        }
    }
    for (const FixedCircularRow& r : FixedCircularRows()) rows.push_back({QString(r.kind), r.frmPath});
    return rows;
}

struct Result {
    double ms = 0;
    std::vector<bool> found;
};

Result Run(circulars::WordSearcher::Road road, const std::vector<Row>& rows, const QString& word, bool yield)
{
    platform::SuiteUtility utility;
    circulars::WordSearcher searcher(utility, road);
    Result r;
    r.found.reserve(rows.size());
    QElapsedTimer t;
    t.start();
    for (const Row& row : rows) {
        r.found.push_back(searcher.ContainerHolds(circulars::CircularsDocumentFolder(row.kind), row.frmPath, word));
        if (yield) platform::DoEvents();
    }
    r.ms = double(t.nsecsElapsed()) / 1e6;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int rounds = 3;
    const int r = int(args.indexOf(QStringLiteral("--rounds")));
    if (r >= 0 && r + 1 < args.size()) {
        rounds = std::max(1, args[r + 1].toInt());
        args.remove(r, 2);
    }
    QTemporaryDir work;
    QString data = args.value(0);
    if (data.isEmpty()) {
        data = work.path() + QStringLiteral("/Yav Data");
        QProcess gen;
        gen.start(QStringLiteral(YAV_BUILD_DIR) + QStringLiteral("/bin/yavsample"), {data});
        if (!gen.waitForFinished(300000) || gen.exitCode() != 0) {
            std::fprintf(stderr, "yavsample failed: %s\n", gen.readAllStandardError().constData());
            return 1;
        }
    }
    DataPath = data;
    platform::Locations::SetWindowsFolder(work.path() + QStringLiteral("/windows"));
    const std::vector<Row> rows = IndexRows(data);
    if (rows.empty()) {
        std::fprintf(stderr, "no index rows under %s\n", qPrintable(data));
        return 1;
    }
    // The key derivation happens once per run; take it out of the timings.
    Run(circulars::WordSearcher::Road::InMemory, {rows.front()}, QStringLiteral("x"), false);

    std::printf("word search over %zu rows (%d rounds, best of each)\n", rows.size(), rounds);
    std::printf("%-16s %-22s %10s %10s %8s %6s\n", "word", "road", "total ms", "us/doc", "found", "ratio");
    int failures = 0;
    for (const QString& word : {QStringLiteral("Meera Iyer"), QStringLiteral("not in any document")}) {
        Result best[3];
        const struct { circulars::WordSearcher::Road road; bool yield; const char* name; } roads[] = {
            {circulars::WordSearcher::Road::TemporaryDocument, false, "temporary document"},
            {circulars::WordSearcher::Road::InMemory, false, "in memory"},
            {circulars::WordSearcher::Road::InMemory, true, "in memory + events"}};
        for (int i = 0; i < 3; ++i)
            for (int n = 0; n < rounds; ++n) {
                Result res = Run(roads[i].road, rows, word, roads[i].yield);
                if (n == 0 || res.ms < best[i].ms) best[i] = std::move(res);
            }
        for (int i = 0; i < 3; ++i) {
            const long found = long(std::count(best[i].found.begin(), best[i].found.end(), true));
            std::printf("%-16s %-22s %10.1f %10.1f %8ld %6.2f\n", qPrintable(word.left(16)), roads[i].name, best[i].ms,
                        best[i].ms * 1000 / double(rows.size()), found, best[0].ms / best[i].ms);
            if (best[i].found != best[0].found) {
                std::fprintf(stderr, "%s: the %s road lists other rows than the temporary document\n",
                             qPrintable(word), roads[i].name);
                ++failures;
            }
        }
    }
    std::printf("ratio: temporary-document time / this road's time\n");
    return failures ? 1 : 0;
}
