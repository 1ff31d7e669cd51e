// The edit-mask controls' part in the library's start and exit: the module
// instance from which the edit-mask and graph strings are loaded, and the
// edit masks' copy of the locale.
#pragma once

#include "platform/win_types.h"

// Keeps `instance` for the edit-mask and graph strings and reads the edit
// masks' locale copy (emReadLocale). Called at library load after shLibInit.
void emModuleInit(HINSTANCE instance);

// Called at library unload; there is nothing to undo.
void emModuleTerm(HINSTANCE instance);

// The instance emModuleInit kept; 0 before.
HINSTANCE emModuleInstance();
