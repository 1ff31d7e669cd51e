// The library entry and exit routines, and what the loader reads of the
// library: its entry routine with the heap size, and the engine's string
// table as the library's resources.
#include "plugin/library_entry.h"

#include "engine/engine_module.h"
#include "format/edit_mask_module.h"
#include "format/library_steps.h"
#include "ole/ole_library.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/module_resources.h"
#include "runtime/objects/library_start.h"

namespace {
HINSTANCE gModuleInstance = 0;
}

HINSTANCE npModuleInstance() { return gModuleInstance; }

int npLibInit(HINSTANCE instance) {
  gModuleInstance = instance;
  fmtRegisterLibrarySteps();
  shLibInit(instance);
  emModuleInit(instance);
  ztoleLibInit(instance);
  return 1;
}

void npLibExit(HINSTANCE instance) {
  shLibTerm(instance);
  emModuleTerm(instance);
  ztoleLibExit(instance);
}

extern "C" {

int npLibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR) {
  if (heapSize == 0) return 0;
  npLibInit(instance);
  return LocalInit(dataSegment, 0, heapSize);
}

int WEP(int) {
  npLibExit(gModuleInstance);
  return 1;
}

// The loader's view of the library: its entry routine and heap size, and
// its string table.
static int libraryEntry(unsigned short instance, unsigned short dataSegment, unsigned short heapSize,
                        char* commandLine) {
  return npLibMain(instance, dataSegment, heapSize, commandLine);
}

const ModuleEntry* moduleEntry() {
  static const ModuleEntry entry{libraryEntry, NP_LIBRARY_HEAP_SIZE};
  return &entry;
}

const ModuleResources* moduleResources() { return &gfEngineResources(); }
}
