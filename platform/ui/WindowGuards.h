#pragma once

class QWidget;

namespace platform {

// A dialog that must not be minimised: it asks the window manager for no
// minimise or maximise button, and when a manager minimises it all the same
// (openbox offers minimise to every window with a title bar, whatever the
// window asks for) it shows itself again at once. Call before the first show.
void KeepUnminimised(QWidget& window);

}  // namespace platform
