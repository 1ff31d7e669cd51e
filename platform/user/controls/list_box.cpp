// The "listbox" class (and "ComboLBox", the list of a combo box): items of
// text and data, sorted (in the dictionary order of lstrcmpi) or in
// insertion order, single or multiple selection, the LB_ messages, and
// selection by click, double click, the arrow keys and typing a first
// letter, with LBN_ notifications when the list has LBS_NOTIFY. Items are
// one line of the list's font high (or what WM_MEASUREITEM says for an
// owner-drawn list), drawn on the CTLCOLOR_LISTBOX brush, selected ones in
// the highlight colours, and the vertical bar follows the top item.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/ansi_text.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"

namespace {

// The room left of an item's text.
constexpr int textIndent = 2;

// An item uses either text or data for what the caller added, depending on storesText.
// LB_SETITEMDATA can attach a data value to an item of text as well.
struct ListItem {
  std::string text;
  LPARAM data = 0;
  // Read in multiple-selection lists; a single-selection list goes by ListBoxState::current
  // instead.
  bool selected = false;
};

// The state of one list window. The window owns it from WM_NCCREATE on, and listBoxProc passes it
// by reference to the functions here.
struct ListBoxState : WindowData {
  std::vector<ListItem> items;
  int current = -1;  // the selection of a single-selection list
  int caret = 0;     // the focused item of a multiple-selection list
  // Index of the first item drawn. Hit testing, painting and LB_GETITEMRECT all count rows from
  // it.
  int top = 0;
  // One height in pixels for all items. It can still be 0 before WM_CREATE has measured it, so
  // divisions by it go through std::max(1, ...).
  int itemHeight = 0;
  // The combo box that holds this list, or 0 for a list on its own. When set, it receives the
  // notifications and the colour requests in place of the parent.
  HWND notifyTarget = 0;
  HFONT font = 0;
  bool focused = false;
  bool verticalBar = false;  // made with WS_VSCROLL: the bar shows when items do not fit
};

DWORD listStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool isMultiple(HWND hwnd) { return (listStyle(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

bool isOwnerDrawn(HWND hwnd) { return (listStyle(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// An owner-drawn list without LBS_HASSTRINGS keeps the caller's value itself in data and leaves
// text empty, so the value must not be read as a string pointer.
bool storesText(HWND hwnd) { return !isOwnerDrawn(hwnd) || (listStyle(hwnd) & LBS_HASSTRINGS); }

// Takes the signed LPARAM so that -1, the usual "no item", is rejected before the conversion to
// size_t.
bool validIndex(const ListBoxState& state, LPARAM index) {
  return index >= 0 && static_cast<size_t>(index) < state.items.size();
}

// A list inside a combo box tells the combo box everything; any other list
// tells its parent when it has LBS_NOTIFY.
void notify(HWND hwnd, const ListBoxState& state, WORD code) {
  // The combo box gets each code whether or not the list has LBS_NOTIFY. The control id travels in
  // wParam, and the window handle and code are packed together in lParam.
  if (state.notifyTarget) {
    SendMessage(state.notifyTarget, WM_COMMAND, GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, code));
    return;
  }
  if (listStyle(hwnd) & LBS_NOTIFY) notifyParent(hwnd, code);
}

// Sorted lists and their searches compare in the dictionary order, blind
// to case.
bool sortsBefore(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; }

bool equalsBlind(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

// A text shorter than the prefix is compared whole and so fails: "ab" does not start with "abc".
// An empty prefix matches every text.
bool startsWithBlind(const std::string& text, const std::string& prefix) {
  return equalsBlind(text.substr(0, prefix.size()), prefix);
}

// Counts whole rows only, so a client area 100 high with items 16 high gives 6. The result is at
// least 1, which keeps paging moving in a very low window.
int visibleRows(HWND hwnd, const ListBoxState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, (client.bottom - client.top) / std::max(1, state.itemHeight));
}

// Keeps the vertical bar of a list with WS_VSCROLL in step with the top
// item: its range is the items that do not fit, and an empty range hides it.
void syncScrollBar(HWND hwnd, const ListBoxState& state) {
  if (!state.verticalBar) return;
  // With 20 items and 6 visible rows the range is 0 to 14, and position 14 shows the last item on
  // the bottom row.
  int hidden = std::max(0, static_cast<int>(state.items.size()) - visibleRows(hwnd, state));
  // The range is set without redrawing because the position call that follows redraws the bar once
  // for both.
  SetScrollRange(hwnd, SB_VERT, 0, hidden, FALSE);
  SetScrollPos(hwnd, SB_VERT, state.top, TRUE);
}

// Repaints after a change of the items or of the top item.
void contentChanged(HWND hwnd, const ListBoxState& state) {
  InvalidateRect(hwnd, nullptr, TRUE);
  syncScrollBar(hwnd, state);
}

// Adds an item and returns its position. The sorted position wins over index; without sorting, a
// negative index means the end and an index past the end is refused. An index equal to the count
// is accepted and appends.
LRESULT insertItem(HWND hwnd, ListBoxState& state, LPARAM index, LPARAM value, bool sorted) {
  ListItem item;
  if (storesText(hwnd)) {
    item.text = value ? reinterpret_cast<const char*>(value) : "";
  } else {
    item.data = value;
  }
  size_t count = state.items.size();
  size_t position = count;
  if (sorted && storesText(hwnd)) {
    // upper_bound puts a new text after those equal to it, so equal items keep the order they were
    // added in. Adding "b" to "a", "B", "c" gives position 2. This relies on the items already
    // being in sorted order.
    auto after = std::upper_bound(state.items.begin(), state.items.end(), item.text,
                                  [](const std::string& text, const ListItem& existing) { return sortsBefore(text, existing.text); });
    position = static_cast<size_t>(after - state.items.begin());
  } else if (index >= 0) {
    if (static_cast<size_t>(index) > count) return LB_ERR;
    position = static_cast<size_t>(index);
  }
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(position), item);
  // Keeps the same item selected when one goes in at or before it: with item 3 current, an
  // insertion at 3 makes it 4. A current of -1 is below every position and stays -1.
  if (state.current >= static_cast<int>(position)) ++state.current;
  contentChanged(hwnd, state);
  return static_cast<LRESULT>(position);
}

// Searches circularly from the item after start and returns the index of the first match, or
// LB_ERR. Each item is looked at once at most, the start item last.
LRESULT findItem(const ListBoxState& state, WPARAM start, LPARAM text, bool exact) {
  if (!text || state.items.empty()) return LB_ERR;
  std::string wanted = reinterpret_cast<const char*>(text);
  int count = static_cast<int>(state.items.size());
  // The start is read as a signed 16-bit value, so 0xFFFF becomes -1 and the search begins at item
  // 0.
  int first = static_cast<int16_t>(static_cast<WORD>(start));
  // With 5 items and a start of 4, first becomes 5 and the modulo below wraps it, giving the order
  // 0, 1, 2, 3, 4. A start outside the list begins at 0.
  first = (first < 0 || first >= count) ? 0 : first + 1;
  for (int step = 0; step < count; ++step) {
    int index = (first + step) % count;
    const std::string& itemText = state.items[index].text;
    bool matches = exact ? equalsBlind(itemText, wanted) : startsWithBlind(itemText, wanted);
    if (matches) return index;
  }
  return LB_ERR;
}

// Makes an item current without notifying anyone; chooseItem adds the notification for choices
// made by the person. An index that is not in the list clears the selection and returns LB_ERR, so
// LB_ERR is also the answer to a deliberate -1.
LRESULT setCurrent(HWND hwnd, ListBoxState& state, LPARAM index) {
  if (isMultiple(hwnd)) return LB_ERR;
  int wanted = validIndex(state, index) ? static_cast<int>(index) : -1;
  if (wanted != state.current) InvalidateRect(hwnd, nullptr, TRUE);
  state.current = wanted;
  // Scrolls up to an item above the top one. An item below the visible rows is brought into view
  // by chooseItem.
  if (wanted >= 0 && wanted < state.top) {
    state.top = wanted;
    syncScrollBar(hwnd, state);
  }
  return wanted < 0 ? LB_ERR : wanted;
}

// An index of -1 applies the change to every item. Like setCurrent, it sends no notification.
LRESULT setSelected(HWND hwnd, ListBoxState& state, bool select, LPARAM index) {
  if (!isMultiple(hwnd)) return LB_ERR;
  if (index == -1) {
    for (ListItem& item : state.items) item.selected = select;
  } else {
    if (!validIndex(state, index)) return LB_ERR;
    state.items[static_cast<size_t>(index)].selected = select;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return LB_OKAY;
}

// Copies the text with its terminating zero but returns the length without it. The caller's buffer
// must hold one byte more than LB_GETTEXTLEN reports, as no size is passed to check against.
LRESULT copyItemText(const ListBoxState& state, WPARAM index, LPARAM buffer) {
  if (!validIndex(state, static_cast<LPARAM>(index)) || !buffer) return LB_ERR;
  const std::string& text = state.items[index].text;
  std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

// Turns a mouse position into an item index, or -1 when no item is there. With top 3 and items 16
// high, y = 40 gives 3 + 2 = 5.
int itemAtPoint(const ListBoxState& state, LPARAM lParam) {
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  // Integer division rounds toward zero, so without this test a y of -5 would count as row 0 and
  // hit the top item.
  if (y < 0) return -1;
  int index = state.top + y / std::max(1, state.itemHeight);
  return index < static_cast<int>(state.items.size()) ? index : -1;
}

// A selection made by the person: the item becomes current (or, in a
// multiple-selection list, the caret, toggled by a click) and the owner
// hears LBN_SELCHANGE.
void chooseItem(HWND hwnd, ListBoxState& state, int index, bool toggle) {
  // itemAtPoint returns -1 for a click below the last item, and such a click changes nothing.
  if (index < 0) return;
  if (isMultiple(hwnd)) {
    state.caret = index;
    if (toggle) state.items[static_cast<size_t>(index)].selected = !state.items[static_cast<size_t>(index)].selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent on each call that reaches this point, so moving the caret with the keys is reported
    // too, even though no item was toggled.
    notify(hwnd, state, LBN_SELCHANGE);
    return;
  }
  // Choosing the item that is already current is silent: no repaint and no LBN_SELCHANGE.
  if (index == state.current) return;
  setCurrent(hwnd, state, index);
  int rows = visibleRows(hwnd, state);
  // Scrolls down just far enough to put the item on the last full row. With 5 rows, top 0 and
  // index 7, the top becomes 3 and rows 3 to 7 show.
  if (index >= state.top + rows) {
    state.top = index - rows + 1;
    syncScrollBar(hwnd, state);
  }
  // The notification comes last, so an owner that answers it with LB_GETCURSEL already reads the
  // new selection.
  notify(hwnd, state, LBN_SELCHANGE);
}

// Works out the target from the caret or the current item, limits it to the list and passes it to
// chooseItem. Toggling is off, so in a multiple-selection list the keys move the caret and leave
// the selected flags alone.
void keyMove(HWND hwnd, ListBoxState& state, WPARAM key) {
  int count = static_cast<int>(state.items.size());
  // An empty list must leave here, because the clamp below would get an upper bound of -1, under
  // its lower bound of 0.
  if (count == 0) return;
  int from = isMultiple(hwnd) ? state.caret : state.current;
  int rows = visibleRows(hwnd, state);
  int to = from;
  switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_PRIOR: to = from - rows; break;
    case VK_NEXT: to = from + rows; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
  }
  // With nothing current there is no place to move from, so End goes to the last item and the
  // other keys handled here go to the first.
  if (from < 0) to = key == VK_END ? count - 1 : 0;
  // With 10 items and 5 rows, Page Down from item 7 asks for 12 and lands on 9.
  chooseItem(hwnd, state, std::clamp(to, 0, count - 1), false);
}

// Looks for the next item that begins with the typed character. As findItem starts after the
// current item, typing the same letter again steps through the matching items and wraps round.
void typeAhead(HWND hwnd, ListBoxState& state, WPARAM character) {
  char text[2] = {static_cast<char>(character), '\0'};
  // With nothing current, -1 becomes 0xFFFF here and findItem turns it back into -1, so the search
  // starts at the first item.
  WPARAM start = static_cast<WPARAM>(static_cast<WORD>(isMultiple(hwnd) ? state.caret : state.current));
  LRESULT found = findItem(state, start, reinterpret_cast<LPARAM>(text), false);
  if (found != LB_ERR) chooseItem(hwnd, state, static_cast<int>(found), false);
}

// Items are one line of the font high; an owner-drawn list asks its owner.
void measureItems(HWND hwnd, ListBoxState& state) {
  state.itemHeight = FontMeasure(state.font).metrics().tmHeight;
  if (!isOwnerDrawn(hwnd)) return;
  // The font height goes in as the suggested item height, so it stands if the owner does not
  // answer. A height of 0 in the reply is ignored. The question is asked once, for item 0, and the
  // answer serves all items.
  MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, 0,
                            static_cast<UINT>(state.itemHeight), 0};
  SendMessage(GetParent(hwnd), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  if (measure.itemHeight > 0) state.itemHeight = static_cast<int>(measure.itemHeight);
}

LRESULT handleListMessage(HWND hwnd, ListBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING:
      return insertItem(hwnd, state, -1, lParam, (listStyle(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      // An explicit insertion ignores LBS_SORT and goes exactly where asked. The index is a signed
      // 16-bit value, so 0xFFFF means the end.
      return insertItem(hwnd, state, static_cast<int16_t>(static_cast<WORD>(wParam)), lParam, false);
    case LB_DELETESTRING: {
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(wParam));
      int removed = static_cast<int>(wParam);
      // Deleting the current item leaves nothing selected. Deleting one before it moves the index
      // down with its item: with 4 current, removing item 2 leaves 3 current.
      if (state.current == removed) state.current = -1;
      else if (state.current > removed) --state.current;
      contentChanged(hwnd, state);
      return static_cast<LRESULT>(state.items.size());
    }
    case LB_RESETCONTENT:
      state.items.clear();
      state.current = -1;
      state.caret = 0;
      state.top = 0;
      contentChanged(hwnd, state);
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case LB_SETCURSEL:
      return setCurrent(hwnd, state, static_cast<int16_t>(static_cast<WORD>(wParam)));
    case LB_GETCURSEL:
      // A multiple-selection list has no single current item, so it answers with its caret.
      return isMultiple(hwnd) ? state.caret : state.current;
    case LB_SETSEL:
      return setSelected(hwnd, state, wParam != 0, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
    case LB_GETSEL:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      return isMultiple(hwnd) ? state.items[wParam].selected : static_cast<int>(wParam) == state.current;
    case LB_GETSELCOUNT:
      if (!isMultiple(hwnd)) return LB_ERR;
      return std::count_if(state.items.begin(), state.items.end(), [](const ListItem& item) { return item.selected; });
    case LB_GETSELITEMS: {
      if (!isMultiple(hwnd)) return LB_ERR;
      auto* indexes = reinterpret_cast<int*>(lParam);
      LRESULT copied = 0;
      // wParam is the number of entries the caller's array can hold; selected items beyond that
      // are left out.
      for (size_t i = 0; i < state.items.size() && copied < static_cast<LRESULT>(wParam); ++i)
        if (state.items[i].selected) indexes[copied++] = static_cast<int>(i);
      return copied;
    }
    case LB_SELITEMRANGE: {
      if (!isMultiple(hwnd)) return LB_ERR;
      int first = LOWORD(static_cast<DWORD>(lParam));
      int last = HIWORD(static_cast<DWORD>(lParam));
      // The two ends may come in either order, so 5 and 2 cover items 2 to 5. Indexes past the end
      // of the list are skipped one by one.
      for (int i = std::min(first, last); i <= std::max(first, last); ++i)
        if (validIndex(state, i)) state.items[static_cast<size_t>(i)].selected = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_GETTEXT:
      // Without stored text the buffer receives the raw data value, and the return value is its
      // size in bytes.
      if (!storesText(hwnd)) {
        if (!validIndex(state, static_cast<LPARAM>(wParam)) || !lParam) return LB_ERR;
        std::memcpy(reinterpret_cast<void*>(lParam), &state.items[wParam].data, sizeof(LPARAM));
        return sizeof(LPARAM);
      }
      return copyItemText(state, wParam, lParam);
    case LB_GETTEXTLEN:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      return static_cast<LRESULT>(state.items[wParam].text.size());
    case LB_FINDSTRING:
      return findItem(state, wParam, lParam, false);
    case LB_FINDSTRINGEXACT:
      return findItem(state, wParam, lParam, true);
    case LB_SELECTSTRING: {
      LRESULT found = findItem(state, wParam, lParam, false);
      if (found == LB_ERR) return LB_ERR;
      // In a multiple-selection list the found item is added to the selection and the others keep
      // their state; the answer is its index, not the LB_OKAY of setSelected.
      if (isMultiple(hwnd)) return setSelected(hwnd, state, true, found) == LB_ERR ? LB_ERR : found;
      return setCurrent(hwnd, state, found);
    }
    case LB_GETTOPINDEX:
      return state.top;
    case LB_SETTOPINDEX:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      state.top = static_cast<int>(wParam);
      contentChanged(hwnd, state);
      return LB_OKAY;
    case LB_GETITEMDATA:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      return state.items[wParam].data;
    case LB_SETITEMDATA:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      state.items[wParam].data = lParam;
      return LB_OKAY;
    case LB_GETITEMRECT: {
      if (!validIndex(state, static_cast<LPARAM>(wParam)) || !lParam) return LB_ERR;
      RECT client;
      GetClientRect(hwnd, &client);
      // Measured from the top item, so an item scrolled off above gets a negative position: item 1
      // with top 3 and height 16 starts at -32.
      int top = (static_cast<int>(wParam) - state.top) * state.itemHeight;
      *reinterpret_cast<RECT*>(lParam) = RECT{0, top, client.right, top + state.itemHeight};
      return LB_OKAY;
    }
    case LB_SETITEMHEIGHT:
      // The height is the low word of lParam, and 0 is refused. The item in wParam is not looked
      // at, since the list has one height for all.
      if (LOWORD(static_cast<DWORD>(lParam)) == 0) return LB_ERR;
      state.itemHeight = LOWORD(static_cast<DWORD>(lParam));
      contentChanged(hwnd, state);
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      return state.itemHeight;
    case LB_SETCARETINDEX:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      if (isMultiple(hwnd)) state.caret = static_cast<int>(wParam);
      else setCurrent(hwnd, state, static_cast<LPARAM>(wParam));
      return LB_OKAY;
    case LB_GETCARETINDEX:
      // With nothing current, a single-selection list answers 0 rather than -1.
      return isMultiple(hwnd) ? state.caret : std::max(state.current, 0);
    default:
      return LB_ERR;
  }
}

// Moves the top item as the vertical bar's codes ask.
void scroll(HWND hwnd, ListBoxState& state, WPARAM code, int position) {
  int rows = visibleRows(hwnd, state);
  // The furthest top item that still fills the window: 20 items in 6 rows give 14. When everything
  // fits it is 0, and the clamp below holds the list at its start.
  int last = std::max(0, static_cast<int>(state.items.size()) - rows);
  int top = state.top;
  switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= rows; break;
    case SB_PAGEDOWN: top += rows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = position; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = last; break;
    default: return;
  }
  top = std::clamp(top, 0, last);
  if (top == state.top) return;
  state.top = top;
  contentChanged(hwnd, state);
}

// The window a list asks for its colours and its owner-drawn items: the
// combo box that owns it, else its parent.
HWND owner(HWND hwnd, const ListBoxState& state) { return state.notifyTarget ? state.notifyTarget : GetParent(hwnd); }

bool isSelected(HWND hwnd, const ListBoxState& state, int index) {
  return isMultiple(hwnd) ? state.items[static_cast<size_t>(index)].selected : index == state.current;
}

int focusedItem(HWND hwnd, const ListBoxState& state) { return isMultiple(hwnd) ? state.caret : state.current; }

// Sends WM_DRAWITEM and draws nothing itself, so the highlight and the focus mark are left to the
// receiver, which learns of them from itemState.
void drawOwnerItem(HWND hwnd, const ListBoxState& state, HDC hdc, int index, const RECT& rect) {
  UINT itemState = (isSelected(hwnd, state, index) ? ODS_SELECTED : 0) |
                   (state.focused && index == focusedItem(hwnd, state) ? ODS_FOCUS : 0);
  DRAWITEMSTRUCT item{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                      itemState, hwnd, hdc, rect, state.items[static_cast<size_t>(index)].data};
  // A list inside a combo box presents its items as the combo box's own, with that control's type,
  // id and handle. The message then goes to the parent of the combo box, not to the combo box.
  if (state.notifyTarget) {
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(state.notifyTarget));
    item.hwndItem = state.notifyTarget;
  }
  SendMessage(GetParent(item.hwndItem), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// An item of text: the highlight colours when selected, the colours the
// owner set otherwise, and the focus rectangle on the focused item.
void drawTextItem(HWND hwnd, const ListBoxState& state, HDC hdc, int index, const RECT& rect, COLORREF textColor) {
  bool selected = isSelected(hwnd, state, index);
  if (selected) fillWithSystemColor(hdc, rect, COLOR_HIGHLIGHT);
  SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
  const std::string& text = state.items[static_cast<size_t>(index)].text;
  int count = static_cast<int>(text.size());
  // Zero tab stops with a null array select the default spacing, and the tab origin is the start
  // of the text, so columns line up from item to item.
  if (listStyle(hwnd) & LBS_USETABSTOPS) TabbedTextOut(hdc, rect.left + textIndent, rect.top, text.c_str(), count, 0, nullptr, rect.left + textIndent);
  else ExtTextOut(hdc, rect.left + textIndent, rect.top, ETO_CLIPPED, &rect, text.c_str(), static_cast<UINT>(count), nullptr);
  if (state.focused && index == focusedItem(hwnd, state)) DrawFocusRect(hdc, &rect);
}

void paint(HWND hwnd, const ListBoxState& state) {
  PAINTSTRUCT paintInfo;
  HDC hdc = BeginPaint(hwnd, &paintInfo);
  RECT client;
  GetClientRect(hwnd, &client);
  // Asking for the brush comes before GetTextColor because the owner may set the text colour on
  // this device context while answering.
  FillRect(hdc, &client, controlColors(owner(hwnd, state), hwnd, hdc, CTLCOLOR_LISTBOX));
  COLORREF textColor = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  HGDIOBJ previous = SelectObject(hdc, controlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  // At least 1, so that y advances on every pass of the loop. The loop goes on while y is above
  // the bottom edge, which also draws a last row that fits only in part.
  int height = std::max(1, state.itemHeight);
  for (int index = state.top, y = client.top; index < static_cast<int>(state.items.size()) && y < client.bottom;
       ++index, y += height) {
    RECT rect{client.left, y, client.right, y + height};
    if (isOwnerDrawn(hwnd)) drawOwnerItem(hwnd, state, hdc, index, rect);
    else drawTextItem(hwnd, state, hdc, index, rect, textColor);
  }
  // The earlier font is put back before EndPaint releases the device context.
  SelectObject(hdc, previous);
  EndPaint(hwnd, &paintInfo);
}

}  // namespace

// Ties a list to its combo box. This changes where notifications and colour requests go, and also
// how the list treats focus and mouse activation. A window without list state is left alone.
void setListNotifyTarget(HWND list, HWND target) {
  if (auto* state = windowData<ListBoxState>(list)) state->notifyTarget = target;
}

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // The state is made at the first creation message, so the later ones, WM_CREATE included, find
    // it. Messages that arrive while there is none get the default handling below.
    if (Window* window = findWindow(hwnd)) window->data = std::make_unique<ListBoxState>();
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* state = windowData<ListBoxState>(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The list messages are taken as one numeric range; a number inside it that handleListMessage
  // does not know returns LB_ERR.
  if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT) return handleListMessage(hwnd, *state, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // The style is read once, and from here on this flag decides whether the bar is kept in
      // step.
      state->verticalBar = (listStyle(hwnd) & WS_VSCROLL) != 0;
      // Measured before the bar is set, because the number of visible rows depends on the item
      // height.
      measureItems(hwnd, *state);
      syncScrollBar(hwnd, *state);
      return 0;
    case WM_SIZE:
      syncScrollBar(hwnd, *state);
      return 0;
    case WM_PAINT:
      paint(hwnd, *state);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, since paint fills the whole client area itself; erasing
      // first would only add flicker.
      return 1;
    case WM_VSCROLL:
      scroll(hwnd, *state, wParam, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      return 0;
    case WM_SETFONT:
      state->font = static_cast<HFONT>(wParam);
      // An owner-drawn list keeps the height its owner gave, whatever the font.
      if (!isOwnerDrawn(hwnd)) state->itemHeight = FontMeasure(state->font).metrics().tmHeight;
      syncScrollBar(hwnd, *state);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return state->font;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Makes a dialog leave the arrow keys and typed characters to the list instead of using them
      // for navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      // A dropped-down list is a window of its own rather than a child, and clicking it must not
      // take activation away from the window with the combo box.
      if (state->notifyTarget && !(listStyle(hwnd) & WS_CHILD)) return MA_NOACTIVATE;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      // A list inside a combo box does not take the focus when clicked.
      if (!state->notifyTarget) SetFocus(hwnd);
      chooseItem(hwnd, *state, itemAtPoint(*state, lParam), true);
      return 0;
    case WM_LBUTTONUP:
      // Tells the combo box that the click is finished. It is sent even if the press hit the item
      // already current, for which chooseItem stays silent.
      if (state->notifyTarget) notify(hwnd, *state, LBN_COMBO_CHOSEN);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (itemAtPoint(*state, lParam) >= 0) notify(hwnd, *state, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      keyMove(hwnd, *state, wParam);
      return 0;
    case WM_CHAR:
      // Control characters such as Enter, Escape and Backspace lie below the space and start no
      // search.
      if (wParam >= ' ') typeAhead(hwnd, *state, wParam);
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, *state, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, *state, LBN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
