// What ZTSPLUG60 and ZTAPLUG60 share: they carry the host alone, so their
// entry only keeps the module instance and their resources are the host's
// messages under ids 1001 to 1008.
#include <cstddef>

#include "platform/kernel/module_resources.h"
#include "plugin/library_entry.h"
#include "plugin/plugin_strings.h"

namespace {

constexpr unsigned kMessageBase = 1000;
constexpr std::size_t kMaxMessages = 16;

// The host's table with each id moved by kMessageBase.
const ModuleResources& applicationResources() {
  static StringResource strings[kMaxMessages];
  static const ModuleResources resources = [] {
    std::size_t count = npStringTableCount < kMaxMessages ? npStringTableCount : kMaxMessages;
    for (std::size_t i = 0; i < count; ++i) strings[i] = {npStringTable[i].id + kMessageBase, npStringTable[i].text};
    return ModuleResources{strings, count};
  }();
  return resources;
}

}  // namespace

int npLibInit(HINSTANCE instance) {
  npSetModuleInstance(instance);
  return 1;
}

void npLibExit(HINSTANCE) {}

extern "C" const ModuleResources* moduleResources() { return &applicationResources(); }
