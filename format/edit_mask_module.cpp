// The module instance the edit-mask controls load their strings from.
#include "format/edit_mask_module.h"

namespace {
HINSTANCE gEditMaskInstance = 0;
}

void emModuleInit(HINSTANCE instance) { gEditMaskInstance = instance; }

void emModuleTerm(HINSTANCE) {}

HINSTANCE emModuleInstance() { return gEditMaskInstance; }
