// This subsystem's part in the library's start-up: the locale settings are
// read, the lexer's date check installed and the edit-mask window classes
// registered when the library starts, and the classes unregistered when it
// stops.
#pragma once

// Installs the lexer's date check and puts the locale step (fmtLoadLocale)
// and the edit-mask class steps (emRegisterClasses, emUnregisterClasses)
// into the runtime's start-up table; the library's start code calls it
// before shLibInit.
void fmtRegisterLibrarySteps();
