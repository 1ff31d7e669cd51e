// The engine's own module in the platform's module table, carrying the one
// string table through which every LoadString of the engine goes. The table
// is gathered from the tables of the folders that own the strings, so this
// module sits above every engine folder: the start-up of a deliverable (and
// of a program or test that runs the whole engine) registers it, and no
// engine folder needs to link the others for it.
#pragma once

#include "platform/kernel/module_resources.h"
#include "platform/win_types.h"

// The engine's module name.
constexpr const char* GF_ENGINE_MODULE_NAME = "GFPLUG60";

// The engine module's joined string table, for a library that carries the
// engine and hands its resources to the loader itself.
const ModuleResources& gfEngineResources();

// Registers the engine's bitmap resources (the graph's marker pictures) for
// `instance`: done by gfEngineRegister, and by the library's start-up when
// the loader registered the module.
void gfEngineRegisterBitmaps(HINSTANCE instance);

// Registers the engine module with its string table and keeps it as the
// library's instance (shGetLibraryInstance), once; later calls hand back the
// same handle. The library's start-up calls it before anything loads a
// string. Returns 0 when another module of that name is registered.
HINSTANCE gfEngineRegister();

// Takes the engine module out of the module table and forgets the library's
// instance (the library's exit).
void gfEngineUnregister();
