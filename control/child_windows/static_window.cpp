// The static drop-down child: its text in the owner's pool, painting in the
// owner's colours, type-ahead on the platform's message time, and the click
// that toggles the drop-down.
#include "control/child_windows/static_window.h"

#include <algorithm>
#include <cstring>

#include "composite/ddgf_lookup.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/events/window_paint.h"
#include "control/child_windows/list_box.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "render/paint_helpers/line_helpers.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// The unsigned distance from this start value to an ordinary small message time is far above the
// pause: at time 100000 it is 2147583649. The first key therefore counts as the start of a search.
constexpr DWORD kNoKeyYet = 2147483647;
constexpr LRESULT kWantsMessages = 4;

StaticState* stateOf(HWND window) { return reinterpret_cast<StaticState*>(GetWindowLong(window, 0)); }

// No erase is asked for, since painting a stored text fills the whole area itself. UpdateWindow
// has the paint done before this returns instead of leaving it queued.
void repaintNow(StaticState* s) {
  InvalidateRect(s->window, nullptr, FALSE);
  UpdateWindow(s->window);
}

void restartTyping(StaticState* s, char character) {
  s->typed[0] = character;
  s->typed[1] = '\0';
  s->typedLength = 1;
}

// The low word of lParam names the drop-down window and the high word the notification code. The
// chosen item is not sent; the owner has to ask the drop-down for it.
void notifyOwner(StaticState* s, WORD code) {
  SendMessage(s->owner->window, WM_COMMAND, gfDropDownNotifyId(s->owner, s->listWindow), MAKELONG(s->listWindow, code));
}

void typeInChildReport(StaticState* s, char character) {
  // A zero result means the typed text selected nothing. The search is then retried with the
  // newest character alone, and if that fails too the owner hears nothing and that character stays
  // in the buffer.
  if (gfDdgfAutoSelect(s->listWindow, s->owner, s->typed) == 0) {
    restartTyping(s, character);
    if (gfDdgfAutoSelect(s->listWindow, s->owner, s->typed) == 0) return;
  }
  notifyOwner(s, GFST_CHILD_CHOICE);
}

void typeInList(StaticState* s, char character) {
  // The lambda reads the typed buffer at the time of each call, so the second call searches for
  // the restarted text.
  auto find = [s] { return SendMessage(s->listWindow, GFLB_FINDPREFIX, 0, reinterpret_cast<LPARAM>(s->typed)); };
  LRESULT found = find();
  if (found < 0) {
    restartTyping(s, character);
    found = find();
    if (found < 0) {
      // With no match even for the single character, the buffer is emptied so that the next key
      // starts afresh. The list's selection is left as it was and no notification goes out.
      s->typedLength = 0;
      s->typed[0] = '\0';
      return;
    }
  }
  // The selection is set before the owner is told, so the owner already finds the new choice in
  // the list.
  SendMessage(s->listWindow, GFLB_SETCURSEL, static_cast<WPARAM>(found), 0);
  notifyOwner(s, GFST_LIST_CHOICE);
}

// A typed character extends the search, unless a second or more passed
// since the last one or the buffer is full: then it starts a new search.
void typeCharacter(StaticState* s, char character) {
  const DWORD now = GetMessageTime();
  // The subtraction is unsigned, so it stays right when the message time wraps round to zero. A
  // gap of 999 continues the search and one of 1000 starts a new one.
  if (now - s->lastKeyTime >= kTypingPause) s->typedLength = 0;
  s->lastKeyTime = now;
  if (character == '\0' || s->listWindow == 0) return;
  // At most 19 characters are kept, which puts the terminator at index 19, the last place in the
  // 20-byte buffer.
  if (s->typedLength >= kTypedLimit) s->typedLength = 0;
  s->typed[s->typedLength++] = character;
  s->typed[s->typedLength] = '\0';
  if (s->isChildReport != 0) {
    typeInChildReport(s, character);
  } else {
    typeInList(s, character);
  }
}

void toggleDropDown(StaticState* s) {
  if (s->listWindow == 0) return;
  // The flag is the state wanted after the click: a hidden drop-down is to be opened, a visible
  // one closed.
  const bool open = IsWindowVisible(s->listWindow) == FALSE;
  gfEditStyleShowDropDown(s->owner, s->listWindow, s->window, open ? DROPDOWN_SHOW : DROPDOWN_HIDE);
}

void paint(StaticState* s) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(s->window, &ps);
  // Creation stores no text, so until the first WM_SETTEXT only BeginPaint and EndPaint run, which
  // still validates the window.
  if (s->text != nullptr) {
    RECT rect{0, -1, s->width + 1, s->height + 1};
    // The owner may set the DC's colours while handling this message, so it has to come before the
    // background colour is read and before the highlight colours replace them.
    SendMessage(s->owner->window, WM_CTLCOLOR, hdc, MAKELONG(s->window, CTLCOLOR_STATIC));
    HGDIOBJ old = s->font != 0 ? SelectObject(hdc, s->font) : 0;
    const bool selected = GetFocus() == s->window && s->listWindow != 0 && IsWindowVisible(s->listWindow) == FALSE;
    COLORREF fill = GetBkColor(hdc);
    if (selected) {
      fill = GetSysColor(COLOR_HIGHLIGHT);
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
    // The area is already filled, so the text is drawn without a background box of its own.
    SetBkMode(hdc, TRANSPARENT);
    RECT textRect = rect;
    textRect.left = 1;
    DrawText(hdc, s->text, -1, &textRect, DT_NOPREFIX | DT_NOCLIP | (s->rightAligned != 0 ? DT_RIGHT : 0));
    if (selected) {
      // The focus frame runs along the last pixel inside the window: a width of 80 puts the right
      // edge at 79.
      const int right = s->width - 1;
      const int bottom = s->height - 1;
      gfDrawDottedLine(s->owner, hdc, 0, 0, right, 0);
      gfDrawDottedLine(s->owner, hdc, 0, bottom, right, bottom);
      gfDrawDottedLine(s->owner, hdc, 0, 0, 0, bottom);
      gfDrawDottedLine(s->owner, hdc, right, 0, right, bottom);
    }
    // The earlier font goes back into the DC before EndPaint releases it; `old` is 0 when no font
    // had been set.
    if (old != 0) SelectObject(hdc, old);
  }
  EndPaint(s->window, &ps);
}

LRESULT setText(StaticState* s, const char* text) {
  // The copy is made before the old text is freed, so a caller may pass the stored text itself. A
  // null text is stored as an empty string.
  char* copy = shStrDup(s->heap, text != nullptr ? text : "", s->ownerTag);
  shPoolFree(s->heap, s->text);
  s->text = copy;
  InvalidateRect(s->window, nullptr, TRUE);
  return 0;
}

LRESULT getText(const StaticState* s, WPARAM size, char* buffer) {
  if (size == 0 || buffer == nullptr) return 0;
  const char* text = s->text != nullptr ? s->text : "";
  // One byte is kept for the terminator: a 4-byte buffer receives "Cat" from "Cattle" and the
  // result is 3.
  const size_t length = std::min<size_t>(std::strlen(text), size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return static_cast<LRESULT>(length);
}

LRESULT create(HWND window, LPARAM lParam) {
  auto* owner = static_cast<ReportObject*>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
  // Answering WM_CREATE with -1 makes the window creation fail, so no window is left without an
  // owner.
  if (owner == nullptr) return -1;
  auto* s = static_cast<StaticState*>(shPoolAlloc(owner->heap, sizeof(StaticState), owner->allocTag));
  *s = StaticState{};
  s->owner = owner;
  s->heap = owner->heap;
  s->ownerTag = owner->allocTag;
  s->window = window;
  s->lastKeyTime = kNoKeyYet;
  // From here on the window procedure finds the state; messages that arrive before it get the
  // default handling.
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(s));
  return 0;
}

// The text and state live in the owner's pool: freed only while the owner
// control still exists.
void destroy(HWND window, StaticState* s) {
  if (gfDropDownOwnerAlive(window)) {
    shPoolFree(s->heap, s->text);
    shPoolFree(s->heap, s);
  }
  // Clearing the long sends messages that follow WM_DESTROY, such as WM_NCDESTROY, to the default
  // procedure instead of to the state.
  SetWindowLong(window, 0, 0);
}

}  // namespace

LRESULT GFWINPROCSTATIC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return create(window, lParam);
  StaticState* s = stateOf(window);
  if (s == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY: destroy(window, s); return 0;
    case WM_SIZE:
      s->width = static_cast<int16_t>(LOWORD(lParam));
      s->height = static_cast<int16_t>(HIWORD(lParam));
      return 0;
    // The highlighted look depends on the focus, so gaining and losing it both redraw at once.
    case WM_SETFOCUS:
    case WM_KILLFOCUS: repaintNow(s); return 0;
    case WM_SETTEXT: return setText(s, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return getText(s, wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH: return s->text != nullptr ? static_cast<LRESULT>(std::strlen(s->text)) : 0;
    case WM_PAINT: paint(s); return 0;
    case WM_ERASEBKGND: {
      RECT client{0, 0, s->width, s->height};
      gfWinFillBackground(s->owner, static_cast<HDC>(wParam), &client);
      // A non-zero result tells the system that the background has been erased.
      return 1;
    }
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      if (lParam != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: return kWantsMessages;
    case WM_CHAR: typeCharacter(s, static_cast<char>(wParam)); return 0;
    case WM_LBUTTONDOWN: toggleDropDown(s); return 1;
    case GFST_SETLIST:
      s->listWindow = static_cast<HWND>(wParam);
      // Only the value 1 marks a child report; it decides which of the two type-ahead paths later
      // characters take.
      s->isChildReport = lParam == 1;
      return 0;
    case GFST_REDRAW: repaintNow(s); return 0;
    // The alignment is only stored here and shows at the next paint.
    case GFST_SETALIGN: s->rightAligned = lParam != 0; return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
