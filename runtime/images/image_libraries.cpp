// The filter libraries' handles and the exit step that frees them.
#include "runtime/images/image_libraries.h"

#include "platform/kernel/module_table.h"
#include "runtime/objects/library_start.h"

// Slot 0 answers to 0 and slot 1 to any other number. The reference lets a host store a handle
// directly.
HINSTANCE& shImageFilterLibrary(int which) {
  static HINSTANCE libraries[2] = {0, 0};
  return libraries[which == 0 ? 0 : 1];
}

void shFreeImageLibraries() {
  for (int which = 0; which < 2; ++which) {
    HINSTANCE& library = shImageFilterLibrary(which);
    if (library) FreeLibrary(library);
    // Clearing the slot keeps a second call from freeing the library again.
    library = 0;
  }
}

void shImagesRegisterSteps() { shLibSteps().freeImageLibraries = shFreeImageLibraries; }

int shImageZero1() { return 0; }

int shImageZero2() { return 0; }
