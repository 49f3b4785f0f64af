#pragma once

namespace circulars {

// Registers how the main window's commands open the circulars window.
void RegisterCircularsWindows();

}  // namespace circulars
