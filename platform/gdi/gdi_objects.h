// The GDI's objects as the handle table holds them: pens, brushes, fonts,
// bitmaps, regions, palettes and metafiles. Internal to the GDI; callers use
// the handles of gdi.h.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

struct PenObject : GdiObject {
  PenObject() : GdiObject(GdiKind::Pen) {}
  LOGPEN log{};
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(GdiKind::Brush) {}
  LOGBRUSH log{};
  // Pattern brushes: 8×8 pixels, row-major. A monochrome pattern holds 0 or
  // 1 per pixel and takes the DC's text (0) and background (1) colours.
  bool monochromePattern = false;
  std::array<uint32_t, 64> pattern{};
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(GdiKind::Font) {}
  LOGFONT log{};
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(GdiKind::Bitmap) {}
  std::shared_ptr<Surface> surface;
  HDC selectedInto = 0;
  SIZE dimension{0, 0};  // SetBitmapDimension's 0.1 mm size
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(GdiKind::Region) {}
  Region region;
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(GdiKind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct MetaFileObject : GdiObject {
  MetaFileObject() : GdiObject(GdiKind::MetaFile) {}
  std::vector<uint8_t> bytes;  // METAHEADER and records, little-endian
};

// Handles of new objects; 0 when no handle is left.
HANDLE addRegionObject(Region region);
HBITMAP addBitmapObject(std::shared_ptr<Surface> surface);

// The default 20-colour palette's entries (the stock DEFAULT_PALETTE).
const std::vector<PALETTEENTRY>& defaultPaletteEntries();

// Makes the stock objects when they do not exist yet; every entry point
// that may meet a stock handle calls it first (it is cheap after the first).
void ensureStockObjects();
HBITMAP stockMonochromeBitmap();  // the 1×1 bitmap of new memory DCs
