// Invalidation, validation and WM_PAINT: the update region of each window,
// BeginPaint and EndPaint, UpdateWindow, the paint message the queue hands
// out while a region waits, and scrolling a window's contents.
#include "platform/user/paint.h"

#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/queue_internal.h"
#include "platform/user/rect.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_internal.h"

namespace {

// Keeps for each window the part of its client area still to be redrawn and a flag that its
// background needs erasing, and turns these into WM_PAINT. Invalidation adds to the region and
// validation subtracts from it, both reaching child windows through changeUpdate. The search for a
// paint message changes nothing, so a window can be reported again until BeginPaint or validation
// empties its region. UpdateWindow sends WM_PAINT directly instead. BeginPaint takes region and
// flag together, and EndPaint must follow to give back the DC and the caret.
RECT clientArea(const Window& window) {
  return RECT{0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
}

// Runs `change` on the window's update region for `rect` (client
// coordinates) and on the visible children it covers, unless the window
// clips its children.
template <typename Change>
void changeUpdate(HWND hwnd, const RECT& rect, Change change) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  change(*window, rect);
  if (window->style & WS_CLIPCHILDREN) return;
  for (HWND childHandle : std::vector<HWND>(window->children)) {
    Window* child = findWindow(childHandle);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    RECT part;
    // The child's client rectangle is in the parent's client coordinates, so the overlap is found
    // there and then shifted to the child's origin. With `rect` {0,0,50,50} and a child at
    // {20,10,60,40}, the overlap {20,10,50,40} becomes {0,0,30,30}.
    if (!IntersectRect(&part, &rect, &child->client)) continue;
    OffsetRect(&part, -child->client.left, -child->client.top);
    changeUpdate(childHandle, part, change);
  }
}

bool findPaintBelow(const Window& parent, MSG* msg, HWND filter) {
  for (HWND childHandle : parent.children) {
    Window* child = findWindow(childHandle);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    if (!child->update.empty() && windowPassesFilter(childHandle, filter)) {
      *msg = MSG{childHandle, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
      GetCursorPos(&msg->pt);
      return true;
    }
    // A window the filter refuses is still searched, as a child of it may pass; a hidden one was
    // skipped with its whole subtree.
    if (findPaintBelow(*child, msg, filter)) return true;
  }
  return false;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == 0) {
    for (HWND top : std::vector<HWND>(desktopWindow().children)) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  if (!isShownOnScreen(*window)) return TRUE;
  RECT area = clientArea(*window);
  if (rect && !IntersectRect(&area, &area, rect)) return TRUE;
  changeUpdate(hwnd, area, [erase](Window& target, const RECT& part) {
    target.update.add(part);
    // Set but not cleared here, so a call without `erase` keeps an erase already asked for.
    if (erase) target.eraseNeeded = true;
  });
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  RECT area = rect ? *rect : clientArea(*window);
  changeUpdate(hwnd, area, [](Window& target, const RECT& part) {
    target.update.subtract(part);
    // With nothing left to paint the erase is dropped too, or it would go with a later
    // invalidation that asked for none.
    if (target.update.empty()) target.eraseNeeded = false;
  });
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  RECT box = window->update.bounds();
  if (rect) *rect = box;
  if (erase && window->eraseNeeded && !window->update.empty()) {
    // Cleared before the send, so BeginPaint does not erase again; the region stays, and WM_PAINT
    // is still due.
    window->eraseNeeded = false;
    HDC hdc = acquireWindowDC(hwnd, WindowDCArea::Client, &box);
    SendMessage(hwnd, WM_ERASEBKGND, hdc, 0);
    releaseWindowDC(hwnd, hdc);
  }
  return IsRectEmpty(&box) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  if (isShownOnScreen(*window) && !window->update.empty()) SendMessage(hwnd, WM_PAINT, 0, 0);
  // The WM_PAINT handler may have destroyed the window, so the old pointer cannot be used.
  window = findWindow(hwnd);
  if (!window) return TRUE;
  for (HWND child : std::vector<HWND>(window->children)) UpdateWindow(child);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  *paint = PAINTSTRUCT{};
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  HideCaret(hwnd);
  RECT box = window->update.bounds();
  bool erase = window->eraseNeeded;
  // Emptied before WM_ERASEBKGND goes out, so that what its handler invalidates waits for another
  // WM_PAINT.
  window->update.clear();
  window->eraseNeeded = false;
  HDC hdc = acquireWindowDC(hwnd, WindowDCArea::Client, &box);
  paint->hdc = hdc;
  paint->rcPaint = box;
  paint->fErase = FALSE;
  if (erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
  return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  releaseWindowDC(hwnd, paint->hdc);
  ShowCaret(hwnd);
}

bool findPaintMessage(MSG* msg, HWND hwnd) { return findPaintBelow(desktopWindow(), msg, hwnd); }

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  RECT area = clientArea(*window);
  RECT source = scroll ? *scroll : area;
  RECT limit = clip ? *clip : area;
  IntersectRect(&limit, &limit, &area);
  RECT moved = source;
  OffsetRect(&moved, dx, dy);
  IntersectRect(&moved, &moved, &limit);
  window->update.offset(dx, dy, limit);
  if (!scroll) {
    for (HWND child : std::vector<HWND>(window->children)) {
      Window* childWindow = findWindow(child);
      if (!childWindow) continue;
      SetWindowPos(child, 0, childWindow->rect.left + dx, childWindow->rect.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  // If the pixels cannot be moved, both the old and the new place are repainted, within `limit`.
  if (!moveWindowPixels(hwnd, dx, dy, source, limit)) {
    RECT all;
    UnionRect(&all, &source, &moved);
    IntersectRect(&all, &all, &limit);
    InvalidateRect(hwnd, &all, TRUE);
    return TRUE;
  }
  // What the moved picture does not cover is repainted: a 100 by 100 area scrolled by dy = -10 has
  // `moved` {0,0,100,90}, which leaves {0,90,100,100}.
  UpdateRegion uncovered;
  RECT visibleSource;
  IntersectRect(&visibleSource, &source, &limit);
  uncovered.add(visibleSource);
  uncovered.subtract(moved);
  for (const RECT& piece : uncovered.pieces()) InvalidateRect(hwnd, &piece, TRUE);
  return TRUE;
}
