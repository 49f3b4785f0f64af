#include "GalleryRun.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Runs the gallery program off-screen and keeps its screenshot with the test
// artifacts, so the looks of every style and scheme can be looked at.
TEST(Gallery, ScreenshotShowsEveryStyle)
{
    GalleryRun run;
    ASSERT_NO_FATAL_FAILURE(RunGallery({}, "gallery.png", &run));
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QImage shot(run.png);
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
    GalleryRun run;
    ASSERT_NO_FATAL_FAILURE(RunGallery({"--bogus"}, QString(), &run));
    EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
