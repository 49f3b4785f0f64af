#include "support/TestEnv.h"
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

// The real program under openbox, started against a server that takes the
// connection and never answers: the waiting window names the server within
// two seconds of the first window, the box says it does not answer within
// thirty, and the program ends when the box is answered.
TEST(XvfbServerWait, AStartAgainstASilentServerShowsTheWaitThenTheBox)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is not installed";
    TestEnv env;
    const QString build = QStringLiteral(YAV_BUILD_DIR);
    const QString app = env.path("prog/app");
    ASSERT_TRUE(InstallProgram(build, app));
    const QString data = env.path("data");
    QDir().mkpath(data);
    // Silent: the system takes the connections into the listener's queue, and
    // nothing here ever reads or writes them.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString port = QString::number(silent.serverPort());
    env.write("prog/config.lan", LanLine("VANTORIX", "localhost", data, port));

    XServer x;
    QProcessEnvironment e;
    QProcess wm, program;
    StopAtEnd stopWm{wm}, stopProgram{program};
    QString why;
    ASSERT_TRUE(StartDesktop(x, wm, e, env.path("home"), &why)) << why.toStdString();

    const QString artifacts = ArtifactsFolder(build);

    ASSERT_TRUE(StartProgram(program, e, app + "/yavform")) << program.errorString().toStdString();
    auto output = [&] { return QString::fromLocal8Bit(program.readAll()).toStdString(); };
    auto visible = [&](const QStringList& how) {
        return !RunTool("xdotool", QStringList{"search", "--onlyvisible"} + how, e).trimmed().isEmpty();
    };

    // The first window of the program (the splash), however slowly a loaded machine starts it.
    const QDeadlineTimer first(120000);
    while (!first.hasExpired() && program.state() == QProcess::Running && !visible({"--class", "yavform"}))
        QThread::msleep(50);
    ASSERT_TRUE(visible({"--class", "yavform"})) << output();
    QElapsedTimer clock;
    clock.start();

    const QString waitTitle = "Waiting for the database server";
    while (clock.elapsed() < 30000 && program.state() == QProcess::Running && !visible({"--name", '^' + waitTitle + '$'}))
        QThread::msleep(50);
    const qint64 waitAt = clock.elapsed();
    EXPECT_LT(waitAt, 2000) << "the waiting window came late";
    QThread::msleep(300);
    RunTool(build + "/bin/xshot", {artifacts + "/server-wait-window.png"}, e);

    // The box, with the application's title.
    while (clock.elapsed() < 40000 && program.state() == QProcess::Running && !visible({"--name", "^Yav Form$"}))
        QThread::msleep(100);
    const qint64 boxAt = clock.elapsed();
    EXPECT_LT(boxAt, 30000) << "no box within thirty seconds";
    ASSERT_EQ(program.state(), QProcess::Running) << output();
    EXPECT_FALSE(visible({"--name", '^' + waitTitle + '$'})) << "the waiting window stays over the box";
    QThread::msleep(400);
    const QString boxShot = artifacts + "/server-does-not-answer-box.png";
    RunTool(build + "/bin/xshot", {boxShot}, e);
    EXPECT_FALSE(QImage(boxShot).isNull());

    // Answered, the box ends the program; no main window came.
    RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Yav Form$", "windowactivate", "--sync"}, e);
    RunTool("xdotool", {"key", "--clearmodifiers", "Return"}, e);
    EXPECT_TRUE(program.waitForFinished(20000)) << "the program did not end after the box";
    EXPECT_EQ(program.exitCode(), 0) << output();
    EXPECT_FALSE(visible({"--name", "^Form Manager$"}));
}
