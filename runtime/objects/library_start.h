// The library's start-up and shutdown. The runtime's own steps (keeping the
// module instance, the image-browser window class) run here; the steps of
// subsystems above the runtime (the locale, the edit-mask window classes,
// the images' libraries) are handed in through one table, which the runtime
// runs in its fixed order without linking what lies above it.
#pragma once

#include "platform/win_types.h"

// The window class registered for the library's life. No window of it is
// ever made.
constexpr const char* SH_IMAGE_BROWSER_CLASS = "VUZAZEZADAVOZA60";

// The start-up and exit steps of the subsystems above the runtime, filled in
// by those subsystems (or the library that carries them) before shLibInit.
// A step left null is skipped.
struct ShLibSteps {
  void (*loadLocale)() = nullptr;                       // fmtLoadLocale
  int (*registerEditMaskClasses)() = nullptr;           // emRegisterClasses
  void (*freeImageLibraries)() = nullptr;               // shFreeImageLibraries
  void (*unregisterEditMaskClasses)(int arg) = nullptr;  // emUnregisterClasses
};

// The table shLibInit and shLibTerm run.
ShLibSteps& shLibSteps();

// Keeps `instance` for every later resource load, registers the
// image-browser class, then loads the locale and registers the edit-mask
// classes, in that order. Returns the edit-mask registration's result (1
// when that step is not installed).
int shLibInit(HINSTANCE instance);

// Frees the images' libraries, unregisters the image-browser class, then
// unregisters the edit-mask classes with `arg` (the exit routine's argument).
void shLibTerm(int arg);

// Tells the user that a function is not supported in this release: the
// library's string 408 under the caption of string 407 ("Release %d.%d")
// formatted with 6 and 0, after a beep, with the error icon. Returns the
// message box's answer.
int shNotSupportedBox(HWND window);
