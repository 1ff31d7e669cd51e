// The property interface's strings of the engine module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned GF_MSG_PRINTER_ON_PORT = 14149;  // "%s on %s": a printer and its port

extern const StringResource propsStringTable[];
extern const std::size_t propsStringTableCount;
