// The three plug-in entry points the browser binds to the library with,
// exported by name: the callback table is handed out, the browser's table is
// checked and kept, and dropped again at shutdown.
#pragma once

#include <cstddef>

#include "platform/plugin/npapi.h"

// The smallest tables accepted: the browser's must reach its last member the
// host reads (posturlnotify), the plug-in's its last published member.
constexpr std::size_t NP_BROWSER_FUNCS_MIN_SIZE = offsetof(NPNetscapeFuncs, posturlnotify) + sizeof(void*);
constexpr std::size_t NP_PLUGIN_FUNCS_MIN_SIZE = offsetof(NPPluginFuncs, javaClass) + sizeof(void*);

// The version written into the plug-in's table: major 0, minor 9.
constexpr uint16_t NP_PLUGIN_VERSION = 9;

extern "C" {

// Fills the callback table: version and the callbacks, with no event
// handler; members behind urlnotify are left as they are. 3 for a null table
// or one smaller than NP_PLUGIN_FUNCS_MIN_SIZE (left unchanged), else 0.
NPError NP_GETENTRYPOINTS(NPPluginFuncs* funcs);

// Keeps the browser's table. 3 for a null table, 8 for a major version
// other than 0, 3 for a table smaller than NP_BROWSER_FUNCS_MIN_SIZE; 0.
NPError NP_INITIALIZE(NPNetscapeFuncs* funcs);

// Forgets the browser's table; instances are the browser's to have
// destroyed before. Always 0.
NPError NP_SHUTDOWN();
}
