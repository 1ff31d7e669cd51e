// The 22-byte header a placeable Windows metafile file begins with: its key,
// the picture's bounding box, the units per inch the box is given in and a
// checksum. The box is the picture's size in screen pixels with the
// screen's pixels per inch, so that the box, the metafile's window extent
// and the picture's real size agree and every reader shows the picture at
// the size the report has on the screen.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

constexpr int PLACEABLE_HEADER_SIZE = 22;
constexpr uint32_t PLACEABLE_KEY = 0x9AC6CDD7;
constexpr int32_t PLACEABLE_MOST_EXTENT = 0x7FFF;

// The exclusive-or of the first ten 16-bit words of `header`, the value its
// last word holds.
uint16_t gfPlaceableChecksum(const uint8_t* header);

// Writes the header of `picture` (extents in MM_HIMETRIC units) into `out`:
// the box from (0, 0) to the extents converted to units of 1/`unitsPerInch`
// inch, rounded, each capped at 32767 (and 32767 for a negative extent).
void gfPlaceableHeader(const METAFILEPICT& picture, int unitsPerInch, uint8_t out[PLACEABLE_HEADER_SIZE]);
