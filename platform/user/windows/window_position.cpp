// Where windows are and whether they show: SetWindowPos and the functions
// built on it (ShowWindow, MoveWindow, BringWindowToTop), the frame and
// client rectangles, enabling, coordinate mapping and finding the window
// under a point.
#include <algorithm>

#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Internal SetWindowPos flags telling WM_WINDOWPOSCHANGED that the client
// area kept its place or its size, so no WM_MOVE or WM_SIZE follows.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
// Both values lie above the public SWP_ flags, whose highest is 0x0200, so they can travel in the
// same flags word of WINDOWPOS. SetWindowPos sets them and sendSizeAndMove reads them.
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// Window rectangles are relative to the parent's client area, so adding that area's screen origin
// gives screen coordinates: a left edge of 10 in a parent whose client starts at 100 becomes 110.
// Without a parent the rectangle is returned as it is.
RECT toScreen(const Window& window, RECT rect) {
  Window* parent = findWindow(window.parent);
  if (!parent) return rect;
  POINT origin = clientOriginOnScreen(*parent);
  OffsetRect(&rect, origin.x, origin.y);
  return rect;
}

void placeInZOrder(Window& window, HWND insertAfter) {
  Window* parent = findWindow(window.parent);
  if (!parent) return;
  auto& siblings = parent->children;
  // The handle is taken out first so that it stands in the list only once. With siblings 5, 6, 7,
  // placing 7 after 5 first leaves 5, 6 and then gives 5, 7, 6.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
  if (insertAfter == HWND_TOP) {
    siblings.insert(siblings.begin(), window.handle);
    return;
  }
  auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
  // A handle that is not among the siblings counts as HWND_BOTTOM, which also keeps `after + 1`
  // below from stepping past the end.
  if (insertAfter == HWND_BOTTOM || after == siblings.end()) {
    siblings.push_back(window.handle);
    return;
  }
  siblings.insert(after + 1, window.handle);
}

// Invalidates what the window uncovered by leaving `uncovered` (parent's
// client coordinates) for `covered`: in its parent, or for a top-level
// window in the top-level windows that were beneath it.
void exposeInParent(const Window& window, const RECT& uncovered, const RECT* covered) {
  Region exposed(uncovered);
  // Only the part no longer covered is exposed. Moving from {0, 0, 100, 50} to {20, 0, 120, 50}
  // leaves {0, 0, 20, 50}; a window being hidden passes nullptr and exposes its whole rectangle.
  if (covered) exposed.subtract(Region(*covered));
  if (!isTopLevel(window)) {
    for (const RECT& piece : exposed.rects()) InvalidateRect(window.parent, &piece, TRUE);
    return;
  }
  // The loop runs over a copy of the list and looks each handle up again, so a change to the Z
  // order or a destroyed window cannot upset it.
  for (HWND other : std::vector<HWND>(desktopWindow().children)) {
    Window* beneath = findWindow(other);
    if (other == window.handle || !beneath || !(beneath->style & WS_VISIBLE)) continue;
    // Each piece is copied, because it is shifted into the client coordinates of one window and
    // the next window needs the unshifted one. A piece at x 150 becomes 50 for a window whose
    // client area starts at 100.
    for (RECT piece : exposed.rects()) {
      OffsetRect(&piece, -beneath->client.left, -beneath->client.top);
      InvalidateRect(other, &piece, TRUE);
    }
  }
}

// After a size change: the whole client area when the class redraws on
// resizing, otherwise only the strips that became visible.
void exposeResizedClient(HWND hwnd, int oldWidth, int oldHeight) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  int width = window->client.right - window->client.left;
  int height = window->client.bottom - window->client.top;
  UINT classStyle = window->windowClass->style;
  // Each class style looks at its own dimension only: CS_HREDRAW alone does not force a full
  // repaint when just the height changes.
  bool redrawAll = ((classStyle & CS_HREDRAW) && width != oldWidth) || ((classStyle & CS_VREDRAW) && height != oldHeight);
  if (redrawAll) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  // Growing from 100x80 to 120x90 invalidates {100, 0, 120, 90} here and {0, 80, 120, 90} below. A
  // dimension that shrinks adds no strip.
  if (width > oldWidth) {
    RECT strip{oldWidth, 0, width, height};
    InvalidateRect(hwnd, &strip, TRUE);
  }
  if (height > oldHeight) {
    RECT strip{0, oldHeight, width, height};
    InvalidateRect(hwnd, &strip, TRUE);
  }
}

// A window coming into view, or a child moved to another place in its
// top-level window's pixels, needs all of it painted, frame and children
// included, whether or not it clips them.
void invalidateShownTree(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  invalidateFrame(hwnd);
  Window* window = findWindow(hwnd);
  if (!window) return;
  for (HWND child : std::vector<HWND>(window->children)) {
    Window* childWindow = findWindow(child);
    // A hidden child is skipped together with everything below it, since none of it can show.
    if (childWindow && (childWindow->style & WS_VISIBLE)) invalidateShownTree(child);
  }
}

WPARAM sizeKind(const Window& window) {
  if (window.style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (window.style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// SB_BOTH names no single bar and gives nullptr, so the position and range functions then do
// nothing and report 0.
ScrollBarState* standardBar(HWND hwnd, int bar) {
  Window* window = findWindow(hwnd);
  if (!window) return nullptr;
  if (bar == SB_HORZ) return &window->horizontalBar;
  if (bar == SB_VERT) return &window->verticalBar;
  return nullptr;
}

ScrollBarState* scrollBarOf(HWND hwnd, int bar) {
  if (bar == SB_CTL) return scrollBarControlState(hwnd);
  return standardBar(hwnd, bar);
}

// A scroll-bar control repaints its client area; a standard bar is part of
// the frame.
void redrawBar(HWND hwnd, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  invalidateFrame(hwnd);
}

// Shows or hides a standard bar by its window style, recomputing the frame.
void setStandardBarShown(HWND hwnd, int bar, bool show) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  DWORD styles = 0;
  if (bar == SB_HORZ || bar == SB_BOTH) styles |= WS_HSCROLL;
  if (bar == SB_VERT || bar == SB_BOTH) styles |= WS_VSCROLL;
  DWORD newStyle = show ? (window->style | styles) : (window->style & ~styles);
  // Leaving when the style already fits spares a frame calculation and the position messages each
  // time a range is set without changing whether the bar shows.
  if (newStyle == window->style) return;
  window->style = newStyle;
  // The new style must be stored before this call. SWP_FRAMECHANGED makes SetWindowPos recompute
  // the client rectangle although the window neither moves nor changes size; the zero coordinates
  // are ignored because of the other flags.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HWND childAt(const Window& parent, POINT clientPoint, bool skipDisabled, const std::vector<HWND>& passThrough) {
  // Children are listed front first, so the first hit is the topmost one.
  for (HWND child : parent.children) {
    Window* window = findWindow(child);
    if (!window || !(window->style & WS_VISIBLE)) continue;
    if (skipDisabled && (window->style & WS_DISABLED)) continue;
    if (std::find(passThrough.begin(), passThrough.end(), child) != passThrough.end()) continue;
    if (PtInRect(&window->rect, clientPoint)) return child;
  }
  return 0;
}

bool minimizeOrMaximize(HWND hwnd, int command) {
  Window* window = findWindow(hwnd);
  if (!window) return false;
  DWORD state = window->style & (WS_MINIMIZE | WS_MAXIMIZE);
  DWORD wanted = 0;
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) wanted = WS_MINIMIZE;
  if (command == SW_SHOWMAXIMIZED) wanted = WS_MAXIMIZE;
  // False means that the window is already in the wanted state, and ShowWindow then goes on with
  // plain showing. SW_RESTORE and SW_SHOWNORMAL leave `wanted` at 0, so they return here for a
  // window that is neither minimized nor maximized.
  if (state == wanted) return false;
  // The rectangle is saved only when leaving the normal state. Going from minimized to maximized
  // would otherwise store the icon's place, and a later restore would return to that.
  if (state == 0) window->restoreRect = window->rect;
  window->style = (window->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | wanted;
  RECT target = window->restoreRect;
  if (wanted == WS_MAXIMIZE) {
    Window* parent = findWindow(window->parent);
    RECT insets = frameInsets(window->style, window->exStyle, false);
    int width = parent->client.right - parent->client.left;
    int height = parent->client.bottom - parent->client.top;
    target = RECT{-insets.left, -insets.top, width + insets.right, height + insets.bottom};
  } else if (wanted == WS_MINIMIZE) {
    int iconHeight = GetSystemMetrics(SM_CYICON);
    Window* parent = findWindow(window->parent);
    int bottom = parent->client.bottom - parent->client.top;
    // The icon goes to the lower left corner of the parent's client area: with 32x32 icons and a
    // client height of 480 this is {0, 448, 32, 480}.
    target = RECT{0, bottom - iconHeight, GetSystemMetrics(SM_CXICON), bottom};
  }
  // The style already holds the new state, so the frame is recomputed even if the size happens to
  // stay the same. SetWindowPos drops SWP_SHOWWINDOW again for a window that is visible.
  UINT flags = SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW;
  if (command == SW_SHOWMINNOACTIVE) flags |= SWP_NOACTIVATE;
  if (!(window->style & WS_VISIBLE)) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  SetWindowPos(hwnd, 0, target.left, target.top, target.right - target.left, target.bottom - target.top, flags);
  return true;
}

}  // namespace

RECT frameInsets(DWORD style, DWORD exStyle, bool hasMenuBar) {
  int cx = 0;
  int cy = 0;
  // Only one frame kind applies, the thick one first. WS_CAPTION is WS_BORDER and WS_DLGFRAME
  // together, so the next test matches a dialog frame without a border, while a plain caption
  // falls through to the thin border.
  if (style & WS_THICKFRAME) {
    cx = GetSystemMetrics(SM_CXFRAME);
    cy = GetSystemMetrics(SM_CYFRAME);
  } else if ((style & WS_CAPTION) == WS_DLGFRAME || (exStyle & WS_EX_DLGMODALFRAME)) {
    cx = GetSystemMetrics(SM_CXDLGFRAME);
    cy = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (style & WS_BORDER) {
    cx = GetSystemMetrics(SM_CXBORDER);
    cy = GetSystemMetrics(SM_CYBORDER);
  }
  RECT insets{cx, cy, cx, cy};
  // The caption adds its height less one border line. With a frame of 4, a caption of 20 and a
  // border of 1, the top inset is 4 + 19 = 23.
  if ((style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  if (hasMenuBar) insets.top += GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return insets;
}

void recalculateClient(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  RECT proposed = window->rect;
  // The handler shrinks `proposed` in place from the window rectangle to the client rectangle. It
  // may also destroy the window, hence the second lookup.
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
  window = findWindow(hwnd);
  if (!window) return;
  // A window smaller than its frame would give an inverted rectangle. With a width of 10 and
  // insets of 8 on both sides, left is 8 and right is 2, so right is raised to 8 and the client
  // width is 0.
  proposed.right = std::max(proposed.left, proposed.right);
  proposed.bottom = std::max(proposed.top, proposed.bottom);
  window->client = proposed;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* window = findWindow(hwnd);
  if (!window || hwnd == desktopWindow().handle) return FALSE;
  bool visible = (window->style & WS_VISIBLE) != 0;
  // Requests that are already met are dropped, so the branches below act only on a real change:
  // showing a visible window again would otherwise repaint its whole tree.
  if ((flags & SWP_SHOWWINDOW) && visible) flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !visible) flags &= ~SWP_HIDEWINDOW;
  WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags};
  // The current place and size are filled in so that WM_WINDOWPOSCHANGING sees real numbers. The
  // code below takes the rectangle from `pos` without testing these two flags again, so a handler
  // that edits `pos` has its way even under SWP_NOMOVE or SWP_NOSIZE.
  if (flags & SWP_NOMOVE) {
    pos.x = window->rect.left;
    pos.y = window->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = window->rect.right - window->rect.left;
    pos.cy = window->rect.bottom - window->rect.top;
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  window = findWindow(hwnd);
  if (!window) return FALSE;

  RECT oldRect = window->rect;
  RECT oldClient = window->client;
  RECT newRect{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
               (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
  if (!(pos.flags & SWP_NOZORDER)) placeInZOrder(*window, pos.hwndInsertAfter);
  // The new rectangle has to be stored first, because recalculateClient starts from it.
  window->rect = newRect;
  if (sized || (pos.flags & SWP_FRAMECHANGED)) {
    recalculateClient(hwnd);
  } else {
    // A pure move shifts the client rectangle by the same distance, so WM_NCCALCSIZE is not
    // needed.
    OffsetRect(&window->client, newRect.left - oldRect.left, newRect.top - oldRect.top);
  }
  window = findWindow(hwnd);
  if (!window) return FALSE;
  // Client rectangles are compared, not window rectangles: a frame change alone can alter the
  // client area and must then still lead to WM_MOVE or WM_SIZE.
  if (window->client.left == oldClient.left && window->client.top == oldClient.top) pos.flags |= SWP_NOCLIENTMOVE;
  if (window->client.right - window->client.left == oldClient.right - oldClient.left &&
      window->client.bottom - window->client.top == oldClient.bottom - oldClient.top)
    pos.flags |= SWP_NOCLIENTSIZE;

  if (pos.flags & SWP_SHOWWINDOW) {
    window->style |= WS_VISIBLE;
    if (!(pos.flags & SWP_NOREDRAW)) invalidateShownTree(hwnd);
  } else if (pos.flags & SWP_HIDEWINDOW) {
    window->style &= ~WS_VISIBLE;
    // Painting still pending for the client area is dropped, as the window no longer shows.
    window->update.clear();
    if (!(pos.flags & SWP_NOREDRAW)) exposeInParent(*window, oldRect, nullptr);
    // The focus moves only after WS_VISIBLE is cleared, so the window already counts as hidden
    // while another one is chosen.
    moveFocusAwayFrom(hwnd);
  } else if ((moved || sized) && visible && !(pos.flags & SWP_NOREDRAW)) {
    exposeInParent(*window, oldRect, &newRect);
    // A child is drawn into the pixels of its top-level window, so at a new place it must be
    // painted whole. A top-level window has its own surface, so its contents stay good and only a
    // size change needs painting.
    if (moved && !isTopLevel(*window)) {
      invalidateShownTree(hwnd);
    } else {
      exposeResizedClient(hwnd, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top);
      if (sized) invalidateFrame(hwnd);
    }
  } else if ((pos.flags & SWP_FRAMECHANGED) && visible && !(pos.flags & SWP_NOREDRAW)) {
    invalidateFrame(hwnd);
  }
  // Moving the focus can run window procedures, so the window is looked up again before its style
  // is read.
  window = findWindow(hwnd);
  if (!window) return FALSE;
  if (!(pos.flags & SWP_NOACTIVATE) && isTopLevel(*window) && (window->style & WS_VISIBLE) &&
      !(window->style & WS_DISABLED))
    SetActiveWindow(hwnd);
  pos.x = newRect.left;
  pos.y = newRect.top;
  // This comes last, so the handler finds the rectangles, style and Z order already settled. The
  // result is TRUE even if the handler destroys the window.
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

void sendSizeAndMove(HWND hwnd, const WINDOWPOS& pos) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  // The rectangle is copied before WM_MOVE goes out, so WM_SIZE reports the size from before that
  // handler ran. The casts keep the low 16 bits: a left edge of -5 travels as 0xFFFB.
  RECT client = window->client;
  if (!(pos.flags & SWP_NOCLIENTMOVE))
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
  window = findWindow(hwnd);
  if (!window || (pos.flags & SWP_NOCLIENTSIZE)) return;
  SendMessage(hwnd, WM_SIZE, sizeKind(*window),
              MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  bool wasVisible = (window->style & WS_VISIBLE) != 0;
  bool child = (window->style & WS_CHILD) != 0;
  UINT flags = SWP_NOSIZE | SWP_NOMOVE;
  // Showing or hiding a child neither raises it among its siblings nor activates it.
  if (child) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
  switch (command) {
    case SW_HIDE:
      // Hiding a hidden window sends no message at all.
      if (!wasVisible) return FALSE;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      return SetWindowPos(hwnd, 0, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER) && wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMAXIMIZED:
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      // When the state does change, the helper has also sized and shown the window, so nothing is
      // left to do here. Otherwise the plain showing below follows.
      if (minimizeOrMaximize(hwnd, command)) return wasVisible;
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    default:
      break;
  }
  window = findWindow(hwnd);
  // A window that is already visible stops here, without WM_SHOWWINDOW or a change of position.
  // The lookup is repeated because the calls above may have run its procedure.
  if (!window || (window->style & WS_VISIBLE)) return wasVisible;
  SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
  return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // SWP_NOREDRAW suppresses the invalidation of the window itself and also of what it uncovers in
  // its parent or in other windows.
  if (!repaint) flags |= SWP_NOREDRAW;
  return SetWindowPos(hwnd, 0, x, y, width, height, flags);
}

// SWP_NOACTIVATE is left out, so a visible, enabled top-level window is activated as well as
// raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL IsWindowVisible(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window && hwnd != desktopWindow().handle && isShownOnScreen(*window);
}

BOOL IsIconic(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window && (window->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window && (window->style & WS_MAXIMIZE);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* window = findWindow(hwnd);
  if (!window) return FALSE;
  bool wasDisabled = (window->style & WS_DISABLED) != 0;
  // Nothing is sent when the state already fits: enabling a window that is not disabled compares
  // false with false and returns.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    // The window is told to end any mode it is in while it is still enabled. Its handler may
    // destroy it, so the style is set through a new lookup.
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    if (Window* still = findWindow(hwnd)) still->style |= WS_DISABLED;
    // A disabled window must not keep the keyboard, and neither may a window inside it, so the
    // focus is cleared in both cases.
    if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) SetFocus(0);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window && !(window->style & WS_DISABLED);
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  Window* window = findWindow(hwnd);
  *rect = window ? toScreen(*window, window->rect) : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND hwnd, RECT* rect) {
  Window* window = findWindow(hwnd);
  if (!window) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  *rect = RECT{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
}

void ClientToScreen(HWND hwnd, POINT* point) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  POINT origin = clientOriginOnScreen(*window);
  point->x += origin.x;
  point->y += origin.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  POINT origin = clientOriginOnScreen(*window);
  point->x -= origin.x;
  point->y -= origin.y;
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  // Each point goes through screen coordinates, and a zero handle stands for the screen on its
  // side. From a client origin of (100, 50) to one of (90, 40), the point (10, 10) becomes (110,
  // 60) and then (20, 20).
  for (UINT i = 0; i < count; ++i) {
    if (from) ClientToScreen(from, &points[i]);
    if (to) ScreenToClient(to, &points[i]);
  }
}

HWND windowAtPoint(POINT point, const std::vector<HWND>& passThrough) {
  // Disabled windows are accepted at the top level but skipped further down. A disabled child
  // therefore yields a sibling beneath it or its parent, while a disabled top-level window is
  // still found.
  HWND found = childAt(desktopWindow(), point, false, passThrough);
  while (Window* window = findWindow(found)) {
    // Each level converts the original screen point afresh, since a child's rectangle is in the
    // client coordinates of its own parent.
    POINT local = point;
    ScreenToClient(found, &local);
    HWND child = childAt(*window, local, true, passThrough);
    if (child == 0) break;
    found = child;
  }
  return found;
}

HWND WindowFromPoint(POINT point) { return windowAtPoint(point, {}); }

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Window* window = findWindow(parent);
  if (!window) return 0;
  RECT client;
  GetClientRect(parent, &client);
  if (!PtInRect(&client, point)) return 0;
  // Unlike windowAtPoint, this looks one level down only and accepts hidden and disabled children
  // too.
  for (HWND child : window->children) {
    Window* candidate = findWindow(child);
    if (candidate && PtInRect(&candidate->rect, point)) return child;
  }
  return parent;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
  ScrollBarState* state = scrollBarOf(hwnd, bar);
  if (!state) return 0;
  int old = state->position;
  // The limits are sorted because std::clamp needs the lower one first, and a range may be given
  // backwards. With a range of 100 to 0, position 120 becomes 100.
  state->position = std::clamp(position, std::min(state->minimum, state->maximum), std::max(state->minimum, state->maximum));
  if (redraw) redrawBar(hwnd, bar);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarState* state = scrollBarOf(hwnd, bar);
  return state ? state->position : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
  ScrollBarState* state = scrollBarOf(hwnd, bar);
  if (!state) return;
  state->minimum = minimum;
  state->maximum = maximum;
  // The old position is pulled into the new range: 80 becomes 50 when the range turns into 0 to
  // 50.
  state->position = std::clamp(state->position, std::min(minimum, maximum), std::max(minimum, maximum));
  // Changing the bar's style can send messages that destroy the window, so `state` must not be
  // used after this call.
  if (bar != SB_CTL) setStandardBarShown(hwnd, bar, minimum != maximum);
  if (redraw) redrawBar(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
  ScrollBarState* state = scrollBarOf(hwnd, bar);
  *minimum = state ? state->minimum : 0;
  *maximum = state ? state->maximum : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  // A scroll-bar control is a window of its own and is shown as one; the standard bars exist only
  // as style bits, and SB_BOTH switches the two together.
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  setStandardBarShown(hwnd, bar, show != FALSE);
}
