#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Runs the gallery program off-screen and keeps its screenshot with the test
// artifacts, so the looks of every style and scheme can be looked at.
TEST(Gallery, ScreenshotShowsEveryStyle)
{
    const QString build = QCoreApplication::applicationDirPath() + "/..";
    const QString program = build + "/tools/gallery/gallery";
    ASSERT_TRUE(QFileInfo::exists(program)) << "build the gallery first: " << program.toStdString();
    QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (folder.isEmpty()) folder = build + "/artifacts";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString png = folder + "/gallery.png";
    QFile::remove(png);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, {"--screenshot", png});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 1000);
    EXPECT_GT(shot.height(), 400);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 100) << "a drawn gallery, not a blank window";
}

TEST(Gallery, RefusesUnknownArguments)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../tools/gallery/gallery";
    ASSERT_TRUE(QFileInfo::exists(program));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, {"--bogus"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
}

}  // namespace
