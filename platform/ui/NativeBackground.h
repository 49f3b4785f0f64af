#pragma once
#include <QColor>

class QWidget;

namespace platform {

// Gives a top-level window's native surface a background colour, so that the
// window system fills it the moment it is mapped, before the program's first
// paint reaches it (X11 shows black there otherwise). Nothing elsewhere.
void SetNativeBackground(QWidget* window, const QColor& colour);

}  // namespace platform
