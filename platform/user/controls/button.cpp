// The "button" class: push buttons (default or not), check boxes (two or
// three states, automatic or not), radio buttons and group boxes. A press
// is a mouse press and release inside the button, or Space; it toggles an
// automatic button, checks an automatic radio button (clearing the others
// of its group) and tells the parent BN_CLICKED. Nothing is drawn yet.
#include "platform/user/controls.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"

namespace {

struct ButtonState : WindowData {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
};

DWORD buttonType(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool isPushButton(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW; }

bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void setPushed(HWND hwnd, ButtonState& state, bool pushed) {
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Unchecks the other automatic radio buttons of the group.
void clearGroup(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
       other = GetNextDlgGroupItem(parent, other, FALSE)) {
    if (buttonType(other) == BS_AUTORADIOBUTTON) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void click(HWND hwnd) {
  DWORD type = buttonType(hwnd);
  auto* state = windowData<ButtonState>(hwnd);
  if (!state) return;
  if (type == BS_AUTOCHECKBOX) SendMessage(hwnd, BM_SETCHECK, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  if (type == BS_AUTO3STATE) SendMessage(hwnd, BM_SETCHECK, (state->check + 1) % 3, 0);
  if (type == BS_AUTORADIOBUTTON) {
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    clearGroup(hwnd);
  }
  notifyParent(hwnd, BN_CLICKED);
}

LRESULT dialogCode(HWND hwnd) {
  DWORD type = buttonType(hwnd);
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (isPushButton(type)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (isRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

bool pointInClient(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
  return PtInRect(&client, point);
}

}  // namespace

void pressButton(HWND button) { click(button); }

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (Window* window = findWindow(hwnd)) window->data = std::make_unique<ButtonState>();
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* state = windowData<ButtonState>(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  DWORD type = buttonType(hwnd);
  switch (message) {
    case WM_NCHITTEST:
      return type == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      return dialogCode(hwnd);
    case BM_GETCHECK:
      return state->check;
    case BM_SETCHECK: {
      UINT wanted = static_cast<UINT>(wParam);
      if (type == BS_3STATE || type == BS_AUTO3STATE) wanted = wanted > 2 ? BST_CHECKED : wanted;
      else wanted = wanted ? BST_CHECKED : BST_UNCHECKED;
      if (isPushButton(type) || type == BS_GROUPBOX) return 0;
      if (state->check != wanted) InvalidateRect(hwnd, nullptr, FALSE);
      state->check = wanted;
      return 0;
    }
    case BM_GETSTATE:
      return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      setPushed(hwnd, *state, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
      SetWindowLong(hwnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | (static_cast<LONG_PTR>(wParam) & BS_TYPEMASK));
      if (LOWORD(static_cast<DWORD>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      SetCapture(hwnd);
      SetFocus(hwnd);
      setPushed(hwnd, *state, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) setPushed(hwnd, *state, pointInClient(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      bool inside = pointInClient(hwnd, lParam);
      setPushed(hwnd, *state, false);
      if (inside) click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_SPACE) && type != BS_GROUPBOX) setPushed(hwnd, *state, true);
      return 0;
    case WM_KEYUP:
      if (wParam != static_cast<WPARAM>(VK_SPACE) || !state->pushed) return 0;
      setPushed(hwnd, *state, false);
      click(hwnd);
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      if (state->pushed) setPushed(hwnd, *state, false);
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
      return defaultThenRepaint(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
