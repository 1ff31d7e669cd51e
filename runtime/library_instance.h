// The engine library's own module instance, from which the runtime loads its
// string table and other resources. The library's start-up keeps it.
#pragma once

#include "platform/win_types.h"

// Keeps `instance` as the library's instance and returns the one it replaces.
HINSTANCE shSetLibraryInstance(HINSTANCE instance);

// The library's instance; 0 before start-up, when no resource can be found.
HINSTANCE shGetLibraryInstance();
