#pragma once

// Registers how the main window's commands open the circulars window.
void RegisterCircularsWindows();
