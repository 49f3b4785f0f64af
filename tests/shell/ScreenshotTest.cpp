/*
 * Renders the whole main window into an image, saves it as a PNG file, and checks that its main
 * parts are really painted where their geometry says. Rectangles of child widgets are mapped to
 * window coordinates and then searched in the image for dark pixels or for a given colour. The
 * limits are loose, so the checks ask whether something is drawn and not whether it matches
 * exactly.
 */
#include "MainWindowFixture.h"

#include "platform/menu/SmartMenu.h"
#include "support/Pixels.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace {
// True when some pixel of the region is close to the colour.
bool RegionHas(const QImage& img, const QRect& region, const QColor& colour, int tolerance = 40)
{
    // QRect's bottom and right are the last row and column inside it, hence `<=`. An empty region
    // gives false.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Each channel is compared separately: for (200, 40, 40) and tolerance 40, red may be
            // 160 to 240, green and blue 0 to 80.
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}
}  // namespace

TEST_F(MainWindowDbTest, ScreenshotOfTheMainWindow)
{
    shell::ReleaseMainWindow();
    w = &shell::MainWindow();
    w->resize(1024, 768);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Exposed does not mean fully painted, so the event loop gets a little more time before the
    // grab.
    QTest::qWait(50);
    const QImage shot = w->grab().toImage();
    QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/mainwindow.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Form Manager"));
    EXPECT_EQ(w->PanelText(2), QStringLiteral("SERVER : ") + TestServer::host());
    EXPECT_EQ(w->PanelText(4), QStringLiteral("Version : 12.5.3"));
    QStringList menus;
    // Hidden menus keep their action in the bar, so they are filtered out here; Tools must be
    // missing.
    for (QAction* a : w->SmartMenu()->actions())
        if (a->isVisible()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Master", "&Forms", "&Circulars/Notification", "&Others", "&Help"}));

    // The menu bar, the toolbar and the status bar are drawn where they sit.
    const QRect bar = w->SmartMenu()->geometry();
    ASSERT_GT(bar.height(), 0);
    EXPECT_GT(DarkPixels(shot, bar), 50) << "menu captions";
    // The button's geometry is relative to the toolbar, so its corner is mapped to the window.
    const QRect exitButton(w->Toolbar1()->mapTo(w, w->Toolbar1()->widgetForAction(ToolbarAction(10))->geometry().topLeft()),
                           w->Toolbar1()->widgetForAction(ToolbarAction(10))->size());
    EXPECT_TRUE(RegionHas(shot, exitButton, QColor(200, 40, 40))) << "the red exit picture";
    const QRect panel4(w->Panel(4)->mapTo(w, QPoint(0, 0)), w->Panel(4)->size());
    EXPECT_GT(DarkPixels(shot, panel4), 20) << "the version text";
    const QRect client(w->MdiArea()->mapTo(w, QPoint(0, 0)), w->MdiArea()->size());
    // Only the upper half of the client area is searched.
    EXPECT_TRUE(RegionHas(shot, client.adjusted(0, 0, 0, -client.height() / 2), QColor(40, 80, 150))) << "background bitmap";
}
