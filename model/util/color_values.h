// Colour values of a report: a 32-bit value is either an RGB colour in its
// low three bytes or, by bits of its high word, a reference to one of the
// system's colours, resolved at the moment of drawing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// System-colour bits of a colour value, tested in this order.
constexpr uint32_t COLORVALUE_WINDOW = 0x40000000;
constexpr uint32_t COLORVALUE_APPWORKSPACE = 0x10000000;
constexpr uint32_t COLORVALUE_WINDOW_ALSO = 0x20000000;
constexpr uint32_t COLORVALUE_BUTTONFACE = 0x04000000;
constexpr uint32_t COLORVALUE_WINDOWTEXT = 0x02000000;
constexpr uint32_t COLORVALUE_SYSTEM_INDEX = 0x08000000;  // the low word is the index

// The RGB colour a colour value stands for now: the current system colour
// for a system-colour reference, else the value with its top byte cleared.
COLORREF gfModelColorToRGB(uint32_t colorValue);
