#pragma once
#include <QSize>

class QWidget;
class QMdiArea;

namespace shell {

// Shared window helpers (and ChangeResolution for the scaling).

// The common look of a window and its controls; runs the server flush first.
void ApplyFormStyle(QWidget* form);
// Rescales a window laid out for an 800 x 600 screen to the screen in use.
// A window counts as an MDI child once it is in the main window's area
// (MDIMain::AddChildWindow): scale it after that, so it gets the child height.
void ScaleFormToScreen(QWidget* form);
// Closes every child window of the main window, one by one, each running its
// own close step. A child that refuses (a window asking about unsaved work,
// answered Cancel) stops it at once, leaving it and the children not yet
// closed open: false, and the caller's command does not run. True when no
// child is left.
[[nodiscard]] bool UnloadAllChildForms();
[[nodiscard]] bool UnloadAllChildForms(QMdiArea* area);
void SetBold(QWidget* control);
void ClearBold(QWidget* control);

// The built-in style colour, RGB(181, 201, 238).
constexpr unsigned kDefaultFormBackColour = 0x00EEC9B5u;
// The style colour: the setting FormBackColour when it is a number, the
// built-in colour when the setting is empty; false when it is no number.
bool FormStyleColour(unsigned& colour);

// The primary screen's size in pixels; tests set another one (an empty size
// goes back to the real screen).
QSize ScreenPixels();
void SetScreenPixelsOverride(const QSize& size);

}  // namespace shell
