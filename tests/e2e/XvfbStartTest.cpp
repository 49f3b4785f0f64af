#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A private X server on a display it picks for itself (-displayfd), so it
// cannot race with servers other runs start at the same moment.
struct XServer {
    QProcess process;
    QString display, error;
    bool start()
    {
        process.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!process.waitForStarted(30000)) {
            error = process.errorString();
            return false;
        }
        // The number is written once the server takes connections.
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!out.contains('\n') && !deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime())))
            out += process.readAllStandardOutput();
        if (!out.contains('\n')) {
            error = QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        display = u':' + QString::fromLatin1(out.trimmed());
        return true;
    }
    ~XServer()
    {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// Runs a helper to its end and returns what it printed.
QByteArray RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& e)
{
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput();
}

int Colours(const QImage& shot)
{
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8) colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

}  // namespace

// The real program, started as a user would under an X server, against the
// test server: it must show its main window, and the screen is kept as a PNG.
class XvfbStart : public DbTest {};

TEST_F(XvfbStart, TheProgramShowsItsMainWindow)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("Xvfb").isEmpty()) << "Xvfb is not installed";
    ASSERT_FALSE(QStandardPaths::findExecutable("xwininfo").isEmpty()) << "xwininfo is not installed";
    const QString build = QStringLiteral(YAV_BUILD_DIR);
    // A program folder of its own: config.lan lies beside it.
    const QString app = env->path("prog/app");
    QDir().mkpath(app);
    ASSERT_TRUE(QFile::copy(build + "/app/yavform", app + "/yavform"));
    QFile::setPermissions(app + "/yavform", QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    const QString data = env->path("data");
    QDir().mkpath(data + "/Reports");
    env->write("prog/config.lan",
               QString("YavForm,%1,qor,%2,%3,1,,%4\r\n").arg(database, TestServer::host(), data, TestServer::port()).toUtf8());

    QString artifacts = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (artifacts.isEmpty()) artifacts = build + "/artifacts";
    QDir().mkpath(artifacts);
    const QString png = artifacts + "/program-xvfb.png";
    QFile::remove(png);

    XServer x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start: " << x.error.toStdString();

    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("QT_QPA_PLATFORM");
    e.insert("DISPLAY", x.display);
    e.insert("HOME", env->path("home"));
    e.insert("XDG_DATA_HOME", env->path("home/.local/share"));
    e.insert("XDG_CONFIG_HOME", env->path("home/.config"));
    e.insert("XDG_RUNTIME_DIR", env->path("runtime"));
    // The single-instance socket lies in the temporary folder: a private one
    // keeps this copy from handing over to a copy another run has started.
    e.insert("TMPDIR", env->path("tmp"));
    QDir().mkpath(env->path("tmp"));
    QDir().mkpath(env->path("runtime"));
    QFile::setPermissions(env->path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess program;
    program.setProcessEnvironment(e);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(app + "/yavform", {});
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            if (p.state() == QProcess::NotRunning) return;
            p.terminate();
            if (!p.waitForFinished(15000)) {
                p.kill();
                p.waitForFinished();
            }
        }
    } stop{program};
    auto output = [&] { return QString::fromLocal8Bit(program.readAll()).toStdString(); };

    // A generous deadline: a loaded machine starts the program slowly.
    const QDeadlineTimer deadline(180000);
    QByteArray tree;
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        tree = RunTool("xwininfo", {"-root", "-tree"}, e);
        if (tree.contains("\"Form Manager\"")) break;
        program.waitForFinished(200);
    }
    ASSERT_TRUE(tree.contains("\"Form Manager\"")) << "exit code " << program.exitCode() << "\n" << output();

    // The window is mapped; its first paint may come later.
    QImage shot;
    while (!deadline.hasExpired()) {
        RunTool(build + "/bin/xshot", {png}, e);
        shot = QImage(png);
        if (!shot.isNull() && Colours(shot) > 20) break;
        QThread::msleep(200);
    }
    ASSERT_FALSE(shot.isNull()) << output();
    EXPECT_GT(Colours(shot), 20) << "a drawn window, not an empty screen";
    EXPECT_EQ(program.state(), QProcess::Running) << output();
    EXPECT_EQ(Scalar("select count(*) from FM_Forms"), "995");
    EXPECT_EQ(Scalar("select concat_ws('.',major,minor,revision) from dbversion"), "12.5.3");
}
