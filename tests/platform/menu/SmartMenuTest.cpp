#include "platform/menu/SmartMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::menu;

namespace {
QIcon Swatch(Qt::GlobalColor c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return QIcon(pm);
}
}  // namespace

TEST(SmartMenu, ImagesAreAddedAtPositionsAndFoundByKey)
{
    SmartMenu bar;
    MenuImages& images = bar.Images();
    images.AddImage(1, Swatch(Qt::red));
    images.AddImage(2, Swatch(Qt::green));
    images.AddImage(1, Swatch(Qt::blue));  // inserted before the red one
    ASSERT_EQ(images.Count(), 3);
    images.ImageAt(1)->SetImageKey(QStringLiteral("blue"));
    images.ImageAt(2)->SetImageKey(QStringLiteral("red"));
    EXPECT_EQ(images.ImageAt(2)->Picture().pixmap(16).toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(images.Find(QStringLiteral("blue")), images.ImageAt(1));
    EXPECT_EQ(images.Find(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(images.ImageAt(0), nullptr);
    EXPECT_EQ(images.ImageAt(4), nullptr);
}

TEST(SmartMenu, ToolsItemsShortcutsAndTheClickEvent)
{
    QMainWindow window;
    auto* bar = new SmartMenu(&window);
    window.setMenuBar(bar);
    bar->Images().AddImage(1, Swatch(Qt::red)).SetImageKey(QStringLiteral("cm"));
    MenuTool* master = bar->Tools().AddTool(0, QStringLiteral("mnumaster"), QStringLiteral("&Master"), ddTTPopupMenu);
    MenuTool* other = bar->Tools().AddTool(0, QStringLiteral("mnuother"), QStringLiteral("&Others"), ddTTPopupMenu);
    MenuTool* first = bar->Tools().AddTool(1, QStringLiteral("mnufirst"), QStringLiteral("&First"), ddTTPopupMenu);
    EXPECT_EQ(bar->Tools().ToolAt(1), first);
    EXPECT_EQ(bar->Tools().ToolAt(2), master);
    EXPECT_EQ(bar->Tools().ToolAt(QStringLiteral("mnuother")), other);
    EXPECT_EQ(bar->Tools().ToolAt(QStringLiteral("MNUOTHER")), nullptr) << "keys are case-sensitive";
    EXPECT_EQ(bar->actions().first(), first->Action());

    MenuTool* item = master->SubTools().AddTool(0, QStringLiteral("mnuclnt"), QStringLiteral("&Client Master"),
                                                ddTTMenuItem, QStringLiteral("cm"));
    MenuTool* sep = master->SubTools().AddTool(0, QString(), QString(), ddTTSeparator);
    MenuTool* plain = master->SubTools().AddTool(0, QStringLiteral("EXIT"), QStringLiteral("E&xit"), ddTTMenuItem,
                                                 QStringLiteral("nokey"));
    item->SetShortcutText(QStringLiteral("Ctrl+M"));
    EXPECT_EQ(item->ToolKey(), QStringLiteral("mnuclnt"));
    EXPECT_EQ(item->ToolCaption(), QStringLiteral("&Client Master"));
    EXPECT_EQ(item->ShortcutText(), QStringLiteral("Ctrl+M"));
    EXPECT_EQ(item->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_FALSE(item->Action()->icon().isNull());
    EXPECT_TRUE(plain->Action()->icon().isNull()) << "a key that names no picture shows none";
    EXPECT_TRUE(sep->Action()->isSeparator());
    EXPECT_EQ(master->Popup()->actions().size(), 3);
    EXPECT_EQ(bar->FindTool(QStringLiteral("EXIT")), plain);

    QStringList clicked;
    QObject::connect(bar, &SmartMenu::ItemClick, [&](MenuTool* t) { clicked << t->ToolKey(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    plain->Action()->trigger();
    EXPECT_EQ(clicked, (QStringList{QStringLiteral("mnuclnt"), QStringLiteral("EXIT")}));

    // A hidden menu: its items cannot be reached, their shortcuts included.
    master->SetToolVisible(false);
    EXPECT_FALSE(master->ToolVisible());
    EXPECT_FALSE(master->Action()->isVisible());
    clicked.clear();
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(clicked.isEmpty());
    master->SetToolVisible(true);
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("mnuclnt")});

    // A single item can be hidden too.
    item->SetToolVisible(false);
    EXPECT_FALSE(item->Action()->isVisible());
}
