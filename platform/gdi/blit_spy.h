// A watcher of the BitBlt calls that reach a raster device, as a GDI trace
// shows them: the destination and source, the destination rectangle and
// whether the destination is a window's DC. Tests count with it the copies
// that reach a window; the host can trace with it.
#pragma once

#include <functional>

#include "platform/win_types.h"

struct BlitEvent {
  HDC dest;
  bool toWindow;  // the destination is a DC of a window (or the screen)
  RECT rect;      // destination, logical coordinates
  HDC source;
  DWORD rop;
};

using BlitSpy = std::function<void(const BlitEvent&)>;

// Installs `spy` (empty: none), called before each BitBlt to a raster DC
// draws, and returns the one it replaces.
BlitSpy setBlitSpy(BlitSpy spy);
