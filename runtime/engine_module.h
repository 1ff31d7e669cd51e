// The engine's own module in the platform's module table: the one string
// table through which every LoadString of the engine goes, gathered from the
// tables of the folders that own the strings, and the instance handle that
// names it.
#pragma once

#include "platform/win_types.h"

// The engine's module name.
constexpr const char* GF_ENGINE_MODULE_NAME = "GFPLUG60";

// Registers the engine module with its string table, once; later calls hand
// back the same handle. Called by the library's start-up before anything
// loads a string. Returns 0 when a module of that name is already registered
// by someone else.
HINSTANCE gfEngineRegister();

// The engine module's instance handle; 0 before gfEngineRegister.
HINSTANCE gfEngineInstance();

// Takes the engine module out of the module table (the library's exit).
void gfEngineUnregister();
