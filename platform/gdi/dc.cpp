// Device contexts: creation and deletion, SaveDC/RestoreDC, the attributes
// set with Set*/Get*, mapping modes with window and viewport, coordinate
// conversion and device capabilities.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/mul_div.h"

namespace {

// Keeps an isotropic mapping's units equal along both axes by shrinking the
// viewport extent of the axis that would stretch more.
void fixIsotropic(DcAttributes& attrs) {
  if (attrs.mapMode != MM_ISOTROPIC) return;
  SIZE& window = attrs.windowExt;
  SIZE& viewport = attrs.viewportExt;
  // Both window extents are divisors below, so a zero one leaves the viewport as it is.
  if (window.cx == 0 || window.cy == 0) return;
  // Cross-multiplying in 64 bits compares |viewport/window| of the two axes without dividing. For
  // window 100x100 and viewport 300x200, 30000 against 20000 shows x as the larger scale, and
  // viewport.cx becomes 100 * 200 / 100 = 200.
  long long xScale = std::llabs(static_cast<long long>(viewport.cx) * window.cy);
  long long yScale = std::llabs(static_cast<long long>(viewport.cy) * window.cx);
  if (xScale > yScale) {
    int magnitude = static_cast<int>(mulDivRounded(std::abs(window.cx), std::abs(viewport.cy), std::abs(window.cy)));
    // Only the magnitude shrinks; the sign stays, because it carries the direction of the axis.
    viewport.cx = viewport.cx < 0 ? -magnitude : magnitude;
  } else if (yScale > xScale) {
    int magnitude = static_cast<int>(mulDivRounded(std::abs(window.cy), std::abs(viewport.cx), std::abs(window.cx)));
    viewport.cy = viewport.cy < 0 ? -magnitude : magnitude;
  }
}

// Sets the extents a mapping mode fixes: logical units of the metric modes
// are real lengths at the device's logical resolution.
void applyMapMode(DeviceContext& dc, int mode) {
  // Only the mode and the extents change here; the window and viewport origins keep their values.
  DcAttributes& attrs = dc.attrs;
  attrs.mapMode = mode;
  int unitsPerInch = 0;
  switch (mode) {
    case MM_TEXT: attrs.windowExt = {1, 1}; attrs.viewportExt = {1, 1}; return;
    // MM_ISOTROPIC starts from the MM_LOMETRIC extents, but unlike that mode it lets setExtent and
    // scaleExtent change them afterwards.
    case MM_LOMETRIC: case MM_ISOTROPIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    default: return;  // MM_ANISOTROPIC keeps the current extents
  }
  attrs.windowExt = {unitsPerInch, unitsPerInch};
  // The negative y extent makes logical y grow upwards. In MM_LOENGLISH at 96 pixels per inch, y =
  // 100 maps to 100 * -96 / 100 = -96, one inch above the origin.
  attrs.viewportExt = {dc.caps.logPixelsX, -dc.caps.logPixelsY};
}

// In the other modes the extents belong to applyMapMode, so setExtent and scaleExtent ask here
// before they store anything.
bool extentsSettable(const DcAttributes& attrs) {
  return attrs.mapMode == MM_ISOTROPIC || attrs.mapMode == MM_ANISOTROPIC;
}

int capsValue(const DeviceCaps& caps, int index) {
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return caps.technology;
    // The size in millimetres is pixels * 25.4 / dpi, with both factors taken ten times so they
    // stay whole: 960 pixels at 96 dpi give 960 * 254 / 960 = 254 mm.
    case HORZSIZE: return static_cast<int>(mulDivRounded(caps.horzRes, 254, caps.logPixelsX * 10LL));
    case VERTSIZE: return static_cast<int>(mulDivRounded(caps.vertRes, 254, caps.logPixelsY * 10LL));
    case HORZRES: return caps.horzRes;
    case VERTRES: return caps.vertRes;
    case BITSPIXEL: return caps.bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return caps.numColors;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0x00FF;
    case LINECAPS: return 0x00FE;
    case POLYGONALCAPS: return 0x00FF;
    case TEXTCAPS:
      return TC_CP_STROKE | TC_CR_ANY | TC_SA_DOUBLE | TC_SA_INTEGER | TC_SA_CONTIN | TC_IA_ABLE | TC_UA_ABLE |
             TC_SO_ABLE | TC_RA_ABLE;
    case CLIPCAPS: return CP_RECTANGLE;
    case RASTERCAPS: return caps.rasterCaps;
    case ASPECTX: return caps.logPixelsX;
    case ASPECTY: return caps.logPixelsY;
    // The diagonal of one logical inch: 96 by 96 gives 135.76, rounded to 136.
    case ASPECTXY: return static_cast<int>(std::lround(std::hypot(caps.logPixelsX, caps.logPixelsY)));
    case LOGPIXELSX: return caps.logPixelsX;
    case LOGPIXELSY: return caps.logPixelsY;
    case CAPS1: return C1_TRANSPARENT;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    default: return 0;
  }
}

// One attribute of a DC, or `failure` for a bad handle.
template <typename Value>
Value attribute(HDC hdc, Value DcAttributes::*field, Value failure) {
  // The member pointer picks the field, so one lookup serves the plain getters. Where `failure` is
  // also a legal value, such as a zero origin, the caller can't tell the two apart.
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.*field : failure;
}

// Copies one attribute out; FALSE for a bad handle or a null destination.
template <typename Value>
BOOL readAttribute(HDC hdc, Value DcAttributes::*field, Value* out) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->attrs.*field;
  return TRUE;
}

// Sets one attribute, recording the call first on a metafile DC. Returns the
// previous value, or `failure` for a bad handle.
template <typename Value>
Value swapAttribute(HDC hdc, Value DcAttributes::*field, Value value, Value failure, WORD function,
                    const MetaWords& words) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return failure;
  // A metafile DC records the call and also updates its own attributes below, so the matching
  // getter answers there too.
  if (dc->meta) dc->meta->record(function, words);
  return std::exchange(dc->attrs.*field, value);
}

// Sets an origin to (x, y), or moves it by that much.
BOOL movePoint(HDC hdc, POINT DcAttributes::*field, int x, int y, bool relative, POINT* previous, WORD function) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  // Metafile records hold the arguments in reverse order, hence y before x.
  if (dc->meta) dc->meta->record(function, {y, x});
  POINT& point = dc->attrs.*field;
  // The old point is copied out before the update, since `point` refers to the live attribute.
  if (previous) *previous = point;
  point = relative ? POINT{point.x + x, point.y + y} : POINT{x, y};
  return TRUE;
}

// Sets an extent where the mapping mode lets it change (elsewhere the call
// succeeds and changes nothing); a zero extent fails.
BOOL setExtent(HDC hdc, SIZE DcAttributes::*field, SIZE extent, SIZE* previous, WORD function) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(function, {extent.cy, extent.cx});
  // This comes before the mode test so that a caller in a fixed mode still gets the current
  // extent.
  if (previous) *previous = dc->attrs.*field;
  // The mode is tested before the zero extents, so in MM_TEXT even a zero extent returns TRUE and
  // is ignored.
  if (!extentsSettable(dc->attrs)) return TRUE;
  if (extent.cx == 0 || extent.cy == 0) return FALSE;
  dc->attrs.*field = extent;
  // Setting either extent can unbalance an isotropic mapping, so a new window extent may shrink
  // the viewport extent as well.
  fixIsotropic(dc->attrs);
  return TRUE;
}

// Multiplies an extent by fractions; returns the previous extent packed, 0
// for a bad handle or a zero denominator.
DWORD scaleExtent(HDC hdc, SIZE DcAttributes::*field, int xNum, int xDenom, int yNum, int yDenom, WORD function) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || xDenom == 0 || yDenom == 0) return 0;
  if (dc->meta) dc->meta->record(function, {yDenom, yNum, xDenom, xNum});
  SIZE& extent = dc->attrs.*field;
  // Packed before any change, because `extent` refers to the live attribute.
  DWORD previous = packSize(extent);
  if (!extentsSettable(dc->attrs)) return previous;
  // Multiplying first keeps precision, and the division truncates towards zero: an extent of 3
  // scaled by 1/2 becomes 1.
  SIZE scaled{extent.cx * xNum / xDenom, extent.cy * yNum / yDenom};
  // If either axis truncates to zero, as 1 scaled by 1/2 does, the whole scaling is dropped.
  // toDevice and toLogical divide by these extents, so a zero must not be stored.
  if (scaled.cx != 0 && scaled.cy != 0) extent = scaled;
  fixIsotropic(dc->attrs);
  return previous;
}

// Gives back what `dc` (named `hdc`) has selected and frees its handle.
void destroyDc(DeviceContext& dc, HDC hdc) {
  // The selections are released first, while the DC's attributes still name them. The reference
  // must not be used once the handle has been removed.
  deselectAll(dc);
  gdiRemoveObject(hdc);
}

}  // namespace

// x goes in the low word and y in the high word, each cut to 16 bits: (-1, 2) packs to 0x0002FFFF.
DWORD packPoint(POINT point) { return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }
DWORD packSize(SIZE size) { return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)); }

// Adapts an Ex function to the older form that returns the previous point packed. A result of 0
// means either failure or a previous point of (0, 0).
DWORD packedPoint(BOOL (*function)(HDC, int, int, POINT*), HDC hdc, int x, int y) {
  POINT previous{0, 0};
  return function(hdc, x, y, &previous) ? packPoint(previous) : 0;
}

DWORD packedSize(BOOL (*function)(HDC, int, int, SIZE*), HDC hdc, int x, int y) {
  SIZE previous{0, 0};
  return function(hdc, x, y, &previous) ? packSize(previous) : 0;
}

DeviceContext::DeviceContext() : GdiObject(GdiKind::DC) {}
DeviceContext::~DeviceContext() = default;

// The drawable area is the visible region cut by the surface and by the selected clip, in device
// coordinates. The result is cached, so code that changes attrs.clip must call clipChanged()
// afterwards, as RestoreDC does. The returned reference is to the cache itself, which a later
// rebuild overwrites.
const std::vector<RECT>& DeviceContext::clipRects() {
  if (clipValid_) return clipRects_;
  Region clip = visible;
  // `origin` is where device (0, 0) lies on the surface, so the surface's own rectangle is shifted
  // back by it. With origin (10, 20) a 100x100 surface covers (-10, -20) to (90, 80).
  if (surface) clip.intersect(Region(RECT{-origin.x, -origin.y, surface->width - origin.x, surface->height - origin.y}));
  if (attrs.clip) clip.intersect(*attrs.clip);
  clipRects_ = clip.rects();
  clipValid_ = true;
  return clipRects_;
}

DeviceContext* findDc(HDC hdc) { return gdiFind<DeviceContext>(hdc, GdiKind::DC); }

// Metafile DCs are turned away because they record instead of drawing. An information context
// passes although its surface is null, so a caller that touches pixels must test the surface too.
DeviceContext* rasterDc(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc && dc->dcKind != DcKind::MetaFile ? dc : nullptr;
}

// Null means either a bad handle or a DC that isn't recording.
MetaFileRecorder* metaRecorder(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->meta.get() : nullptr;
}

namespace {

// A device coordinate or length pinned to the range the GDI computes in.
int pinned(int64_t value) {
  // The clamp works on the 64-bit value, before the cast, so a huge scaled coordinate ends at the
  // limit instead of wrapping round.
  return static_cast<int>(std::clamp<int64_t>(value, -kDeviceCoordinateLimit, kDeviceCoordinateLimit));
}

}  // namespace

POINT toDevice(const DeviceContext& dc, int x, int y) {
  const DcAttributes& a = dc.attrs;
  // Each axis is (value - windowOrg) * viewportExt / windowExt + viewportOrg, widened before the
  // subtraction so that it can't overflow. For x = 10, window origin 2, extents 3 over 2 and
  // viewport origin 5: 8 * 3 / 2 + 5 = 17.
  return {pinned(mulDivRounded(int64_t{x} - a.windowOrg.x, a.viewportExt.cx, a.windowExt.cx) + a.viewportOrg.x),
          pinned(mulDivRounded(int64_t{y} - a.windowOrg.y, a.viewportExt.cy, a.windowExt.cy) + a.viewportOrg.y)};
}

// The inverse of toDevice with the extents swapped, but rounding means a round trip needn't return
// the start. With window extent 4 and viewport extent 1, logical 3 maps to device 1, which maps
// back to 4.
POINT toLogical(const DeviceContext& dc, int x, int y) {
  const DcAttributes& a = dc.attrs;
  return {static_cast<int>(mulDivRounded(x - a.viewportOrg.x, a.windowExt.cx, a.viewportExt.cx) + a.windowOrg.x),
          static_cast<int>(mulDivRounded(y - a.viewportOrg.y, a.windowExt.cy, a.viewportExt.cy) + a.windowOrg.y)};
}

// A length ignores the origins and takes the extents by magnitude, so a flipped axis doesn't
// change its sign; a negative width stays negative.
int toDeviceWidth(const DeviceContext& dc, int width) {
  return pinned(mulDivRounded(width, std::abs(dc.attrs.viewportExt.cx), std::abs(dc.attrs.windowExt.cx)));
}

int toDeviceHeight(const DeviceContext& dc, int height) {
  return pinned(mulDivRounded(height, std::abs(dc.attrs.viewportExt.cy), std::abs(dc.attrs.windowExt.cy)));
}

int toLogicalWidth(const DeviceContext& dc, int width) {
  return static_cast<int>(mulDivRounded(width, std::abs(dc.attrs.windowExt.cx), std::abs(dc.attrs.viewportExt.cx)));
}

int toLogicalHeight(const DeviceContext& dc, int height) {
  return static_cast<int>(mulDivRounded(height, std::abs(dc.attrs.windowExt.cy), std::abs(dc.attrs.viewportExt.cy)));
}

// The corners are sorted after mapping, because a negative extent or a reversed input swaps them.
// In MM_LOMETRIC at 96 dpi, top 0 and bottom 254 map to 0 and -96 and come back as top -96, bottom
// 0.
RECT toDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
  POINT a = toDevice(dc, left, top);
  POINT b = toDevice(dc, right, bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

uint32_t monochromePixel(uint32_t pixel) {
  int sum = static_cast<int>(pixel & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) + static_cast<int>((pixel >> 16) & 0xFF);
  // Compares the channel average with 128 without dividing. Pure red sums to 255, below 384, and
  // turns black; (200, 200, 0) sums to 400 and turns white.
  return sum >= 3 * 128 ? 0xFFFFFF : 0;
}

uint32_t devicePixel(const DeviceContext& dc, COLORREF color) {
  uint32_t pixel = color & 0xFFFFFF;
  // A high byte of 1 marks a palette index in the low word. With any other high byte, the low 24
  // bits are used directly as the colour.
  if ((color >> 24) == 1) {
    const PaletteObject* palette = gdiFind<PaletteObject>(dc.attrs.palette, GdiKind::Palette);
    const std::vector<PALETTEENTRY>& entries = palette ? palette->entries : defaultPaletteEntries();
    WORD index = static_cast<WORD>(color & 0xFFFF);
    // An index past the end of the palette falls back to entry 0.
    const PALETTEENTRY& entry = entries[index < entries.size() ? index : 0];
    pixel = RGB(entry.peRed, entry.peGreen, entry.peBlue);
  }
  // The surface decides where there is one, since a memory DC can hold a monochrome bitmap while
  // its caps describe a colour device. The caps answer only for a DC without a surface.
  bool mono = dc.surface ? dc.surface->monochrome() : dc.caps.bitsPixel == 1;
  return mono ? monochromePixel(pixel) : pixel;
}

// A handle that names no object is skipped, so callers may pass empty slots.
void countSelection(HGDIOBJ object, int delta) {
  if (GdiObject* found = gdiFindObject(object)) found->selectedCount += delta;
}

void deselectAll(DeviceContext& dc) {
  // addDc doesn't count the selections of a metafile DC, so taking them off here would upset the
  // counts held by other DCs.
  if (dc.dcKind == DcKind::MetaFile) return;
  for (HGDIOBJ* slot : {&dc.attrs.pen, &dc.attrs.brush, &dc.attrs.font, &dc.attrs.palette}) {
    // Clearing each slot after its count drops means a second call can't release the same object
    // twice.
    countSelection(*slot, -1);
    *slot = 0;
  }
  // The bitmap is handled apart from the loop because it also remembers which DC holds it. This
  // balances the count that CreateCompatibleDC raises for the stock bitmap.
  if (BitmapObject* bitmap = gdiFind<BitmapObject>(dc.attrs.bitmap, GdiKind::Bitmap)) {
    bitmap->selectedInto = 0;
    --bitmap->selectedCount;
  }
  dc.attrs.bitmap = 0;
}

const DeviceCaps& screenCaps() {
  static const DeviceCaps caps = [] {
    DeviceCaps made;
    made.technology = DT_RASDISPLAY;
    made.horzRes = SCREEN_WIDTH;
    made.vertRes = SCREEN_HEIGHT;
    made.logPixelsX = SCREEN_DPI;
    made.logPixelsY = SCREEN_DPI;
    made.bitsPixel = 24;
    // GDI reports -1 colours for devices deeper than 8 bits per pixel.
    made.numColors = -1;
    made.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                      RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    return made;
  }();
  return caps;
}

// Every caller shares this one surface, created white on first use, so what one screen DC draws
// the others see.
std::shared_ptr<Surface> screenSurface() {
  static std::shared_ptr<Surface> screen = makeSurface(SCREEN_WIDTH, SCREEN_HEIGHT, 24, RGB(255, 255, 255));
  return screen;
}

HDC addDc(DcKind kind, std::shared_ptr<Surface> surface, POINT origin, Region visible, const DeviceCaps& caps,
          DeviceContext** made) {
  // The stock objects must exist before the default pen, brush, font and palette are fetched
  // below.
  ensureStockObjects();
  auto dc = std::make_unique<DeviceContext>();
  // Ownership moves to the handle table further down, so this plain pointer is kept to reach the
  // DC afterwards.
  DeviceContext* raw = dc.get();
  dc->dcKind = kind;
  dc->surface = std::move(surface);
  dc->origin = origin;
  dc->visible = std::move(visible);
  dc->caps = caps;
  dc->attrs.pen = GetStockObject(BLACK_PEN);
  dc->attrs.brush = GetStockObject(WHITE_BRUSH);
  dc->attrs.font = GetStockObject(SYSTEM_FONT);
  dc->attrs.palette = GetStockObject(DEFAULT_PALETTE);
  HDC hdc = gdiAddObject(std::move(dc));
  // Nothing has been counted yet at this point, so a failed registration has no selections to
  // undo.
  if (hdc == 0) return 0;
  if (kind != DcKind::MetaFile)
    for (HGDIOBJ object : {raw->attrs.pen, raw->attrs.brush, raw->attrs.font, raw->attrs.palette})
      countSelection(object, 1);
  if (made) *made = raw;
  return hdc;
}

HDC createSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const Region& visible) {
  if (!surface) return 0;
  return addDc(DcKind::Display, std::move(surface), origin, visible, screenCaps());
}

HDC createWindowSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const Region& visible) {
  HDC hdc = createSurfaceDC(std::move(surface), origin, visible);
  // The flag makes DeleteDC refuse this handle; only deleteWindowSurfaceDC destroys it.
  if (DeviceContext* dc = findDc(hdc)) dc->windowDC = true;
  return hdc;
}

BOOL deleteWindowSurfaceDC(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !dc->windowDC) return FALSE;
  destroyDc(*dc, hdc);
  return TRUE;
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init) {
  // The name is compared without regard to case; a null or different driver name goes to the
  // printer path.
  if (driver && strcasecmp(driver, "DISPLAY") == 0)
    return createSurfaceDC(screenSurface(), {0, 0}, Region(RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}));
  return createPrinterDC(driver, device, port, init, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init) {
  if (driver && strcasecmp(driver, "DISPLAY") == 0)
    return addDc(DcKind::Information, nullptr, {0, 0}, Region(), screenCaps());
  return createPrinterDC(driver, device, port, init, true);
}

HDC CreateCompatibleDC(HDC hdc) {
  ensureStockObjects();
  DeviceCaps caps = screenCaps();
  // Handle 0 asks for a DC like the screen, while a nonzero handle that isn't a DC fails. A
  // metafile reference also gives the screen's caps.
  if (hdc != 0) {
    DeviceContext* reference = findDc(hdc);
    if (!reference) return 0;
    if (reference->dcKind != DcKind::MetaFile) caps = reference->caps;
  }
  caps.technology = caps.technology == DT_RASPRINTER ? DT_RASPRINTER : DT_RASDISPLAY;
  BitmapObject* bitmap = gdiFind<BitmapObject>(stockMonochromeBitmap(), GdiKind::Bitmap);
  DeviceContext* dc = nullptr;
  // The new DC starts on the shared 1x1 monochrome stock bitmap, with a visible region to match.
  HDC memory = addDc(DcKind::Memory, bitmap->surface, {0, 0}, Region(RECT{0, 0, 1, 1}), caps, &dc);
  if (memory == 0) return 0;
  dc->attrs.bitmap = stockMonochromeBitmap();
  // addDc counts the pen, brush, font and palette but not the bitmap, so it is counted here for
  // deselectAll to release.
  ++bitmap->selectedCount;
  return memory;
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || dc->windowDC) return FALSE;
  destroyDc(*dc, hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  if (dc->meta) dc->meta->record(META_SAVEDC, {});
  // The copy holds handles without raising their selection counts, so an object may be deleted
  // while saved; RestoreDC checks for that. The returned depth is the level to give RestoreDC.
  dc->saved.push_back(dc->attrs);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // Negative levels count back from the newest save: at depth 3, -1 gives 3 and -3 gives 1. Level
  // 0 falls outside the range and fails.
  int target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return FALSE;
  if (dc->meta) dc->meta->record(META_RESTOREDC, {level});
  DcAttributes restored = dc->saved[static_cast<std::size_t>(target - 1)];
  // Drops the restored level and those above it, so restoring level 2 of 3 leaves one save. The
  // copy above must be taken first.
  dc->saved.resize(static_cast<std::size_t>(target - 1));
  // Objects go back through SelectObject, so that the bookkeeping of selections follows. One
  // deleted since the save is skipped, and the current selection stays in its place.
  for (HGDIOBJ object : {restored.pen, restored.brush, restored.font, restored.bitmap})
    if (object != 0 && gdiFindObject(object)) SelectObject(hdc, object);
  if (restored.palette != 0 && gdiFindObject(restored.palette)) SelectPalette(hdc, restored.palette, FALSE);
  DcAttributes& attrs = dc->attrs;
  // The handles really selected now are kept aside, as they can differ from the saved ones. The
  // assignment below replaces all attributes at once, and these are then put back over it.
  HPEN pen = attrs.pen;
  HBRUSH brush = attrs.brush;
  HFONT font = attrs.font;
  HBITMAP bitmap = attrs.bitmap;
  HPALETTE palette = attrs.palette;
  attrs = std::move(restored);
  attrs.pen = pen;
  attrs.brush = brush;
  attrs.font = font;
  attrs.bitmap = bitmap;
  attrs.palette = palette;
  // The saved clip has just replaced the current one, so the cached rectangles no longer hold.
  dc->clipChanged();
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  // A metafile DC answers from its stored caps except for the technology, which identifies it as a
  // metafile.
  if (dc->dcKind == DcKind::MetaFile && index == TECHNOLOGY) return DT_METAFILE;
  return capsValue(dc->caps, index);
}

int SetMapMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  // The mapping modes are consecutive numbers starting at 1, so a range test is enough and 0 is
  // free to mean failure.
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  if (dc->meta) dc->meta->record(META_SETMAPMODE, {mode});
  int previous = dc->attrs.mapMode;
  applyMapMode(*dc, mode);
  return previous;
}

int GetMapMode(HDC hdc) { return attribute(hdc, &DcAttributes::mapMode, 0); }

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
  return movePoint(hdc, &DcAttributes::windowOrg, x, y, false, previous, META_SETWINDOWORG);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
  return movePoint(hdc, &DcAttributes::viewportOrg, x, y, false, previous, META_SETVIEWPORTORG);
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
  return movePoint(hdc, &DcAttributes::windowOrg, dx, dy, true, previous, META_OFFSETWINDOWORG);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
  return movePoint(hdc, &DcAttributes::viewportOrg, dx, dy, true, previous, META_OFFSETVIEWPORTORG);
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
  return setExtent(hdc, &DcAttributes::windowExt, {x, y}, previous, META_SETWINDOWEXT);
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
  return setExtent(hdc, &DcAttributes::viewportExt, {x, y}, previous, META_SETVIEWPORTEXT);
}

DWORD ScaleWindowExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
  return scaleExtent(hdc, &DcAttributes::windowExt, xNum, xDenom, yNum, yDenom, META_SCALEWINDOWEXT);
}

DWORD ScaleViewportExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
  return scaleExtent(hdc, &DcAttributes::viewportExt, xNum, xDenom, yNum, yDenom, META_SCALEVIEWPORTEXT);
}

// These older forms return the previous value packed into 16-bit halves; callers that need full
// coordinates or a clear failure should use the Ex versions.
DWORD SetWindowOrg(HDC hdc, int x, int y) { return packedPoint(SetWindowOrgEx, hdc, x, y); }

DWORD SetViewportOrg(HDC hdc, int x, int y) { return packedPoint(SetViewportOrgEx, hdc, x, y); }

DWORD SetWindowExt(HDC hdc, int x, int y) { return packedSize(SetWindowExtEx, hdc, x, y); }

DWORD SetViewportExt(HDC hdc, int x, int y) { return packedSize(SetViewportExtEx, hdc, x, y); }

DWORD OffsetWindowOrg(HDC hdc, int dx, int dy) { return packedPoint(OffsetWindowOrgEx, hdc, dx, dy); }

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) { return packedPoint(OffsetViewportOrgEx, hdc, dx, dy); }

BOOL GetWindowOrgEx(HDC hdc, POINT* origin) { return readAttribute(hdc, &DcAttributes::windowOrg, origin); }
BOOL GetWindowExtEx(HDC hdc, SIZE* extent) { return readAttribute(hdc, &DcAttributes::windowExt, extent); }
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) { return readAttribute(hdc, &DcAttributes::viewportOrg, origin); }
BOOL GetViewportExtEx(HDC hdc, SIZE* extent) { return readAttribute(hdc, &DcAttributes::viewportExt, extent); }
DWORD GetWindowOrg(HDC hdc) { return packPoint(attribute(hdc, &DcAttributes::windowOrg, POINT{0, 0})); }
DWORD GetWindowExt(HDC hdc) { return packSize(attribute(hdc, &DcAttributes::windowExt, SIZE{0, 0})); }
DWORD GetViewportOrg(HDC hdc) { return packPoint(attribute(hdc, &DcAttributes::viewportOrg, POINT{0, 0})); }
DWORD GetViewportExt(HDC hdc) { return packSize(attribute(hdc, &DcAttributes::viewportExt, SIZE{0, 0})); }

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = findDc(hdc);
  // A count of 0 succeeds without touching the array, but a null array fails even then. The points
  // are converted in place.
  if (!dc || !points || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = toDevice(*dc, points[i].x, points[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !points || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = toLogical(*dc, points[i].x, points[i].y);
  return TRUE;
}

DWORD GetDCOrg(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? packPoint(dc->origin) : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  // The colour is stored as given, palette index included; devicePixel turns it into a pixel only
  // when something is drawn.
  return swapAttribute(hdc, &DcAttributes::textColor, color, CLR_INVALID, META_SETTEXTCOLOR, MetaWords().dword(color));
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return swapAttribute(hdc, &DcAttributes::bkColor, color, CLR_INVALID, META_SETBKCOLOR, MetaWords().dword(color));
}

int SetBkMode(HDC hdc, int mode) {
  // NEWTRANSPARENT is accepted as well; with it, stretchRaster skips source pixels that equal the
  // background colour.
  if (mode < TRANSPARENT || mode > NEWTRANSPARENT) return 0;
  return swapAttribute(hdc, &DcAttributes::bkMode, mode, 0, META_SETBKMODE, MetaWords().word(mode));
}

int SetROP2(HDC hdc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return swapAttribute(hdc, &DcAttributes::rop2, mode, 0, META_SETROP2, MetaWords().word(mode));
}

int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return swapAttribute(hdc, &DcAttributes::polyFillMode, mode, 0, META_SETPOLYFILLMODE, MetaWords().word(mode));
}

int SetStretchBltMode(HDC hdc, int mode) {
  // stretchRaster uses this mode only when an axis shrinks. Modes other than BLACKONWHITE and
  // WHITEONBLACK make sampleSource take a single pixel.
  if (mode < BLACKONWHITE || mode > 4) return 0;
  return swapAttribute(hdc, &DcAttributes::stretchMode, mode, 0, META_SETSTRETCHBLTMODE, MetaWords().word(mode));
}

UINT SetTextAlign(HDC hdc, UINT align) {
  return swapAttribute(hdc, &DcAttributes::textAlign, align, GDI_ERROR, META_SETTEXTALIGN,
                       MetaWords().word(static_cast<int>(align)));
}

int SetTextCharacterExtra(HDC hdc, int extra) {
  // Zero and negative spacings are legal, so failure needs a value far outside normal use.
  return swapAttribute(hdc, &DcAttributes::charExtra, extra, static_cast<int>(0x80000000), META_SETTEXTCHAREXTRA,
                       MetaWords().word(extra));
}

DWORD SetMapperFlags(HDC hdc, DWORD flags) {
  return swapAttribute(hdc, &DcAttributes::mapperFlags, flags, GDI_ERROR, META_SETMAPPERFLAGS, MetaWords().dword(flags));
}

COLORREF GetTextColor(HDC hdc) { return attribute(hdc, &DcAttributes::textColor, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return attribute(hdc, &DcAttributes::bkColor, CLR_INVALID); }
int GetBkMode(HDC hdc) { return attribute(hdc, &DcAttributes::bkMode, 0); }
int GetROP2(HDC hdc) { return attribute(hdc, &DcAttributes::rop2, 0); }
int GetPolyFillMode(HDC hdc) { return attribute(hdc, &DcAttributes::polyFillMode, 0); }
int GetStretchBltMode(HDC hdc) { return attribute(hdc, &DcAttributes::stretchMode, 0); }
UINT GetTextAlign(HDC hdc) { return attribute(hdc, &DcAttributes::textAlign, GDI_ERROR); }
int GetTextCharacterExtra(HDC hdc) { return attribute(hdc, &DcAttributes::charExtra, static_cast<int>(0x80000000)); }

int SetTextJustification(HDC hdc, int breakExtra, int breakCount) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  if (dc->meta) dc->meta->record(META_SETTEXTJUSTIFICATION, {breakCount, breakExtra});
  // A count of zero or less switches justification off, clearing both fields so that no old extra
  // is left behind.
  dc->attrs.breakExtra = breakCount > 0 ? breakExtra : 0;
  dc->attrs.breakCount = breakCount > 0 ? breakCount : 0;
  return 1;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  // Unlike the setters built on swapAttribute, this one adds no metafile record.
  return packPoint(std::exchange(dc->attrs.brushOrg, POINT{x, y}));
}

DWORD GetBrushOrg(HDC hdc) { return packPoint(attribute(hdc, &DcAttributes::brushOrg, POINT{0, 0})); }
DWORD GetCurrentPosition(HDC hdc) { return packPoint(attribute(hdc, &DcAttributes::position, POINT{0, 0})); }
BOOL GetCurrentPositionEx(HDC hdc, POINT* position) { return readAttribute(hdc, &DcAttributes::position, position); }
