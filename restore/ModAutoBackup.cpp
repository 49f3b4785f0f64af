#include "restore/ModAutoBackup.h"

// Restore points come with their own module; until then none is taken.
void CreateRestorePoint(bool) {}
