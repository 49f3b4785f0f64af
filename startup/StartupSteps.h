#pragma once
#include <QString>

namespace startup {

// Steps of the splash's loading that need neither the splash nor the command line.

// Registers the shipped components found in the system folder; the first that
// cannot be registered shows its error and ends the registration.
void RegisterComponents();
// The first .NET framework folder of version 2 or later, or empty.
QString FindDotNetFolder();
void EnsureReminderPadTable();

}  // namespace startup
