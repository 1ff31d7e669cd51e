// Device contexts: creation and deletion, SaveDC/RestoreDC, the attributes
// set with Set*/Get*, mapping modes with window and viewport, coordinate
// conversion and device capabilities.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/surface_dc.h"

namespace {

// a × b / c rounded half away from zero, as MulDiv.
long long scaleRounded(long long a, long long b, long long c) {
  if (c == 0) return 0;
  long long product = a * b;
  bool negative = (product < 0) != (c < 0);
  long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
  return negative ? -magnitude : magnitude;
}

DWORD packPoint(POINT point) { return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }
DWORD packSize(SIZE size) { return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)); }

// Keeps an isotropic mapping's units equal along both axes by shrinking the
// viewport extent of the axis that would stretch more.
void fixIsotropic(DcAttributes& attrs) {
  if (attrs.mapMode != MM_ISOTROPIC) return;
  SIZE& window = attrs.windowExt;
  SIZE& viewport = attrs.viewportExt;
  if (window.cx == 0 || window.cy == 0) return;
  long long xScale = std::llabs(static_cast<long long>(viewport.cx) * window.cy);
  long long yScale = std::llabs(static_cast<long long>(viewport.cy) * window.cx);
  if (xScale > yScale) {
    int magnitude = static_cast<int>(scaleRounded(std::abs(window.cx), std::abs(viewport.cy), std::abs(window.cy)));
    viewport.cx = viewport.cx < 0 ? -magnitude : magnitude;
  } else if (yScale > xScale) {
    int magnitude = static_cast<int>(scaleRounded(std::abs(window.cy), std::abs(viewport.cx), std::abs(window.cx)));
    viewport.cy = viewport.cy < 0 ? -magnitude : magnitude;
  }
}

// Sets the extents a mapping mode fixes: logical units of the metric modes
// are real lengths at the device's logical resolution.
void applyMapMode(DeviceContext& dc, int mode) {
  DcAttributes& attrs = dc.attrs;
  attrs.mapMode = mode;
  int unitsPerInch = 0;
  switch (mode) {
    case MM_TEXT: attrs.windowExt = {1, 1}; attrs.viewportExt = {1, 1}; return;
    case MM_LOMETRIC: case MM_ISOTROPIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    default: return;  // MM_ANISOTROPIC keeps the current extents
  }
  attrs.windowExt = {unitsPerInch, unitsPerInch};
  attrs.viewportExt = {dc.caps.logPixelsX, -dc.caps.logPixelsY};
}

bool extentsSettable(const DcAttributes& attrs) {
  return attrs.mapMode == MM_ISOTROPIC || attrs.mapMode == MM_ANISOTROPIC;
}

int capsValue(const DeviceCaps& caps, int index) {
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return caps.technology;
    case HORZSIZE: return static_cast<int>(scaleRounded(caps.horzRes, 254, caps.logPixelsX * 10LL));
    case VERTSIZE: return static_cast<int>(scaleRounded(caps.vertRes, 254, caps.logPixelsY * 10LL));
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

}  // namespace

DeviceContext::DeviceContext() : GdiObject(GdiKind::DC) {}
DeviceContext::~DeviceContext() = default;

const std::vector<RECT>& DeviceContext::clipRects() {
  if (clipValid_) return clipRects_;
  RECT bounds = visible;
  if (surface) {
    bounds.left = std::max(bounds.left, -origin.x);
    bounds.top = std::max(bounds.top, -origin.y);
    bounds.right = std::min(bounds.right, surface->width - origin.x);
    bounds.bottom = std::min(bounds.bottom, surface->height - origin.y);
  }
  Region clip(bounds);
  if (attrs.clip) clip.intersect(*attrs.clip);
  clipRects_ = clip.rects();
  clipValid_ = true;
  return clipRects_;
}

DeviceContext* findDc(HDC hdc) { return gdiFind<DeviceContext>(hdc, GdiKind::DC); }

DeviceContext* rasterDc(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc && dc->dcKind != DcKind::MetaFile ? dc : nullptr;
}

MetaFileRecorder* metaRecorder(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->meta.get() : nullptr;
}

POINT toDevice(const DeviceContext& dc, int x, int y) {
  const DcAttributes& a = dc.attrs;
  return {static_cast<int>(scaleRounded(x - a.windowOrg.x, a.viewportExt.cx, a.windowExt.cx) + a.viewportOrg.x),
          static_cast<int>(scaleRounded(y - a.windowOrg.y, a.viewportExt.cy, a.windowExt.cy) + a.viewportOrg.y)};
}

POINT toLogical(const DeviceContext& dc, int x, int y) {
  const DcAttributes& a = dc.attrs;
  return {static_cast<int>(scaleRounded(x - a.viewportOrg.x, a.windowExt.cx, a.viewportExt.cx) + a.windowOrg.x),
          static_cast<int>(scaleRounded(y - a.viewportOrg.y, a.windowExt.cy, a.viewportExt.cy) + a.windowOrg.y)};
}

int toDeviceWidth(const DeviceContext& dc, int width) {
  return static_cast<int>(scaleRounded(width, std::abs(dc.attrs.viewportExt.cx), std::abs(dc.attrs.windowExt.cx)));
}

int toDeviceHeight(const DeviceContext& dc, int height) {
  return static_cast<int>(scaleRounded(height, std::abs(dc.attrs.viewportExt.cy), std::abs(dc.attrs.windowExt.cy)));
}

int toLogicalWidth(const DeviceContext& dc, int width) {
  return static_cast<int>(scaleRounded(width, std::abs(dc.attrs.windowExt.cx), std::abs(dc.attrs.viewportExt.cx)));
}

int toLogicalHeight(const DeviceContext& dc, int height) {
  return static_cast<int>(scaleRounded(height, std::abs(dc.attrs.windowExt.cy), std::abs(dc.attrs.viewportExt.cy)));
}

RECT toDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
  POINT a = toDevice(dc, left, top);
  POINT b = toDevice(dc, right, bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

uint32_t monochromePixel(uint32_t pixel) {
  int sum = static_cast<int>(pixel & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) + static_cast<int>((pixel >> 16) & 0xFF);
  return sum >= 3 * 128 ? 0xFFFFFF : 0;
}

uint32_t devicePixel(const DeviceContext& dc, COLORREF color) {
  uint32_t pixel = color & 0xFFFFFF;
  if ((color >> 24) == 1) {
    const PaletteObject* palette = gdiFind<PaletteObject>(dc.attrs.palette, GdiKind::Palette);
    const std::vector<PALETTEENTRY>& entries = palette ? palette->entries : defaultPaletteEntries();
    WORD index = static_cast<WORD>(color & 0xFFFF);
    const PALETTEENTRY& entry = entries[index < entries.size() ? index : 0];
    pixel = RGB(entry.peRed, entry.peGreen, entry.peBlue);
  }
  bool mono = dc.surface ? dc.surface->monochrome() : dc.caps.bitsPixel == 1;
  return mono ? monochromePixel(pixel) : pixel;
}

void countSelection(HGDIOBJ object, int delta) {
  if (GdiObject* found = gdiFindObject(object)) found->selectedCount += delta;
}

void deselectAll(DeviceContext& dc) {
  if (dc.dcKind == DcKind::MetaFile) return;
  for (HGDIOBJ* slot : {&dc.attrs.pen, &dc.attrs.brush, &dc.attrs.font, &dc.attrs.palette}) {
    countSelection(*slot, -1);
    *slot = 0;
  }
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
    made.numColors = -1;
    made.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                      RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    return made;
  }();
  return caps;
}

std::shared_ptr<Surface> screenSurface() {
  static std::shared_ptr<Surface> screen = makeSurface(SCREEN_WIDTH, SCREEN_HEIGHT, 24, RGB(255, 255, 255));
  return screen;
}

HDC addDc(DcKind kind, std::shared_ptr<Surface> surface, POINT origin, RECT visible, const DeviceCaps& caps,
          DeviceContext** made) {
  ensureStockObjects();
  auto dc = std::make_unique<DeviceContext>();
  DeviceContext* raw = dc.get();
  dc->dcKind = kind;
  dc->surface = std::move(surface);
  dc->origin = origin;
  dc->visible = visible;
  dc->caps = caps;
  dc->attrs.pen = GetStockObject(BLACK_PEN);
  dc->attrs.brush = GetStockObject(WHITE_BRUSH);
  dc->attrs.font = GetStockObject(SYSTEM_FONT);
  dc->attrs.palette = GetStockObject(DEFAULT_PALETTE);
  HDC hdc = gdiAddObject(std::move(dc));
  if (hdc == 0) return 0;
  if (kind != DcKind::MetaFile)
    for (HGDIOBJ object : {raw->attrs.pen, raw->attrs.brush, raw->attrs.font, raw->attrs.palette})
      countSelection(object, 1);
  if (made) *made = raw;
  return hdc;
}

HDC createSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const RECT& clip) {
  if (!surface) return 0;
  return addDc(DcKind::Display, std::move(surface), origin, clip, screenCaps());
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init) {
  if (driver && strcasecmp(driver, "DISPLAY") == 0)
    return createSurfaceDC(screenSurface(), {0, 0}, {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
  return createPrinterDC(driver, device, port, init, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init) {
  if (driver && strcasecmp(driver, "DISPLAY") == 0)
    return addDc(DcKind::Information, nullptr, {0, 0}, {0, 0, 0, 0}, screenCaps());
  return createPrinterDC(driver, device, port, init, true);
}

HDC CreateCompatibleDC(HDC hdc) {
  ensureStockObjects();
  DeviceCaps caps = screenCaps();
  if (hdc != 0) {
    DeviceContext* reference = findDc(hdc);
    if (!reference) return 0;
    if (reference->dcKind != DcKind::MetaFile) caps = reference->caps;
  }
  caps.technology = caps.technology == DT_RASPRINTER ? DT_RASPRINTER : DT_RASDISPLAY;
  BitmapObject* bitmap = gdiFind<BitmapObject>(stockMonochromeBitmap(), GdiKind::Bitmap);
  DeviceContext* dc = nullptr;
  HDC memory = addDc(DcKind::Memory, bitmap->surface, {0, 0}, {0, 0, 1, 1}, caps, &dc);
  if (memory == 0) return 0;
  dc->attrs.bitmap = stockMonochromeBitmap();
  ++bitmap->selectedCount;
  return memory;
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  deselectAll(*dc);
  gdiRemoveObject(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  if (dc->meta) dc->meta->record(META_SAVEDC, {});
  dc->saved.push_back(dc->attrs);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  int target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return FALSE;
  if (dc->meta) dc->meta->record(META_RESTOREDC, {level});
  DcAttributes restored = dc->saved[static_cast<std::size_t>(target - 1)];
  dc->saved.resize(static_cast<std::size_t>(target - 1));
  for (HGDIOBJ object : {restored.pen, restored.brush, restored.font, restored.bitmap})
    if (object != 0 && gdiFindObject(object)) SelectObject(hdc, object);
  if (restored.palette != 0 && gdiFindObject(restored.palette)) SelectPalette(hdc, restored.palette, FALSE);
  DcAttributes& attrs = dc->attrs;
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
  dc->clipChanged();
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  if (dc->dcKind == DcKind::MetaFile && index == TECHNOLOGY) return DT_METAFILE;
  return capsValue(dc->caps, index);
}

int SetMapMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  if (dc->meta) dc->meta->record(META_SETMAPMODE, {mode});
  int previous = dc->attrs.mapMode;
  applyMapMode(*dc, mode);
  return previous;
}

int GetMapMode(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(META_SETWINDOWORG, {y, x});
  if (previous) *previous = dc->attrs.windowOrg;
  dc->attrs.windowOrg = {x, y};
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(META_SETVIEWPORTORG, {y, x});
  if (previous) *previous = dc->attrs.viewportOrg;
  dc->attrs.viewportOrg = {x, y};
  return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(META_SETWINDOWEXT, {y, x});
  if (previous) *previous = dc->attrs.windowExt;
  if (!extentsSettable(dc->attrs)) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->attrs.windowExt = {x, y};
  fixIsotropic(dc->attrs);
  return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(META_SETVIEWPORTEXT, {y, x});
  if (previous) *previous = dc->attrs.viewportExt;
  if (!extentsSettable(dc->attrs)) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->attrs.viewportExt = {x, y};
  fixIsotropic(dc->attrs);
  return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(META_OFFSETWINDOWORG, {dy, dx});
  if (previous) *previous = dc->attrs.windowOrg;
  dc->attrs.windowOrg.x += dx;
  dc->attrs.windowOrg.y += dy;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(META_OFFSETVIEWPORTORG, {dy, dx});
  if (previous) *previous = dc->attrs.viewportOrg;
  dc->attrs.viewportOrg.x += dx;
  dc->attrs.viewportOrg.y += dy;
  return TRUE;
}

DWORD ScaleWindowExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || xDenom == 0 || yDenom == 0) return 0;
  if (dc->meta) dc->meta->record(META_SCALEWINDOWEXT, {yDenom, yNum, xDenom, xNum});
  DWORD previous = packSize(dc->attrs.windowExt);
  if (extentsSettable(dc->attrs)) {
    SIZE& ext = dc->attrs.windowExt;
    SIZE scaled{ext.cx * xNum / xDenom, ext.cy * yNum / yDenom};
    if (scaled.cx != 0 && scaled.cy != 0) ext = scaled;
    fixIsotropic(dc->attrs);
  }
  return previous;
}

DWORD ScaleViewportExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || xDenom == 0 || yDenom == 0) return 0;
  if (dc->meta) dc->meta->record(META_SCALEVIEWPORTEXT, {yDenom, yNum, xDenom, xNum});
  DWORD previous = packSize(dc->attrs.viewportExt);
  if (extentsSettable(dc->attrs)) {
    SIZE& ext = dc->attrs.viewportExt;
    SIZE scaled{ext.cx * xNum / xDenom, ext.cy * yNum / yDenom};
    if (scaled.cx != 0 && scaled.cy != 0) ext = scaled;
    fixIsotropic(dc->attrs);
  }
  return previous;
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
  POINT previous{0, 0};
  return SetWindowOrgEx(hdc, x, y, &previous) ? packPoint(previous) : 0;
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
  POINT previous{0, 0};
  return SetViewportOrgEx(hdc, x, y, &previous) ? packPoint(previous) : 0;
}

DWORD SetWindowExt(HDC hdc, int x, int y) {
  SIZE previous{0, 0};
  return SetWindowExtEx(hdc, x, y, &previous) ? packSize(previous) : 0;
}

DWORD SetViewportExt(HDC hdc, int x, int y) {
  SIZE previous{0, 0};
  return SetViewportExtEx(hdc, x, y, &previous) ? packSize(previous) : 0;
}

DWORD OffsetWindowOrg(HDC hdc, int dx, int dy) {
  POINT previous{0, 0};
  return OffsetWindowOrgEx(hdc, dx, dy, &previous) ? packPoint(previous) : 0;
}

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
  POINT previous{0, 0};
  return OffsetViewportOrgEx(hdc, dx, dy, &previous) ? packPoint(previous) : 0;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* origin) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->attrs.windowOrg;
  return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, SIZE* extent) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !extent) return FALSE;
  *extent = dc->attrs.windowExt;
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->attrs.viewportOrg;
  return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, SIZE* extent) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !extent) return FALSE;
  *extent = dc->attrs.viewportExt;
  return TRUE;
}

DWORD GetWindowOrg(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? packPoint(dc->attrs.windowOrg) : 0;
}

DWORD GetWindowExt(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? packSize(dc->attrs.windowExt) : 0;
}

DWORD GetViewportOrg(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? packPoint(dc->attrs.viewportOrg) : 0;
}

DWORD GetViewportExt(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? packSize(dc->attrs.viewportExt) : 0;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = findDc(hdc);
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
  DeviceContext* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->meta) dc->meta->record(META_SETTEXTCOLOR, MetaWords().dword(color));
  COLORREF previous = dc->attrs.textColor;
  dc->attrs.textColor = color;
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->meta) dc->meta->record(META_SETBKCOLOR, MetaWords().dword(color));
  COLORREF previous = dc->attrs.bkColor;
  dc->attrs.bkColor = color;
  return previous;
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || mode < TRANSPARENT || mode > NEWTRANSPARENT) return 0;
  if (dc->meta) dc->meta->record(META_SETBKMODE, {mode});
  int previous = dc->attrs.bkMode;
  dc->attrs.bkMode = mode;
  return previous;
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.bkMode : 0;
}

int SetROP2(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
  if (dc->meta) dc->meta->record(META_SETROP2, {mode});
  int previous = dc->attrs.rop2;
  dc->attrs.rop2 = mode;
  return previous;
}

int GetROP2(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.rop2 : 0;
}

int SetPolyFillMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  if (dc->meta) dc->meta->record(META_SETPOLYFILLMODE, {mode});
  int previous = dc->attrs.polyFillMode;
  dc->attrs.polyFillMode = mode;
  return previous;
}

int GetPolyFillMode(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.polyFillMode : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || mode < BLACKONWHITE || mode > 4) return 0;
  if (dc->meta) dc->meta->record(META_SETSTRETCHBLTMODE, {mode});
  int previous = dc->attrs.stretchMode;
  dc->attrs.stretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.stretchMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return GDI_ERROR;
  if (dc->meta) dc->meta->record(META_SETTEXTALIGN, {static_cast<int>(align)});
  UINT previous = dc->attrs.textAlign;
  dc->attrs.textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC hdc, int extra) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0x80000000;
  if (dc->meta) dc->meta->record(META_SETTEXTCHAREXTRA, {extra});
  int previous = dc->attrs.charExtra;
  dc->attrs.charExtra = extra;
  return previous;
}

int GetTextCharacterExtra(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->attrs.charExtra : 0x80000000;
}

int SetTextJustification(HDC hdc, int breakExtra, int breakCount) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  if (dc->meta) dc->meta->record(META_SETTEXTJUSTIFICATION, {breakCount, breakExtra});
  dc->attrs.breakExtra = breakCount > 0 ? breakExtra : 0;
  dc->attrs.breakCount = breakCount > 0 ? breakCount : 0;
  return 1;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return 0;
  DWORD previous = packPoint(dc->attrs.brushOrg);
  dc->attrs.brushOrg = {x, y};
  return previous;
}

DWORD GetBrushOrg(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? packPoint(dc->attrs.brushOrg) : 0;
}

DWORD GetCurrentPosition(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? packPoint(dc->attrs.position) : 0;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* position) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !position) return FALSE;
  *position = dc->attrs.position;
  return TRUE;
}

DWORD SetMapperFlags(HDC hdc, DWORD flags) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return GDI_ERROR;
  if (dc->meta) dc->meta->record(META_SETMAPPERFLAGS, MetaWords().dword(flags));
  DWORD previous = dc->attrs.mapperFlags;
  dc->attrs.mapperFlags = flags;
  return previous;
}
