#pragma once
#include <Qt>

class QKeyEvent;
class QMouseEvent;

namespace controls {

// Key codes as the controls' events carry them (Space 32, Left 37 ... 'A' 65).
int VbKeyCode(const QKeyEvent* event);
// The character code of a typed key (Backspace 8, Enter 13, Escape 27, Ctrl+V 22),
// 0 for keys that type nothing (arrows, Delete, function keys).
int VbKeyAscii(const QKeyEvent* event);
// 1 Shift, 2 Ctrl, 4 Alt.
short VbShift(Qt::KeyboardModifiers modifiers);
// 1 left, 2 right, 4 middle.
short VbButton(Qt::MouseButton button);
short VbButtons(Qt::MouseButtons buttons);

}  // namespace controls
