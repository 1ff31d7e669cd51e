// The device context as the GDI holds it: its surface, its device and the
// attributes that SaveDC keeps, with the coordinate transform and clip that
// every drawing function uses. Internal to the GDI.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

class MetaFileRecorder;
struct PrintJob;
// Ends a printer DC's job (printer.cpp), so that DCs need not see its type.
struct PrintJobDeleter {
  void operator()(PrintJob* job) const;
};

enum class DcKind { Display, Memory, Printer, Information, MetaFile };

// What GetDeviceCaps reports for a device.
struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int horzRes = 0;
  int vertRes = 0;
  int logPixelsX = 96;
  int logPixelsY = 96;
  int bitsPixel = 24;
  int numColors = -1;
  int rasterCaps = 0;
  int physicalWidth = 0;   // printers: the paper, in pixels
  int physicalHeight = 0;
  int offsetX = 0;         // printers: the printable area's top-left on the paper
  int offsetY = 0;
};

// The attributes SaveDC saves and RestoreDC brings back.
struct DcAttributes {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;
  HPALETTE palette = 0;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int charExtra = 0;
  int breakExtra = 0;
  int breakCount = 0;
  DWORD mapperFlags = 0;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};
  POINT position{0, 0};
  POINT brushOrg{0, 0};
  std::optional<Region> clip;  // device coordinates; none = no clipping
};

struct DeviceContext : GdiObject {
  DeviceContext();
  ~DeviceContext() override;
  DcKind dcKind = DcKind::Memory;
  std::shared_ptr<Surface> surface;
  POINT origin{0, 0};           // device (0, 0) in surface coordinates
  Region visible;               // device pixels the DC may touch
  bool windowDC = false;        // handed out by USER: DeleteDC refuses it
  DeviceCaps caps;
  DcAttributes attrs;
  std::vector<DcAttributes> saved;
  std::unique_ptr<MetaFileRecorder> meta;
  std::unique_ptr<PrintJob, PrintJobDeleter> job;

  // The visible rectangle met with the clip region, in device coordinates;
  // rebuilt lazily after either changes.
  const std::vector<RECT>& clipRects();
  void clipChanged() { clipValid_ = false; }

 private:
  std::vector<RECT> clipRects_;
  bool clipValid_ = false;
};

// The DC named by `hdc`, or null.
DeviceContext* findDc(HDC hdc);
// The DC when it draws into a raster (not a metafile DC), or null.
DeviceContext* rasterDc(HDC hdc);
// The recorder of a metafile DC, or null for any other handle.
MetaFileRecorder* metaRecorder(HDC hdc);

// Device coordinates and lengths are pinned to ±2^29, far beyond any device,
// so that figure arithmetic (a box widened by a pen, its width) cannot
// overflow whatever coordinates a page or a metafile gives.
constexpr int kDeviceCoordinateLimit = 1 << 29;

// Logical to device coordinates and back, rounding as MulDiv does.
POINT toDevice(const DeviceContext& dc, int x, int y);
POINT toLogical(const DeviceContext& dc, int x, int y);
// A logical length along x or y as a device length (sign kept).
int toDeviceWidth(const DeviceContext& dc, int width);
int toDeviceHeight(const DeviceContext& dc, int height);
int toLogicalWidth(const DeviceContext& dc, int width);
int toLogicalHeight(const DeviceContext& dc, int height);
// A logical rectangle as a device rectangle, normalised (left ≤ right).
RECT toDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom);

// A COLORREF (RGB, PALETTEINDEX or PALETTERGB) as the pixel value the DC's
// surface stores: black or white on a monochrome surface.
uint32_t devicePixel(const DeviceContext& dc, COLORREF color);
// The nearest of black and white.
uint32_t monochromePixel(uint32_t pixel);

// The packed forms of points and sizes the Windows 3.0 functions return.
DWORD packPoint(POINT point);
DWORD packSize(SIZE size);
// The Windows 3.0 form of an Ex function: the previous value packed as
// MAKELONG(x, y), 0 on failure.
DWORD packedPoint(BOOL (*function)(HDC, int, int, POINT*), HDC hdc, int x, int y);
DWORD packedSize(BOOL (*function)(HDC, int, int, SIZE*), HDC hdc, int x, int y);

// Selects a DC's objects back to the stock ones, releasing what was selected.
void deselectAll(DeviceContext& dc);
// Counts `object` as selected into one more (delta 1) or one fewer (-1) DC.
void countSelection(HGDIOBJ object, int delta);

// The screen's device capabilities.
const DeviceCaps& screenCaps();

// A new DC of `kind` on `surface` (may be null for metafile and
// information DCs). Returns 0 when no handle is left.
HDC addDc(DcKind kind, std::shared_ptr<Surface> surface, POINT origin, Region visible, const DeviceCaps& caps,
          DeviceContext** made = nullptr);
