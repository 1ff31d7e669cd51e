// The "static" class: text labels (left, centred, right, simple, without
// word wrap), icons and the black, grey and white rectangles and frames in
// the system colours. Text is drawn in the control's font on the brush the
// parent gives for CTLCOLOR_STATIC, grey when disabled. It takes no input:
// the mouse passes through it to the window beneath, and dialogs skip it
// when tabbing.
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"

namespace {

constexpr DWORD SS_TYPEMASK = 0x0F;

struct StaticState : WindowData {
  HFONT font = 0;
};

UINT textFormat(DWORD style) {
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
    case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_EXPANDTABS;
    default: return format | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  }
}

void paintText(HWND hwnd, HDC hdc, const RECT& client, DWORD style, HFONT font) {
  FillRect(hdc, &client, controlColors(GetParent(hwnd), hwnd, hdc, CTLCOLOR_STATIC));
  if (style & WS_DISABLED) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(hdc, TRANSPARENT);
  HGDIOBJ previous = SelectObject(hdc, controlFont(font));
  const std::string& text = findWindow(hwnd)->text;
  RECT box = client;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &box, textFormat(style));
  SelectObject(hdc, previous);
}

void paint(HWND hwnd, const StaticState& state) {
  PAINTSTRUCT paintInfo;
  HDC hdc = BeginPaint(hwnd, &paintInfo);
  RECT client;
  GetClientRect(hwnd, &client);
  auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT: fillWithSystemColor(hdc, client, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: fillWithSystemColor(hdc, client, COLOR_BACKGROUND); break;
    case SS_WHITERECT: fillWithSystemColor(hdc, client, COLOR_WINDOW); break;
    case SS_BLACKFRAME: FrameRect(hdc, &client, systemColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(hdc, &client, systemColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITEFRAME: FrameRect(hdc, &client, systemColorBrush(COLOR_WINDOW)); break;
    case SS_ICON: break;
    default: paintText(hwnd, hdc, client, style, state.font); break;
  }
  EndPaint(hwnd, &paintInfo);
}

}  // namespace

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (Window* window = findWindow(hwnd)) window->data = std::make_unique<StaticState>();
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* state = windowData<StaticState>(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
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
