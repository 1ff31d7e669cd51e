// The seam between USER and the GDI: the surface of each top-level window,
// the part of it each window may paint, and every device context of a
// window, which is made and ended here.
#pragma once

#include <memory>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/win_types.h"

struct Window;

enum class WindowDCArea { Client, Window };

// A DC drawing into `area` of `hwnd` (0 or the desktop: the screen), limited
// to what the window may paint there and, when `limit` is given, to that
// region (coordinates of the area). 0 for an unknown window or when no DC can
// be made. The DC is given back with releaseWindowDC.
HDC acquireWindowDC(HWND hwnd, WindowDCArea area, const Region* limit);

// Ends a DC made by acquireWindowDC; false when `hdc` is not one.
bool releaseWindowDC(HDC hdc);

// Moves the pixels of `rect` (client coordinates of `hwnd`) by dx, dy within
// `clip`, children's pixels included when `withChildren`. False when the
// window shows no pixels to move, and the caller must repaint instead.
bool moveWindowPixels(HWND hwnd, int dx, int dy, const RECT& rect, const RECT& clip, bool withChildren);

// The surface holding the pixels of the top-level window `top` (sized to
// its window rectangle, made or resized on demand); null when memory runs
// out.
std::shared_ptr<Surface> topLevelSurface(Window& top);

// Where `area` of `window` lies in its top-level window's surface, and the
// pixels of the surface it may paint (surface coordinates): the area, less
// what the window's clipping styles keep out (children with
// WS_CLIPCHILDREN, the siblings above it and above each ancestor with
// WS_CLIPSIBLINGS), within each ancestor's client area. Empty when the
// window is not shown.
POINT areaOrigin(const Window& window, WindowDCArea area);
Region paintableRegion(const Window& window, WindowDCArea area);
