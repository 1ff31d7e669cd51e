// The "button" class: push buttons (default or not), check boxes (two or
// three states, automatic or not), radio buttons, group boxes and
// owner-drawn buttons. A press is a mouse press and release inside the
// button, or Space; it toggles an automatic button, checks an automatic
// radio button (clearing the others of its group) and tells the parent
// BN_CLICKED. Buttons are drawn as Windows 3.1 draws them, in the button's
// font on the brush the parent gives for CTLCOLOR_BTN.
#include <algorithm>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"

namespace {

// The side of a check box's square and of a radio button's circle.
constexpr int checkSize = 13;
// The room between the square or circle and the text.
constexpr int checkGap = 4;

struct ButtonState : WindowData {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  HFONT font = 0;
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

bool isDisabled(HWND hwnd) { return !IsWindowEnabled(hwnd); }

// Draws the button's text in `box` (single line, centred vertically) and
// the focus rectangle around it when the button has the focus.
void drawLabel(HWND hwnd, HDC hdc, const ButtonState& state, RECT box, UINT align) {
  const std::string& text = findWindow(hwnd)->text;
  SetBkMode(hdc, TRANSPARENT);
  if (isDisabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  UINT format = align | DT_SINGLELINE | DT_VCENTER;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &box, format);
  if (!state.focused || text.empty()) return;
  RECT measured = box;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
  int width = measured.right - measured.left;
  int height = measured.bottom - measured.top;
  RECT focus = box;
  if (align == DT_CENTER) focus.left = box.left + (box.right - box.left - width) / 2;
  focus.right = focus.left + width;
  focus.top = box.top + (box.bottom - box.top - height) / 2;
  focus.bottom = focus.top + height;
  InflateRect(&focus, 1, 1);
  IntersectRect(&focus, &focus, &box);
  DrawFocusRect(hdc, &focus);
}

// A push button: a black outline with its corners cut (two lines for the
// default button), the raised or pushed face, the centred text.
void paintPushButton(HWND hwnd, HDC hdc, const ButtonState& state, const RECT& client, DWORD type) {
  HBRUSH outline = systemColorBrush(COLOR_WINDOWFRAME);
  RECT frame = client;
  int lines = type == BS_DEFPUSHBUTTON ? 2 : 1;
  for (int i = 0; i < lines; ++i) {
    RECT top{frame.left + 1, frame.top, frame.right - 1, frame.top + 1};
    RECT bottom{frame.left + 1, frame.bottom - 1, frame.right - 1, frame.bottom};
    RECT left{frame.left, frame.top + 1, frame.left + 1, frame.bottom - 1};
    RECT right{frame.right - 1, frame.top + 1, frame.right, frame.bottom - 1};
    for (const RECT& side : {top, bottom, left, right}) FillRect(hdc, &side, outline);
    InflateRect(&frame, -1, -1);
  }
  drawButtonFace(hdc, frame, state.pushed, 2);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  RECT label = frame;
  InflateRect(&label, -2, -2);
  if (state.pushed) OffsetRect(&label, 1, 1);
  drawLabel(hwnd, hdc, state, label, DT_CENTER);
}

// The square of a check box: white in a black outline, crossed when
// checked, grey when indeterminate, outlined twice while pushed.
void paintCheckSquare(HDC hdc, const ButtonState& state, const RECT& square) {
  fillWithSystemColor(hdc, square, state.check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW);
  FrameRect(hdc, &square, systemColorBrush(COLOR_WINDOWFRAME));
  if (state.pushed) {
    RECT inner = square;
    InflateRect(&inner, -1, -1);
    FrameRect(hdc, &inner, systemColorBrush(COLOR_WINDOWFRAME));
  }
  if (state.check != BST_CHECKED) return;
  HGDIOBJ previous = SelectObject(hdc, GetStockObject(BLACK_PEN));
  MoveTo(hdc, square.left + 2, square.top + 2);
  LineTo(hdc, square.right - 2, square.bottom - 2);
  MoveTo(hdc, square.right - 3, square.top + 2);
  LineTo(hdc, square.left + 1, square.bottom - 2);
  SelectObject(hdc, previous);
}

// The circle of a radio button, with a dot when checked.
void paintRadioCircle(HDC hdc, const ButtonState& state, const RECT& square) {
  HPEN pen = CreatePen(PS_SOLID, state.pushed ? 2 : 1, GetSysColor(COLOR_WINDOWFRAME));
  HGDIOBJ previousPen = SelectObject(hdc, pen);
  HGDIOBJ previousBrush = SelectObject(hdc, systemColorBrush(COLOR_WINDOW));
  Ellipse(hdc, square.left, square.top, square.right, square.bottom);
  if (state.check == BST_CHECKED) {
    SelectObject(hdc, systemColorBrush(COLOR_WINDOWTEXT));
    Ellipse(hdc, square.left + 3, square.top + 3, square.right - 3, square.bottom - 3);
  }
  SelectObject(hdc, previousBrush);
  SelectObject(hdc, previousPen);
  DeleteObject(pen);
}

// A check box or radio button: the square or circle at the left (the right
// with BS_LEFTTEXT), centred vertically, and the text beside it.
void paintCheckButton(HWND hwnd, HDC hdc, const ButtonState& state, const RECT& client, DWORD type) {
  bool textFirst = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
  int top = client.top + (client.bottom - client.top - checkSize) / 2;
  int left = textFirst ? client.right - checkSize : client.left;
  RECT square{left, top, left + checkSize, top + checkSize};
  if (isRadio(type)) paintRadioCircle(hdc, state, square);
  else paintCheckSquare(hdc, state, square);
  RECT label = client;
  if (textFirst) label.right = square.left - checkGap;
  else label.left = square.right + checkGap;
  drawLabel(hwnd, hdc, state, label, DT_LEFT);
}

// A group box: a frame below the middle of the first text line, broken by
// the text. Its inside is left alone: the controls it groups lie there.
void paintGroupBox(HWND hwnd, HDC hdc, const RECT& client) {
  TEXTMETRIC metrics{};
  GetTextMetrics(hdc, &metrics);
  RECT frame = client;
  frame.top += metrics.tmHeight / 2;
  FrameRect(hdc, &frame, systemColorBrush(COLOR_WINDOWFRAME));
  const std::string& text = findWindow(hwnd)->text;
  if (text.empty()) return;
  RECT label{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_CALCRECT);
  label.right = std::min(label.right, client.right - 8);
  SetBkMode(hdc, OPAQUE);
  if (isDisabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  ExtTextOut(hdc, label.left, label.top, ETO_OPAQUE | ETO_CLIPPED, &label, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

// An owner-drawn button: the parent draws it on WM_DRAWITEM.
void askOwnerToDraw(HWND hwnd, HDC hdc, const ButtonState& state, const RECT& client) {
  UINT itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) | (isDisabled(hwnd) ? ODS_DISABLED : 0);
  DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE, itemState, hwnd, hdc, client, 0};
  SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void paint(HWND hwnd, const ButtonState& state) {
  DWORD type = buttonType(hwnd);
  if (type == BS_USERBUTTON) {
    ValidateRect(hwnd, nullptr);
    notifyParent(hwnd, BN_PAINT);
    return;
  }
  PAINTSTRUCT paintInfo;
  HDC hdc = BeginPaint(hwnd, &paintInfo);
  RECT client;
  GetClientRect(hwnd, &client);
  if (type == BS_OWNERDRAW) {
    askOwnerToDraw(hwnd, hdc, state, client);
    EndPaint(hwnd, &paintInfo);
    return;
  }
  HBRUSH background = controlColors(GetParent(hwnd), hwnd, hdc, CTLCOLOR_BTN);
  HGDIOBJ previous = SelectObject(hdc, controlFont(state.font));
  if (type == BS_GROUPBOX) {
    paintGroupBox(hwnd, hdc, client);
  } else {
    FillRect(hdc, &client, background);
    if (isPushButton(type)) paintPushButton(hwnd, hdc, state, client, type);
    else paintCheckButton(hwnd, hdc, state, client, type);
  }
  SelectObject(hdc, previous);
  EndPaint(hwnd, &paintInfo);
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
    case WM_PAINT:
      paint(hwnd, *state);
      return 0;
    case WM_SETFONT:
    case WM_GETFONT:
      return keepFont(hwnd, state->font, message, wParam, lParam);
    case WM_SETTEXT:
    case WM_ENABLE:
      return defaultThenRepaint(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
