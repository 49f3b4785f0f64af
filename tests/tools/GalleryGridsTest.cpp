#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The gallery's grid page, drawn off-screen and kept with the test artifacts.
TEST(GalleryGrids, ScreenshotShowsBothGrids)
{
    const QString build = QCoreApplication::applicationDirPath() + "/..";
    const QString program = build + "/tools/gallery/gallery";
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (folder.isEmpty()) folder = build + "/artifacts";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString png = folder + "/gallery-grids.png";
    QFile::remove(png);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, {"--page", "grids", "--screenshot", png});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 1100);
    EXPECT_GE(shot.height(), 700);
    // The strip's panel colour, the light grid's bar and the selection colour are all there.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.contains(qRgb(181, 201, 238) & 0xFFFFFF)) << "the tool strip";
    EXPECT_TRUE(colours.contains(qRgb(180, 196, 216) & 0xFFFFFF)) << "the light grid's bar";
    EXPECT_TRUE(colours.contains(qRgb(0xC0, 0xC0, 0xFF) & 0xFFFFFF)) << "selected rows";
}

}  // namespace
