// Names given either as text or as a number in the low word of the pointer
// (MAKEINTRESOURCE, MAKEINTATOM): class names, property names and resource
// names all compare through the key made here.
#pragma once

#include <string>

#include "platform/win_types.h"

// True when `name` is a number, not a text.
bool isNumericName(LPCSTR name);

// The number of a numeric name.
WORD numericName(LPCSTR name);

// A case-blind key: "#<number>" for a numeric name, the upper-cased text for
// a text (nullptr gives an empty key).
std::string nameKey(LPCSTR name);

// Upper-cases ASCII letters, the case-blind compare of USER's names.
std::string upperCased(const std::string& text);
