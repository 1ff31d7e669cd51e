// Scroll bars: the "scrollbar" control and the standard bars of windows
// with WS_HSCROLL or WS_VSCROLL, their shape and their drawing. A press on an
// arrow, on the page area or on the thumb (then dragged) becomes the
// WM_HSCROLL or WM_VSCROLL codes a person's hand makes; the owner moves the
// position itself.
#include <algorithm>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"

namespace {

// Paints scroll bars and turns mouse presses on them into scroll messages. Painting and hit
// testing both take their measurements from barGeometry, so the same rectangle and state give the
// same parts to the eye and to the mouse. A control keeps its range and position in its window
// data, a standard bar in the Window itself, and barState hides the difference. scrollBarProc
// hands a press to trackScrollBar, which runs its own message loop and sends the codes before it
// returns.
struct ScrollBarControl : WindowData {
  ScrollBarState bar;
};

// Offsets count pixels from the bar's top or left end, so thumbStart already includes the first
// arrow.
struct BarGeometry {
  RECT rect;
  bool vertical;
  int length;
  int arrow;
  int thumbSize;
  int thumbStart;
  bool hasThumb;  // not for an empty range
};

// Standard bars lie just outside the client area. In screen coordinates, a 100 by 80 client at
// (10, 20) has its vertical bar from x 110 and from y 20 to 100.
RECT standardBarRect(const Window& window, int bar) {
  POINT origin = clientOriginOnScreen(window);
  int width = window.client.right - window.client.left;
  int height = window.client.bottom - window.client.top;
  if (bar == SB_VERT) return RECT{origin.x + width, origin.y, origin.x + width + GetSystemMetrics(SM_CXVSCROLL), origin.y + height};
  return RECT{origin.x, origin.y + height, origin.x + width, origin.y + height + GetSystemMetrics(SM_CYHSCROLL)};
}

// The parts of a bar filling `rect`: two square arrows at the ends and the
// thumb between them at the position's share of the travel.
BarGeometry barGeometry(const RECT& rect, bool vertical, const ScrollBarState& state) {
  BarGeometry shape{};
  shape.rect = rect;
  shape.vertical = vertical;
  int width = shape.rect.right - shape.rect.left;
  int height = shape.rect.bottom - shape.rect.top;
  shape.length = shape.vertical ? height : width;
  // Half the length is the limit, so the arrows of a short bar meet instead of overlapping: 17
  // wide and 20 long gives two arrows of 10, no track and no thumb.
  shape.arrow = std::min(shape.vertical ? width : height, shape.length / 2);
  int track = std::max(0, shape.length - 2 * shape.arrow);
  shape.thumbSize = std::min(shape.arrow, track);
  int range = state.maximum - state.minimum;
  int travel = track - shape.thumbSize;
  // A 17 by 200 bar has a travel of 200 - 34 - 17 = 149, so position 50 in 0 to 100 puts the thumb
  // at 17 + 50 * 149 / 100 = 91. An empty range must skip the division.
  shape.thumbStart = shape.arrow + (range > 0 ? (state.position - state.minimum) * travel / range : 0);
  shape.hasThumb = state.maximum != state.minimum && shape.thumbSize > 0;
  return shape;
}

// The shape of a bar on the screen.
BarGeometry geometry(const Window& window, int bar, const ScrollBarState& state) {
  if (bar != SB_CTL) return barGeometry(standardBarRect(window, bar), bar == SB_VERT, state);
  RECT rect;
  GetWindowRect(window.handle, &rect);
  return barGeometry(rect, (window.style & SBS_VERT) != 0, state);
}

// A part of a bar: `start` to `end` along it, the whole bar across.
RECT partRect(const BarGeometry& shape, int start, int end) {
  const RECT& bar = shape.rect;
  if (shape.vertical) return RECT{bar.left, bar.top + start, bar.right, bar.top + end};
  return RECT{bar.left + start, bar.top, bar.left + end, bar.bottom};
}


int offsetAlong(const BarGeometry& shape, POINT screen) {
  return shape.vertical ? screen.y - shape.rect.top : screen.x - shape.rect.left;
}

// Reverses barGeometry, taking the pointer as the middle of the thumb. On a 17 by 200 bar with
// range 0 to 100, offset 150 gives 150 - 17 - 8 = 125, then 125 * 100 / 149 = 83. The clamp keeps
// a pointer beyond the ends within the range, and a travel of at least 1 avoids dividing by zero.
int positionAt(const BarGeometry& shape, const ScrollBarState& state, int offset) {
  int travel = std::max(1, shape.length - 2 * shape.arrow - shape.thumbSize);
  int range = state.maximum - state.minimum;
  int along = std::clamp(offset - shape.arrow - shape.thumbSize / 2, 0, travel);
  return state.minimum + along * range / travel;
}

// The result points into the window's own data, so it must be fetched again after anything that
// may destroy the window.
ScrollBarState* barState(HWND hwnd, int bar) {
  Window* window = findWindow(hwnd);
  if (!window) return nullptr;
  if (bar == SB_CTL) return scrollBarControlState(hwnd);
  return bar == SB_VERT ? &window->verticalBar : &window->horizontalBar;
}

}  // namespace

void drawScrollBar(HDC hdc, const RECT& rect, bool vertical, const ScrollBarState& state, HBRUSH track) {
  BarGeometry shape = barGeometry(rect, vertical, state);
  FrameRect(hdc, &rect, systemColorBrush(COLOR_WINDOWFRAME));
  RECT inside = partRect(shape, shape.arrow, shape.length - shape.arrow);
  // Shrinks the track across the bar, so that filling it leaves the frame's long sides visible.
  InflateRect(&inside, vertical ? -1 : 0, vertical ? 0 : -1);
  FillRect(hdc, &inside, track);
  RECT first = partRect(shape, 0, shape.arrow);
  RECT last = partRect(shape, shape.length - shape.arrow, shape.length);
  drawRaisedBox(hdc, first, false);
  drawRaisedBox(hdc, last, false);
  drawArrow(hdc, first, vertical ? ArrowDirection::Up : ArrowDirection::Left, COLOR_BTNTEXT, false);
  drawArrow(hdc, last, vertical ? ArrowDirection::Down : ArrowDirection::Right, COLOR_BTNTEXT, false);
  if (shape.hasThumb) drawRaisedBox(hdc, partRect(shape, shape.thumbStart, shape.thumbStart + shape.thumbSize), false);
}

ScrollBarState* scrollBarControlState(HWND hwnd) {
  auto* control = windowData<ScrollBarControl>(hwnd);
  return control ? &control->bar : nullptr;
}

void trackScrollBar(HWND hwnd, int bar, POINT screenPoint) {
  Window* window = findWindow(hwnd);
  ScrollBarState* state = barState(hwnd, bar);
  if (!window || !state) return;
  BarGeometry shape = geometry(*window, bar, *state);
  // A control reports to its parent and names itself in the high word of lParam; a standard bar
  // reports to its own window with 0 there.
  HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
  UINT message = shape.vertical ? WM_VSCROLL : WM_HSCROLL;
  HWND control = bar == SB_CTL ? hwnd : 0;
  auto send = [&](WPARAM code, int position) {
    SendMessage(target, message, code, MAKELPARAM(static_cast<WORD>(position), control));
  };
  int offset = offsetAlong(shape, screenPoint);
  bool onThumb = shape.hasThumb && offset >= shape.thumbStart && offset < shape.thumbStart + shape.thumbSize;
  if (offset < shape.arrow) send(SB_LINEUP, 0);
  else if (offset >= shape.length - shape.arrow) send(SB_LINEDOWN, 0);
  else if (!onThumb) send(offset < shape.thumbStart ? SB_PAGEUP : SB_PAGEDOWN, 0);
  int dragged = state->position;
  SetCapture(hwnd);
  MSG msg;
  // The loop ends at the button's release or when no mouse message is found. Other mouse messages
  // are removed and dropped, as are moves when the press missed the thumb.
  while (PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message != WM_MOUSEMOVE || !onThumb) continue;
    // The handler of the last SB_THUMBTRACK may have destroyed the window or changed its range, so
    // the state is looked up for each move.
    state = barState(hwnd, bar);
    if (!state) break;
    dragged = positionAt(shape, *state, offsetAlong(shape, msg.pt));
    send(SB_THUMBTRACK, dragged);
  }
  // A handler may have given the capture to another window, which must keep it.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  // Without a move, dragged is still the position read before the loop.
  if (onThumb) send(SB_THUMBPOSITION, dragged);
  send(SB_ENDSCROLL, 0);
}

LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      if (Window* window = findWindow(hwnd)) window->data = std::make_unique<ScrollBarControl>();
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
      // Reports the background as erased, because WM_PAINT covers the whole bar.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      if (ScrollBarState* state = scrollBarControlState(hwnd)) {
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH track = controlColors(GetParent(hwnd), hwnd, hdc, CTLCOLOR_SCROLLBAR);
        drawScrollBar(hdc, client, (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0, *state, track);
      }
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click and
    // must scroll as well.
    case WM_LBUTTONDBLCLK: {
      POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                  static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
      ClientToScreen(hwnd, &point);
      trackScrollBar(hwnd, SB_CTL, point);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
