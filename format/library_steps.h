// This subsystem's part in the library's start-up: the locale settings are
// read when the library starts.
#pragma once

// Puts the locale step (fmtLoadLocale) into the runtime's start-up table;
// the library's start code calls it before shLibInit.
void fmtRegisterLibrarySteps();
