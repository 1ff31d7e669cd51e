// The library's entry and exit: the routine the loader calls when it loads
// the library (npLibMain) and the exit routine it calls when it unloads it
// (WEP). What they start and stop is each library's own: npLibInit and
// npLibExit are defined once per library in plugin/libraries/.
#pragma once

#include "platform/win_types.h"

// The module instance npLibInit kept: every start routine's first argument
// and the module the host's messages load from. 0 before the library starts.
HINSTANCE npModuleInstance();
void npSetModuleInstance(HINSTANCE instance);

// The library's local-heap size, as the loader hands it to npLibMain.
constexpr WORD NP_LIBRARY_HEAP_SIZE = 8192;

// Keeps the instance and starts what the library carries. Returns 1.
int npLibInit(HINSTANCE instance);

// Stops what npLibInit started.
void npLibExit(HINSTANCE instance);

extern "C" {

// The library entry routine: 0 (the load is refused, nothing started) for a
// zero heap size; otherwise npLibInit, then the local heap of the data
// segment is set up and its result returned.
int npLibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);

// The exit routine, exported by name: npLibExit. Returns 1.
int WEP(int exitCode);
}
