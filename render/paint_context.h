// The state of one paint pass, handed to every painter and drawing helper:
// the device context drawn into, the reference DC text is measured on, and
// the font, brush, pen and colours last set, so that consecutive objects
// with the same values cost no GDI calls.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

struct BandRecord;
struct BrushCacheEntry;
struct FontCacheEntry;
struct PenCacheEntry;

struct PaintContext {
  int32_t bkColor;  // -1 unknown
  BrushCacheEntry* brush;
  FontCacheEntry* font;
  PenCacheEntry* pen;
  BandRecord* band;
  int32_t textColor;  // the colour value as given; -1 unknown
  HRGN clipRgn;
  HDC hdc;
  void* paintInfo;
  RECT paintRect;
  int32_t bandY;
  char* displayBuffer;
  HRGN updateRgn;
  int16_t bkMode;  // -1 unknown, 0 opaque, 1 transparent
  int16_t rightPane;
  HDC measureDC;  // screen DC during metafile output, printer DC in preview, else 0
  int16_t dcSupplied;
  int16_t usePatternRect;
};

// A context for drawing into `hdc`: every field 0 and the remembered
// colours and mode unknown, so that the first request always reaches the DC.
PaintContext gfPaintNewContext(HDC hdc);

// True when `hdc` records a metafile.
bool gfPaintIsMetafile(HDC hdc);

// True when `hdc` is a printer (a plotter or a raster printer).
bool gfPaintIsPrinter(HDC hdc);
