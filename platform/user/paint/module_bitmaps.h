// Bitmaps a module carries as resources, by name: monochrome pictures held
// as rows of text ('#' a 0 bit, shown black; any other character a 1 bit,
// shown white), registered for the module's instance so that
// LoadBitmap(instance, name) makes them, as it makes the stock pictures.
#pragma once

#include <cstddef>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

struct BitmapResource {
  const char* name;
  int width;
  int height;
  const char* const* rows;  // `height` rows of `width` characters
};

// Makes the bitmaps (which must live as long as the registration) the
// module's, in place of any it had.
void registerModuleBitmaps(HINSTANCE instance, const BitmapResource* bitmaps, std::size_t count);

// Forgets the module's bitmaps.
void unregisterModuleBitmaps(HINSTANCE instance);

// A new monochrome bitmap of the module's resource `name` (compared ignoring
// case, as resource names are), which the caller deletes; 0 when the module
// has none of that name or `name` is a number.
HBITMAP loadModuleBitmap(HINSTANCE instance, LPCSTR name);
