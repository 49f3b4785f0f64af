#include "controls/Accessibility.h"

#include "controls/Ambient.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <mutex>

namespace controls {

namespace {

class CmdAccessible : public QAccessibleWidget {
public:
    explicit CmdAccessible(cmd* button) : QAccessibleWidget(button, QAccessible::Button) {}
    cmd* button() const { return static_cast<cmd*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString explicitName = widget()->accessibleName();
            return explicitName.isEmpty() ? StripAccessKeyMarkers(button()->Caption()) : explicitName;
        }
        if (t == QAccessible::Accelerator && !button()->AccessKey().isNull())
            return QStringLiteral("Alt+") + button()->AccessKey().toUpper();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = !button()->Enabled();
        if (button()->CheckBoxBehaviour()) {
            s.checkable = true;
            s.checked = button()->Value();
        }
        s.pressed = button()->LastState() == 2;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && button()->Enabled()) button()->AccessKeyPress();
    }
};

class SideTabAccessible : public QAccessibleWidget {
public:
    explicit SideTabAccessible(b8SideTab* bar) : QAccessibleWidget(bar, QAccessible::Pane) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString explicitName = widget()->accessibleName();
            return explicitName.isEmpty() ? static_cast<b8SideTab*>(widget())->Caption() : explicitName;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* b = qobject_cast<cmd*>(object)) return new CmdAccessible(b);
    if (auto* t = qobject_cast<b8SideTab*>(object)) return new SideTabAccessible(t);
    return nullptr;
}

}  // namespace

void InstallControlAccessibility()
{
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(factory); });
}

void NotifyAccessibleName(QObject* control)
{
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

void NotifyAccessibleState(QObject* control)
{
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent e(control, changed);
    QAccessible::updateAccessibility(&e);
}

}  // namespace controls
