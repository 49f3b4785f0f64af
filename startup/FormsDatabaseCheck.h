#pragma once

namespace startup {

// Creates and upgrades the catalogue and circular tables, restores the shipped
// catalogue and loads the circular index. A failing statement ends the check
// with its error (the start-up shows it); column upgrades show theirs and go on.
void CheckFormsDatabase();

}  // namespace startup
