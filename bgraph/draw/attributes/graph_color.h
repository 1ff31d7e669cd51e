// Graph colours: a Windows RGB value in the low 24 bits and a flag byte on
// top that stands for a system colour (looked up whenever the colour is used)
// or for transparency; the default colour sequence of series and pie slices;
// and the hatch that stands for a colour on monochrome devices.
#pragma once

#include <cstdint>

// Flags of the top byte, tested in this order; the first one set decides.
constexpr uint32_t BGR_COLOR_DESKTOP = 0x80000000u;       // COLOR_BACKGROUND
constexpr uint32_t BGR_COLOR_WINDOWTEXT = 0x02000000u;    // COLOR_WINDOWTEXT
constexpr uint32_t BGR_COLOR_APPWORKSPACE = 0x10000000u;  // COLOR_APPWORKSPACE
constexpr uint32_t BGR_COLOR_WINDOW = 0x40000000u;        // COLOR_WINDOW
constexpr uint32_t BGR_COLOR_BTNFACE = 0x04000000u;       // COLOR_BTNFACE
constexpr uint32_t BGR_COLOR_SYSTEM = 0x08000000u;        // index in the low 16 bits
constexpr uint32_t BGR_COLOR_TRANSPARENT = 0x20000000u;   // never resolved

// The colour without its flag byte, as GDI objects receive it.
constexpr uint32_t bgrColorRgb(uint32_t color) { return color & 0x00FFFFFFu; }

// The colour with each of its three colour bytes halved, its flag byte
// kept: the shade that goes with a fill colour.
constexpr uint32_t bgrHalvedColor(uint32_t color) { return ((color & 0x00FEFEFEu) >> 1) | (color & 0xFF000000u); }

// The colour with its low 24 bits replaced by the current system colour its
// flag names, the flag byte kept; a colour without a system-colour flag is
// returned unchanged.
uint32_t bgrResolveColor(uint32_t color);

// Colour n of the 14-colour default sequence (n taken modulo 14); black for
// a negative remainder.
uint32_t bgrDefaultColor(int32_t n);

// The hatch pattern (1 to 6) that shows the colour on a monochrome device:
// the colour's place in the default sequence modulo 6, plus 1; a colour not
// in the sequence gets 1 or 2 from its red byte's lowest bit.
int32_t bgrMonoPattern(uint32_t color);
