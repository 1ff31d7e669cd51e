// The report's GDI cache: lists of the fonts, brushes and pens its objects
// draw with, keyed by their attribute values, so that objects with equal
// attributes share one GDI object made once per output device. The cursor
// list is declared with the pointer attributes that fill it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "render/cursor_cache.h"

struct FontCacheEntry {
  FontCacheEntry* next;
  int32_t refCount;  // attribute records pointing here
  HFONT screenFont;
  HFONT printerFont;  // for plotters and raster printers
  HFONT measureFont;  // made in measure mode on a display DC
  LOGFONT logFont;    // the key
  int16_t lineHeight;  // tmHeight + tmExternalLeading of the font last made
  int16_t charExtra;   // SetTextCharacterExtra of print-matched spacing
};

struct BrushCacheEntry {
  BrushCacheEntry* next;
  int32_t refCount;
  COLORREF colour;  // RGB; the key with the hatch
  int16_t hatch;    // the brush.hatch value
  HBRUSH brush;     // 0 until first use
};

struct PenCacheEntry {
  PenCacheEntry* next;
  int32_t refCount;
  int16_t style;  // the pen.style value
  int16_t width;  // pixels
  COLORREF colour;
  HPEN pen;  // 0 until first use
};

// True when the two logical fonts describe the same font: every field equal
// and the face names equal up to their NUL. Bytes past a face name's NUL and
// padding do not take part.
bool gfPaintLogFontsEqual(const LOGFONT& a, const LOGFONT& b);
