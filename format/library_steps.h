// This subsystem's part in the library's start-up: the locale settings are
// read and the edit-mask window classes registered when the library starts,
// and the classes unregistered when it stops.
#pragma once

// Puts the locale step (fmtLoadLocale) and the edit-mask class steps
// (emRegisterClasses, emUnregisterClasses) into the runtime's start-up
// table; the library's start code calls it before shLibInit.
void fmtRegisterLibrarySteps();
