#pragma once

// Registers how the main window's commands open the restore window.
void RegisterRestoreWindows();
