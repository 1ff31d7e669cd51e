// The module instance of the OLE container and its sessions over the
// library's lifetime.
#include "ole/ole_library.h"

#include "ole/ole_session.h"

namespace {
HINSTANCE gOleInstance = 0;
}

int ztoleLibInit(HINSTANCE instance) {
  gOleInstance = instance;
  ztoleClearSessionTable();
  return 1;
}

void ztoleLibExit(HINSTANCE) { ztoleEndAllSessions(); }

HINSTANCE ztoleLibraryInstance() { return gOleInstance; }
