#include "GalleryRun.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The gallery's grid page, drawn off-screen and kept with the test artifacts.
TEST(GalleryGrids, ScreenshotShowsBothGrids)
{
    GalleryRun run;
    ASSERT_NO_FATAL_FAILURE(RunGallery({"--page", "grids"}, "gallery-grids.png", &run));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage shot(run.png);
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
