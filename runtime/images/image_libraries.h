// The image filter libraries the library frees at its exit, and the
// registration of that exit step.
#pragma once

#include "platform/win_types.h"

// The two filter libraries' handles, 0 when not loaded. A host that loads
// a filter library keeps its handle here for the library's exit to free.
HINSTANCE& shImageFilterLibrary(int which);

// Frees the filter libraries that are loaded and forgets them.
void shFreeImageLibraries();

// Puts shFreeImageLibraries into the library's exit steps.
void shImagesRegisterSteps();

// Entries kept empty: both answer 0.
int shImageZero1();
int shImageZero2();
