// The OLE container's part in the library's start and exit: the module
// instance it loads its strings with, and the per-task OLE session table,
// cleared at start and emptied at exit.
#pragma once

#include "platform/win_types.h"

// Keeps `instance` and clears the session table; returns 1. Called at
// library load after emModuleInit.
int ztoleLibInit(HINSTANCE instance);

// Ends every session that is still running, so that OLE is stopped and the
// sessions' heaps freed before the library goes. Called at library unload.
void ztoleLibExit(HINSTANCE instance);

// The instance ztoleLibInit kept; 0 before.
HINSTANCE ztoleLibraryInstance();
