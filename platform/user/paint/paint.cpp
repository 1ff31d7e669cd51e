// Invalidation, validation and WM_PAINT: the update region of each window
// (a GDI region in client coordinates), the frame waiting for WM_NCPAINT,
// BeginPaint and EndPaint, UpdateWindow, the paint message the queue hands
// out while a window waits, and scrolling a window's contents.
#include "platform/user/paint/paint.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/clock.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/queue_internal.h"
#include "platform/user/paint/window_dc.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Tracks what each window still has to repaint: a client region, a flag for a waiting background
// erase, and a flag for a waiting frame. The public calls turn rectangles or region handles into a
// Region, and invalidate and validate apply it to the window and its children through
// changeUpdate. A window with a region or a frame waiting is found by the queue's search or sent
// WM_PAINT by UpdateWindow. Neither clears that state; BeginPaint does, sending WM_NCPAINT and
// WM_ERASEBKGND on the way. Each BeginPaint that gives a DC needs its EndPaint.
RECT clientArea(const Window& window) {
  return RECT{0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
}

// Runs `change` on the window's update region for `part` (client
// coordinates) and on the visible children it covers, unless the window
// clips its children.
template <typename Change>
void changeUpdate(HWND hwnd, const Region& part, Change change) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  change(*window, part);
  if (window->style & WS_CLIPCHILDREN) return;
  for (HWND childHandle : std::vector<HWND>(window->children)) {
    Window* child = findWindow(childHandle);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    Region childPart = part;
    // Clipped in the parent's coordinates, then moved to the child's: a part {0,0,50,50} over a
    // child at {20,10,60,40} gives {20,10,50,40}, which the child receives as {0,0,30,30}.
    childPart.intersect(Region(child->client));
    if (childPart.empty()) continue;
    childPart.translate(-child->client.left, -child->client.top);
    changeUpdate(childHandle, childPart, change);
  }
}

void invalidate(HWND hwnd, const Region* part, bool erase) {
  Window* window = findWindow(hwnd);
  if (!window || !isShownOnScreen(*window)) return;
  // Nothing outside the client area may enter the update region: in a 200 by 100 client area,
  // {150,50,250,150} is cut to {150,50,200,100}.
  Region area(clientArea(*window));
  if (part) area.intersect(*part);
  if (area.empty()) return;
  changeUpdate(hwnd, area, [erase](Window& target, const Region& piece) {
    target.update.unite(piece);
    if (erase) target.eraseNeeded = true;
  });
}

void validate(HWND hwnd, const Region* part) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  // Only validating the whole window drops the waiting frame; validating a part leaves it, and
  // WM_PAINT with it, due.
  if (!part) window->frameNeeded = false;
  Region area = part ? *part : Region(clientArea(*window));
  changeUpdate(hwnd, area, [](Window& target, const Region& piece) {
    target.update.subtract(piece);
    if (target.update.empty()) target.eraseNeeded = false;
  });
}

// Sends WM_ERASEBKGND now when an erase waits, on a DC limited to the update
// region.
void eraseNow(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window || !window->eraseNeeded || window->update.empty()) return;
  // Cleared first, so a handler that asks for the update region again does not start a second
  // erase, and BeginPaint does not repeat this one.
  window->eraseNeeded = false;
  HDC hdc = acquireWindowDC(hwnd, WindowDCArea::Client, &window->update);
  SendMessage(hwnd, WM_ERASEBKGND, hdc, 0);
  releaseWindowDC(hdc);
}

bool findPaintBelow(const Window& parent, MSG* msg, HWND filter) {
  for (HWND childHandle : parent.children) {
    Window* child = findWindow(childHandle);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    if (needsPaint(*child) && windowPassesFilter(childHandle, filter)) {
      *msg = MSG{childHandle, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
      GetCursorPos(&msg->pt);
      return true;
    }
    // Parents come before their children, and the search goes on below a window that needs no
    // paint or fails the filter.
    if (findPaintBelow(*child, msg, filter)) return true;
  }
  return false;
}

bool hasFrame(const Window& window) {
  // Both rectangles share one coordinate system, so any edge that differs means there is a
  // non-client area to draw.
  return window.client.left != window.rect.left || window.client.top != window.rect.top ||
         window.client.right != window.rect.right || window.client.bottom != window.rect.bottom;
}

}  // namespace

void invalidateFrame(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (window && hasFrame(*window) && isShownOnScreen(*window)) window->frameNeeded = true;
}

// A waiting frame alone is enough for WM_PAINT; BeginPaint then reports an empty rcPaint unless
// the WM_NCPAINT handler invalidates something.
bool needsPaint(const Window& window) { return !window.update.empty() || window.frameNeeded; }

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == 0) {
    for (HWND top : std::vector<HWND>(desktopWindow().children)) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  if (!findWindow(hwnd)) return FALSE;
  if (!rect) {
    invalidate(hwnd, nullptr, erase);
    return TRUE;
  }
  Region part(*rect);
  invalidate(hwnd, &part, erase);
  return TRUE;
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Region* part = regionOfHandle(region);
  // A non-zero handle that names no region stops here, as a null `part` would mean the whole
  // client area.
  if (region && !part) return;
  invalidate(hwnd, part, erase);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!findWindow(hwnd)) return FALSE;
  if (!rect) {
    validate(hwnd, nullptr);
    return TRUE;
  }
  Region part(*rect);
  validate(hwnd, &part);
  return TRUE;
}

void ValidateRgn(HWND hwnd, HRGN region) {
  Region* part = regionOfHandle(region);
  if (region && !part) return;
  validate(hwnd, part);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  // Read before the erase, whose handler may change the region, so the result describes the moment
  // of the call.
  RECT box = window->update.box();
  if (rect) *rect = box;
  if (erase) eraseNow(hwnd);
  return IsRectEmpty(&box) ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window* window = findWindow(hwnd);
  Region* target = regionOfHandle(region);
  if (!window || !target) return ERROR;
  *target = window->update;
  // The caller's region already holds its copy, and erasing leaves the window's own region waiting
  // for WM_PAINT.
  if (erase) eraseNow(hwnd);
  return target->type();
}

BOOL UpdateWindow(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  if (isShownOnScreen(*window) && needsPaint(*window)) SendMessage(hwnd, WM_PAINT, 0, 0);
  // Looked up again because the handler may have destroyed the window. The child handles are
  // copied for a similar reason: painting one child may change the list.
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
  if (window->frameNeeded) {
    // Cleared before the send, so a frame invalidated by the handler stays due. The handler may
    // also destroy the window, hence the new lookup.
    window->frameNeeded = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if ((window = findWindow(hwnd)) == nullptr) return 0;
  }
  // The copy limits the DC and gives rcPaint after the window's own region is emptied. Emptying it
  // before WM_ERASEBKGND keeps whatever that handler invalidates for the next WM_PAINT.
  Region update = window->update;
  bool erase = window->eraseNeeded;
  window->update.clear();
  window->eraseNeeded = false;
  HDC hdc = acquireWindowDC(hwnd, WindowDCArea::Client, &update);
  paint->hdc = hdc;
  paint->rcPaint = update.box();
  paint->fErase = FALSE;
  // TRUE tells the painter that the background is still its job: an erase was due and the handler
  // returned 0.
  if (erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
  return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  releaseWindowDC(paint->hdc);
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
  // The waiting parts that move go with the pixels.
  Region moving = window->update;
  // Only what lies in both `source` and `limit` travels; other waiting parts stay put. Scrolled by
  // dy = -10, a waiting {0,50,100,60} becomes {0,40,100,50}, and what would leave `limit` is cut
  // off.
  moving.intersect(Region(source));
  moving.intersect(Region(limit));
  window->update.subtract(moving);
  moving.translate(dx, dy);
  moving.intersect(Region(limit));
  window->update.unite(moving);
  // The children move before the invalidation below, which must find them at their new places to
  // pass them their share.
  if (!scroll) {
    for (HWND child : std::vector<HWND>(window->children)) {
      Window* childWindow = findWindow(child);
      if (!childWindow) continue;
      SetWindowPos(child, 0, childWindow->rect.left + dx, childWindow->rect.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  Region shown(source);
  shown.intersect(Region(limit));
  Region uncovered = shown;
  if (moveWindowPixels(hwnd, dx, dy, source, limit, scroll == nullptr)) {
    Region covered = shown;
    covered.translate(dx, dy);
    // For a 100 by 100 area and dy = -10, `covered` is {0,-10,100,90}, so only the strip
    // {0,90,100,100} is repainted.
    uncovered.subtract(covered);
  } else {
    // Without a pixel move, the old place and the new one both show the wrong picture, so both are
    // invalidated.
    Region moved = shown;
    moved.translate(dx, dy);
    moved.intersect(Region(limit));
    uncovered.unite(moved);
  }
  invalidate(hwnd, &uncovered, true);
  return TRUE;
}
