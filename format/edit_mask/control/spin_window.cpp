// The spin window: pressing, holding with timer 1, pausing while the pointer
// is off the spin, and the drawing of its two buttons.
#include "format/edit_mask/control/spin_window.h"

#include <algorithm>

#include "format/edit_mask/control/code_table.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/spin_step.h"
#include "format/edit_mask/mask_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Turns mouse and timer messages on the spin window into value steps and paints its two buttons.
// The direction travels through flag bits in the record shared with the edit: a press sets one
// bit, emSpinStep reads it, and drawing shows that half pushed in. Creating the spin passes the
// record along as the creation parameter, and the window procedure stores it on WM_CREATE, so
// messages that come earlier get default handling. Destroying the spin also frees the range text
// and code table kept in the record.
constexpr uint16_t kPressedHalves = EM_FLAG_SPIN_UP | EM_FLAG_SPIN_DOWN;
constexpr uint16_t kRememberedHalves = EM_FLAG_SPIN_UP_REMEMBERED | EM_FLAG_SPIN_DOWN_REMEMBERED;

int heightOf(const RECT& rect) { return rect.bottom - rect.top; }

void deleteBitmaps(EditMaskRecord* record) {
  for (HGDIOBJ& bitmap : record->spinBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = 0;
  }
}

// Draws a line through `count` points in the system colour `colour`.
void polyline(HDC hdc, int colour, std::initializer_list<POINT> points) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
  HGDIOBJ previous = SelectObject(hdc, pen);
  bool first = true;
  for (const POINT& point : points) {
    if (first) MoveTo(hdc, point.x, point.y);
    else LineTo(hdc, point.x, point.y);
    first = false;
  }
  // The old pen goes back first, because GDI must not delete an object still selected into a
  // device context.
  SelectObject(hdc, previous);
  DeleteObject(pen);
}

// A button face `width` x `height`: raised (highlight above and left,
// shadow below and right) or pressed (a shadow above and left).
HBITMAP makeButtonBitmap(HDC hdc, int width, int height, bool pressed) {
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, width, height);
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
  HBRUSH grey = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
  HGDIOBJ previousBrush = SelectObject(memory, grey);
  HGDIOBJ previousPen = SelectObject(memory, GetStockObject(BLACK_PEN));
  Rectangle(memory, 0, 0, width, height);
  SelectObject(memory, previousPen);
  SelectObject(memory, previousBrush);
  DeleteObject(grey);
  int right = width;
  int bottom = height;
  if (pressed) {
    polyline(memory, COLOR_BTNSHADOW, {{1, bottom - 1}, {1, 1}, {right - 1, 1}});
  } else {
    polyline(memory, COLOR_BTNHIGHLIGHT, {{1, bottom - 2}, {1, 1}, {right - 2, 1}});
    // LineTo leaves out its end point, so aiming at x 0 ends this shadow at column 1, inside the
    // black frame, and the inner one below ends at column 2.
    polyline(memory, COLOR_BTNSHADOW, {{right - 2, 1}, {right - 2, bottom - 2}, {0, bottom - 2}});
    polyline(memory, COLOR_BTNSHADOW, {{right - 3, 2}, {right - 3, bottom - 3}, {1, bottom - 3}});
  }
  SelectObject(memory, previousBitmap);
  DeleteDC(memory);
  return bitmap;
}

void drawBitmap(HDC hdc, HBITMAP bitmap, int x, int y, int width, int height) {
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(hdc, x, y, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

void triangle(HDC hdc, POINT a, POINT b, POINT c) {
  const POINT points[] = {a, b, c};
  HGDIOBJ previousBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ previousPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  Polygon(hdc, points, 3);
  SelectObject(hdc, previousPen);
  SelectObject(hdc, previousBrush);
}

// While the mouse is captured the pointer may be left of or above the window. The halves of lParam
// are therefore read as signed: 0xFFFF is -1, not 65535. PtInRect counts the right and bottom
// edges as outside.
bool pointInClient(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
              static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
  return PtInRect(&client, point) != FALSE;
}

void invalidateSpin(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// The direction bit must be set before emSpinStep, which reads it from the record. The first step
// comes at once and the timer supplies the repeats.
void buttonDown(HWND window, EditMaskRecord* record, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  record->flags &= static_cast<uint16_t>(~(kPressedHalves | kRememberedHalves));
  // With a client height of 21 the split is at 10: rows 0 to 9 step up, rows 10 to 20 step down.
  record->flags |= y < heightOf(client) / 2 ? EM_FLAG_SPIN_UP : EM_FLAG_SPIN_DOWN;
  // Capture keeps moves and the release coming here when the pointer is outside, so that buttonUp
  // can end the tracking.
  SetCapture(window);
  record->flags |= EM_FLAG_SPIN_TRACKING;
  SetFocus(record->editWindow);
  emSpinStep(record);
  SetTimer(window, EM_SPIN_TIMER, EM_SPIN_REPEAT_MS, nullptr);
}

// Moves the held direction between the pressed and the remembered bits as the pointer crosses the
// edge. The timer keeps running outside, but finds no pressed bit and makes no step. Moves without
// a preceding press are ignored.
void mouseMove(HWND window, EditMaskRecord* record, LPARAM lParam) {
  if (!(record->flags & EM_FLAG_SPIN_TRACKING)) return;
  bool inside = pointInClient(window, lParam);
  if ((record->flags & kPressedHalves) && !inside) {
    record->flags &= static_cast<uint16_t>(~kRememberedHalves);
    if (record->flags & EM_FLAG_SPIN_UP) record->flags |= EM_FLAG_SPIN_UP_REMEMBERED;
    else record->flags |= EM_FLAG_SPIN_DOWN_REMEMBERED;
    record->flags &= static_cast<uint16_t>(~kPressedHalves);
  } else if (!(record->flags & kPressedHalves) && inside) {
    if (record->flags & EM_FLAG_SPIN_UP_REMEMBERED) record->flags |= EM_FLAG_SPIN_UP;
    if (record->flags & EM_FLAG_SPIN_DOWN_REMEMBERED) record->flags |= EM_FLAG_SPIN_DOWN;
  }
}

void buttonUp(HWND window, EditMaskRecord* record) {
  record->flags &= static_cast<uint16_t>(~(kPressedHalves | kRememberedHalves | EM_FLAG_SPIN_TRACKING));
  if (GetCapture() == window) ReleaseCapture();
  KillTimer(window, EM_SPIN_TIMER);
}

// Runs on WM_DESTROY, whether the spin is removed alone or together with its parent. The pointers
// are nulled because the record can outlive the spin: emDestroySpin goes on using it after
// DestroyWindow returns.
void destroy(HWND window, EditMaskRecord* record) {
  deleteBitmaps(record);
  if (record->spinRangeText != nullptr) shPoolFree(record->pool, record->spinRangeText);
  record->spinRangeText = nullptr;
  emFreeCodeTable(record->codeTable);
  record->codeTable = nullptr;
  emRemoveRecord(window);
}

}  // namespace

LRESULT CALLBACK emSpinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    emSetRecord(window, static_cast<EditMaskRecord*>(create->lpCreateParams));
    return 0;
  }
  EditMaskRecord* record = emGetRecord(window);
  if (record == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      destroy(window, record);
      return 0;
    case WM_SETREDRAW:
      if (wParam) ShowWindow(window, SW_HIDE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(window, &paint);
      emDrawSpin(record->editWindow, hdc, nullptr);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      buttonDown(window, record, lParam);
      break;
    case WM_TIMER:
      if (wParam != EM_SPIN_TIMER) return 0;
      if (record->flags & kPressedHalves) emSpinStep(record);
      break;
    case WM_MOUSEMOVE:
      mouseMove(window, record, lParam);
      break;
    case WM_LBUTTONUP:
      buttonUp(window, record);
      break;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
  // The record may be gone when a step's notification destroyed the edit.
  if (IsWindow(window)) invalidateSpin(window);
  return 0;
}

// Height 21 gives 14 + 2 = 16. Heights 7 and 8 both give 7, the first by the minimum and the
// second as 5 + 2, unless the scroll bar width sets a lower limit.
int emSpinWindowWidth(int height) {
  int third = 2 * height / 3;
  int width = third <= 4 ? 7 : third + 2;
  return std::min(width, GetSystemMetrics(SM_CXVSCROLL) + 2);
}

int emSpinButtonWidth(HWND maskEdit, const RECT* rect) {
  RECT client{0, 0, 0, 0};
  if (rect == nullptr) {
    EditMaskRecord* record = emGetRecord(maskEdit);
    if (record != nullptr && record->spinWindow) GetClientRect(record->spinWindow, &client);
    rect = &client;
  }
  int width = emSpinWindowWidth(heightOf(*rect));
  return width % 2 != 0 ? width + 1 : width;
}

void emCreateSpin(HWND maskEdit) {
  EditMaskRecord* record = emGetRecord(maskEdit);
  if (record == nullptr || record->spinWindow) return;
  std::string kept = emText(record);
  RECT bounds;
  GetWindowRect(maskEdit, &bounds);
  // An edit of no size gets no spin; spinWindow stays 0, so a later call can still create it.
  if (IsRectEmpty(&bounds)) return;
  RECT client;
  GetClientRect(maskEdit, &client);
  int width = emSpinWindowWidth(heightOf(client));
  record->spinWindow = CreateWindow(EM_SPIN_CLASS, "", WS_CHILD | WS_VISIBLE, client.right - width, client.top,
                                    width, heightOf(client), maskEdit, 0, shGetLibraryInstance(),
                                    record);
  RECT format = client;
  format.right = std::max(client.left, client.right - width);
  emBase(record, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
  if (!kept.empty()) emSetText(record, kept.c_str());
}

void emDestroySpin(HWND maskEdit) {
  EditMaskRecord* record = emGetRecord(maskEdit);
  if (record == nullptr || !record->spinWindow) return;
  std::string kept = emText(record);
  HWND spin = record->spinWindow;
  // Cleared before DestroyWindow, which sends WM_DESTROY synchronously, so code run during the
  // destruction no longer finds the spin in the record.
  record->spinWindow = 0;
  DestroyWindow(spin);
  RECT client;
  GetClientRect(maskEdit, &client);
  emBase(record, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&client));
  if (!kept.empty()) emSetText(record, kept.c_str());
}

void emSetBackColor(HWND maskEdit, COLORREF colour) {
  if (EditMaskRecord* record = emGetRecord(maskEdit)) record->spinBackColor = colour;
}

// A given rectangle needs no spin window, only a record, so a spin can be painted where none
// exists. Nothing is drawn at zero height.
void emDrawSpin(HWND maskEdit, HDC hdc, const RECT* rect) {
  EditMaskRecord* record = emGetRecord(maskEdit);
  if (record == nullptr) return;
  RECT area{0, 0, 0, 0};
  if (rect != nullptr) area = *rect;
  else if (record->spinWindow) GetClientRect(record->spinWindow, &area);
  int h = heightOf(area);
  if (h <= 0) return;
  // Zero means no background, so black, whose value is also 0, counts as none.
  if (record->spinBackColor != 0) {
    HBRUSH brush = CreateSolidBrush(record->spinBackColor);
    HPEN pen = CreatePen(PS_SOLID, 1, record->spinBackColor);
    HGDIOBJ previousBrush = SelectObject(hdc, brush);
    HGDIOBJ previousPen = SelectObject(hdc, pen);
    Rectangle(hdc, area.left, area.top, area.right, area.bottom);
    SelectObject(hdc, previousPen);
    SelectObject(hdc, previousBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  int b = 2 * h / 3;
  if (b <= 4) b = 5;
  b = std::min(b, GetSystemMetrics(SM_CXVSCROLL));
  if (b % 2 != 0) ++b;
  int half = h / 2;
  int left = area.right - b;
  int upperTop = area.top;
  // An odd height leaves a spare row between the buttons: with 21, each is 10 high, the upper
  // starts at 0 and the lower at 11.
  int lowerTop = area.top + half + (h % 2);
  // The bitmaps are rebuilt on each draw, because one record may serve rectangles of different
  // sizes.
  deleteBitmaps(record);
  record->spinBitmaps[0] = makeButtonBitmap(hdc, b, half, false);
  record->spinBitmaps[1] = makeButtonBitmap(hdc, b, half, true);
  bool upPressed = (record->flags & EM_FLAG_SPIN_UP) != 0;
  bool downPressed = (record->flags & EM_FLAG_SPIN_DOWN) != 0;
  drawBitmap(hdc, record->spinBitmaps[upPressed ? 1 : 0], left, upperTop, b, half);
  drawBitmap(hdc, record->spinBitmaps[downPressed ? 1 : 0], left, lowerTop, b, half);
  int q = b / 4;
  // With a 14 by 10 button q is 3 and the margin 3: the upper tip lies on row 3 and its base on
  // row 6.
  int margin = (half - q) / 2;
  int tipX = area.right - b / 2;
  int shift = upPressed ? 1 : 0;
  POINT upTip{tipX + shift, upperTop + margin + shift};
  triangle(hdc, upTip, POINT{upTip.x - q, upTip.y + q}, POINT{upTip.x + q, upTip.y + q});
  shift = downPressed ? 1 : 0;
  int downHalf = (b / 2) / 2;
  // Measured from the bottom edge, whose row is itself excluded: at height 21 the tip is on row 21
  // - 3 - 1 = 17 and the base on row 14.
  POINT downTip{tipX + shift, area.bottom - margin - 1 + shift};
  triangle(hdc, downTip, POINT{downTip.x - downHalf, downTip.y - q}, POINT{downTip.x + downHalf, downTip.y - q});
}
