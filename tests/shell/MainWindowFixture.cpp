/*
 * Looks up menu actions for window tests and clicks toolbar buttons with a real mouse event, so a
 * click takes the same path as a user's.
 */
#include "MainWindowFixture.h"

#include "platform/menu/SmartMenu.h"

#include <QTest>
#include <QToolButton>

QAction* MainWindowBase::MenuAction(const QString& key) const
{
    platform::menu::MenuTool* tool = w->SmartMenu()->FindTool(key);
    return tool ? tool->Action() : nullptr;
}

void MainWindowBase::ClickToolbar(int index) const
{
    QAction* a = ToolbarAction(index);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(a, nullptr) << index;
    QWidget* button = w->Toolbar1()->widgetForAction(a);
    ASSERT_NE(button, nullptr) << index;
    QTest::mouseClick(button, Qt::LeftButton);
}
