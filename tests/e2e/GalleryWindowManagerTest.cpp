// The grid controls as a user meets them: the gallery's grid page under an X
// server with a window manager, driven by the mouse and keys from outside.
#include "XSession.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class GalleryUnderOpenbox : public ::testing::Test {
protected:
    QString build = QStringLiteral(YAV_BUILD_DIR);
    QTemporaryDir home;
    XServer x;
    QProcessEnvironment e;
    QProcess wm, gallery;
    StopAtEnd stopGallery{gallery, 10000}, stopWm{wm, 10000};
    QString artifacts;

    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " is not installed";
        QString why;
        ASSERT_TRUE(StartDesktop(x, wm, e, home.path(), &why)) << why.toStdString();
        artifacts = ArtifactsFolder(build);
    }

    // The id of the shown window of exactly that name, or 0.
    qulonglong windowId(const QString& name, int ms = 30000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && gallery.state() == QProcess::Running) {
            if (const auto ids = WindowsNamed(name, e); !ids.isEmpty()) return ids.first();
            QThread::msleep(100);
        }
        return 0;
    }
    QRect geometry(qulonglong id) { return WindowGeometry(id, e); }
    bool viewable(qulonglong id)
    {
        return RunTool("xwininfo", {"-id", QString::number(id)}, e).contains("Map State: IsViewable");
    }
    QByteArray prop(qulonglong id, const char* name)
    {
        return RunTool("xprop", {"-id", QString::number(id), QString::fromLatin1(name)}, e);
    }
    void key(const char* keys) { PressKeys(keys, e); }
    void click(QPoint at) { ClickAt(at, e); }
    QImage shot(const QString& name) { return Screenshot(build, artifacts, name, e); }
    void settle() { QThread::msleep(400); }
};

// The tool strip's top edge on the screen: the first row of its panel colour
// (RGB 181, 201, 238) down a line through the strip's empty middle.
int stripTop(const QImage& screen, const QRect& window)
{
    const int x = window.x() + 700;
    if (!screen.rect().contains(x, window.y())) return -1;
    for (int y = window.y(); y < std::min(screen.height(), window.y() + window.height()); ++y)
        if (QColor(screen.pixel(x, y)) == QColor(181, 201, 238)) return y;
    return -1;
}

// The Find and Column Settings dialogs show under openbox without a
// maximise (the manager offers it to no window of fixed size) and cannot be
// minimised: openbox offers minimise to every titled window whatever it asks
// for, so a dialog that is minimised all the same comes straight back.
TEST_F(GalleryUnderOpenbox, GridKeysAndTheDialogsThatCannotBeMinimised)
{
    gallery.setProcessEnvironment(e);
    gallery.setProcessChannelMode(QProcess::MergedChannels);
    gallery.start(build + "/tools/gallery/gallery", {"--page", "grids"});
    ASSERT_TRUE(gallery.waitForStarted(30000));
    const qulonglong page = windowId("Grids gallery");
    ASSERT_NE(page, 0u) << gallery.readAll().toStdString();
    const QRect window = geometry(page);
    // The window is mapped; its first paint may come later.
    int top = -1;
    for (int i = 0; i < 50 && top < 0; ++i, QThread::msleep(200)) top = stripTop(shot("openbox-gallery"), window);
    ASSERT_GT(top, window.y()) << "the full control's strip is not on the screen";
    // The strip's buttons stand at fixed places (twips from the control's left, 6 pixels in).
    auto button = [&](int twips) { return QPoint(window.x() + 6 + (twips + 277) / 15, top + 13); };

    // Paging and Ctrl+Home in the full grid, for a look at where they leave it.
    click(QPoint(window.x() + 300, top + 27 + 200));
    for (int i = 0; i < 4; ++i) key("Next");
    for (int i = 0; i < 6; ++i) key("Prior");
    settle();
    ASSERT_FALSE(shot("openbox-gallery-pageup").isNull());
    key("ctrl+End");
    key("ctrl+Home");
    settle();
    ASSERT_FALSE(shot("openbox-gallery-ctrlhome").isNull());

    const struct {
        const char* title;
        int buttonTwips;
        const char* png;
    } dialogs[] = {{"Find", 1665, "openbox-find"}, {"Column Settings", 2220, "openbox-column-settings"}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        click(button(d.buttonTwips));
        const qulonglong id = windowId(QString::fromLatin1(d.title), 20000);
        ASSERT_NE(id, 0u) << "the button did not open the dialog";
        QByteArray actions;
        for (int i = 0; i < 50 && !actions.contains("_NET_WM_ACTION_CLOSE"); ++i, QThread::msleep(100))
            actions = prop(id, "_NET_WM_ALLOWED_ACTIONS");
        ASSERT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
        EXPECT_FALSE(actions.contains("MAXIMIZE")) << actions.toStdString();
        EXPECT_FALSE(actions.contains("RESIZE")) << actions.toStdString();
        // The dialog asks for close and move alone (Motif functions: 0x20 close, 0x4 move, 0x2 resize).
        const auto motif = QRegularExpression(QStringLiteral("= 0x\\w+, (0x\\w+),")).match(QString::fromLatin1(prop(id, "_MOTIF_WM_HINTS")));
        ASSERT_TRUE(motif.hasMatch());
        EXPECT_EQ(motif.captured(1).toUInt(nullptr, 16) & 0x18u, 0u) << "no minimise (0x8) or maximise (0x10) asked for";
        settle();
        ASSERT_FALSE(shot(QString::fromLatin1(d.png)).isNull());

        RunTool("xdotool", {"windowminimize", QString::number(id)}, e);
        bool back = false;
        for (int i = 0; i < 30 && !back; ++i, QThread::msleep(100)) back = viewable(id) && prop(id, "WM_STATE").contains("Normal");
        EXPECT_TRUE(back) << "the minimised dialog did not come back";
        EXPECT_TRUE(viewable(page)) << "nor the page under it";
        settle();
        key("Escape");
        bool closed = false;
        for (int i = 0; i < 50 && !closed; ++i, QThread::msleep(100)) closed = !viewable(id);
        EXPECT_TRUE(closed) << "Escape did not reach the dialog after it came back";
    }
    EXPECT_EQ(gallery.state(), QProcess::Running) << gallery.readAll().toStdString();
}

}  // namespace
