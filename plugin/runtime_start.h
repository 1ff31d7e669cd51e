// Starting and stopping an instance's content: the choice of the start and
// stop routines (report mode's, or the run-time library's), the refusals with
// their message boxes, and the routines report mode installs when it comes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/module_table.h"
#include "plugin/runtime_interface.h"

struct ZTNETSCAPEPLUGIN;

// Report mode's start and stop routines, which the library that carries
// report mode installs at start-up; null in a library without it, where a
// report-mode start is refused as one whose routines are missing.
struct NpReportModeRoutines {
  PluginStartRoutine start = nullptr;
  PluginStopRoutine stop = nullptr;
};
NpReportModeRoutines& npReportModeRoutines();

// The smallest module handle that means a library was loaded.
constexpr HINSTANCE NP_FIRST_GOOD_MODULE = 33;

// The routine `name` of a loaded module, as the type it is called with; null
// when the module (0: none) has no such routine.
template <typename Routine>
Routine npRuntimeRoutine(HMODULE module, const char* name) {
  return module == 0 ? nullptr : reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The run-time library's full name in the plug-in library's own directory,
// so that no search path decides which library runs.
std::string npRuntimeLibraryPath();

// Starts the content when every awaited file is there and no application
// session runs: refuses with message 7 after a file of another version;
// outside report mode loads the run-time library from the plug-in library's
// own directory (never by search path) and takes a HostContext (given back
// when the library does not load); refuses with message 2 when the library
// does not load and message 3 when a routine is
// missing. Content an earlier start showed is stopped before the new start.
// A refusal shows one task-modal box owned by the parent window and leaves
// the instance collecting; message ids are the library's. A library that
// marks sessions writes NP_SESSION_MARK_VALUE into the session record once
// the start has set it. Always 0.
int32_t npStartRuntime(ZTNETSCAPEPLUGIN* record);

// Calls the stop routine (-1 without one) with the session, the two run-time
// values and the child window, then forgets both routines, frees the
// run-time library and releases the HostContext. Returns the stop routine's
// result.
int32_t npStopRuntime(ZTNETSCAPEPLUGIN* record);
