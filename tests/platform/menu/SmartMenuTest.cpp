/*
 * Checks a menu bar built from a tree of tools, where a tool wraps a QAction and a popup tool
 * carries its own list of sub-tools. Pictures are kept in a list on the bar and tools refer to
 * them by key. Choosing an item, by shortcut or by triggering its action, ends in the bar's
 * ItemClick signal, which the tests record as a list of tool keys. The last test sends keys to a
 * focused text box to settle whether the menu or the box gets them.
 */
#include "platform/menu/SmartMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::menu;

namespace {
// One solid colour fills the icon, so reading a single pixel is enough to tell which picture sits
// at a position.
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
    // Adding at a position in use moves the later pictures up: the list is now blue, red, green at
    // positions 1, 2, 3.
    images.AddImage(1, Swatch(Qt::blue));  // inserted before the red one
    ASSERT_EQ(images.Count(), 3);
    // The keys are given once the order is final, since the positions used here would name other
    // pictures before the last insertion.
    images.ImageAt(1)->SetImageKey(QStringLiteral("blue"));
    images.ImageAt(2)->SetImageKey(QStringLiteral("red"));
    EXPECT_EQ(images.ImageAt(2)->Picture().pixmap(16).toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(images.Find(QStringLiteral("blue")), images.ImageAt(1));
    EXPECT_EQ(images.Find(QStringLiteral("nothing")), nullptr);
    // Positions run from 1 to Count(), so with three pictures both 0 and 4 give a null pointer.
    EXPECT_EQ(images.ImageAt(0), nullptr);
    EXPECT_EQ(images.ImageAt(4), nullptr);
}

TEST(SmartMenu, ToolsItemsShortcutsAndTheClickEvent)
{
    QMainWindow window;
    // The window becomes the owner of the bar, which is why the test never deletes it.
    auto* bar = new SmartMenu(&window);
    window.setMenuBar(bar);
    bar->Images().AddImage(1, Swatch(Qt::red)).SetImageKey(QStringLiteral("cm"));
    // Position 0 appends and position 1 inserts at the front, so the three calls give the order
    // first, master, other.
    MenuTool* master = bar->Tools().AddTool(0, QStringLiteral("mnumaster"), QStringLiteral("&Master"), ddTTPopupMenu);
    MenuTool* other = bar->Tools().AddTool(0, QStringLiteral("mnuother"), QStringLiteral("&Others"), ddTTPopupMenu);
    MenuTool* first = bar->Tools().AddTool(1, QStringLiteral("mnufirst"), QStringLiteral("&First"), ddTTPopupMenu);
    EXPECT_EQ(bar->Tools().ToolAt(1), first);
    EXPECT_EQ(bar->Tools().ToolAt(2), master);
    EXPECT_EQ(bar->Tools().ToolAt(QStringLiteral("mnuother")), other);
    EXPECT_EQ(bar->Tools().ToolAt(QStringLiteral("MNUOTHER")), nullptr) << "keys are case-sensitive";
    // The widget's own action list has to follow the tool order, because that is what the bar
    // draws.
    EXPECT_EQ(bar->actions().first(), first->Action());

    MenuTool* item = master->SubTools().AddTool(0, QStringLiteral("mnuclnt"), QStringLiteral("&Client Master"),
                                                ddTTMenuItem, QStringLiteral("cm"));
    MenuTool* sep = master->SubTools().AddTool(0, QString(), QString(), ddTTSeparator);
    MenuTool* plain = master->SubTools().AddTool(0, QStringLiteral("EXIT"), QStringLiteral("E&xit"), ddTTMenuItem,
                                                 QStringLiteral("nokey"));
    // The text is parsed into a real key sequence on the action, and it can still be read back as
    // text.
    item->SetShortcutText(QStringLiteral("Ctrl+M"));
    EXPECT_EQ(item->ToolKey(), QStringLiteral("mnuclnt"));
    EXPECT_EQ(item->ToolCaption(), QStringLiteral("&Client Master"));
    EXPECT_EQ(item->ShortcutText(), QStringLiteral("Ctrl+M"));
    EXPECT_EQ(item->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_FALSE(item->Action()->icon().isNull());
    EXPECT_TRUE(plain->Action()->icon().isNull()) << "a key that names no picture shows none";
    EXPECT_TRUE(sep->Action()->isSeparator());
    EXPECT_EQ(master->Popup()->actions().size(), 3);
    // The search from the bar goes down into the submenus: this item belongs to the master menu,
    // not to the bar itself.
    EXPECT_EQ(bar->FindTool(QStringLiteral("EXIT")), plain);

    QStringList clicked;
    QObject::connect(bar, &SmartMenu::ItemClick, [&](MenuTool* t) { clicked << t->ToolKey(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    // Triggering the action stands for picking the entry with the mouse, and has to reach the same
    // signal as the shortcut did.
    plain->Action()->trigger();
    EXPECT_EQ(clicked, (QStringList{QStringLiteral("mnuclnt"), QStringLiteral("EXIT")}));

    // A hidden menu: its items cannot be reached, their shortcuts included.
    master->SetToolVisible(false);
    EXPECT_FALSE(master->ToolVisible());
    EXPECT_FALSE(master->Action()->isVisible());
    // Emptied first, so that a key recorded earlier cannot be taken for a click on the hidden
    // menu.
    clicked.clear();
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(clicked.isEmpty());
    // Showing the menu again must bring the item's shortcut back without setting it anew.
    master->SetToolVisible(true);
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("mnuclnt")});

    // A single item can be hidden too.
    item->SetToolVisible(false);
    EXPECT_FALSE(item->Action()->isVisible());
}

namespace {
// A text box with the bindings of an X11 desktop: Ctrl+U clears the line and
// Ctrl+E goes to its end, and it claims both keys before any shortcut.
class X11LineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it asks for the
    // key to arrive as an ordinary key press instead, so a menu relying on plain shortcuts would
    // lose Ctrl+U and Ctrl+E to this box.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_U || k->key() == Qt::Key_E)) {
                e->accept();
                return true;
            }
        }
        return QLineEdit::event(e);
    }
    // Carries out the two claimed keys itself, so the test behaves alike on platforms where
    // QLineEdit has no such bindings. The false passed to end() moves the cursor without
    // selecting.
    void keyPressEvent(QKeyEvent* k) override
    {
        if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_U) clear();
        else if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_E) end(false);
        else QLineEdit::keyPressEvent(k);
    }
};
}  // namespace

// The keys of the menu work while a text box has the focus, also those the
// box binds for itself on this desktop; the box keeps its other keys, and a
// box in another window keeps them all.
TEST(SmartMenu, MenuKeysWinOverATextBoxOfTheWindow)
{
    QMainWindow window;
    auto* bar = new SmartMenu(&window);
    window.setMenuBar(bar);
    MenuTool* menu = bar->Tools().AddTool(0, QStringLiteral("mnucirc1"), QStringLiteral("&Circulars"), ddTTPopupMenu);
    // The box claims the first two keys; Ctrl+L is the control case that it does not claim.
    for (const char* key : {"Ctrl+U", "Ctrl+E", "Ctrl+L"})
        menu->SubTools()
            .AddTool(0, QString::fromLatin1(key), QString::fromLatin1(key), ddTTMenuItem)
            ->SetShortcutText(QString::fromLatin1(key));
    auto* box = new X11LineEdit(&window);
    window.setCentralWidget(box);
    QStringList clicked;
    QObject::connect(bar, &SmartMenu::ItemClick, [&](MenuTool* t) { clicked << t->ToolKey(); });
    window.show();
    window.activateWindow();
    // Being exposed is not enough here: keyboard focus and window shortcuts need the window to be
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setText(QStringLiteral("abc"));
    for (Qt::Key key : {Qt::Key_U, Qt::Key_E, Qt::Key_L}) QTest::keyClick(box, key, Qt::ControlModifier);
    EXPECT_EQ(clicked.join(u' ').toStdString(), "Ctrl+U Ctrl+E Ctrl+L");
    // The text is intact, so Ctrl+U went to the menu alone and did not also clear the box.
    EXPECT_EQ(box->text().toStdString(), "abc");
    // A key the menu does not have stays the box's.
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->cursorPosition(), 3);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("abc"));

    // Another window's box keeps its keys.
    X11LineEdit other;
    // This box has no parent and so is a top-level window of its own, outside the window that
    // holds the menu.
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setText(QStringLiteral("xyz"));
    clicked.clear();
    QTest::keyClick(&other, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(clicked.isEmpty());
    // The empty text proves that the key arrived and did its work in the box, rather than being
    // swallowed on the way.
    EXPECT_EQ(other.text(), QString());
}
