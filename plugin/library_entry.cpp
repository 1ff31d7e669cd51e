// The library entry and exit routines, and what the loader reads of the
// library: its entry routine with the heap size.
#include "plugin/library_entry.h"

#include "platform/kernel/local_heap.h"
#include "platform/kernel/module_resources.h"

namespace {
HINSTANCE gModuleInstance = 0;
}

HINSTANCE npModuleInstance() { return gModuleInstance; }

void npSetModuleInstance(HINSTANCE instance) { gModuleInstance = instance; }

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

// The loader's view of the library: its entry routine and heap size.
static int libraryEntry(unsigned short instance, unsigned short dataSegment, unsigned short heapSize,
                        char* commandLine) {
  return npLibMain(instance, dataSegment, heapSize, commandLine);
}

const ModuleEntry* moduleEntry() {
  static const ModuleEntry entry{libraryEntry, NP_LIBRARY_HEAP_SIZE};
  return &entry;
}
}
