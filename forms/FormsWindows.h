#pragma once

namespace forms {

// Registers how the main window's commands open the forms window and the category and form dialogs.
void RegisterFormsWindows();

}  // namespace forms
