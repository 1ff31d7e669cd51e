// Pens, brushes, fonts, stock objects, and the rules of selecting, querying
// and deleting objects.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/surface_dc.h"

namespace {

// The hatch styles' 8×8 patterns, one byte per row, leftmost pixel in the
// high bit.
constexpr uint8_t kHatchRows[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL: top left to bottom right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL: bottom left to top right
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// Slots still at zero mean the stock objects have not been created yet. An index that
// ensureStockObjects never fills keeps its zero, and GetStockObject passes that zero on as
// failure.
struct StockObjects {
  HGDIOBJ objects[17] = {};
  // Held outside the array because no stock index names it; stockMonochromeBitmap is the way to
  // reach it.
  HBITMAP monochromeBitmap = 0;
};

StockObjects& stock() {
  static StockObjects instance;
  return instance;
}

// Sets the flag that makes DeleteObject report success without removing anything, so these handles
// stay valid however often a program deletes them.
HGDIOBJ addStock(std::unique_ptr<GdiObject> object) {
  object->stock = true;
  return gdiAddObject(std::move(object));
}

std::unique_ptr<GdiObject> stockPen(UINT style, COLORREF color) {
  auto pen = std::make_unique<PenObject>();
  pen->log = {style, {0, 0}, color};
  return pen;
}

std::unique_ptr<GdiObject> stockBrush(UINT style, COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->log = {style, color, 0};
  return brush;
}

std::unique_ptr<GdiObject> stockFont(const char* face, int height, int width, BYTE pitchAndFamily, int weight) {
  auto font = std::make_unique<FontObject>();
  font->log.lfHeight = static_cast<int16_t>(height);
  font->log.lfWidth = static_cast<int16_t>(width);
  font->log.lfWeight = static_cast<int16_t>(weight);
  font->log.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(font->log.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// Answers a GetObject query: a null buffer asks for the full size, otherwise the record is cut to
// what the caller has room for. A 2-byte palette count asked for with size 4 copies and returns 2;
// a size of zero or less copies nothing and returns 0.
int copyOut(const void* record, int recordSize, int size, void* buffer) {
  if (!buffer) return recordSize;
  int count = std::min(size, recordSize);
  if (count <= 0) return 0;
  std::memcpy(buffer, record, static_cast<std::size_t>(count));
  return count;
}

HBRUSH addBrush(std::unique_ptr<BrushObject> brush) { return gdiAddObject(std::move(brush)); }

// The selection slot of `kind` in a DC's attributes, or null for kinds that
// have none.
HGDIOBJ* selectionSlot(DcAttributes& attrs, GdiKind kind) {
  // The result points into attrs itself, so SelectObject reads the old handle and stores the new
  // one through it. Palettes reach the default case, and SelectObject then returns 0 for them.
  switch (kind) {
    case GdiKind::Pen: return &attrs.pen;
    case GdiKind::Brush: return &attrs.brush;
    case GdiKind::Font: return &attrs.font;
    case GdiKind::Bitmap: return &attrs.bitmap;
    default: return nullptr;
  }
}

// Makes the bitmap the surface a memory DC draws on and returns the handle it replaces, or 0 when
// the selection is refused.
HGDIOBJ selectBitmap(HDC hdc, DeviceContext& dc, HBITMAP handle, BitmapObject& bitmap) {
  if (dc.dcKind != DcKind::Memory) return 0;
  // A bitmap can be in only one DC at a time. Selecting it again into the DC that already holds it
  // is allowed.
  if (bitmap.selectedInto != 0 && bitmap.selectedInto != hdc) return 0;
  HBITMAP previous = dc.attrs.bitmap;
  // The old bitmap is released before the new one is claimed. When both are the same bitmap its
  // count goes 1, 0, 1 and selectedInto ends as hdc; the other order would leave a selected bitmap
  // marked as free.
  if (BitmapObject* old = gdiFind<BitmapObject>(previous, GdiKind::Bitmap)) {
    old->selectedInto = 0;
    --old->selectedCount;
  }
  bitmap.selectedInto = hdc;
  ++bitmap.selectedCount;
  dc.attrs.bitmap = handle;
  dc.surface = bitmap.surface;
  // The new bitmap may differ in size from the old one, so the visible region is rebuilt to cover
  // exactly its pixels before the DC is told that its clipping changed.
  dc.visible = Region(RECT{0, 0, bitmap.surface->width, bitmap.surface->height});
  dc.clipChanged();
  return previous;
}

}  // namespace

// Twenty colours as red, green, blue and flags. They fill the stock palette, so GetObject on
// DEFAULT_PALETTE reports 20.
const std::vector<PALETTEENTRY>& defaultPaletteEntries() {
  static const std::vector<PALETTEENTRY> entries = {
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
      {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
      {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
      {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
  };
  return entries;
}

// Creates the whole set on the first call. The white brush is stored first and its handle doubles
// as the "already done" mark, so later calls cost one comparison.
void ensureStockObjects() {
  StockObjects& objects = stock();
  if (objects.objects[WHITE_BRUSH] != 0) return;
  objects.objects[WHITE_BRUSH] = addStock(stockBrush(BS_SOLID, RGB(255, 255, 255)));
  objects.objects[LTGRAY_BRUSH] = addStock(stockBrush(BS_SOLID, RGB(192, 192, 192)));
  objects.objects[GRAY_BRUSH] = addStock(stockBrush(BS_SOLID, RGB(128, 128, 128)));
  objects.objects[DKGRAY_BRUSH] = addStock(stockBrush(BS_SOLID, RGB(64, 64, 64)));
  objects.objects[BLACK_BRUSH] = addStock(stockBrush(BS_SOLID, RGB(0, 0, 0)));
  objects.objects[NULL_BRUSH] = addStock(stockBrush(BS_NULL, 0));
  objects.objects[WHITE_PEN] = addStock(stockPen(PS_SOLID, RGB(255, 255, 255)));
  objects.objects[BLACK_PEN] = addStock(stockPen(PS_SOLID, RGB(0, 0, 0)));
  objects.objects[NULL_PEN] = addStock(stockPen(PS_NULL, 0));
  objects.objects[OEM_FIXED_FONT] = addStock(stockFont("Terminal", 12, 8, FIXED_PITCH | FF_MODERN, FW_NORMAL));
  objects.objects[ANSI_FIXED_FONT] = addStock(stockFont("Courier", 13, 8, FIXED_PITCH | FF_MODERN, FW_NORMAL));
  objects.objects[ANSI_VAR_FONT] = addStock(stockFont("MS Sans Serif", 13, 0, VARIABLE_PITCH | FF_SWISS, FW_NORMAL));
  objects.objects[SYSTEM_FONT] = addStock(stockFont("System", 16, 7, VARIABLE_PITCH | FF_SWISS, FW_BOLD));
  // The same font description as SYSTEM_FONT, but a separate object with its own handle.
  objects.objects[DEVICE_DEFAULT_FONT] = addStock(stockFont("System", 16, 7, VARIABLE_PITCH | FF_SWISS, FW_BOLD));
  objects.objects[SYSTEM_FIXED_FONT] = addStock(stockFont("Fixedsys", 15, 8, FIXED_PITCH | FF_MODERN, FW_NORMAL));
  auto palette = std::make_unique<PaletteObject>();
  palette->entries = defaultPaletteEntries();
  objects.objects[DEFAULT_PALETTE] = addStock(std::move(palette));
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = makeSurface(1, 1, 1, 0);
  objects.monochromeBitmap = addStock(std::move(bitmap));
}

// Each call adds another brush, even for a colour used before, and DeleteObject will not remove
// it. Callers should keep the handle rather than ask again.
HBRUSH createPermanentBrush(COLORREF color) {
  ensureStockObjects();
  return addStock(stockBrush(BS_SOLID, color));
}

HBITMAP stockMonochromeBitmap() {
  ensureStockObjects();
  return stock().monochromeBitmap;
}

HANDLE addRegionObject(Region region) {
  auto object = std::make_unique<RegionObject>();
  object->region = std::move(region);
  return gdiAddObject(std::move(object));
}

HBITMAP addBitmapObject(std::shared_ptr<Surface> surface) {
  // Passing a null surface through as handle 0 lets callers hand over a failed creation directly.
  // It also keeps null out of bitmap objects, whose surface selectBitmap, CreatePatternBrush and
  // GetObject dereference without a check.
  if (!surface) return 0;
  auto object = std::make_unique<BitmapObject>();
  object->surface = std::move(surface);
  return gdiAddObject(std::move(object));
}

HGDIOBJ GetStockObject(int index) {
  ensureStockObjects();
  if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
  return stock().objects[index];
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  // The style is unsigned, so a negative style given to CreatePen arrives here as a very large
  // number and is refused too.
  if (!pen || pen->lopnStyle > PS_INSIDEFRAME) return 0;
  auto object = std::make_unique<PenObject>();
  object->log = *pen;
  // Only the x member carries the pen's width; y is cleared so that GetObject gives back a defined
  // value.
  object->log.lopnWidth.y = 0;
  return gdiAddObject(std::move(object));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN pen{static_cast<UINT>(style), {width, 0}, color};
  return CreatePenIndirect(&pen);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->log = {BS_SOLID, color, 0};
  return addBrush(std::move(brush));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // The hatch style is used directly as the row index of kHatchRows, so it must be in range before
  // the loop below.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  auto brush = std::make_unique<BrushObject>();
  brush->log = {BS_HATCHED, color, hatch};
  brush->monochromePattern = true;
  // Hatch lines become 0 and the gaps between them 1. For HS_FDIAGONAL row 0 is 0x80: x = 0 shifts
  // by 7 and finds a set bit, giving 0, while x = 1 to 7 give 1.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) brush->pattern[y * 8 + x] = (kHatchRows[hatch][y] >> (7 - x)) & 1 ? 0 : 1;
  return addBrush(std::move(brush));
}

// Copies the pattern out of the bitmap at creation, so the brush keeps no link to it and later
// drawing on the bitmap or deleting it leaves the brush unchanged.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  BitmapObject* source = gdiFind<BitmapObject>(bitmap, GdiKind::Bitmap);
  if (!source) return 0;
  auto brush = std::make_unique<BrushObject>();
  brush->log = {BS_PATTERN, 0, 0};
  const Surface& surface = *source->surface;
  brush->monochromePattern = surface.monochrome();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The remainders repeat a bitmap smaller than 8×8: with a width of 5, x = 6 reads column 1.
      // Of a larger bitmap only the top left 8×8 pixels are used.
      uint32_t pixel = surface.row(y % surface.height)[x % surface.width];
      brush->pattern[y * 8 + x] = brush->monochromePattern ? (pixel ? 1 : 0) : pixel;
    }
  return addBrush(std::move(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return 0;
  // The style decides what lbHatch means: a hatch index, a bitmap handle or a global memory
  // handle. For a DIB pattern lbColor carries the colour usage instead of a colour.
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // No new object is made here: the shared stock brush is returned, which the caller may still
    // pass to DeleteObject harmlessly.
    case BS_NULL: return GetStockObject(NULL_BRUSH);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    case BS_DIBPATTERN:
      return CreateDIBPatternBrush(static_cast<HGLOBAL>(brush->lbHatch), static_cast<UINT>(brush->lbColor));
    default: return 0;
  }
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return 0;
  auto object = std::make_unique<FontObject>();
  object->log = *font;
  // The caller's face name may fill the array with no terminator, so the last byte is forced to
  // zero.
  object->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return gdiAddObject(std::move(object));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT font;
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWidth = static_cast<int16_t>(width);
  font.lfEscapement = static_cast<int16_t>(escapement);
  font.lfOrientation = static_cast<int16_t>(orientation);
  font.lfWeight = static_cast<int16_t>(weight);
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&font);
}

// Selects by the kind of object. Regions and bitmaps have their own paths; pens, brushes and fonts
// swap a handle in the DC's attributes. Returns the previous handle, or 0 on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DeviceContext* dc = findDc(hdc);
  GdiObject* found = gdiFindObject(object);
  if (!dc || !found) return 0;
  // For a region the result is the region code of SelectClipRgn, not a previous handle, so it must
  // not be selected back.
  if (found->kind == GdiKind::Region) return static_cast<HGDIOBJ>(SelectClipRgn(hdc, object));
  if (found->kind == GdiKind::Bitmap) {
    if (dc->meta) return 0;
    return selectBitmap(hdc, *dc, object, *static_cast<BitmapObject*>(found));
  }
  HGDIOBJ* slot = selectionSlot(dc->attrs, found->kind);
  if (!slot) return 0;
  HGDIOBJ previous = *slot;
  // A metafile DC records the selection and does not count it, so the object can be deleted while
  // still selected there; forgetInMetaFiles then lets the recorder note the deletion. The slot
  // changes only once the recorder has accepted the object.
  if (dc->meta) {
    if (!dc->meta->selectObject(object)) return 0;
    *slot = object;
    return previous;
  }
  // The counts keep a selected object alive, since DeleteObject refuses while one is above zero.
  // Selecting the object already in the slot leaves its count as it was.
  countSelection(previous, -1);
  countSelection(object, 1);
  *slot = object;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* found = gdiFindObject(object);
  if (!found || found->kind == GdiKind::DC || found->kind == GdiKind::MetaFile) return FALSE;
  // Tested before the selection count, so deleting a stock object succeeds even while a DC is
  // using it.
  if (found->stock) return TRUE;
  if (found->selectedCount > 0) return FALSE;
  // Recorders know objects by handle, so they must hear of the deletion while the handle still
  // names this object.
  forgetInMetaFiles(object);
  gdiRemoveObject(object);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  GdiObject* found = gdiFindObject(object);
  if (!found) return 0;
  switch (found->kind) {
    case GdiKind::Pen: return copyOut(&static_cast<PenObject*>(found)->log, sizeof(LOGPEN), size, buffer);
    case GdiKind::Brush: return copyOut(&static_cast<BrushObject*>(found)->log, sizeof(LOGBRUSH), size, buffer);
    case GdiKind::Font: return copyOut(&static_cast<FontObject*>(found)->log, sizeof(LOGFONT), size, buffer);
    case GdiKind::Bitmap: {
      const Surface& surface = *static_cast<BitmapObject*>(found)->surface;
      BITMAP record{};
      record.bmType = 0;
      record.bmWidth = surface.width;
      record.bmHeight = surface.height;
      record.bmBitsPixel = static_cast<BYTE>(surface.bitsPixel);
      record.bmPlanes = 1;
      // Rows are reported in whole 16-bit words: a 1-bit bitmap 17 pixels wide gives (17 + 15) /
      // 16 = 2 words, or 4 bytes.
      record.bmWidthBytes = ((surface.width * surface.bitsPixel + 15) / 16) * 2;
      record.bmBits = nullptr;
      return copyOut(&record, sizeof(BITMAP), size, buffer);
    }
    case GdiKind::Palette: {
      // A palette reports only its number of entries, as a WORD, and not the colours.
      WORD count = static_cast<WORD>(static_cast<PaletteObject*>(found)->entries.size());
      return copyOut(&count, sizeof count, size, buffer);
    }
    default: return 0;
  }
}

// Only checks that the handle names an object; nothing about the object changes.
BOOL UnrealizeObject(HGDIOBJ object) { return gdiFindObject(object) ? TRUE : FALSE; }

// Calls proc for each stock pen or brush until it returns 0, and returns proc's last result. The
// DC only has to be valid; the list does not depend on it.
int EnumObjects(HDC hdc, int kind, GOBJENUMPROC proc, LPARAM data) {
  if (!findDc(hdc) || !proc) return 0;
  int result = 1;
  if (kind == OBJ_PEN) {
    for (int index : {BLACK_PEN, WHITE_PEN, NULL_PEN}) {
      // The callback gets a fresh local copy each time, so writing to it cannot alter the stock
      // object.
      LOGPEN pen{};
      GetObject(GetStockObject(index), sizeof pen, &pen);
      if ((result = proc(&pen, data)) == 0) break;
    }
    return result;
  }
  if (kind != OBJ_BRUSH) return 0;
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH}) {
    LOGBRUSH brush{};
    GetObject(GetStockObject(index), sizeof brush, &brush);
    if ((result = proc(&brush, data)) == 0) break;
  }
  return result;
}
