// The drop-down list window: items kept in the owner's pool, the private
// list messages, scrolling, owner drawing and mouse tracking with an
// auto-scroll timer on the platform clock.
#include "control/child_windows/list_box.h"

#include <algorithm>
#include <cstring>

#include "control/child_windows/drop_down_owner.h"
#include "control/events/window_paint.h"
#include "control/child_windows/list_search.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/heap_sort.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Runs the list as a window procedure over a state record whose pointer sits in window word 0.
// WM_CREATE allocates the record from the owner's pool; while the word is null, messages go to
// DefWindowProc. Adding or resetting items, resizing and a new row height recompute the visible
// rows and the scroll range, on which drawing, scrolling and hit testing rely. Selection changes
// repaint single rows, and scroll requests pass through WM_VSCROLL. A button press starts capture
// and a timer, mouse moves and ticks then move the selection, and the release reports the choice
// to the owner.
constexpr int16_t kGrowth = 20;
constexpr WORD kChoiceCode = 1;

ListBoxState* stateOf(HWND window) { return reinterpret_cast<ListBoxState*>(GetWindowLong(window, 0)); }

// The last test matters when the list is shorter than the window: with 3 items and room for 5,
// indexes 3 and 4 have a place but no item.
bool isShown(const ListBoxState* s, int index) {
  return index >= s->topIndex && index < s->topIndex + s->visibleCount && index < s->count;
}

// A row is the font's height plus external leading plus one pixel, so 13 + 0 + 1 gives 14. The old
// font goes back into the DC before it is released.
void measureFont(ListBoxState* s) {
  HDC hdc = GetDC(s->window);
  HGDIOBJ old = s->font != 0 ? SelectObject(hdc, s->font) : 0;
  TEXTMETRIC metrics{};
  GetTextMetrics(hdc, &metrics);
  if (old != 0) SelectObject(hdc, old);
  ReleaseDC(s->window, hdc);
  s->itemHeight = static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading + 1);
}

// Counts whole rows only: height 100 with 16-pixel rows shows 6, so 10 items give a scroll range
// of 0 to 4, and a top index of 5 is pulled back to 4. A zero row height gives zero rows instead
// of a division by zero.
void updateScrollRange(ListBoxState* s) {
  s->visibleCount = s->itemHeight > 0 ? static_cast<int16_t>(s->height / s->itemHeight) : 0;
  s->allFit = s->visibleCount >= s->count;
  if (s->allFit == 0 && s->hasScrollBar != 0) {
    const int16_t last = static_cast<int16_t>(s->count - s->visibleCount);
    SetScrollRange(s->window, SB_VERT, 0, last, FALSE);
    if (s->topIndex > last) s->topIndex = last;
    SetScrollPos(s->window, SB_VERT, s->topIndex, TRUE);
    return;
  }
  // Reached when all items fit or the window has no scroll bar; the list then starts at its first
  // item.
  s->topIndex = 0;
  SetScrollRange(s->window, SB_VERT, 0, 0, TRUE);
}

// The owner chooses the background through its WM_CTLCOLOR reply. The callers do not delete this
// brush, and they handle a zero reply themselves.
HBRUSH ownerBrush(ListBoxState* s, HDC hdc) {
  return static_cast<HBRUSH>(
      SendMessage(s->owner->window, WM_CTLCOLOR, hdc, MAKELONG(s->window, CTLCOLOR_LISTBOX)));
}

void drawItem(ListBoxState* s, HDC hdc, int index, bool selected) {
  RECT rect{0, (index - s->topIndex) * s->itemHeight, s->width, (index - s->topIndex + 1) * s->itemHeight};
  HGDIOBJ old = s->font != 0 ? SelectObject(hdc, s->font) : 0;
  if (selected) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    HBRUSH brush = ownerBrush(s, hdc);
    if (brush != 0) FillRect(hdc, &rect, brush);
    // Set after the owner has been asked for its brush, so a text colour it put into the DC is
    // replaced.
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  }
  SetBkMode(hdc, TRANSPARENT);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | (s->rightAligned != 0 ? DT_RIGHT : 0);
  DrawText(hdc, s->items[index], -1, &rect, format);
  if (old != 0) SelectObject(hdc, old);
}

// Draws one item at once, when it is shown.
void redrawItem(ListBoxState* s, int index, bool selected) {
  if (!isShown(s, index)) return;
  HDC hdc = GetDC(s->window);
  drawItem(s, hdc, index, selected);
  ReleaseDC(s->window, hdc);
}

// Leaves a null array with zero capacity, so the next addString starts from nothing again.
void freeItems(ListBoxState* s) {
  for (int16_t index = 0; index < s->count; ++index) shPoolFree(s->heap, s->items[index]);
  shPoolFree(s->heap, s->items);
  s->items = nullptr;
  s->count = s->capacity = 0;
}

// Appends without ordering and returns the new index; a sorted list is put in order only by
// GFLB_SORT. The array grows by 20 slots at a time, so the 21st item raises the capacity from 20
// to 40. Null text is stored as an empty item.
LRESULT addString(ListBoxState* s, const char* text) {
  if (s->count >= s->capacity) {
    s->capacity = static_cast<int16_t>(s->capacity + kGrowth);
    s->items = static_cast<char**>(shPoolRealloc(s->heap, s->items, s->capacity * sizeof(char*), s->ownerTag));
  }
  s->items[s->count] = shStrDup(s->heap, text != nullptr ? text : "", s->ownerTag);
  const int16_t index = s->count++;
  updateScrollRange(s);
  return index;
}

// Does nothing while all items fit. Otherwise the new top is held between 0 and count -
// visibleCount: with 10 items and 4 rows, a page down from 5 asks for 9 and gets 6.
void vscroll(ListBoxState* s, WORD code, int thumb) {
  if (s->allFit != 0 || s->visibleCount == 0) return;
  int top = s->topIndex;
  switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= s->visibleCount; break;
    case SB_PAGEDOWN: top += s->visibleCount; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = s->count - s->visibleCount; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = thumb; break;
    default: break;
  }
  if (top < 0 || s->visibleCount >= s->count) top = 0;
  if (top > s->count - s->visibleCount) top = s->count - s->visibleCount;
  if (top == s->topIndex) return;
  const int old = s->topIndex;
  s->topIndex = static_cast<int16_t>(top);
  SetScrollPos(s->window, SB_VERT, top, TRUE);
  UpdateWindow(s->window);
  RECT area{0, 0, s->width, s->visibleCount * s->itemHeight};
  // Moves the pixels already drawn: going from top 2 to 3 with 16-pixel rows shifts them by -16,
  // that is, up. The uncovered strip becomes invalid and the UpdateWindow after it paints it at
  // once.
  ScrollWindow(s->window, 0, s->itemHeight * (old - top), &area, nullptr);
  UpdateWindow(s->window);
}

// Returns -1 for an index past the end and leaves the selection alone; a negative index clears the
// selection and scrolls to the top.
LRESULT setCurSel(ListBoxState* s, int index) {
  if (index >= s->count) return -1;
  if (index < 0) index = -1;
  if (index == s->selection) return 0;
  if (s->selection >= 0) redrawItem(s, s->selection, false);
  // Stored before any scrolling, because the paint that scrolling causes reads it to highlight the
  // row.
  s->selection = static_cast<int16_t>(index);
  if (index < 0) {
    SendMessage(s->window, WM_VSCROLL, SB_TOP, 0);
  } else if (isShown(s, index)) {
    redrawItem(s, index, true);
  } else {
    // Scrolls no further than needed: an item above becomes the top row, one below the bottom row.
    // With 4 rows, index 9 gives top 6, showing 6 to 9.
    const int top = index < s->topIndex ? index : index + 1 - s->visibleCount;
    SendMessage(s->window, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(top, 0));
  }
  return 0;
}

// The result and the selection can differ: the search hit is returned even when its text is not
// equal to the whole of `text`, but then the selection is cleared to -1. Nothing is scrolled, and
// rows are redrawn only in a visible window.
LRESULT selectString(ListBoxState* s, int start, const char* text) {
  const int found = gfListFindPrefix(s->items, s->count, start < 0 ? 0 : start, text);
  const int selected = found >= 0 && lstrcmp(s->items[found], text) == 0 ? found : -1;
  if (selected != s->selection) {
    const bool visible = IsWindowVisible(s->window) != FALSE;
    if (visible && s->selection >= 0) redrawItem(s, s->selection, false);
    s->selection = static_cast<int16_t>(selected);
    if (visible && selected >= 0) redrawItem(s, selected, true);
  }
  return found;
}

// For a valid index this only scrolls and keeps the selection; a negative index also clears it.
LRESULT makeVisible(ListBoxState* s, int index) {
  if (index >= s->count) return -1;
  if (index < 0) {
    s->selection = -1;
    SendMessage(s->window, WM_VSCROLL, SB_TOP, 0);
  } else if (index < s->topIndex) {
    SendMessage(s->window, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(index, 0));
  } else if (index >= s->topIndex + s->visibleCount) {
    SendMessage(s->window, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(index + 1 - s->visibleCount, 0));
  }
  return 0;
}

// Returns the text's length without its terminator, or -1 with the buffer emptied when nothing is
// selected.
LRESULT getSelText(ListBoxState* s, char* buffer) {
  if (buffer == nullptr) return -1;
  buffer[0] = '\0';
  if (s->selection < 0 || s->selection >= s->count) return -1;
  std::strcpy(buffer, s->items[s->selection]);
  return static_cast<LRESULT>(std::strlen(buffer));
}

// The sort passes the item pointers themselves, not the addresses of their slots as qsort would.
int compareItems(const void* a, const void* b) {
  return lstrcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// Moves the selection to the item under client y, scrolling a line when the
// pointer is above or below the shown items.
void track(ListBoxState* s, int y) {
  // Redrawing and scrolling send messages, to the owner or to this window; a nested call arriving
  // meanwhile is dropped.
  if (s->busy != 0) return;
  s->busy = 1;
  const int shown = std::min<int>(s->visibleCount, s->count - s->topIndex);
  int target = -1;
  WORD code = SB_LINEUP;
  if (y < 0) {
    target = s->topIndex > 0 ? s->topIndex - 1 : 0;
  } else if (y >= shown * s->itemHeight) {
    // One past the last shown row, limited to the last item. With top 3, 4 rows and 10 items the
    // target is 7, which the single line down brings into view. An empty list gives -1 here and
    // selects nothing.
    target = std::min<int>(s->topIndex + shown, s->count - 1);
    code = SB_LINEDOWN;
  } else if (s->itemHeight > 0) {
    // With top 3 and 16-pixel rows, y = 40 gives 3 + 2 = 5.
    target = s->topIndex + y / s->itemHeight;
  }
  if (target >= 0 && target != s->selection) {
    if (s->selection >= 0) redrawItem(s, s->selection, false);
    s->selection = static_cast<int16_t>(target);
    if (isShown(s, target)) {
      redrawItem(s, target, true);
    } else {
      SendMessage(s->window, WM_VSCROLL, code, 0);
    }
  }
  s->busy = 0;
}

int cursorY(HWND window) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  return point.y;
}

void notifyOwner(ListBoxState* s) {
  // The id tells the owner which column's list spoke, for example 13 for slot 3; the choice code
  // travels in the high word of lParam.
  SendMessage(s->owner->window, WM_COMMAND, gfDropDownNotifyId(s->owner, s->window), MAKELONG(s->window, kChoiceCode));
}

void paint(ListBoxState* s) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(s->window, &ps);
  for (int index = s->topIndex; isShown(s, index); ++index) {
    const int y = (index - s->topIndex) * s->itemHeight;
    // Skips rows outside the invalid area, so after a scroll only the uncovered ones are drawn.
    if (y + s->itemHeight <= ps.rcPaint.top || y >= ps.rcPaint.bottom) continue;
    drawItem(s, hdc, index, index == s->selection);
  }
  EndPaint(s->window, &ps);
}

LRESULT eraseBackground(ListBoxState* s, HDC hdc) {
  RECT client{0, 0, s->width, s->height};
  HBRUSH brush = ownerBrush(s, hdc);
  if (brush != 0) {
    FillRect(hdc, &client, brush);
  } else {
    gfWinFillBackground(s->owner, hdc, &client);
  }
  return 1;
}

LRESULT create(HWND window, LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  auto* owner = static_cast<ReportObject*>(create->lpCreateParams);
  // The creator must pass the owning report as the creation parameter; without it -1 makes the
  // window creation fail.
  if (owner == nullptr) return -1;
  auto* s = static_cast<ListBoxState*>(shPoolAlloc(owner->heap, sizeof(ListBoxState), owner->allocTag));
  *s = ListBoxState{};
  s->owner = owner;
  s->heap = owner->heap;
  s->ownerTag = owner->allocTag;
  s->window = window;
  s->selection = -1;
  const DWORD style = static_cast<DWORD>(create->style);
  s->hasScrollBar = (style & WS_VSCROLL) != 0;
  s->sorted = (style & GFLBS_SORTED) != 0;
  s->staysVisible = (style & GFLBS_STAYSVISIBLE) != 0;
  s->rightAligned = (style & GFLBS_RIGHTALIGNED) != 0;
  measureFont(s);
  // Stored last, so the window procedure sees only a fully set up record.
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(s));
  return 0;
}

// Frees into the owner's pool only while the owner lives: once it is gone,
// so is the pool, and the items with it.
void destroy(HWND window, ListBoxState* s) {
  const bool ownerAlive = gfDropDownOwnerAlive(window);
  KillTimer(window, kListScrollTimer);
  RemoveProp(window, kSlotProperty);
  if (ownerAlive) {
    freeItems(s);
    shPoolFree(s->heap, s);
  }
  // Messages that still come after WM_DESTROY find null here and go to DefWindowProc instead of
  // the freed record.
  SetWindowLong(window, 0, 0);
}

LRESULT privateMessage(ListBoxState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* text = reinterpret_cast<const char*>(lParam);
  // Sign-extended from 16 bits, so 0xFFFF arrives as -1, meaning no selection or, for the
  // searches, a start at item 0.
  const int start = static_cast<int16_t>(wParam);
  switch (message) {
    case GFLB_ADDSTRING: return addString(s, text);
    case GFLB_FINDSTRINGEXACT: return gfListFindExact(s->items, s->count, start < 0 ? 0 : start, text);
    case GFLB_GETCOUNT: return s->count;
    case GFLB_GETCURSEL: return s->selection;
    case GFLB_GETSELTEXT: return getSelText(s, reinterpret_cast<char*>(lParam));
    case GFLB_RESETCONTENT:
      freeItems(s);
      s->selection = -1;
      updateScrollRange(s);
      return 0;
    case GFLB_SETCURSEL: return setCurSel(s, start);
    case GFLB_SORT:
      if (s->sorted != 0 && s->count >= 2) {
        // Only the pointers are reordered; the strings stay where they are in the pool.
        shHeapSort(reinterpret_cast<void**>(s->items), static_cast<uint16_t>(s->count), compareItems);
      }
      return 0;
    case GFLB_FINDCHAR: return gfListFindChar(s->items, s->count, s->selection, static_cast<char>(wParam));
    case GFLB_SELECTSTRING: return selectString(s, start, text);
    case GFLB_MAKEVISIBLE: return makeVisible(s, start);
    case GFLB_FINDPREFIX: return gfListFindPrefixAfter(s->items, s->count, s->selection, text);
    default: return DefWindowProc(s->window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT GFWINPROCLISTBOX(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return create(window, lParam);
  ListBoxState* s = stateOf(window);
  if (s == nullptr) return DefWindowProc(window, message, wParam, lParam);
  // Relies on the private messages being numbered between these two; a number in the range without
  // a case still ends in DefWindowProc.
  if (message >= GFLB_ADDSTRING && message <= GFLB_FINDPREFIX) return privateMessage(s, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY: destroy(window, s); return 0;
    case WM_SIZE:
      s->width = static_cast<int16_t>(LOWORD(lParam));
      s->height = static_cast<int16_t>(HIWORD(lParam));
      updateScrollRange(s);
      return 0;
    case WM_ACTIVATE:
    // Clicking the list must not take activation away from the window the user is typing in.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: paint(s); return 0;
    case WM_ERASEBKGND: return eraseBackground(s, static_cast<HDC>(wParam));
    case WM_SETFONT: {
      s->font = static_cast<HFONT>(wParam);
      const int16_t oldHeight = s->itemHeight;
      measureFont(s);
      if (s->itemHeight != oldHeight) updateScrollRange(s);
      if (lParam != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_TIMER:
      // Keeps the list scrolling while the button is held and the pointer rests outside, when no
      // mouse moves arrive.
      if (s->tracking != 0) track(s, cursorY(window));
      return 0;
    // The thumb position is read from the low word of lParam, where setCurSel and makeVisible pack
    // it.
    case WM_VSCROLL: vscroll(s, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam))); return 0;
    case WM_MOUSEMOVE:
      if (s->tracking != 0) track(s, static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      s->tracking = 1;
      // Capture brings in moves and the release from outside the window; above it y is negative,
      // hence the signed casts of the high word.
      SetCapture(window);
      s->timer = static_cast<uint16_t>(SetTimer(window, kListScrollTimer, kListScrollPeriod, nullptr));
      track(s, static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONUP:
      KillTimer(window, kListScrollTimer);
      s->timer = 0;
      // A release without an earlier press in this list reports no choice.
      if (s->tracking != 0) {
        s->tracking = 0;
        ReleaseCapture();
        if (s->staysVisible == 0) ShowWindow(window, SW_HIDE);
        // Comes last, after capture and timer are gone, so the record is not touched once the
        // owner has handled the choice.
        notifyOwner(s);
      }
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
