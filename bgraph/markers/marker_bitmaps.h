// The graph's named marker bitmaps, as the drawing primitives see them. The
// bitmap cache is not built yet: no named bitmap can be loaded, so a marker's
// reference never holds a bitmap and drawing one draws nothing. Markers are
// still bounded and hit-tested by their box.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// A cached named marker bitmap of the drawing context's bitmap cache.
struct BgrNamedBitmap;

// The bitmap a reference holds; always 0 while the cache is not built.
inline HBITMAP bgrNamedBitmapHandle(const BgrNamedBitmap*) { return 0; }

// Draws the bitmap centred on (x, y) at width x height in `color`. With no
// bitmap to hold it draws nothing and returns 0.
inline int16_t bgrDrawNamedBitmap(HDC, const BgrNamedBitmap*, int32_t, int32_t, int32_t, int32_t, uint32_t) {
  return 0;
}
