#include "restore/RestoreWindows.h"

#include "shell/MainCommands.h"

void RegisterRestoreWindows() {}
