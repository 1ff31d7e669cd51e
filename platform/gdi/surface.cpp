// Surfaces and their PNG form, through libpng's simplified interface (which
// keeps libpng's error unwinding inside libpng).
#include "platform/gdi/surface.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

// Creates pixel buffers and carries them to and from PNG files. Writing packs the 24-bit pixels
// into a tight byte array of one or three channels and hands it to libpng in one call; reading
// does the reverse and gets its surface from makeSurface, so the size and memory checks there also
// cover image files. Failures come back as null or false. Both PNG directions start from a zeroed
// png_image with its version set, as libpng requires.
std::shared_ptr<Surface> makeSurface(int width, int height, int bitsPixel, uint32_t fill) {
  if (width <= 0 || height <= 0) return nullptr;
  auto surface = std::shared_ptr<Surface>(new (std::nothrow) Surface);
  if (!surface) return nullptr;
  surface->width = width;
  surface->height = height;
  surface->bitsPixel = bitsPixel == 1 ? 1 : 24;
  try {
    surface->pixels.assign(static_cast<std::size_t>(width) * height, fill & 0xFFFFFF);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return surface;
}

bool writeSurfacePng(const Surface& surface, const std::string& path, PngSpeed speed) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  if (speed == PngSpeed::Fast) image.flags = PNG_IMAGE_FLAG_FAST;
  // Grey means the three channel bytes are equal: 0x808080 passes, while RGB(10, 20, 30) is
  // 0x1E140A and fails because 0x0A ^ 0x14 is not 0. A monochrome surface skips the scan.
  bool grey = surface.monochrome() ||
              std::all_of(surface.pixels.begin(), surface.pixels.end(), [](uint32_t pixel) {
                return ((pixel ^ (pixel >> 8)) & 0xFF) == 0 && ((pixel ^ (pixel >> 16)) & 0xFF) == 0;
              });
  image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  std::vector<png_byte> bytes;
  std::size_t channels = grey ? 1 : 3;
  bytes.resize(static_cast<std::size_t>(surface.width) * surface.height * channels);
  png_byte* out = bytes.data();
  for (uint32_t pixel : surface.pixels) {
    *out++ = static_cast<png_byte>(pixel & 0xFF);
    // The red byte already stands for all three channels.
    if (grey) continue;
    *out++ = static_cast<png_byte>((pixel >> 8) & 0xFF);
    *out++ = static_cast<png_byte>((pixel >> 16) & 0xFF);
  }
  int ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

std::shared_ptr<Surface> readSurfacePng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  // Set after the header is read, so libpng converts grey or palette images to three bytes per
  // pixel, which the loop below relies on.
  image.format = PNG_FORMAT_RGB;
  auto surface = makeSurface(static_cast<int>(image.width), static_cast<int>(image.height), 24, 0);
  if (!surface) {
    png_image_free(&image);
    return nullptr;
  }
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  const png_byte* in = bytes.data();
  for (uint32_t& pixel : surface->pixels) {
    pixel = RGB(in[0], in[1], in[2]);
    in += 3;
  }
  return surface;
}
