// The runtime's strings of the engine module's string table, as data.
#include "runtime/objects/objects_strings.h"

const StringResource shObjectsStringTable[] = {
    {407, "Release %d.%d"},
    {408, "This function is not supported in this release."},
};

const std::size_t shObjectsStringTableCount = sizeof shObjectsStringTable / sizeof shObjectsStringTable[0];
