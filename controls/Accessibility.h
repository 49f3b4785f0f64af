#pragma once

class QObject;

namespace controls {

// Makes the system's own controls known to Qt's accessibility (role, name,
// states, actions). Safe to call more than once.
void InstallControlAccessibility();
// Tells assistive tools that a control's name or states changed.
void NotifyAccessibleName(QObject* control);
void NotifyAccessibleState(QObject* control);

}  // namespace controls
