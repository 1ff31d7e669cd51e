// The display-format subsystem's entries in the library's start-up table.
#include "format/library_steps.h"

#include "format/edit_mask/control/mask_control.h"
#include "format/locale.h"
#include "runtime/objects/library_start.h"

void fmtRegisterLibrarySteps() {
  shLibSteps().loadLocale = fmtLoadLocale;
  shLibSteps().registerEditMaskClasses = emRegisterClasses;
  shLibSteps().unregisterEditMaskClasses = emUnregisterClasses;
}
