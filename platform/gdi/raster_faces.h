// The Windows 3.1 raster faces that measure as they did there: System and
// the bitmap sizes of MS Sans Serif, each with its metrics and per-character
// advance widths at 96 dpi. Internal to the GDI.
#pragma once

#include <cstdint>

struct RasterFace {
  const char* face;
  int pointSize;
  int height;  // the cell: ascent plus descent
  int ascent;
  int internalLeading;
  int externalLeading;
  int averageWidth;
  int maxWidth;
  int weight;
  const uint8_t* widths;  // characters 0x20 to 0xFF
};

// The raster size of `face` that a LOGFONT height asks for: 0 for the
// face's first size, a positive cell height or a negative character height
// (the cell less its internal leading). Null when the face has no raster
// size of that height.
const RasterFace* findRasterFace(const char* face, int height);
