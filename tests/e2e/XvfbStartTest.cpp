#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The real program, started as a user would under an X server, against the
// test server: it must show its main window, and the screen is kept as a PNG.
class XvfbStart : public DbTest {};

TEST_F(XvfbStart, TheProgramShowsItsMainWindow)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("xvfb-run").isEmpty()) << "xvfb-run is not installed";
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
    const QString tree = env->path("tree.txt");
    const QString script = QString(
        "\"%1\" & pid=$!; "
        "for i in $(seq 1 100); do xwininfo -root -tree 2>/dev/null | grep -q '\"Form Manager\"' && break; sleep 0.1; done; "
        "sleep 1; xwininfo -root -tree > \"%2\"; \"%3\" \"%4\"; kill $pid; wait $pid 2>/dev/null; true")
                               .arg(app + "/yavform", tree, build + "/bin/xshot", png);

    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("QT_QPA_PLATFORM");
    e.insert("HOME", env->path("home"));
    e.insert("XDG_DATA_HOME", env->path("home/.local/share"));
    e.insert("XDG_CONFIG_HOME", env->path("home/.config"));
    e.insert("XDG_RUNTIME_DIR", env->path("runtime"));
    QDir().mkpath(env->path("runtime"));
    QFile::setPermissions(env->path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", "sh", "-c", script});
    ASSERT_TRUE(p.waitForFinished(90000));
    const QString output = QString::fromLocal8Bit(p.readAll());

    QFile t(tree);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly)) << output.toStdString();
    EXPECT_TRUE(t.readAll().contains("\"Form Manager\"")) << output.toStdString();
    QImage shot(png);
    ASSERT_FALSE(shot.isNull()) << output.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);  // a drawn window, not an empty screen
    EXPECT_EQ(Scalar("select count(*) from FM_Forms"), "995");
    EXPECT_EQ(Scalar("select concat_ws('.',major,minor,revision) from dbversion"), "12.5.3");
}
