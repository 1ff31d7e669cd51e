// The "combobox" class: an edit (simple and drop-down styles) or a shown
// selection (drop-down list style) over a list box that is always there
// (simple) or drops down as a pop-up. The CB_ messages work on the list and
// keep the shown text in step with the selection; the parent hears the CBN_
// notifications of the person's actions. The drop-down styles draw their
// button beside the field, and the drop-down list style its selection.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/copy_text.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"

namespace {

// The room above and below the text of the field.
constexpr int fieldMargin = 4;

// Runs a combo box as a window that leaves most work to two helpers: a list, which holds the items
// and the selection, and an edit, which the drop-down list style does without. WM_CREATE builds
// them; afterwards CB_ messages are turned into LB_ or EM_ messages, and the helpers'
// notifications come back through WM_COMMAND to be passed on as CBN_ codes. When the selection
// changes, showSelection copies the item's text into the edit or into shownText. Outside the
// simple style the list is a pop-up, placed afresh at each drop and destroyed by hand.
struct ComboBoxState : WindowData {
  HWND edit = 0;
  HWND list = 0;
  bool dropped = false;
  bool extendedUI = false;
  bool focused = false;
  int fieldHeight = 0;   // the edit or shown selection, one line of the font high and its margins
  HFONT font = 0;
  std::string shownText;  // the selection shown by a drop-down list
};

// The two low style bits hold the type: 1 simple, 2 drop-down, 3 drop-down list.
DWORD comboType(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x3; }

std::string itemText(const ComboBoxState& state, LRESULT index) {
  LRESULT length = SendMessage(state.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // A negative length is the list's error answer, for example for an index out of range, and gives
  // an empty string.
  if (length < 0) return std::string();
  // The extra byte takes the terminator that LB_GETTEXT writes and is cut off afterwards: a
  // 5-character item needs 6 bytes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(state.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Shows the list's selection as the combo box's text.
void showSelection(HWND hwnd, ComboBoxState& state) {
  LRESULT index = SendMessage(state.list, LB_GETCURSEL, 0, 0);
  // With nothing selected the text becomes empty, so clearing the selection also clears what is
  // shown.
  std::string text = index == LB_ERR ? std::string() : itemText(state, index);
  if (state.edit) {
    SetWindowText(state.edit, text.c_str());
    // The low word is the start and the high word the end, so 0 to 0xFFFF selects the whole text.
    SendMessage(state.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    return;
  }
  state.shownText = text;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The drop-down button at the right of the field.
RECT buttonRect(HWND hwnd, const ComboBoxState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The button is as wide as a vertical scroll bar, and its left edge never goes below 0: with a
  // 16-pixel bar, a client 100 wide gives 84 and one 10 wide gives 0.
  return RECT{std::max(0, static_cast<int>(client.right) - GetSystemMetrics(SM_CXVSCROLL)), 0, client.right, state.fieldHeight};
}

void createParts(HWND hwnd, ComboBoxState& state, const CREATESTRUCT& create) {
  DWORD type = comboType(hwnd);
  auto instance = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
  DWORD style = static_cast<DWORD>(create.style);
  RECT client;
  GetClientRect(hwnd, &client);
  int lineHeight = FontMeasure(state.font).metrics().tmHeight;
  state.fieldHeight = lineHeight + 2 * fieldMargin;
  // For a drop-down list state.edit stays 0, and the other functions test that to choose between
  // the edit and shownText.
  if (type != CBS_DROPDOWNLIST) {
    DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    int editWidth = type == CBS_SIMPLE ? client.right : buttonRect(hwnd, state).left;
    state.edit = CreateWindow("edit", "", editStyle, 0, 0, editWidth, state.fieldHeight, hwnd,
                              static_cast<HMENU>(COMBO_EDIT_ID), instance, nullptr);
  }
  DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | ((style & CBS_SORT) ? LBS_SORT : 0) |
                    (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0);
  // The list gets the height left under the field, but at least one line: with a line of 16 and a
  // field of 24, a client 120 high leaves 96, and one 30 high gives 16 instead of 6.
  int listHeight = std::max(lineHeight, static_cast<int>(client.bottom) - state.fieldHeight);
  if (type == CBS_SIMPLE) {
    state.list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | listStyle, 0, state.fieldHeight,
                              client.right, listHeight, hwnd, static_cast<HMENU>(COMBO_LIST_ID), instance, nullptr);
  } else {
    state.list = CreateWindowEx(0, "ComboLBox", "", WS_POPUP | WS_BORDER | listStyle, 0, 0, client.right, listHeight, hwnd,
                                0, instance, nullptr);
    // For a pop-up the menu argument of CreateWindowEx is not a child identifier, so the
    // identifier is stored afterwards.
    SetWindowWord(state.list, GWW_ID, COMBO_LIST_ID);
    // The height it was made with is the dropped list's; the window itself
    // is the field.
    SetWindowPos(hwnd, 0, 0, 0, client.right, state.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  setListNotifyTarget(state.list, hwnd);
}

void showDropDown(HWND hwnd, ComboBoxState& state, bool drop) {
  // A request for the state already held does nothing, so callers can ask to close without
  // checking, and the parent hears no second CBN_CLOSEUP.
  if (comboType(hwnd) == CBS_SIMPLE || state.dropped == drop) return;
  if (drop) {
    // The parent hears this before the list is measured and shown, so items it adds or a height it
    // changes in its handler still count for this drop.
    notifyParent(hwnd, CBN_DROPDOWN);
    RECT combo;
    GetWindowRect(hwnd, &combo);
    RECT list;
    GetWindowRect(state.list, &list);
    // The position is worked out at each drop because the combo box may have moved. The list takes
    // the combo box's width and keeps its own height; a combo box at top 200 with a field of 24
    // puts it at 224.
    SetWindowPos(state.list, HWND_TOP, combo.left, combo.top + state.fieldHeight, combo.right - combo.left,
                 list.bottom - list.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    state.dropped = true;
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  ShowWindow(state.list, SW_HIDE);
  // Cleared before CBN_CLOSEUP goes out, so a handler that asks to close again returns at once.
  state.dropped = false;
  InvalidateRect(hwnd, nullptr, FALSE);
  notifyParent(hwnd, CBN_CLOSEUP);
}

// The selection of a drop-down list: in a black outline on the edit
// colours, or highlighted with a focus rectangle while the combo box has
// the focus.
void paintShownSelection(HWND hwnd, HDC hdc, const ComboBoxState& state, const RECT& field) {
  HBRUSH brush = controlColors(GetParent(hwnd), hwnd, hdc, CTLCOLOR_EDIT);
  FillRect(hdc, &field, brush);
  FrameRect(hdc, &field, systemColorBrush(COLOR_WINDOWFRAME));
  RECT inside = field;
  InflateRect(&inside, -2, -2);
  if (state.focused) {
    fillWithSystemColor(hdc, inside, COLOR_HIGHLIGHT);
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  // Comes after the highlight colour so that grey wins when the window is both focused and
  // disabled.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(hdc, TRANSPARENT);
  HGDIOBJ previous = SelectObject(hdc, controlFont(state.font));
  RECT text = inside;
  text.left += 1;
  // DT_NOPREFIX keeps an ampersand in an item's text as a character instead of turning it into an
  // underline.
  DrawText(hdc, state.shownText.c_str(), static_cast<int>(state.shownText.size()), &text,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, previous);
  // Drawn last because DrawFocusRect inverts the pixels already there; filling or writing text
  // afterwards would spoil it.
  if (state.focused) DrawFocusRect(hdc, &inside);
}

void paint(HWND hwnd, const ComboBoxState& state) {
  PAINTSTRUCT paintInfo;
  // BeginPaint and EndPaint run for the simple style too, though it draws nothing here: without
  // them the window would stay invalid and WM_PAINT would keep coming.
  HDC hdc = BeginPaint(hwnd, &paintInfo);
  DWORD type = comboType(hwnd);
  if (type != CBS_SIMPLE) {
    RECT button = buttonRect(hwnd, state);
    drawRaisedBox(hdc, button, state.dropped);
    drawArrow(hdc, button, ArrowDirection::Down, IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT, state.dropped);
    if (type == CBS_DROPDOWNLIST) paintShownSelection(hwnd, hdc, state, RECT{0, 0, button.left, state.fieldHeight});
  }
  EndPaint(hwnd, &paintInfo);
}

void childNotification(HWND hwnd, ComboBoxState& state, HWND child, WORD code) {
  if (child == state.edit) {
    if (code == EN_CHANGE) notifyParent(hwnd, CBN_EDITCHANGE);
    if (code == EN_UPDATE) notifyParent(hwnd, CBN_EDITUPDATE);
    if (code == EN_SETFOCUS) notifyParent(hwnd, CBN_SETFOCUS);
    if (code == EN_KILLFOCUS) {
      // Closing first means the parent hears CBN_CLOSEUP before CBN_KILLFOCUS, the same order as
      // in WM_KILLFOCUS for the style without an edit.
      showDropDown(hwnd, state, false);
      notifyParent(hwnd, CBN_KILLFOCUS);
    }
    return;
  }
  if (child != state.list) return;
  if (code == LBN_SELCHANGE) {
    // The text is updated first, so a parent that reads it while handling CBN_SELCHANGE gets the
    // new selection.
    showSelection(hwnd, state);
    notifyParent(hwnd, CBN_SELCHANGE);
  }
  if (code == LBN_DBLCLK) notifyParent(hwnd, CBN_DBLCLK);
  // A choice counts only while the list is down. The parent hears CBN_SELENDOK, then CBN_CLOSEUP,
  // and the focus returns to the field.
  if (code == LBN_COMBO_CHOSEN && state.dropped) {
    notifyParent(hwnd, CBN_SELENDOK);
    showDropDown(hwnd, state, false);
    SetFocus(state.edit ? state.edit : hwnd);
  }
}

// An edit is handed the text as it is. Without one the text must match an item exactly, which is
// then selected; otherwise CB_ERR is returned and both selection and shown text stay.
LRESULT setText(HWND hwnd, ComboBoxState& state, LPARAM text) {
  if (state.edit) return SendMessage(state.edit, WM_SETTEXT, 0, text);
  // A start index of -1 searches the list from its first item.
  LRESULT found = SendMessage(state.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text);
  if (found == LB_ERR) return CB_ERR;
  SendMessage(state.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  showSelection(hwnd, state);
  return TRUE;
}

LRESULT getText(const ComboBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (state.edit) return SendMessage(state.edit, message, wParam, lParam);
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(state.shownText.size());
  return static_cast<LRESULT>(copyTextToBuffer(state.shownText, reinterpret_cast<char*>(lParam), wParam));
}

// Results from the list are returned unchanged, which works because LB_ERR and CB_ERR are both -1.
// Messages about the edit answer CB_ERR when there is none.
LRESULT comboMessage(HWND hwnd, ComboBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING: return SendMessage(state.list, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return SendMessage(state.list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return SendMessage(state.list, LB_DELETESTRING, wParam, 0);
    case CB_GETCOUNT: return SendMessage(state.list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessage(state.list, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return SendMessage(state.list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(state.list, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING: return SendMessage(state.list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessage(state.list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return SendMessage(state.list, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return SendMessage(state.list, LB_SETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT: return SendMessage(state.list, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT: return SendMessage(state.list, LB_GETITEMHEIGHT, wParam, 0);
    case CB_RESETCONTENT:
      SendMessage(state.list, LB_RESETCONTENT, 0, 0);
      showSelection(hwnd, state);
      return CB_OKAY;
    case CB_SETCURSEL: {
      LRESULT result = SendMessage(state.list, LB_SETCURSEL, wParam, 0);
      // Runs whatever the result, because an index of -1 clears the selection and yet makes
      // LB_SETCURSEL return LB_ERR; the shown text must still be emptied then.
      showSelection(hwnd, state);
      return result;
    }
    case CB_SELECTSTRING: {
      LRESULT result = SendMessage(state.list, LB_SELECTSTRING, wParam, lParam);
      // A failed search leaves the selection alone, so text typed into the edit must not be
      // overwritten.
      if (result != LB_ERR) showSelection(hwnd, state);
      return result;
    }
    case CB_LIMITTEXT: return state.edit ? SendMessage(state.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return state.edit ? SendMessage(state.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL: return state.edit ? SendMessage(state.edit, EM_SETSEL, 0, lParam) : CB_ERR;
    case CB_SHOWDROPDOWN:
      showDropDown(hwnd, state, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE: return state.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      RECT list;
      GetWindowRect(state.list, &list);
      RECT combo;
      GetWindowRect(hwnd, &combo);
      // A hidden list may still lie where it was last dropped, so its rectangle is moved to where
      // it would drop now. With the combo box at (50, 200), a field of 24 and a list 120 by 96,
      // the list becomes (50, 224) to (170, 320), and the answer runs from (50, 200) to (170,
      // 320).
      if (comboType(hwnd) != CBS_SIMPLE) OffsetRect(&list, combo.left - list.left, combo.top + state.fieldHeight - list.top);
      *reinterpret_cast<RECT*>(lParam) = RECT{combo.left, combo.top, list.right, list.bottom};
      return CB_OKAY;
    }
    case CB_SETEXTENDEDUI:
      state.extendedUI = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI: return state.extendedUI;
    default: return CB_ERR;
  }
}

}  // namespace

LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Window* window = findWindow(hwnd);
    if (!window) return FALSE;
    window->data = std::make_unique<ComboBoxState>();
    // The scroll bar a combo box is made with belongs to its list, and it
    // draws the frames of its field and list itself.
    window->style &= ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* state = windowData<ComboBoxState>(hwnd);
  // Messages that arrive before WM_NCCREATE has attached the state get default handling.
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // A CB_ message numbered outside this range would never reach comboMessage, so the bounds must
  // grow with any addition; an unhandled number inside it gives CB_ERR.
  if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT) return comboMessage(hwnd, *state, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      createParts(hwnd, *state, *reinterpret_cast<const CREATESTRUCT*>(lParam));
      // Returning -1 from WM_CREATE makes the window's creation fail, as a combo box cannot work
      // without its list.
      return state->list ? 0 : -1;
    case WM_DESTROY:
      // A simple combo box's list is a child and goes with its parent; the pop-up is not, so it is
      // destroyed here.
      if (comboType(hwnd) != CBS_SIMPLE && IsWindow(state->list)) DestroyWindow(state->list);
      return 0;
    case WM_COMMAND:
      // The 16-bit packing of WM_COMMAND is used: the low word of lParam is the child's handle,
      // the high word its notification code.
      childNotification(hwnd, *state, static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))),
                        HIWORD(static_cast<DWORD>(lParam)));
      return 0;
    case WM_SETTEXT: return setText(hwnd, *state, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return getText(*state, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(state->edit ? state->edit : hwnd);
      showDropDown(hwnd, *state, !state->dropped);
      return 0;
    case WM_SETFOCUS:
      // With an edit the combo box passes the focus on, and the parent hears CBN_SETFOCUS by way
      // of EN_SETFOCUS instead.
      if (state->edit) {
        SetFocus(state->edit);
        return 0;
      }
      state->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      notifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Handing the focus to the edit also takes it from this window; reporting that would tell
      // the parent of a loss that did not happen.
      if (state->edit) return 0;
      state->focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      showDropDown(hwnd, *state, false);
      notifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      paint(hwnd, *state);
      return 0;
    case WM_CTLCOLOR:
    case WM_MEASUREITEM:
      // The helpers ask the combo box, as their parent, for colours and item sizes, but the answer
      // belongs to the combo box's own parent.
      return SendMessage(GetParent(hwnd), message, wParam, lParam);
    case WM_SETFONT:
      state->font = static_cast<HFONT>(wParam);
      if (state->edit) SendMessage(state->edit, WM_SETFONT, wParam, lParam);
      SendMessage(state->list, WM_SETFONT, wParam, lParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return state->font;
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_F4)) {
        showDropDown(hwnd, *state, !state->dropped);
        return 0;
      }
      // The list interprets the arrow keys; a change of selection comes back as LBN_SELCHANGE and
      // updates the shown text.
      if (wParam == static_cast<WPARAM>(VK_UP) || wParam == static_cast<WPARAM>(VK_DOWN)) SendMessage(state->list, WM_KEYDOWN, wParam, lParam);
      return 0;
    case WM_CHAR:
      // Without an edit, typed characters go to the list.
      if (!state->edit) SendMessage(state->list, WM_CHAR, wParam, lParam);
      return 0;
    case WM_ENABLE:
      // The helpers are windows of their own and take input separately, so each is enabled or
      // disabled along with the combo box.
      if (state->edit) EnableWindow(state->edit, wParam != 0);
      EnableWindow(state->list, wParam != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
