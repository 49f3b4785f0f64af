#include "forms/FormsWindows.h"

#include "shell/MainCommands.h"

void RegisterFormsWindows() {}
