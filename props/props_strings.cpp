// The property interface's strings, as data.
#include "props/props_strings.h"

const StringResource propsStringTable[] = {
    {GF_MSG_PRINTER_ON_PORT, "%s on %s"},
};

const std::size_t propsStringTableCount = sizeof(propsStringTable) / sizeof(propsStringTable[0]);
