// Shared pieces of the benchmarks that run against a server: a private world
// (folders, settings), the sample data set, a fresh database on the server,
// the `mariadb` client as the baseline, medians.
#pragma once
#include "platform/db/Connection.h"
#include "platform/os/Locations.h"
#include "platform/os/Registry.h"
#include "platform/os/Settings.h"
#include "platform/os/SingleInstance.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace bench {

struct Server {
    QString host = QStringLiteral("127.0.0.1");
    QString port;
    QString database;
};

// Takes "--port N" (and "--host H") out of the arguments; exits without a port.
inline Server TakeServer(QStringList& args)
{
    Server s;
    for (const char* name : {"--port", "--host"}) {
        const int i = int(args.indexOf(QString::fromLatin1(name)));
        if (i < 0 || i + 1 >= args.size()) continue;
        (QLatin1String(name) == QLatin1String("--port") ? s.port : s.host) = args[i + 1];
        args.remove(i, 2);
    }
    if (s.port.isEmpty()) {
        std::fprintf(stderr, "usage: --port PORT (a server that lets root in without a password, scripts/server.sh)\n");
        std::exit(2);
    }
    return s;
}

inline int TakeInt(QStringList& args, const char* name, int fallback)
{
    const int i = int(args.indexOf(QString::fromLatin1(name)));
    if (i < 0 || i + 1 >= args.size()) return fallback;
    const int v = std::max(1, args[i + 1].toInt());
    args.remove(i, 2);
    return v;
}

// Folders, settings and registry of the run under `root`, never the user's.
inline void PrivateWorld(const QString& root)
{
    for (const char* d : {"app", "windows", "temp", "settings"}) QDir().mkpath(root + u'/' + QLatin1String(d));
    platform::Locations::SetProgramFolder(root + QStringLiteral("/app"));
    platform::Locations::SetWindowsFolder(root + QStringLiteral("/windows"));
    platform::Locations::SetTempFolder(root + QStringLiteral("/temp"));
    platform::Locations::SetErrorLogPath(root + QStringLiteral("/vx.log"));
    platform::SetSettingsStoreFolder(root + QStringLiteral("/settings"));
    platform::registry::SetRegistryFile(root + QStringLiteral("/settings/registry.json"));
    platform::SingleInstance::SetScope(root);
}

// A new database of its own, and ObjConnection open on it.
inline void UseFreshDatabase(Server& s)
{
    s.database = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    platform::db::Connection admin;
    admin.open(QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=%1; DATABASE=mysql; UID=root; PWD=;Port=%2;OPTION=18475")
                   .arg(s.host, s.port));
    admin.execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(s.database));
    shell::ServerName = s.host;
    shell::ServerPort = s.port;
    shell::DatabaseUser = QStringLiteral("root");
    shell::DatabasePassword.clear();
    shell::DatabaseName = s.database;
    shell::ObjConnection().open(shell::BuildConnectionString(s.database));
}

inline void DropDatabase(const Server& s)
{
    shell::ReleaseObjConnection();
    try {
        platform::db::Connection admin;
        admin.open(QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver}; SERVER=%1; DATABASE=mysql; UID=root; PWD=;Port=%2;OPTION=18475")
                       .arg(s.host, s.port));
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(s.database));
    } catch (...) {
    }
}

// The sample data folder: the one given, or a set the build's generator writes
// under `work`; empty when the generator fails (it says why).
inline QString SampleData(const QString& given, const QString& work)
{
    if (!given.isEmpty()) return given;
    const QString data = work + QStringLiteral("/Yav Data");
    QProcess gen;
    gen.start(QStringLiteral(YAV_BUILD_DIR) + QStringLiteral("/bin/yavsample"), {data});
    if (!gen.waitForFinished(600000) || gen.exitCode() != 0) {
        std::fprintf(stderr, "yavsample failed: %s\n", gen.readAllStandardError().constData());
        return {};
    }
    return data;
}

// Milliseconds of one run of the statement by the `mariadb` client, process
// start to exit, its output read and thrown away.
inline double MariadbMs(const Server& s, const QString& sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-h") + s.host,
                                        QStringLiteral("-P") + s.port, QStringLiteral("-uroot"), QStringLiteral("--batch"),
                                        QStringLiteral("-D") + s.database, QStringLiteral("-e"), sql});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "mariadb failed: %s\n", p.readAllStandardError().constData());
        std::exit(1);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median milliseconds of `runs` calls.
inline double MedianMs(int runs, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return Median(ms);
}

inline void Row(const char* what, double ms, const char* baseline, double baseMs)
{
    std::printf("%-52s %9.1f ms   %-34s %9.1f ms   ratio %6.2f\n", what, ms, baseline, baseMs, baseMs > 0 ? ms / baseMs : 0.0);
}

}  // namespace bench
