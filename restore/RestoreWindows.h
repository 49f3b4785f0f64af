#pragma once

namespace restore {

// Registers how the main window's commands open the restore window.
void RegisterRestoreWindows();

}  // namespace restore
