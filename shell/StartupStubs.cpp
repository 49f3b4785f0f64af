#include "shell/ActiveOldApplication.h"
#include "shell/UpdateCheck.h"

// Filled in with the start-up work.
bool ActivatePreviousInstance() { return false; }
void WriteVersionIni(const QString&) {}
void LoadBrandingPicture(const QString&, QWidget*) {}
bool CheckDatabaseVersion() { return false; }
bool CheckForUpdate(const QString&) { return false; }
void ShowWhatsNew() {}
void ShowShortcutKeys() {}
