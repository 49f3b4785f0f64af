#pragma once
#include <QString>

class QWidget;

namespace startup {

// The program's entry point: the start-up in both modes, then the event loop.
int Main(int argc, char** argv);

// The start-up of `Main` without the event loop: true when the main window
// shows. The argument text is everything after the program's name.
bool StartUp(const QString& argumentText);

// Reads the comma-separated command line by position into the globals.
// Throws platform::Error with the platform's text for a missing field or a
// suite flag that is no truth value.
void ReadCommandLine(const QString& argumentText);

// Asked by a copy started after this one: restores this copy's main window
// (during the start-up, the splash) when minimised and brings it to the
// front. True when a window came to the front, so the later copy ends.
bool RestoreMainWindow();

// Registers the openers of every window the commands reach.
void RegisterAllWindows();
// Shows the main window maximised and gives it the focus.
QWidget* ShowMainWindow();

}  // namespace startup
