#include "circulars/CircularsWindows.h"

#include "shell/MainCommands.h"

void RegisterCircularsWindows() {}
