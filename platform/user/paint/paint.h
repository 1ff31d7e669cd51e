// Painting as USER sees it: the update region of each window, invalidation
// and validation, WM_PAINT with BeginPaint/EndPaint, scrolling, and the
// device contexts of windows (GetDC, GetWindowDC, ReleaseDC). Drawing itself
// is the GDI's.
#pragma once

#include "platform/win_types.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};

// Adds `rect` (client coordinates; nullptr: the whole client area) to the
// update region of a visible window, and to the visible children it covers
// unless the window clips its children. `erase` asks for WM_ERASEBKGND at the
// next BeginPaint. `hwnd` 0 means every top-level window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// Adds the region `region` (client coordinates; 0: the whole client area)
// as InvalidateRect adds a rectangle. A handle that names no region changes
// nothing, here and in ValidateRgn.
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);

// Removes `rect` (nullptr: everything, the frame included) from the update
// region.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
void ValidateRgn(HWND hwnd, HRGN region);

// The bounding box of the update region (client coordinates); FALSE when the
// region is empty. With `erase`, a pending erase is carried out now.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);

// Copies the update region (client coordinates) into `region`, carrying out
// a pending erase with `erase`. Returns its type (NULLREGION, SIMPLEREGION,
// COMPLEXREGION), ERROR for a bad window or region handle.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);

// Sends WM_PAINT at once to the window and its descendants whose update
// region is not empty.
BOOL UpdateWindow(HWND hwnd);

// Starts painting: sends WM_NCPAINT when the frame waits, then
// WM_ERASEBKGND when an erase is pending (fErase tells whether it was left
// undone), fills `paint` with the update box and empties the update region.
// The DC draws only inside the region that was waiting; it belongs to the
// window until EndPaint.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Device contexts of a window's client area (GetDC), of its whole rectangle
// (GetWindowDC) or of the screen (hwnd 0), given back with ReleaseDC (1 when
// released; 0, deleting nothing, for a DC not handed out here or already
// given back). DeleteDC refuses them. Each has the default attributes and draws where the window
// shows: within its parents' client areas, less what WS_CLIPCHILDREN and
// WS_CLIPSIBLINGS keep out (a CS_PARENTDC class draws where its parent
// may). 0 for an unknown window or when no DC can be made.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Scrolls the client area (nullptr rectangles: all of it) by dx, dy: moves
// the pixels and the update region, moves the children with it when `scroll`
// is nullptr and invalidates the uncovered strip.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
