// The module instance of the OLE container.
#include "ole/ole_library.h"

namespace {
HINSTANCE gOleInstance = 0;
}

void ztoleLibInit(HINSTANCE instance) { gOleInstance = instance; }

void ztoleLibExit(HINSTANCE) {}

HINSTANCE ztoleLibraryInstance() { return gOleInstance; }
