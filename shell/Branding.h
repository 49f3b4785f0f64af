#pragma once
#include <QString>

class QWidget;

namespace shell {

// Kinds "SPLASH", "WALLPAPER" (into the target's picture) and "ICON" (window icon).
// The target is a QLabel (picture), an MDI window (background) or any window (icon).
void LoadBrandingPicture(const QString& kind, QWidget* target);

}  // namespace shell
