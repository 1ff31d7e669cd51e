// DefWindowProc: what a window does with a message its procedure leaves
// alone - keeping its text, computing and painting its frame and hit areas,
// turning position changes into WM_MOVE and WM_SIZE, taking the focus on
// activation, setting the class cursor, closing, erasing with the class
// background and giving controls the default colours.
#include <algorithm>
#include <cstring>

#include "platform/copy_text.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/resource_name.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Gives the default answer to window messages, working from the Window record found by handle.
// Some cases only read or change that record; others carry an action forward, as when a close
// command sends WM_CLOSE, whose default destroys the window. Hit testing splits the window into
// areas, and the resulting code later selects the cursor or starts scroll-bar tracking. Sending a
// message can run other procedures that change or destroy windows, so a record found before a send
// must not be relied on after it.
POINT pointFromLParam(LPARAM lParam) {
  // The casts keep the sign of each 16-bit half: 0xFFF6 becomes -10, a point left of or above the
  // screen's origin.
  return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

// For a child window the menu argument of CreateWindow is a control ID, so a nonzero value there
// means no menu bar.
bool hasMenuBar(const Window& window) { return !(window.style & WS_CHILD) && window.menu != 0; }

// Areas are tested from the client outwards, and what no test claims is border. The corner between
// two scroll bars therefore answers HTBORDER.
LRESULT hitTest(const Window& window, POINT point) {
  RECT windowRect;
  GetWindowRect(window.handle, &windowRect);
  if (!PtInRect(&windowRect, point)) return HTNOWHERE;
  // The point is in screen coordinates, so the client rectangle is rebuilt there from its origin
  // and size.
  POINT origin = clientOriginOnScreen(window);
  RECT client{origin.x, origin.y, origin.x + (window.client.right - window.client.left),
              origin.y + (window.client.bottom - window.client.top)};
  if (PtInRect(&client, point)) return HTCLIENT;
  if ((window.style & WS_VSCROLL) && point.x >= client.right && point.x < client.right + GetSystemMetrics(SM_CXVSCROLL) &&
      point.y >= client.top && point.y < client.bottom)
    return HTVSCROLL;
  if ((window.style & WS_HSCROLL) && point.y >= client.bottom &&
      point.y < client.bottom + GetSystemMetrics(SM_CYHSCROLL) && point.x >= client.left && point.x < client.right)
    return HTHSCROLL;
  // Leaving out scroll bars and menu makes the side insets plain frame widths and ends the top
  // inset at the bottom of the caption.
  RECT insets = frameInsets(window.style & ~(WS_VSCROLL | WS_HSCROLL), window.exStyle, false);
  int captionBottom = windowRect.top + insets.top;
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so both must be compared or a bordered
  // window would seem to have a caption. insets.left also serves as the frame thickness above the
  // caption, since insets.top includes the caption itself.
  if ((window.style & WS_CAPTION) == WS_CAPTION && point.y < captionBottom && point.x >= windowRect.left + insets.left &&
      point.x < windowRect.right - insets.right && point.y >= windowRect.top + insets.left) {
    bool onSystemMenu = (window.style & WS_SYSMENU) && point.x < windowRect.left + insets.left + GetSystemMetrics(SM_CXSIZE);
    return onSystemMenu ? HTSYSMENU : HTCAPTION;
  }
  if (hasMenuBar(window) && point.y >= captionBottom && point.y < client.top) return HTMENU;
  return HTBORDER;
}

LRESULT setCursorForHit(HWND hwnd, Window& window, LPARAM lParam) {
  WORD hit = LOWORD(static_cast<DWORD>(lParam));
  WORD mouseMessage = HIWORD(static_cast<DWORD>(lParam));
  if ((window.style & WS_CHILD) && SendMessage(window.parent, WM_SETCURSOR, hwnd, lParam)) return TRUE;
  // HTERROR is negative, so the unsigned word must be made signed before comparing. Only a button
  // press beeps; mere movement stays silent.
  if (static_cast<int16_t>(hit) == HTERROR) {
    if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN) MessageBeep(0);
    return FALSE;
  }
  if (hit == HTCLIENT) {
    // The record is looked up again because the parent's procedure may have run above and
    // destroyed this window.
    Window* current = findWindow(hwnd);
    if (current && current->windowClass->cursor) SetCursor(current->windowClass->cursor);
    return TRUE;
  }
  SetCursor(LoadCursor(0, IDC_ARROW));
  return TRUE;
}

// The colours and brush of a control its parent leaves alone: window
// colours, and the scroll-bar colour for the track of a scroll bar.
HBRUSH defaultControlColors(HDC hdc, WORD type) {
  if (type == CTLCOLOR_SCROLLBAR) {
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    return systemColorBrush(COLOR_SCROLLBAR);
  }
  SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  return systemColorBrush(COLOR_WINDOW);
}

LRESULT eraseWithClassBrush(HWND hwnd, const Window& window, HDC hdc) {
  HBRUSH brush = backgroundBrush(window.windowClass->background);
  // Answering 0 tells the sender that the background was not erased.
  if (brush == 0) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

bool isActiveFrame(HWND hwnd) { return GetActiveWindow() == hwnd; }

void setTextFromCreate(Window& window, LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  // A numeric name is a resource number in place of a pointer, so reading it as text would access
  // an invalid address.
  if (create && create->lpszName && !isNumericName(create->lpszName)) window.text = create->lpszName;
}

}  // namespace

// The target is asked first, and an answer of 0 selects the default colours. The control goes in
// the low word of lParam and the type in the high word, where the WM_CTLCOLOR case reads it.
HBRUSH controlColors(HWND target, HWND control, HDC hdc, WORD type) {
  auto brush = static_cast<HBRUSH>(SendMessage(target, WM_CTLCOLOR, hdc, MAKELPARAM(control, type)));
  return brush != 0 ? brush : defaultControlColors(hdc, type);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE:
      setTextFromCreate(*window, lParam);
      // FALSE here would make window creation fail.
      return TRUE;
    case WM_NCCALCSIZE: {
      // The rectangle comes in as the window's and goes out as the client's. With insets 4, 24, 4,
      // 4, (100,100,300,200) becomes (104,124,296,196).
      auto* rect = reinterpret_cast<RECT*>(lParam);
      RECT insets = frameInsets(window->style, window->exStyle, hasMenuBar(*window));
      rect->left += insets.left;
      rect->top += insets.top;
      rect->right -= insets.right;
      rect->bottom -= insets.bottom;
      return 0;
    }
    case WM_NCHITTEST:
      return hitTest(*window, pointFromLParam(lParam));
    case WM_SETTEXT:
      // A null pointer clears the text.
      window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if ((window->style & WS_CAPTION) == WS_CAPTION) invalidateFrame(hwnd);
      return TRUE;
    case WM_GETTEXT:
      return static_cast<LRESULT>(copyTextToBuffer(window->text, reinterpret_cast<char*>(lParam), wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED:
      // A procedure that handles this message without passing it on does not get the size and move
      // messages sent from here.
      sendSizeAndMove(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) focusActivatedWindow(hwnd);
      return 0;
    case WM_NCPAINT:
      paintFrame(hwnd, isActiveFrame(hwnd));
      return 0;
    case WM_NCACTIVATE:
      // The frame is drawn in the state the message gives, whereas WM_NCPAINT asks which window is
      // active.
      paintFrame(hwnd, wParam != 0);
      return TRUE;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_MOUSEACTIVATE:
      if (window->style & WS_CHILD) {
        LRESULT parentAnswer = SendMessage(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A nonzero answer from the parent decides; otherwise the child lets itself be activated.
        if (parentAnswer) return parentAnswer;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      return setCursorForHit(hwnd, *window, lParam);
    case WM_ERASEBKGND:
      return eraseWithClassBrush(hwnd, *window, static_cast<HDC>(wParam));
    case WM_CTLCOLOR:
      return defaultControlColors(static_cast<HDC>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Nothing is drawn, but the pair validates the update region, so WM_PAINT does not repeat.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so 0xF063 must be masked to
      // 0xF060 to match SC_CLOSE. Sending WM_CLOSE lets the window's own procedure refuse.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CANCELMODE:
      // A capture held by another window is left alone.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == static_cast<WPARAM>(HTVSCROLL)) trackScrollBar(hwnd, SB_VERT, pointFromLParam(lParam));
      if (wParam == static_cast<WPARAM>(HTHSCROLL)) trackScrollBar(hwnd, SB_HORZ, pointFromLParam(lParam));
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // -1 tells the list box to do its own default action for the key.
      return -1;
    case WM_QUERYDRAGICON:
      return window->windowClass->icon;
    default:
      return 0;
  }
}
