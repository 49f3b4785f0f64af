#include "platform/ui/Popup.h"

#include <QMenu>

namespace platform {

namespace {
PopupChooser& chooser()
{
    static PopupChooser c;
    return c;
}
}  // namespace

QAction* PopupMenu(QMenu& menu, const QPoint& globalPos)
{
    if (chooser()) {
        QAction* a = chooser()(menu, globalPos);
        if (a) a->trigger();
        return a;
    }
    return menu.exec(globalPos);
}

void SetPopupChooser(PopupChooser c) { chooser() = std::move(c); }

}  // namespace platform
