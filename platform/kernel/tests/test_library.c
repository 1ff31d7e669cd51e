/* The library the module tests load: a string table handed over through the
   resources export, one entry point to look up and call, and an entry and an
   exit routine that note how they were called (the test reads the notes
   through its own handle on the file) and refuse the load when told to. */
#include <stdint.h>
#include <string.h>

#include "platform/kernel/module_resources.h"
#include "platform/kernel/tests/test_library_calls.h"

static const struct StringResource strings[] = {
    {1, "Text from a loaded library"},
    {7029, "zt Zanthor"},
};

static const struct ModuleResources resources = {strings, sizeof strings / sizeof strings[0]};

const struct ModuleResources* moduleResources(void) { return &resources; }

intptr_t testLibraryAnswer(void) { return 42; }

static struct TestLibraryCalls calls = {-1, -1, -1, -1, -1, 0};

struct TestLibraryCalls* testLibraryCalls(void) { return &calls; }

static int testLibraryEntry(unsigned short instance, unsigned short dataSegment, unsigned short heapSize,
                            char* commandLine) {
  calls.entryInstance = instance;
  calls.entryDataSegment = dataSegment;
  calls.entryHeapSize = heapSize;
  calls.entryCommandLineEmpty = commandLine && strlen(commandLine) == 0;
  return calls.refuseStart ? 0 : 1;
}

static const struct ModuleEntry entry = {testLibraryEntry, 4096};

const struct ModuleEntry* moduleEntry(void) { return &entry; }

int WEP(int exitCode) {
  calls.exitCode = exitCode;
  return 1;
}
