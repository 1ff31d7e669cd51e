// Window device contexts: each top-level window owns a surface the size of
// its window rectangle, and its children draw into it at their places. A DC
// of a window draws in the part of that surface the window may paint, found
// from the tree and the clipping styles as Windows finds a visible region.
// GetDC, GetWindowDC and ReleaseDC live here; the screen (GetDC(0)) is the
// GDI's screen surface.
#include "platform/user/paint/window_dc.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window_internal.h"

namespace {

struct HandedOutDC {
  HDC hdc;
  HWND hwnd;
};

std::vector<HandedOutDC>& handedOut() {
  static std::vector<HandedOutDC> dcs;
  return dcs;
}

// The screen position of the client origin of the window's parent: what
// its window and client rectangles are relative to.
POINT parentOrigin(const Window& window) {
  Window* parent = findWindow(window.parent);
  return parent ? clientOriginOnScreen(*parent) : POINT{0, 0};
}

// A rectangle in the parent's client coordinates of `window`, in the
// coordinates of the surface of `top`.
RECT inSurface(const Window& window, RECT rect, const Window& top) {
  POINT origin = parentOrigin(window);
  OffsetRect(&rect, origin.x - top.rect.left, origin.y - top.rect.top);
  return rect;
}

bool shows(const Window* window) { return window && (window->style & WS_VISIBLE); }

// The area of `window` in its top-level surface, less what its clipping
// styles and those of its ancestors keep out.
Region visibleArea(const Window& window, WindowDCArea area, bool clipChildren) {
  Window* top = findWindow(topLevelOf(window.handle));
  if (!top || !isShownOnScreen(window) || (top->style & WS_MINIMIZE)) return Region();
  Region region(inSurface(window, area == WindowDCArea::Client ? window.client : window.rect, *top));
  if (clipChildren) {
    for (HWND childHandle : window.children) {
      Window* child = findWindow(childHandle);
      if (shows(child)) region.subtract(Region(inSurface(*child, child->rect, *top)));
    }
  }
  for (const Window* current = &window; !isTopLevel(*current);) {
    const Window* parent = findWindow(current->parent);
    if (!parent) return Region();
    if (current->style & WS_CLIPSIBLINGS) {
      for (HWND siblingHandle : parent->children) {
        if (siblingHandle == current->handle) break;
        Window* sibling = findWindow(siblingHandle);
        if (shows(sibling)) region.subtract(Region(inSurface(*sibling, sibling->rect, *top)));
      }
    }
    region.intersect(Region(inSurface(*parent, parent->client, *top)));
    current = parent;
  }
  return region;
}

bool isDesktop(HWND hwnd) { return hwnd == 0 || hwnd == desktopWindow().handle; }

HDC screenDC(const Region* limit) {
  Region visible(RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
  if (limit) visible.intersect(*limit);
  return createWindowSurfaceDC(screenSurface(), {0, 0}, visible);
}

// A DC of the window's area over `visible` (surface coordinates), not
// recorded as handed out; ended with deleteWindowSurfaceDC.
HDC makeWindowDC(Window& window, WindowDCArea area, Region visible) {
  Window* top = findWindow(topLevelOf(window.handle));
  if (!top) return 0;
  POINT origin = areaOrigin(window, area);
  visible.translate(-origin.x, -origin.y);
  return createWindowSurfaceDC(topLevelSurface(*top), origin, visible);
}

}  // namespace

std::shared_ptr<Surface> topLevelSurface(Window& top) {
  int width = std::max(1, static_cast<int>(top.rect.right - top.rect.left));
  int height = std::max(1, static_cast<int>(top.rect.bottom - top.rect.top));
  if (top.surface && top.surface->width == width && top.surface->height == height) return top.surface;
  std::shared_ptr<Surface> made = makeSurface(width, height, 24, RGB(255, 255, 255));
  if (made && top.surface) {
    // What the window showed stays where it was until it is repainted.
    int keptWidth = std::min(width, top.surface->width);
    for (int y = 0; y < std::min(height, top.surface->height); ++y)
      std::copy_n(top.surface->row(y), keptWidth, made->row(y));
  }
  top.surface = made;
  return made;
}

POINT areaOrigin(const Window& window, WindowDCArea area) {
  Window* top = findWindow(topLevelOf(window.handle));
  if (!top) return POINT{0, 0};
  RECT rect = inSurface(window, area == WindowDCArea::Client ? window.client : window.rect, *top);
  return POINT{rect.left, rect.top};
}

Region paintableRegion(const Window& window, WindowDCArea area) {
  // A class with CS_PARENTDC draws with its parent's visible region: its
  // DCs are clipped by the parent, never by its own client area.
  Window* parent = findWindow(window.parent);
  bool parentDC = area == WindowDCArea::Client && (window.windowClass->style & CS_PARENTDC) && (window.style & WS_CHILD);
  if (parentDC && parent && isShownOnScreen(window)) return visibleArea(*parent, WindowDCArea::Client, false);
  return visibleArea(window, area, (window.style & WS_CLIPCHILDREN) != 0);
}

HDC acquireWindowDC(HWND hwnd, WindowDCArea area, const Region* limit) {
  HDC hdc = 0;
  if (isDesktop(hwnd)) {
    hdc = screenDC(limit);
  } else {
    Window* window = findWindow(hwnd);
    if (!window) return 0;
    Region visible = paintableRegion(*window, area);
    if (limit) {
      Region wanted = *limit;
      POINT origin = areaOrigin(*window, area);
      wanted.translate(origin.x, origin.y);
      visible.intersect(wanted);
    }
    hdc = makeWindowDC(*window, area, std::move(visible));
  }
  if (hdc) handedOut().push_back(HandedOutDC{hdc, hwnd});
  return hdc;
}

bool releaseWindowDC(HDC hdc) {
  auto& dcs = handedOut();
  auto found = std::find_if(dcs.begin(), dcs.end(), [hdc](const HandedOutDC& dc) { return dc.hdc == hdc; });
  if (found == dcs.end()) return false;
  dcs.erase(found);
  deleteWindowSurfaceDC(hdc);
  return true;
}

void forgetWindowDCs(HWND hwnd) {
  auto& dcs = handedOut();
  for (const HandedOutDC& dc : dcs)
    if (dc.hwnd == hwnd) deleteWindowSurfaceDC(dc.hdc);
  dcs.erase(std::remove_if(dcs.begin(), dcs.end(), [hwnd](const HandedOutDC& dc) { return dc.hwnd == hwnd; }), dcs.end());
}

bool moveWindowPixels(HWND hwnd, int dx, int dy, const RECT& rect, const RECT& clip, bool withChildren) {
  Window* window = findWindow(hwnd);
  if (!window || !isShownOnScreen(*window)) return false;
  bool clipChildren = !withChildren && (window->style & WS_CLIPCHILDREN);
  HDC hdc = makeWindowDC(*window, WindowDCArea::Client, visibleArea(*window, WindowDCArea::Client, clipChildren));
  if (!hdc) return false;
  ScrollDC(hdc, dx, dy, &rect, &clip, 0, nullptr);
  deleteWindowSurfaceDC(hdc);
  return true;
}

HDC GetDC(HWND hwnd) { return acquireWindowDC(hwnd, WindowDCArea::Client, nullptr); }

HDC GetWindowDC(HWND hwnd) { return acquireWindowDC(hwnd, WindowDCArea::Window, nullptr); }

int ReleaseDC(HWND, HDC hdc) { return releaseWindowDC(hdc) ? 1 : 0; }
