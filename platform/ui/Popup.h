#pragma once
#include <QPoint>
#include <functional>

class QAction;
class QMenu;

namespace platform {

// Pops a menu up at a screen position and returns the chosen action (nullptr
// when none), after the menu has closed. Tests install a chooser instead.
QAction* PopupMenu(QMenu& menu, const QPoint& globalPos);
using PopupChooser = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
// An empty chooser goes back to the real menu.
void SetPopupChooser(PopupChooser chooser);

}  // namespace platform
