// The module instance the edit-mask controls load their strings from, and
// the first reading of their locale copy.
#include "format/edit_mask_module.h"

#include "format/edit_mask/mask_locale.h"

namespace {
HINSTANCE gEditMaskInstance = 0;
}

void emModuleInit(HINSTANCE instance) {
  gEditMaskInstance = instance;
  emReadLocale();
}

void emModuleTerm(HINSTANCE) {}

HINSTANCE emModuleInstance() { return gEditMaskInstance; }
