#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The first scripts/run builds for a minute or two: the build's steps are
// counted on the way, so that a newcomer sees it is working.
TEST(RunScript, TheBuildIsCountedStepByStep)
{
    QByteArray ninja;
    for (int i = 1; i <= 20; ++i)
        ninja += "[" + QByteArray::number(i) + "/20] Building CXX object part" + QByteArray::number(i) + ".o\n";
    ninja.insert(ninja.indexOf("[3/20]"), "warning: a line of the compiler\n");

    QProcess p;
    p.start("bash", {YAV_SOURCE_DIR "/scripts/progress", "Form Manager: building"});
    ASSERT_TRUE(p.waitForStarted());
    p.write(ninja);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    // What the build printed goes on unchanged, for the warnings.
    EXPECT_EQ(p.readAllStandardOutput(), ninja);
    const QStringList lines = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // Off a terminal: a line every tenth of the way, the last at the end.
    ASSERT_GE(lines.size(), 10) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.first(), "Form Manager: building: 1 of 20 steps (5%)");
    EXPECT_EQ(lines.last(), "Form Manager: building: 20 of 20 steps (100%)");
    EXPECT_TRUE(lines.contains("Form Manager: building: 10 of 20 steps (50%)")) << lines.join('\n').toStdString();
}

namespace {

// A port nobody listens on just now.
quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

// scripts/run for a user whose data folder has letters outside ASCII, in a
// UTF-8 locale: the config.lan it writes reads back, and the program starts
// to its main window. The run goes through its own steps in a home of its own;
// the package check and the build are stood in for (the packages are there and
// the program is built: a copy of it is the program of this run).
TEST(RunScript, StartsWithADataFolderOutsideAscii)
{
    for (const char* tool : {"Xvfb", "xwininfo"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString home = tmp.filePath(QString::fromUtf8("Kanzlei Müller"));
    const QString dataHome = home + QString::fromUtf8("/Daten für Mandanten");
    const QString build = tmp.filePath("build"), stand = tmp.filePath("standins");
    for (const QString& d : {dataHome + "/yavform/data/Reports", build + "/app", stand})
        ASSERT_TRUE(QDir().mkpath(d));
    ASSERT_TRUE(QFile::copy(YAV_BUILD_DIR "/app/yavform", build + "/app/yavform"));
    QFile::setPermissions(build + "/app/yavform", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile(build + "/build.ninja").open(QIODevice::WriteOnly);
    auto script = [&](const QString& name, const QByteArray& body) {
        QFile f(stand + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    script("dpkg-query", "echo 'install ok installed'\n");
    script("cmake", "exit 0\n");

    XServer x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start: " << x.error.toStdString();
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("QT_QPA_PLATFORM");
    e.remove("WAYLAND_DISPLAY");
    UseOwnHome(e, home);
    e.insert("XDG_DATA_HOME", dataHome);
    e.insert("DISPLAY", x.display);
    e.insert("LC_ALL", "C.UTF-8");
    e.insert("PATH", stand + ':' + e.value("PATH"));
    e.insert("BUILD_DIR", build);
    e.insert("YAV_PORT", QString::number(FreePort()));
    e.remove("ODBCSYSINI");

    QProcess run;
    run.setProcessEnvironment(e);
    run.setProcessChannelMode(QProcess::MergedChannels);
    struct Stop {
        QProcess& p;
        QString server;
        QProcessEnvironment e;
        ~Stop()
        {
            StopProcess(p, 15000);
            QProcess stop;
            stop.setProcessEnvironment(e);
            stop.start("bash", {YAV_SOURCE_DIR "/scripts/server.sh", "stop", server});
            stop.waitForFinished(30000);
        }
    } stop{run, dataHome + "/yavform/server", e};
    run.start("bash", {YAV_SOURCE_DIR "/scripts/run"});
    ASSERT_TRUE(run.waitForStarted(30000));

    // The main window, or the box of a start that ended ("Yav Form").
    QByteArray windows;
    const QDeadlineTimer deadline(240000);
    while (!deadline.hasExpired() && run.state() == QProcess::Running) {
        windows = RunTool("xwininfo", {"-root", "-tree"}, e);
        if (windows.contains("\"Form Manager\"") || windows.contains("\"Yav Form\"")) break;
        run.waitForFinished(300);
    }
    const std::string said = QString::fromUtf8(run.readAll()).toStdString();
    EXPECT_TRUE(windows.contains("\"Form Manager\"")) << said;
    EXPECT_FALSE(windows.contains("\"Yav Form\"")) << said;
    EXPECT_EQ(run.state(), QProcess::Running) << said;
    QFile lan(build + "/config.lan");
    ASSERT_TRUE(lan.open(QIODevice::ReadOnly));
    EXPECT_TRUE(lan.readAll().contains((dataHome + "/yavform/data,1,,").toUtf8()));
}
