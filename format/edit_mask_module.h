// The edit-mask controls' part in the library's start and exit: the module
// instance their window classes are registered under and from which the
// edit-mask and graph strings are loaded.
#pragma once

#include "platform/win_types.h"

// Keeps `instance` for the edit-mask controls and the graph layers, which
// read it through emModuleInstance. Answers 1. Called at library load after
// shLibInit.
int emModuleInit(HINSTANCE instance);

// Called at library unload; there is nothing to undo.
void emModuleTerm(HINSTANCE instance);

// The instance emModuleInit kept; 0 before.
HINSTANCE emModuleInstance();
