// The module instance of the edit-mask controls.
#include "format/edit_mask_module.h"

namespace {
HINSTANCE gEditMaskInstance = 0;
}

int emModuleInit(HINSTANCE instance) {
  gEditMaskInstance = instance;
  return 1;
}

void emModuleTerm(HINSTANCE) {}

HINSTANCE emModuleInstance() { return gEditMaskInstance; }
