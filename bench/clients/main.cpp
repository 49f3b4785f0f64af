// The client list over 5,000 encoded clients: one keystroke in the name box,
// the box emptied again (every client), and opening the list; each against the
// same statement run by the `mariadb` client in the same run.
//
//   bench_clients --port PORT [--rounds N] [--clients N]   (bench/common/run.sh clients ...)

#include "../common/BenchSupport.h"

#include "forms/ClientWindows.h"
#include "forms/frmList.h"
#include "platform/client/ClientTables.h"
#include "platform/grid/FlexGrid.h"
#include "platform/menu/SmartMenu.h"
#include "shell/ClientFields.h"
#include "shell/ClientQueries.h"
#include "shell/MDIMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

const char* const kFirst[] = {"Meera", "Ravi", "Anil", "Kay", "Sunita", "Mohan", "Priya", "Arjun", "Lakshmi", "Vikram",
                              "Deepa", "Rahul", "Seán", "Farah", "Gopal", "Isha", "Jatin", "Nalini", "Omkar", "Tara"};
const char* const kMiddle[] = {"", "Kumar", "", "Devi", "", "Prasad", "Lal", ""};
const char* const kLast[] = {"Iyer", "Rao", "Shah", "Nine", "Menon", "Gupta", "Nair", "Reddy", "Das", "Pillai", "Joshi"};

// Clients as the suite writes them: every name encoded, an empty one too.
void AddClients(int n)
{
    auto& c = shell::ObjConnection();
    platform::client::CreateClientTables(c);
    const char* const statuses[][2] = {{"01", "Individual"}, {"02", "Company"}, {"03", "Firm"}, {"04", "HUF"}};
    for (const auto& s : statuses)
        c.execute(QStringLiteral("insert into listfill (cType, cCode, cName) values ('Status', ?, ?)"),
                  {QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});
    QString q = QStringLiteral("?");
    const QString enc = shell::EncodeFieldExpr(q, QStringLiteral("False"));
    QStringList cols{QStringLiteral("cCodeNo"), QStringLiteral("cStatus")};
    QStringList exprs{QStringLiteral("?"), QStringLiteral("?")};
    for (const char* col : {"cName", "cmidname", "clastname", "cPAN", "dDOB", "cFather", "cHouseNo", "cStreet", "cCity",
                            "cState", "cPin", "cPhone", "cEmail", "cWebsite"}) {
        cols << QString::fromLatin1(col);
        exprs << enc;
    }
    const QString insert =
        QStringLiteral("insert into listemp (%1) values (%2)").arg(cols.join(u','), exprs.join(u','));
    c.execute(QStringLiteral("start transaction"));
    for (int i = 0; i < n; ++i) {
        c.execute(insert, {QStringLiteral("C%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral(" 0%1").arg(1 + i % 5),
                           QString::fromUtf8(kFirst[i % std::size(kFirst)]),
                           QString::fromLatin1(kMiddle[(i / 3) % std::size(kMiddle)]),
                           QString::fromLatin1(kLast[(i / 7) % std::size(kLast)]),
                           QStringLiteral("ABCDE%1F").arg(i % 10000, 4, 10, QChar(u'0')),
                           QStringLiteral("%1/02/1970").arg(1 + i % 28, 2, 10, QChar(u'0')), QStringLiteral("Mohan Rao"),
                           QString::number(i % 300), QStringLiteral("MG Road"), QStringLiteral("Pune"),
                           QStringLiteral("Maharashtra"), QStringLiteral("411001"), QStringLiteral("020-2456%1").arg(i % 100),
                           QStringLiteral("c%1@example.in").arg(i), QString()});
    }
    c.execute(QStringLiteral("commit"));
}

// The statement with its bound pattern written in, for the mariadb client.
QString WithPattern(QString sql, const QString& pattern)
{
    return sql.replace(QStringLiteral("?"), u'\'' + pattern + u'\'');
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bench::Server server = bench::TakeServer(args);
    const int rounds = bench::TakeInt(args, "--rounds", 5);
    const int clients = bench::TakeInt(args, "--clients", 5000);
    QTemporaryDir work;
    bench::PrivateWorld(work.path());
    shell::DataPath = work.path() + QStringLiteral("/Yav Data");
    bench::UseFreshDatabase(server);
    AddClients(clients);
    forms::RegisterClientWindows();
    shell::MDIMain& main = shell::MainWindow();
    main.resize(1280, 800);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) std::fprintf(stderr, "the main window was not exposed\n");
    platform::menu::MenuTool* filled = main.SmartMenu()->FindTool(QStringLiteral("mnufilled"));

    std::printf("client list over %d encoded clients (%d rounds, medians)\n", clients, rounds);
    forms::frmList* list = nullptr;
    const double open = bench::MedianMs(rounds, [&] {
        filled->Action()->trigger();
        list = forms::ClientList();
    });
    if (!list) {
        std::fprintf(stderr, "the client list did not open\n");
        return 1;
    }
    const int all = list->vsfEmpList()->Rows() - 1;
    const double openBase = bench::MedianMs(rounds, [&] { bench::MariadbMs(server, shell::AllClients().sql); });

    int typedRows = 0, emptyRows = 0;
    // One keystroke into the empty box, then the box emptied again.
    std::vector<double> typed, emptied;
    for (int i = 0; i < rounds; ++i) {
        list->txtEmpName()->setText(QStringLiteral("M"));
        QElapsedTimer t;
        t.start();
        list->txtEmpName()->setText(QString());
        emptied.push_back(double(t.nsecsElapsed()) / 1e6);
        emptyRows = list->vsfEmpList()->Rows() - 1;
        t.restart();
        QTest::keyClick(list->txtEmpName(), Qt::Key_M, Qt::ShiftModifier);
        typed.push_back(double(t.nsecsElapsed()) / 1e6);
        typedRows = list->vsfEmpList()->Rows() - 1;
    }
    const double typedBase =
        bench::MedianMs(rounds, [&] { bench::MariadbMs(server, WithPattern(shell::ClientsByName(QString()).sql, "M%")); });
    const double emptyBase =
        bench::MedianMs(rounds, [&] { bench::MariadbMs(server, WithPattern(shell::ClientsByName(QString()).sql, "%")); });

    bench::Row(QStringLiteral("opening the list (%1 rows)").arg(all).toUtf8().constData(), open,
               "the default query by mariadb", openBase);
    bench::Row(QStringLiteral("keystroke \"M\" in the name box (%1 rows)").arg(typedRows).toUtf8().constData(),
               bench::Median(typed), "the same query by mariadb", typedBase);
    bench::Row(QStringLiteral("name box emptied (%1 rows)").arg(emptyRows).toUtf8().constData(), bench::Median(emptied),
               "the same query by mariadb", emptyBase);
    // Where the list's time goes: its statement through platform/db alone.
    const double stmt = bench::MedianMs(rounds, [&] { shell::ObjConnection().execute(shell::AllClients().sql); });
    bench::Row("  of which the default query through platform/db", stmt, "the default query by mariadb", openBase);
    std::printf("ratio: the list's time / the mariadb client's time for its statement\n");
    shell::ReleaseMainWindow();
    bench::DropDatabase(server);
    return 0;
}
