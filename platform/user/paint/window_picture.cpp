// Capturing a window: its pixels in its top-level window's surface, the
// caret inverted over them as the screen shows it, and the pop-ups that the
// top-level window owns copied over in their Z order.
#include "platform/user/paint/window_picture.h"

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/window_dc.h"
#include "platform/user/windows/window_internal.h"

namespace {

bool ownedBy(const Window& window, HWND owner) {
  for (const Window* current = &window; current && current->owner; current = findWindow(current->owner))
    if (current->owner == owner) return true;
  return false;
}

// The shown pop-ups in front of `top` that it owns, the farthest first.
std::vector<HWND> ownedPopupsInFront(HWND top) {
  std::vector<HWND> popups;
  for (HWND other : desktopWindow().children) {
    if (other == top) break;
    Window* window = findWindow(other);
    if (window && (window->style & WS_VISIBLE) && ownedBy(*window, top)) popups.insert(popups.begin(), other);
  }
  return popups;
}

// Copies the surface of the top-level window `from` into `picture`, whose
// (0, 0) lies at `pictureOrigin` in screen coordinates.
void copyTopLevel(Window& from, const std::shared_ptr<Surface>& picture, POINT pictureOrigin) {
  std::shared_ptr<Surface> pixels = topLevelSurface(from);
  if (!pixels) return;
  HDC source = createSurfaceDC(pixels, {0, 0}, Region(RECT{0, 0, pixels->width, pixels->height}));
  HDC target = createSurfaceDC(picture, {0, 0}, Region(RECT{0, 0, picture->width, picture->height}));
  BitBlt(target, from.rect.left - pictureOrigin.x, from.rect.top - pictureOrigin.y, pixels->width, pixels->height,
         source, 0, 0, SRCCOPY);
  DeleteDC(target);
  DeleteDC(source);
}

// Inverts the caret where its window may paint, when it is shown in `top`.
void invertCaret(HWND top, const std::shared_ptr<Surface>& picture, POINT pictureOrigin) {
  CaretState caret = caretState();
  Window* owner = findWindow(caret.window);
  Window* topWindow = findWindow(top);
  if (!caret.visible || !owner || !topWindow || topLevelOf(caret.window) != top) return;
  POINT origin = areaOrigin(*owner, WindowDCArea::Client);
  Region visible = paintableRegion(*owner, WindowDCArea::Client);
  visible.intersect(Region(RECT{origin.x + caret.position.x, origin.y + caret.position.y,
                                origin.x + caret.position.x + caret.width, origin.y + caret.position.y + caret.height}));
  visible.translate(topWindow->rect.left - pictureOrigin.x, topWindow->rect.top - pictureOrigin.y);
  HDC hdc = createSurfaceDC(picture, {0, 0}, visible);
  RECT box = visible.box();
  PatBlt(hdc, box.left, box.top, box.right - box.left, box.bottom - box.top, DSTINVERT);
  DeleteDC(hdc);
}

}  // namespace

std::shared_ptr<Surface> captureWindow(HWND hwnd) {
  if (!IsWindowVisible(hwnd)) return nullptr;
  HWND top = topLevelOf(hwnd);
  UpdateWindow(top);
  for (HWND popup : ownedPopupsInFront(top)) UpdateWindow(popup);
  Window* window = findWindow(hwnd);
  Window* topWindow = findWindow(top);
  if (!window || !topWindow) return nullptr;
  RECT rect;
  GetWindowRect(hwnd, &rect);
  auto picture = makeSurface(rect.right - rect.left, rect.bottom - rect.top, 24, RGB(255, 255, 255));
  if (!picture) return nullptr;
  POINT origin{rect.left, rect.top};
  copyTopLevel(*topWindow, picture, origin);
  invertCaret(top, picture, origin);
  for (HWND popup : ownedPopupsInFront(top))
    if (Window* popupWindow = findWindow(popup)) copyTopLevel(*popupWindow, picture, origin);
  return picture;
}

BOOL writeWindowPng(HWND hwnd, const char* path) {
  std::shared_ptr<Surface> picture = captureWindow(hwnd);
  return picture && path && writeSurfacePng(*picture, path);
}
