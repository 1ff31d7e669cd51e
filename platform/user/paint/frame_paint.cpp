// The non-client area as Windows 3.1 draws it: thin borders, thick sizing
// frames and dialog frames, the caption with its system-menu box and the
// minimize and maximize boxes, the menu bar, and the standard scroll bars
// with the size box where they meet.
#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/paint/window_dc.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Draws `thickness` nested outlines of system colour `index` inside `rect`
// and moves `rect` inside them.
void frameInward(HDC hdc, RECT& rect, int thickness, int index) {
  for (int i = 0; i < thickness; ++i) {
    FrameRect(hdc, &rect, systemColorBrush(index));
    InflateRect(&rect, -1, -1);
  }
}

// The outer frame; `rect` ends as the area inside it.
void paintBorder(HDC hdc, const Window& window, RECT& rect, bool active) {
  if (window.style & WS_THICKFRAME) {
    int thickness = GetSystemMetrics(SM_CXFRAME);
    frameInward(hdc, rect, 1, COLOR_WINDOWFRAME);
    frameInward(hdc, rect, thickness - 2, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    frameInward(hdc, rect, 1, COLOR_WINDOWFRAME);
    return;
  }
  if ((window.style & WS_CAPTION) == WS_DLGFRAME || (window.exStyle & WS_EX_DLGMODALFRAME)) {
    frameInward(hdc, rect, 1, COLOR_WINDOWFRAME);
    frameInward(hdc, rect, GetSystemMetrics(SM_CXDLGFRAME) - 1, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    return;
  }
  if (window.style & WS_BORDER) frameInward(hdc, rect, 1, COLOR_WINDOWFRAME);
}

// A caption box (system menu, minimize, maximize): a raised grey square.
void paintCaptionBox(HDC hdc, const RECT& box) {
  drawButtonFace(hdc, box, false, 1);
}

// The caption in the strip above the client area, with its boxes; `rect`
// ends below it.
void paintCaption(HDC hdc, const Window& window, RECT& rect, bool active) {
  int height = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  RECT bar{rect.left, rect.top, rect.right, rect.top + height - 1};
  RECT line{rect.left, bar.bottom, rect.right, bar.bottom + 1};
  fillWithSystemColor(hdc, line, COLOR_WINDOWFRAME);
  rect.top += height;
  int box = GetSystemMetrics(SM_CXSIZE);
  if (window.style & WS_SYSMENU) {
    RECT menu{bar.left, bar.top, std::min(bar.right, bar.left + box), bar.bottom};
    paintCaptionBox(hdc, menu);
    RECT handle{menu.left + 3, (menu.top + menu.bottom) / 2 - 1, menu.right - 3, (menu.top + menu.bottom) / 2 + 2};
    fillWithSystemColor(hdc, handle, COLOR_BTNHIGHLIGHT);
    FrameRect(hdc, &handle, systemColorBrush(COLOR_WINDOWFRAME));
    bar.left = menu.right;
  }
  for (DWORD style : {WS_MAXIMIZEBOX, WS_MINIMIZEBOX}) {
    if (!(window.style & style) || (window.style & WS_CHILD)) continue;
    RECT button{std::max(bar.left, bar.right - box), bar.top, bar.right, bar.bottom};
    paintCaptionBox(hdc, button);
    drawArrow(hdc, button, style == WS_MAXIMIZEBOX ? ArrowDirection::Up : ArrowDirection::Down, COLOR_BTNTEXT, false);
    bar.right = button.left;
  }
  fillWithSystemColor(hdc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(hdc, window.text.c_str(), static_cast<int>(window.text.size()), &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The menu bar's items side by side, with a line beneath; `rect` ends below
// it.
void paintMenuBar(HDC hdc, const Window& window, RECT& rect) {
  int height = GetSystemMetrics(SM_CYMENU);
  RECT bar{rect.left, rect.top, rect.right, rect.top + height - 1};
  fillWithSystemColor(hdc, bar, COLOR_MENU);
  RECT line{rect.left, bar.bottom, rect.right, bar.bottom + 1};
  fillWithSystemColor(hdc, line, COLOR_WINDOWFRAME);
  rect.top += height;
  SetBkMode(hdc, TRANSPARENT);
  int x = bar.left + GetSystemMetrics(SM_CXBORDER) * 8;
  for (int item = 0; item < GetMenuItemCount(window.menu); ++item) {
    char text[128] = {};
    GetMenuString(window.menu, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
    UINT state = GetMenuState(window.menu, static_cast<UINT>(item), MF_BYPOSITION);
    SetTextColor(hdc, GetSysColor((state & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    RECT place{x, bar.top, bar.right, bar.bottom};
    DrawText(hdc, text, -1, &place, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
    place.top = bar.top;
    place.bottom = bar.bottom;
    DrawText(hdc, text, -1, &place, DT_SINGLELINE | DT_VCENTER);
    x = place.right + GetSystemMetrics(SM_CXBORDER) * 16;
  }
}

// The standard bars beside and below the client area (window coordinates
// `client`), and the size box where both are.
void paintStandardBars(HDC hdc, const Window& window, const RECT& client) {
  int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  HBRUSH track = systemColorBrush(COLOR_SCROLLBAR);
  if (window.style & WS_VSCROLL)
    drawScrollBar(hdc, RECT{client.right, client.top, client.right + barWidth, client.bottom}, true, window.verticalBar, track);
  if (window.style & WS_HSCROLL)
    drawScrollBar(hdc, RECT{client.left, client.bottom, client.right, client.bottom + barHeight}, false, window.horizontalBar, track);
  if ((window.style & WS_VSCROLL) && (window.style & WS_HSCROLL)) {
    RECT corner{client.right, client.bottom, client.right + barWidth, client.bottom + barHeight};
    fillWithSystemColor(hdc, corner, COLOR_BTNFACE);
  }
}

}  // namespace

void paintFrame(HWND hwnd, bool active) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  HDC hdc = acquireWindowDC(hwnd, WindowDCArea::Window, nullptr);
  if (!hdc) return;
  RECT rect{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  RECT client = window->client;
  OffsetRect(&client, -window->rect.left, -window->rect.top);
  paintBorder(hdc, *window, rect, active);
  if ((window->style & WS_CAPTION) == WS_CAPTION) paintCaption(hdc, *window, rect, active);
  if (!(window->style & WS_CHILD) && window->menu) paintMenuBar(hdc, *window, rect);
  paintStandardBars(hdc, *window, client);
  releaseWindowDC(hdc);
}
