// Reading results through platform/db against the `mariadb` client running
// the same statement in the same run: a 10,000-row read, and the circulars
// window's heading filter and year change over the sample set's notifications
// (year "#ALL", every row of the kind).
//
//   bench_db --port PORT [DATADIR] [--rounds N]   (bench/common/run.sh db ...)
//
// Without DATADIR a sample set is generated into a temporary folder.

#include "../common/BenchSupport.h"

#include "circulars/CircularIndex.h"
#include "circulars/CircularsWindows.h"
#include "circulars/ListView.h"
#include "circulars/frmCirculars.h"
#include "platform/menu/SmartMenu.h"
#include "shell/Components.h"
#include "shell/MDIMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// The circulars list query of the window, with its values written in.
QString ListQuery(const QString& kind, const QString& heading)
{
    QString sql = QStringLiteral("select * from FM_circ where doctype='%1'").arg(kind);
    if (!heading.isNull()) sql += QStringLiteral(" and cirName LIKE '%%1%'").arg(heading);
    return sql + circulars::kCircularOrder;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bench::Server server = bench::TakeServer(args);
    const int rounds = bench::TakeInt(args, "--rounds", 7);
    QTemporaryDir work;
    bench::PrivateWorld(work.path() + QStringLiteral("/world"));
    const QString data = bench::SampleData(args.value(0), work.path());
    if (data.isEmpty()) return 1;
    shell::DataPath = data;
    bench::UseFreshDatabase(server);
    auto& c = shell::ObjConnection();
    std::printf("platform/db reads against the mariadb client (%d rounds, medians)\n", rounds);

    // 10,000 rows of the kinds of columns the program reads.
    c.execute(QStringLiteral("create table rows10k (id int primary key, heading varchar(200), path varchar(255), "
                             "d varchar(10), kind char(1), amount double, code varbinary(64), note varchar(40))"));
    c.execute(QStringLiteral("insert into rows10k select seq, concat('Circular No. ', seq, ' – notification about section ', seq % 300), "
                             "concat('N-', seq), concat(lpad(1 + seq % 28, 2, '0'), '/0', 1 + seq % 9, '/20', 10 + seq % 10), "
                             "if(seq % 2, 'C', 'N'), seq * 1.25, unhex(md5(seq)), if(seq % 5, 'Seán', null) from seq_1_to_10000"));
    const QString read = QStringLiteral("select * from rows10k");
    long long count = 0;
    const double readMs = bench::MedianMs(rounds, [&] { count = c.execute(read).recordCount(); });
    const double readBase = bench::MedianMs(rounds, [&] { bench::MariadbMs(server, read); });
    bench::Row(QStringLiteral("Connection::execute, %1 rows").arg(count).toUtf8().constData(), readMs,
               "the same select by mariadb", readBase);

    c.execute(circulars::kCreateCircularTable);
    circulars::LoadCircularIndexes();
    circulars::RegisterCircularsWindows();
    shell::MDIMain& main = shell::MainWindow();
    main.resize(1280, 800);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) std::fprintf(stderr, "the main window was not exposed\n");
    main.SmartMenu()->FindTool(QStringLiteral("mnunotif"))->Action()->trigger();
    circulars::frmCirculars* w = nullptr;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
        if (auto* f = qobject_cast<circulars::frmCirculars*>(sub->widget())) w = f;
    if (!w) {
        std::fprintf(stderr, "the circulars window did not open\n");
        return 1;
    }
    QApplication::processEvents();

    // Year "#ALL" from the newest year, and back.
    std::vector<double> toAll;
    for (int i = 0; i < rounds; ++i) {
        w->CmbYear()->setCurrentIndex(1);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        w->CmbYear()->setCurrentIndex(0);  // runs the year change
        toAll.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const int allRows = w->ListView1()->Count();
    const double allBase = bench::MedianMs(rounds, [&] { bench::MariadbMs(server, ListQuery(QStringLiteral("N"), QString())); });
    bench::Row(QStringLiteral("year combo to #ALL, notifications (%1 rows)").arg(allRows).toUtf8().constData(),
               bench::Median(toAll), "the same select by mariadb", allBase);

    // A keystroke in the heading box; the empty box again lists every row.
    std::vector<double> typed, emptied;
    int typedRows = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        w->txtContain()->setText(QStringLiteral("a"));
        typed.push_back(double(t.nsecsElapsed()) / 1e6);
        typedRows = w->ListView1()->Count();
        t.restart();
        w->txtContain()->setText(QString());
        emptied.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double typedBase =
        bench::MedianMs(rounds, [&] { bench::MariadbMs(server, ListQuery(QStringLiteral("N"), QStringLiteral("a"))); });
    const double emptiedBase =
        bench::MedianMs(rounds, [&] { bench::MariadbMs(server, ListQuery(QStringLiteral("N"), QStringLiteral(""))); });
    bench::Row(QStringLiteral("heading filter keystroke \"a\" (%1 rows)").arg(typedRows).toUtf8().constData(),
               bench::Median(typed), "the same select by mariadb", typedBase);
    bench::Row(QStringLiteral("heading filter emptied (%1 rows)").arg(allRows).toUtf8().constData(), bench::Median(emptied),
               "the same select by mariadb", emptiedBase);
    // Where the window's time goes: the statement through platform/db alone.
    const QString heading = ListQuery(QStringLiteral("N"), QStringLiteral(""));
    const double stmt = bench::MedianMs(rounds, [&] { c.execute(heading); });
    bench::Row("  of which the statement through platform/db", stmt, "the same select by mariadb", emptiedBase);
    std::printf("ratio: this row's time / the mariadb client's time for its statement\n");
    shell::ReleaseMainWindow();
    shell::ReleaseObjUtility();
    shell::ReleaseObjEditor();
    bench::DropDatabase(server);
    return 0;
}
