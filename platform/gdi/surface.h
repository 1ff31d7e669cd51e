// Raster surfaces: the pixels behind window DCs, memory bitmaps and printed
// pages. A surface is monochrome (pixels only black or white) or colour;
// either way a pixel is stored as a 24-bit COLORREF value (red in the low
// byte) so that raster operations work bitwise on both. Any surface can be
// written as a PNG file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

struct Surface {
  int width = 0;
  int height = 0;
  int bitsPixel = 24;  // 1 for monochrome, 24 for colour
  std::vector<uint32_t> pixels;  // row-major, width × height COLORREF values

  uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  bool monochrome() const { return bitsPixel == 1; }
};

// A surface of width × height (each at least 1) filled with `fill`. Returns
// null when the size is not positive or memory runs out.
std::shared_ptr<Surface> makeSurface(int width, int height, int bitsPixel, uint32_t fill);

// Writes the surface as a PNG file: 8-bit RGB, or 8-bit grey when every
// pixel is grey (a monochrome surface always). Fast trades size for speed:
// one filter and light compression, for pages written by the hundred.
// Returns false when the file cannot be written.
enum class PngSpeed { Small, Fast };
bool writeSurfacePng(const Surface& surface, const std::string& path, PngSpeed speed = PngSpeed::Small);

// Reads an 8-bit or smaller PNG into a new colour surface (tests compare
// output with it). Returns null when the file is missing or not a PNG.
std::shared_ptr<Surface> readSurfacePng(const std::string& path);
