// The circular word search over the whole sample set, against `grep` over the
// same documents decrypted to plain files, measured in the same run:
//
//   - every circular and notification container searched for a word through
//     a document editor (the temporary document on disk, or decrypted in
//     memory), on the documents' text alone on one core, and on every core;
//     all roads must list the same rows;
//   - with --port, the window road: the real frmCirculars on the off-screen
//     display, notifications, "&Go" clicked, at two window sizes.
//
//   bench_wordsearch [DATADIR] [--rounds N] [--port PORT]   (bench/common/run.sh wordsearch ...)
//
// Without DATADIR a sample set is generated into a temporary folder.

#include "../common/BenchSupport.h"

#include "circulars/CircularIndex.h"
#include "circulars/CircularsWindows.h"
#include "circulars/FixedRows.h"
#include "circulars/ListView.h"
#include "circulars/WordSearch.h"
#include "circulars/frmCirculars.h"
#include "controls/cmd.h"
#include "platform/menu/SmartMenu.h"
#include "platform/os/Paths.h"
#include "platform/ui/Events.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"
#include "platform/utility/SuiteUtility.h"
#include "shell/Components.h"
#include "shell/MDIMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <vector>

namespace {

// A row's kind, "C" or "N", picks the document folder; frmPath is the container's path inside that
// folder, without the ".hex" that TextRoad and DecryptAll append.
struct Row {
    QString kind, frmPath;
};

// The order of the result matters: a Found holds one flag per row at the same position, so two
// roads can be compared flag by flag. Circular index rows come first, then notification rows, then
// the fixed rows of both kinds mixed, so the kinds are not contiguous.
std::vector<Row> IndexRows(const QString& data)
{
    std::vector<Row> rows;
    const struct { const char* kind; const char* file; } kinds[] = {
        {"C", "/Reports/Circular/IndexCirc.txt"}, {"N", "/Reports/Notification/IndexNotif.txt"}};
    for (const auto& k : kinds) {
        QFile f(data + QString::fromLatin1(k.file));
        // A missing index file just contributes no rows; the other file and the fixed rows are
        // still taken.
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('|');
            // An index line has the five columns of FM_circ, so fields[2] is the FrmPath. The
            // empty piece after a final newline splits into one field and is dropped here, and a
            // carriage return would stay on fields[4], which is not read.
            if (fields.size() == 5) rows.push_back({QString::fromLatin1(k.kind), QString::fromUtf8(fields[2])});
        }
    }
    for (const circulars::FixedCircularRow& r : circulars::FixedCircularRows()) rows.push_back({QString(r.kind), r.frmPath});
    return rows;
}

using Found = std::vector<bool>;

// One searcher serves all rows, so its set-up is paid once per call and not per document. The
// utility is declared before it and is therefore destroyed after it.
Found EditorRoad(circulars::WordSearcher::Road road, const std::vector<Row>& rows, const QString& word, bool yield)
{
    platform::SuiteUtility utility;
    circulars::WordSearcher searcher(utility, road);
    Found found;
    found.reserve(rows.size());
    for (const Row& row : rows) {
        found.push_back(searcher.ContainerHolds(circulars::CircularsDocumentFolder(row.kind), row.frmPath, word));
        if (yield) platform::DoEvents();
    }
    return found;
}

// The documents' text on one core: the folder listed once, each container
// decrypted and its text searched.
Found TextRoad(const std::vector<Row>& rows, const QString& word)
{
    const QString password = platform::ContainerPassword();
    const circulars::DocumentFolder folders[] = {circulars::DocumentFolder(circulars::CircularsDocumentFolder("C")),
                                                 circulars::DocumentFolder(circulars::CircularsDocumentFolder("N"))};
    Found found;
    found.reserve(rows.size());
    for (const Row& row : rows) {
        // The comparison serves as the index: false is 0, the "C" folder, and true is 1, the "N"
        // folder, so the order of the array above must stay.
        const QString path = folders[row.kind == u"N"].FilePath(row.frmPath + QStringLiteral(".hex"));
        bool holds = false;
        try {
            // An empty path stops the expression before UnpackFile is called.
            holds = !path.isEmpty() && circulars::DocumentHoldsWord(platform::container::UnpackFile(path, password), word);
        } catch (...) {
        }
        // A row whose container is absent or cannot be unpacked still gets its false; leaving it
        // out would shift the flags after it and break the comparison with the other roads.
        found.push_back(holds);
    }
    return found;
}

// The window's search: every core, one kind after the other.
Found ParallelRoad(const std::vector<Row>& rows, const QString& word)
{
    Found found;
    for (const char* kind : {"C", "N"}) {
        QStringList paths;
        // Maps a position in this kind's paths back to the row. With rows of kinds C, N, C the
        // pass for "C" gives at = {0, 2}, so result 1 of the search lands in found[2].
        std::vector<size_t> at;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == QLatin1String(kind)) {
                paths << rows[i].frmPath;
                at.push_back(i);
            }
        circulars::ParallelWordSearch search(circulars::CircularsDocumentFolder(QString::fromLatin1(kind)), paths, word);
        search.Start();
        // The results are read after the wait, when the search has ended.
        search.Wait();
        // The first pass sizes the vector with every flag false; in the second the size is already
        // right and the flags of the first kind are kept.
        found.resize(rows.size());
        for (int i = 0; i < search.Count(); ++i) found[at[size_t(i)]] = search.Result(i) == circulars::ParallelWordSearch::Holds;
    }
    return found;
}

// Every container of the rows decrypted into plain files under `out`, one
// folder per kind, for grep.
int DecryptAll(const std::vector<Row>& rows, const QString& out)
{
    const QString password = platform::ContainerPassword();
    int n = 0;
    for (const Row& row : rows) {
        const QString container =
            platform::NativePath(circulars::CircularsDocumentFolder(row.kind) + row.frmPath + QStringLiteral(".hex"));
        if (!QFileInfo::exists(container)) continue;
        try {
            const QByteArray doc = platform::container::UnpackFile(container, password);
            const QString dir = out + u'/' + row.kind;
            QDir().mkpath(dir);
            // The number runs on over both kinds, so names do not repeat between the folders. Two
            // rows that share a container get a copy each, which keeps grep's load in step with
            // the rows the roads search.
            QFile f(dir + u'/' + QString::number(n) + QStringLiteral(".qor"));
            // A file counts when all its bytes were accepted. Otherwise n stays, and the next
            // container takes the same number.
            if (f.open(QIODevice::WriteOnly) && f.write(doc) == doc.size()) ++n;
        } catch (...) {
        }
    }
    return n;
}

// Wall time in milliseconds from before the process is launched until it ends, so start-up is
// included. The matches go to the null device. The search ignores case and takes the word as plain
// text, not as a pattern.
double GrepMs(const QString& folder, const QString& word, bool allCores)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    if (allCores)
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                       QStringLiteral("find \"$1\" -type f -print0 | xargs -0 -P %1 -n 256 grep -il -F -- \"$2\"")
                                           .arg(QThread::idealThreadCount()),
                                       QStringLiteral("sh"), folder, word});
    else
        p.start(QStringLiteral("grep"), {QStringLiteral("-ril"), QStringLiteral("-F"), QStringLiteral("--"), word, folder});
    // The wait is bounded at ten minutes, in milliseconds.
    p.waitForFinished(600000);
    return double(t.nsecsElapsed()) / 1e6;
}

// The real window: notifications, the word typed, "&Go" clicked; the time
// from the click to the end of the search.
struct WindowRun {
    double ms = 0;
    QStringList listed;
};

WindowRun WindowRoad(const QSize& size, const QString& word)
{
    shell::MDIMain& main = shell::MainWindow();
    main.resize(size);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) std::fprintf(stderr, "the main window was not exposed\n");
    platform::menu::MenuTool* tool = main.SmartMenu()->FindTool(QStringLiteral("mnunotif"));
    tool->Action()->trigger();
    circulars::frmCirculars* w = nullptr;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
        if (auto* c = qobject_cast<circulars::frmCirculars*>(sub->widget())) w = c;
    if (!w) {
        std::fprintf(stderr, "the circulars window did not open\n");
        std::exit(1);
    }
    // Events left over from opening the window are handled before the clock starts.
    QApplication::processEvents();
    w->txtSearch()->setText(word);
    WindowRun run;
    QElapsedTimer t;
    t.start();
    // The click is delivered synchronously: the call returns after the button's handlers have run,
    // so the reading below covers the work done inside them.
    QTest::mouseClick(w->cmdSearch(), Qt::LeftButton);
    run.ms = double(t.nsecsElapsed()) / 1e6;
    for (int r = 0; r < w->ListView1()->Count(); ++r) run.listed << w->ListView1()->SubItem(r, 2);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this must come first. A
    // value already in the environment wins, which lets the run be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int rounds = bench::TakeInt(args, "--rounds", 3);
    bench::Server server;
    // Noted before TakeServer is given the argument list.
    const bool window = args.contains(QStringLiteral("--port"));
    if (window) server = bench::TakeServer(args);
    QTemporaryDir work;
    bench::PrivateWorld(work.path() + QStringLiteral("/world"));
    // With no argument left, value(0) yields an empty string instead of failing.
    const QString data = bench::SampleData(args.value(0), work.path());
    if (data.isEmpty()) return 1;
    shell::DataPath = data;
    const std::vector<Row> rows = IndexRows(data);
    if (rows.empty()) {
        std::fprintf(stderr, "no index rows under %s\n", qPrintable(data));
        return 1;
    }
    // The key derivation happens once per run; take it out of the timings.
    EditorRoad(circulars::WordSearcher::Road::InMemory, {rows.front()}, QStringLiteral("x"), false);
    const QString plain = work.path() + QStringLiteral("/plain");
    const int decrypted = DecryptAll(rows, plain);

    std::printf("word search over %zu rows, %d containers decrypted for grep (%d rounds, medians, %d cores)\n",
                rows.size(), decrypted, rounds, QThread::idealThreadCount());
    int failures = 0;
    // The two words load grep differently: with -l it leaves a file at the first match, while a
    // word that is nowhere forces it through every file to the end.
    for (const QString& word : {QStringLiteral("Meera Iyer"), QStringLiteral("not in any document")}) {
        std::printf("\n\"%s\"\n", qPrintable(word));
        const double grep1 = bench::MedianMs(rounds, [&] { GrepMs(plain, word, false); });
        const double grepN = bench::MedianMs(rounds, [&] { GrepMs(plain, word, true); });
        bench::Row("grep -ril, one core", grep1, "grep -ril, one core", grep1);
        bench::Row("grep -il, all cores", grepN, "grep -ril, one core", grep1);
        Found reference;
        const struct {
            const char* name;
            // The lambdas hold rows and word by reference and are run within the same pass of the
            // loop, while both are alive.
            std::function<Found()> run;
            bool allCores;
        } roads[] = {
            {"editor, temporary document (before)",
             [&] { return EditorRoad(circulars::WordSearcher::Road::TemporaryDocument, rows, word, false); }, false},
            {"editor, in memory (before)",
             [&] { return EditorRoad(circulars::WordSearcher::Road::InMemory, rows, word, false); }, false},
            {"text pass, one core", [&] { return TextRoad(rows, word); }, false},
            {"text pass, all cores (the window's search)", [&] { return ParallelRoad(rows, word); }, true},
        };
        for (const auto& road : roads) {
            // Overwritten in each round, so the flags compared below are those of the last one.
            Found found;
            const double ms = bench::MedianMs(rounds, [&] { found = road.run(); });
            bench::Row(road.name, ms, "grep -ril, one core", grep1);
            if (road.allCores) bench::Row("  the same", ms, "grep -il, all cores", grepN);
            // The first road sets the reference. Since rows is not empty, its result is not empty
            // either, and every later road goes to the comparison, which fails on different rows
            // even when the totals agree.
            if (reference.empty()) reference = found;
            else if (found != reference) {
                std::fprintf(stderr, "%s: the road \"%s\" lists other rows\n", qPrintable(word), road.name);
                ++failures;
            }
        }
        std::printf("  found in %ld of %zu rows\n", long(std::count(reference.begin(), reference.end(), true)),
                    rows.size());
    }

    if (window) {
        bench::UseFreshDatabase(server);
        shell::ObjConnection().execute(circulars::kCreateCircularTable);
        // The table was just created in a fresh database, so each kind's count of 0 differs from
        // its total and its index file is loaded.
        circulars::LoadCircularIndexes();
        circulars::RegisterCircularsWindows();
        std::vector<Row> notifications;
        for (const Row& r : rows)
            if (r.kind == u"N") notifications.push_back(r);
        // DecryptAll's folder for kind "N", so that grep reads the same documents the window
        // searches.
        const QString nplain = plain + QStringLiteral("/N");
        const QString word = QStringLiteral("Meera Iyer");
        std::printf("\nthrough the window: notifications (%zu rows), \"%s\"\n", notifications.size(), qPrintable(word));
        const double grep1 = bench::MedianMs(rounds, [&] { GrepMs(nplain, word, false); });
        const double grepN = bench::MedianMs(rounds, [&] { GrepMs(nplain, word, true); });
        bench::Row("grep -ril, one core", grep1, "grep -ril, one core", grep1);
        bench::Row("grep -il, all cores", grepN, "grep -ril, one core", grep1);
        // The rows the editor finds, in the window's order (date, then server order).
        const Found expected = EditorRoad(circulars::WordSearcher::Road::InMemory, notifications, word, false);
        const long expectedCount = long(std::count(expected.begin(), expected.end(), true));
        for (const QSize size : {QSize(1280, 800), QSize(1600, 1200)}) {
            std::vector<double> ms;
            WindowRun last;
            for (int n = 0; n < rounds; ++n) {
                last = WindowRoad(size, word);
                // The click's own time is collected here instead of using MedianMs, which would
                // also count opening and releasing the window.
                ms.push_back(last.ms);
                // Releasing the main window lets the next round begin with a new one, at the size
                // it asks for.
                shell::ReleaseMainWindow();
                QApplication::processEvents();
            }
            const QByteArray what = QStringLiteral("frmCirculars %1 x %2").arg(size.width()).arg(size.height()).toUtf8();
            bench::Row(what.constData(), bench::Median(ms), "grep -ril, one core", grep1);
            bench::Row("  the same", bench::Median(ms), "grep -il, all cores", grepN);
            // The check is on the number of rows: expected follows the index order and the window
            // its own, so positions do not correspond.
            if (last.listed.size() != expectedCount) {
                std::fprintf(stderr, "the window listed %lld rows, the editor finds %ld\n", qlonglong(last.listed.size()),
                             expectedCount);
                ++failures;
            }
        }
        shell::ReleaseObjUtility();
        shell::ReleaseObjEditor();
        // Reached after a mismatch too, because failures are counted rather than returned at once.
        bench::DropDatabase(server);
    }
    std::printf("\nratio: this row's time / the baseline's time (smaller is faster)\n");
    // Any disagreement between roads, or between window and editor, turns the exit status to 1;
    // slow timings do not.
    return failures ? 1 : 0;
}
