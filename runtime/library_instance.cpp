// The slot holding the library's module instance.
#include "runtime/library_instance.h"

#include <utility>

namespace {

HINSTANCE gLibraryInstance = 0;

}  // namespace

HINSTANCE shSetLibraryInstance(HINSTANCE instance) { return std::exchange(gLibraryInstance, instance); }

HINSTANCE shGetLibraryInstance() { return gLibraryInstance; }
