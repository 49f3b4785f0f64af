#pragma once
#include <QFont>
#include <QString>

class QWidget;

namespace controls {

// What a control learns from the window that hosts it. A window runs in user
// mode unless a designer marks it with SetUserMode(window, false).
bool AmbientUserMode(const QWidget* control);
void SetUserMode(QWidget* window, bool userMode);
// The container's font, or the application font without a container.
QFont AmbientFont(const QWidget* control);
// The name the host gives the instance (its object name).
QString AmbientDisplayName(const QWidget* control);

// The keystrokes Tab and Shift+Tab sent to the window's focused control; they
// are handled after the current handler returns.
void SendTab(QWidget* from, bool backwards);
// The caption with its access-key markers removed ("&&" shows one "&").
QString StripAccessKeyMarkers(const QString& caption);

}  // namespace controls
