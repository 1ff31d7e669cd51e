// Where USER meets the GDI: the screen, the DCs that draw into window
// surfaces, the regions behind HRGN handles and the brushes of the system
// colours. USER keeps one Surface per top-level window and hands out DCs on
// it with createWindowSurfaceDC; GetDC(0) is the whole screen. ReleaseDC
// ends such a DC with deleteWindowSurfaceDC. ScrollWindow moves pixels with ScrollDC on a DC of the
// window's surface.
#pragma once

#include <memory>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/win_types.h"

// The screen: 1024 × 768 pixels of 24-bit colour at 96 dots per inch, the
// common Windows 3.1 SVGA mode with small fonts. Fixed, so that every run
// measures and draws alike.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int SCREEN_DPI = 96;

// The screen's surface (made on first use, white).
std::shared_ptr<Surface> screenSurface();

// A display DC drawing into `surface`: device (0, 0) is at `origin` in the
// surface, and nothing outside `visible` (device coordinates, met with the
// surface's bounds) is ever touched, whatever clip region the DC is given.
// The DC keeps the surface alive. Returns 0 when `surface` is null or no
// handle is left.
HDC createSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const Region& visible);

// A DC as createSurfaceDC makes, owned by USER: DeleteDC refuses it (returns
// FALSE, the DC stays valid) as Windows refuses to delete a window's DC, so
// its handle cannot be reused while USER still counts it as handed out.
// Only deleteWindowSurfaceDC ends it. 0 as for createSurfaceDC.
HDC createWindowSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const Region& visible);

// Ends a DC made by createWindowSurfaceDC; FALSE, deleting nothing, when
// `hdc` names no such DC.
BOOL deleteWindowSurfaceDC(HDC hdc);

// The region an HRGN names, to read or change in place; nullptr for a handle
// that names no region.
Region* regionOfHandle(HRGN region);

// A solid brush that DeleteObject leaves alone, as it leaves the stock
// objects: the brushes USER keeps for the system colours. 0 when no handle
// is left.
HBRUSH createPermanentBrush(COLORREF color);
