// The OLE container's part in the library's start and exit: the module
// instance it creates its windows and loads its strings with. The per-task
// OLE session table it clears at start comes with OLE sessions.
#pragma once

#include "platform/win_types.h"

// Keeps `instance`. Called at library load after emModuleInit.
void ztoleLibInit(HINSTANCE instance);

// Called at library unload; there is nothing to undo.
void ztoleLibExit(HINSTANCE instance);

// The instance ztoleLibInit kept; 0 before.
HINSTANCE ztoleLibraryInstance();
