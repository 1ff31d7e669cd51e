// What a window shows, as pixels: for tests that look at what was painted
// and for the host, which writes a window to a PNG file.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"
#include "platform/win_types.h"

// Paints what waits in the window's top-level window (and in the pop-ups it
// owns), then returns a copy of the window's rectangle as it shows there:
// the window with its frame and children, the caret when it is shown, and
// the owned pop-ups in front (a dropped-down list) laid over it. Null for an
// unknown or hidden window, or when memory runs out.
std::shared_ptr<Surface> captureWindow(HWND hwnd);

// Writes captureWindow(hwnd) as a PNG file. FALSE when there is nothing to
// capture or the file cannot be written.
BOOL writeWindowPng(HWND hwnd, const char* path);
