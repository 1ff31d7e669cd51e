// Making a control window for a ready ReportObject, and freeing a
// ReportObject that never got a window.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// Creates a window of class ztgfg60 with the kept instance for `report` (the
// creation parameter; null: nothing is made and 0 returned). `className` and
// `instance` are ignored. Style bit 0x0001 adds WS_HSCROLL; WS_CLIPSIBLINGS
// and WS_CLIPCHILDREN are always added; style bit 0x0800 makes the window
// with the right-to-left extended styles. Unless the width is CW_USEDEFAULT
// or the width or height is 0, the window is then moved to (x, y) five
// pixels wider without repainting and back to its size with repainting, and
// its client area invalidated with erasing, so that the layout runs at the
// final size. Returns the window, or 0 when the system refused it or the
// report could not be set up (the window is gone then).
HWND gfCreateControlWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                           HWND parent, HMENU idOrMenu, HINSTANCE instance, ReportObject* report);

// The same with the caller's extended style, to which style bit 0x0800 adds
// the right-to-left styles.
HWND gfCreateControlWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU idOrMenu, HINSTANCE instance,
                             ReportObject* report);

// Frees a ReportObject that has no window: its column-resize cursor, then
// its pool, which holds the record and everything made for it. 0 for null,
// else 1.
int gfCtlDestroyObject(ReportObject* report);
