// Window device contexts: GetDC, GetWindowDC and ReleaseDC over the one
// place where a window's DC is made. No window has a drawing surface yet, so
// no DC is made: the functions answer 0 and BeginPaint validates all the
// same.
#include "platform/user/window_dc.h"

#include "platform/user/paint.h"

HDC acquireWindowDC(HWND, WindowDCArea, const RECT*) { return 0; }

bool releaseWindowDC(HWND, HDC) { return false; }

bool moveWindowPixels(HWND, int, int, const RECT&, const RECT&) { return false; }

HDC GetDC(HWND hwnd) { return acquireWindowDC(hwnd, WindowDCArea::Client, nullptr); }

HDC GetWindowDC(HWND hwnd) { return acquireWindowDC(hwnd, WindowDCArea::Window, nullptr); }

int ReleaseDC(HWND hwnd, HDC hdc) { return releaseWindowDC(hwnd, hdc) ? 1 : 0; }
