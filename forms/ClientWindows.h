#pragma once

namespace forms {

// Registers how the main window's commands open the client list, the saved-forms window and the client-master window.
void RegisterClientWindows();

}  // namespace forms
