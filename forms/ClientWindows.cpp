#include "forms/ClientWindows.h"

#include "shell/MainCommands.h"

void RegisterClientWindows() {}
