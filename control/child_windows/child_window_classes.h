// Registration of the drop-down list and static child classes under both
// names the engine creates them by: the global class names and the short
// names the query-mode sort row uses.
#pragma once

#include "platform/win_types.h"

constexpr char kListBoxClass[] = "ztgflbg60";
constexpr char kListBoxShortClass[] = "ztgflb60";
constexpr char kStaticClass[] = "ztgfstg60";
constexpr char kStaticShortClass[] = "ztgfst60";

// Registers the four classes (one window long for the state) for
// `instance`; FALSE when one could not be registered (the others stay).
BOOL gfRegisterChildWindowClasses(HINSTANCE instance);

// Unregisters them again.
void gfUnregisterChildWindowClasses(HINSTANCE instance);
