// The "listbox" class (and "ComboLBox", the list of a combo box): items of
// text and data, sorted or in insertion order, single or multiple
// selection, the LB_ messages, and selection by click, double click, the
// arrow keys and typing a first letter, with LBN_ notifications when the
// list has LBS_NOTIFY. Items sit on a grid of the system font's line
// height; nothing is drawn yet.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/resource_name.h"

namespace {

struct ListItem {
  std::string text;
  LPARAM data = 0;
  bool selected = false;
};

struct ListBoxState : WindowData {
  std::vector<ListItem> items;
  int current = -1;  // the selection of a single-selection list
  int caret = 0;     // the focused item of a multiple-selection list
  int top = 0;
  int itemHeight = controlLineHeight;
  HWND notifyTarget = 0;
};

DWORD listStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool isMultiple(HWND hwnd) { return (listStyle(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

bool storesText(HWND hwnd) {
  DWORD style = listStyle(hwnd);
  return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

bool validIndex(const ListBoxState& state, LPARAM index) {
  return index >= 0 && static_cast<size_t>(index) < state.items.size();
}

// A list inside a combo box tells the combo box everything; any other list
// tells its parent when it has LBS_NOTIFY.
void notify(HWND hwnd, const ListBoxState& state, WORD code) {
  if (state.notifyTarget) {
    SendMessage(state.notifyTarget, WM_COMMAND, GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, code));
    return;
  }
  if (listStyle(hwnd) & LBS_NOTIFY) notifyParent(hwnd, code);
}

// Case-blind order of sorted lists.
bool sortsBefore(const std::string& a, const std::string& b) { return upperCased(a) < upperCased(b); }

bool startsWithBlind(const std::string& text, const std::string& prefix) {
  return upperCased(text.substr(0, prefix.size())) == upperCased(prefix);
}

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
    auto after = std::upper_bound(state.items.begin(), state.items.end(), item.text,
                                  [](const std::string& text, const ListItem& existing) { return sortsBefore(text, existing.text); });
    position = static_cast<size_t>(after - state.items.begin());
  } else if (index >= 0) {
    if (static_cast<size_t>(index) > count) return LB_ERR;
    position = static_cast<size_t>(index);
  }
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(position), item);
  if (state.current >= static_cast<int>(position)) ++state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(position);
}

LRESULT findItem(const ListBoxState& state, WPARAM start, LPARAM text, bool exact) {
  if (!text || state.items.empty()) return LB_ERR;
  std::string wanted = reinterpret_cast<const char*>(text);
  int count = static_cast<int>(state.items.size());
  int first = static_cast<int16_t>(static_cast<WORD>(start));
  first = (first < 0 || first >= count) ? 0 : first + 1;
  for (int step = 0; step < count; ++step) {
    int index = (first + step) % count;
    const std::string& itemText = state.items[index].text;
    bool matches = exact ? upperCased(itemText) == upperCased(wanted) : startsWithBlind(itemText, wanted);
    if (matches) return index;
  }
  return LB_ERR;
}

LRESULT setCurrent(HWND hwnd, ListBoxState& state, LPARAM index) {
  if (isMultiple(hwnd)) return LB_ERR;
  int wanted = validIndex(state, index) ? static_cast<int>(index) : -1;
  if (wanted != state.current) InvalidateRect(hwnd, nullptr, TRUE);
  state.current = wanted;
  if (wanted >= 0 && wanted < state.top) state.top = wanted;
  return wanted < 0 ? LB_ERR : wanted;
}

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

LRESULT copyItemText(const ListBoxState& state, WPARAM index, LPARAM buffer) {
  if (!validIndex(state, static_cast<LPARAM>(index)) || !buffer) return LB_ERR;
  const std::string& text = state.items[index].text;
  std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

int itemAtPoint(const ListBoxState& state, LPARAM lParam) {
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  if (y < 0) return -1;
  int index = state.top + y / std::max(1, state.itemHeight);
  return index < static_cast<int>(state.items.size()) ? index : -1;
}

int visibleRows(HWND hwnd, const ListBoxState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, (client.bottom - client.top) / std::max(1, state.itemHeight));
}

// A selection made by the person: the item becomes current (or, in a
// multiple-selection list, the caret, toggled by a click) and the owner
// hears LBN_SELCHANGE.
void chooseItem(HWND hwnd, ListBoxState& state, int index, bool toggle) {
  if (index < 0) return;
  if (isMultiple(hwnd)) {
    state.caret = index;
    if (toggle) state.items[static_cast<size_t>(index)].selected = !state.items[static_cast<size_t>(index)].selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    notify(hwnd, state, LBN_SELCHANGE);
    return;
  }
  if (index == state.current) return;
  setCurrent(hwnd, state, index);
  int rows = visibleRows(hwnd, state);
  if (index >= state.top + rows) state.top = index - rows + 1;
  notify(hwnd, state, LBN_SELCHANGE);
}

void keyMove(HWND hwnd, ListBoxState& state, WPARAM key) {
  int count = static_cast<int>(state.items.size());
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
  if (from < 0) to = key == VK_END ? count - 1 : 0;
  chooseItem(hwnd, state, std::clamp(to, 0, count - 1), false);
}

void typeAhead(HWND hwnd, ListBoxState& state, WPARAM character) {
  char text[2] = {static_cast<char>(character), '\0'};
  WPARAM start = static_cast<WPARAM>(static_cast<WORD>(isMultiple(hwnd) ? state.caret : state.current));
  LRESULT found = findItem(state, start, reinterpret_cast<LPARAM>(text), false);
  if (found != LB_ERR) chooseItem(hwnd, state, static_cast<int>(found), false);
}

void measureFixedItems(HWND hwnd, ListBoxState& state) {
  if (!(listStyle(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) return;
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
      return insertItem(hwnd, state, static_cast<int16_t>(static_cast<WORD>(wParam)), lParam, false);
    case LB_DELETESTRING: {
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(wParam));
      int removed = static_cast<int>(wParam);
      if (state.current == removed) state.current = -1;
      else if (state.current > removed) --state.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(state.items.size());
    }
    case LB_RESETCONTENT:
      state.items.clear();
      state.current = -1;
      state.caret = 0;
      state.top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case LB_SETCURSEL:
      return setCurrent(hwnd, state, static_cast<int16_t>(static_cast<WORD>(wParam)));
    case LB_GETCURSEL:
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
      for (size_t i = 0; i < state.items.size() && copied < static_cast<LRESULT>(wParam); ++i)
        if (state.items[i].selected) indexes[copied++] = static_cast<int>(i);
      return copied;
    }
    case LB_SELITEMRANGE: {
      if (!isMultiple(hwnd)) return LB_ERR;
      int first = LOWORD(static_cast<DWORD>(lParam));
      int last = HIWORD(static_cast<DWORD>(lParam));
      for (int i = std::min(first, last); i <= std::max(first, last); ++i)
        if (validIndex(state, i)) state.items[static_cast<size_t>(i)].selected = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_GETTEXT:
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
      if (isMultiple(hwnd)) return setSelected(hwnd, state, true, found) == LB_ERR ? LB_ERR : found;
      return setCurrent(hwnd, state, found);
    }
    case LB_GETTOPINDEX:
      return state.top;
    case LB_SETTOPINDEX:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      state.top = static_cast<int>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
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
      int top = (static_cast<int>(wParam) - state.top) * state.itemHeight;
      *reinterpret_cast<RECT*>(lParam) = RECT{0, top, client.right, top + state.itemHeight};
      return LB_OKAY;
    }
    case LB_SETITEMHEIGHT:
      if (LOWORD(static_cast<DWORD>(lParam)) == 0) return LB_ERR;
      state.itemHeight = LOWORD(static_cast<DWORD>(lParam));
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      return state.itemHeight;
    case LB_SETCARETINDEX:
      if (!validIndex(state, static_cast<LPARAM>(wParam))) return LB_ERR;
      if (isMultiple(hwnd)) state.caret = static_cast<int>(wParam);
      else setCurrent(hwnd, state, static_cast<LPARAM>(wParam));
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return isMultiple(hwnd) ? state.caret : std::max(state.current, 0);
    default:
      return LB_ERR;
  }
}

}  // namespace

void setListNotifyTarget(HWND list, HWND target) {
  if (auto* state = windowData<ListBoxState>(list)) state->notifyTarget = target;
}

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (Window* window = findWindow(hwnd)) window->data = std::make_unique<ListBoxState>();
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* state = windowData<ListBoxState>(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT) return handleListMessage(hwnd, *state, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      measureFixedItems(hwnd, *state);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      if (state->notifyTarget && !(listStyle(hwnd) & WS_CHILD)) return MA_NOACTIVATE;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      if (!state->notifyTarget) SetFocus(hwnd);
      chooseItem(hwnd, *state, itemAtPoint(*state, lParam), true);
      return 0;
    case WM_LBUTTONUP:
      if (state->notifyTarget) notify(hwnd, *state, LBN_COMBO_CHOSEN);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (itemAtPoint(*state, lParam) >= 0) notify(hwnd, *state, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      keyMove(hwnd, *state, wParam);
      return 0;
    case WM_CHAR:
      if (wParam >= ' ') typeAhead(hwnd, *state, wParam);
      return 0;
    case WM_SETFOCUS:
      notify(hwnd, *state, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notify(hwnd, *state, LBN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
