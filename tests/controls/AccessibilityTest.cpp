/*
 * Reads the controls the way an assistive client does, through the interfaces QAccessible hands
 * out, and compares role, name, value and state flags. The button test queries its interface once
 * and rereads it after each change, so the flags must follow the widget live. It also presses
 * through the action interface and expects the same effects as a click.
 */
#include "Helpers.h"
#include "controls/TextBoxes.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>

using namespace controls;

namespace {

TEST(ControlAccessibility, ButtonIsAPushButtonWithItsCaptionAndStates)
{
    ActiveWindow w;
    auto* b = new cmd(&w.window);
    b->setObjectName("cmdexit");
    // A single & only marks the mnemonic and && stands for one &, so the accessible name is "Exit
    // & Close".
    b->SetCaption("E&xit && Close");
    b->setGeometry(10, 10, 100, 24);
    w.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Exit & Close");
    EXPECT_FALSE(a->state().disabled);
    EXPECT_FALSE(a->state().checkable);
    b->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(a->state().focused);
    b->setEnabled(false);
    EXPECT_TRUE(a->state().disabled);
    b->setEnabled(true);

    b->SetCheckBoxBehaviour(true);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    int clicks = 0;
    QObject::connect(b, &cmd::Click, [&] { ++clicks; });
    QAccessibleActionInterface* act = a->actionInterface();
    ASSERT_NE(act, nullptr);
    EXPECT_TRUE(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press has to raise Click exactly once and, in check box mode, turn checked from false to
    // true.
    act->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(a->state().checked);
}

TEST(ControlAccessibility, CaptionBarIsALabelledPanel)
{
    QWidget host;
    auto* bar = new b8SideTab(&host);
    bar->SetCaption("Description");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Pane);
    EXPECT_EQ(a->text(QAccessible::Name), "Description");
}

TEST(ControlAccessibility, InputBoxesAreEditableTexts)
{
    QWidget host;
    auto* date = new DateCtl(&host);
    date->setObjectName("fromdt");
    date->SetText("05/06/2023");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(date->Text1());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    // The interface belongs to the inner edit, yet its name is the object name given to the outer
    // DateCtl.
    EXPECT_EQ(a->text(QAccessible::Name), "fromdt");
    EXPECT_EQ(a->text(QAccessible::Value), "05/06/2023");
    EXPECT_TRUE(a->state().editable);
}

}  // namespace
