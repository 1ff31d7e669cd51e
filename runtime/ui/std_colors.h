// Mapping of the 16 standard VGA colours onto a bitmap's colour table, used
// to recolour the check-box and radio-button pictures to the system colours.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// For each standard colour i (black, dark red, dark green, dark yellow, dark
// blue, dark magenta, dark cyan, grey, light grey, red, green, yellow, blue,
// magenta, cyan, white), stores in map[i] the index of the entry of
// `colourTable` (16 blue-green-red-reserved quads) with the smallest sum of
// absolute differences of blue, green and red; the first on ties.
void shNearestStdColors(const BYTE* colourTable, uint16_t* map);
