#include "controls/Ambient.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace controls {

bool AmbientUserMode(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        QVariant v = w->property("UserMode");
        if (v.isValid()) return v.toBool();
    }
    return true;
}

void SetUserMode(QWidget* window, bool userMode) { window->setProperty("UserMode", userMode); }

QFont AmbientFont(const QWidget* control)
{
    if (control && control->parentWidget()) return control->parentWidget()->font();
    return QApplication::font();
}

QString AmbientDisplayName(const QWidget* control) { return control ? control->objectName() : QString(); }

void SendTab(QWidget* from, bool backwards)
{
    if (!from) return;
    QWidget* target = from->window()->focusWidget();
    if (!target) target = from;
    const Qt::Key key = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
    const Qt::KeyboardModifiers mods = backwards ? Qt::ShiftModifier : Qt::NoModifier;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, mods));
}

QString StripAccessKeyMarkers(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace controls
