/* The library the module tests load: a string table handed over through the
   resources export, and one entry point to look up and call. */
#include <stdint.h>

#include "platform/kernel/module_resources.h"

static const struct StringResource strings[] = {
    {1, "Text from a loaded library"},
    {7029, "zt Zanthor"},
};

static const struct ModuleResources resources = {strings, sizeof strings / sizeof strings[0]};

const struct ModuleResources* moduleResources(void) { return &resources; }

intptr_t testLibraryAnswer(void) { return 42; }
