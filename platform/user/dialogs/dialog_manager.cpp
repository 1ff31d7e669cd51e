// The dialog manager: finding controls, their texts and numbers, check and
// radio buttons, and the keyboard interface of dialogs (tab order, groups,
// the default button, Escape).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Returns a copy of the child list, so callers can send messages that add or destroy children
// without upsetting their loop. An unknown dialog gives an empty list.
std::vector<HWND> childrenOf(HWND dialog) {
  Window* window = findWindow(dialog);
  return window ? window->children : std::vector<HWND>();
}

bool canTakeTurn(HWND control) { return IsWindowVisible(control) && IsWindowEnabled(control); }

DWORD styleOf(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }

// `msg` is the message being handled, so a control can answer for that one key; callers that only
// ask what kind of control it is pass nullptr.
LRESULT dialogCode(HWND control, MSG* msg) {
  return SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
}

// The TRUE tells WM_NEXTDLGCTL that wParam is a control handle and not a direction.
void focusControl(HWND dialog, HWND control) {
  if (!control) return;
  SendMessage(dialog, WM_NEXTDLGCTL, control, TRUE);
}

// The button Enter presses: a focused push button, else the default id.
int enterTarget(HWND dialog, HWND focus) {
  // Both flags are tested, so a focused push button wins whether or not it is the default at the
  // moment.
  if (focus && IsChild(dialog, focus) && (dialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
    return GetDlgCtrlID(focus);
  // The reply holds DC_HASDEFID in the high word and the id in the low one: 0x534B0007 means
  // button 7. A reply without that mark falls back to IDOK.
  LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(static_cast<DWORD>(defaultId)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(defaultId)) : IDOK;
}

// A missing button does not stop the command: it is sent with a zero handle, so Escape reaches a
// dialog that has no Cancel button. Only a button that exists and is disabled blocks it, with a
// beep.
void pressCommand(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

// Radio buttons are pressed as well as focused, so the arrows move the choice along with the
// focus. A group with no other usable control does nothing, so a lone radio button is not pressed
// again.
void moveInGroup(HWND dialog, HWND from, bool previous) {
  HWND next = GetNextDlgGroupItem(dialog, from, previous);
  if (!next || next == from) return;
  focusControl(dialog, next);
  if (dialogCode(next, nullptr) & DLGC_RADIOBUTTON) pressButton(next);
}

// True means the key is used up; false hands it back to IsDialogMessage, which translates and
// dispatches it to the control.
bool handleKey(HWND dialog, MSG* msg) {
  HWND focus = msg->hwnd;
  LRESULT code = dialogCode(focus, msg);
  // This test comes first, so a control that claims the message also gets Tab, Enter and Escape.
  if (code & DLGC_WANTMESSAGE) return false;
  // The high bit of the key state means "down", which makes the value negative.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (msg->wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      focusControl(dialog, GetNextDlgTabItem(dialog, focus, shift));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      moveInGroup(dialog, focus, msg->wParam == static_cast<WPARAM>(VK_LEFT) || msg->wParam == static_cast<WPARAM>(VK_UP));
      return true;
    case VK_RETURN:
      pressCommand(dialog, enterTarget(dialog, GetFocus()));
      return true;
    case VK_ESCAPE:
      pressCommand(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

// Parses a dialog number: blanks, an optional sign, digits and nothing more.
bool parseNumber(const std::string& text, bool isSigned, long* value) {
  // Only spaces are skipped, so a leading tab fails as a non-digit below.
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return false;
  bool negative = false;
  // `at++` reads the sign and steps past it, for '+' too. In unsigned mode the sign stays in place
  // and fails the digit test, so "-5" is no number.
  if (isSigned && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size()) return false;
  long result = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    result = result * 10 + (text[at] - '0');
    // Checking after each digit keeps `result` at 655359 or less before the test, so a long row of
    // digits cannot overflow. The narrower signed range is left to GetDlgItemInt.
    if (result > 65535) return false;
  }
  *value = negative ? -result : result;
  return true;
}

}  // namespace

// Looks at direct children only and compares 16-bit ids, so -1 finds a control with id 0xFFFF.
// With duplicate ids the first in child order wins.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND child : childrenOf(dialog))
    if (GetWindowWord(child, GWW_ID) == static_cast<WORD>(id)) return child;
  return 0;
}

int GetDlgCtrlID(HWND control) { return GetWindowWord(control, GWW_ID); }

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // A missing control yields an empty string, so the caller does not read stale text; a buffer
    // of size 0 is left alone.
    if (size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(control, buffer, size);
}

// The value is cut to 16 bits first: 0xFFFF is written as "-1" when signed and as "65535" when
// not.
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
  else std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set to FALSE up front so that each early return below already reports failure.
  if (translated) *translated = FALSE;
  char text[64] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  long value = 0;
  if (!parseNumber(text, isSigned != FALSE, &value)) return 0;
  // parseNumber lets magnitudes up to 65535 through, so a signed "40000" gets this far and is
  // refused here.
  if (isSigned && (value < -32768 || value > 32767)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(static_cast<int>(value));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button ? static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)) : 0;
}

// The range alone decides which children get the message, whatever their class. A `check` outside
// first..last therefore clears the whole range.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (HWND child : childrenOf(dialog)) {
    int id = GetDlgCtrlID(child);
    if (id >= first && id <= last) SendMessage(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> children = childrenOf(dialog);
  if (children.empty()) return 0;
  auto count = static_cast<int>(children.size());
  // Start just outside the list, for a `control` that is 0 or not a child: the first step then
  // lands on index 0, or on the last child when going back.
  int start = previous ? count : -1;
  for (int i = 0; i < count; ++i)
    if (children[static_cast<size_t>(i)] == control) start = i;
  // The last step comes round to `control` itself, so each child is tried once.
  for (int step = 1; step <= count; ++step) {
    // The remainder is made positive because C++ keeps the sign: with 4 children, one step back
    // from 0 gives -1, then 3.
    int index = ((start + (previous ? -step : step)) % count + count) % count;
    HWND candidate = children[static_cast<size_t>(index)];
    if ((styleOf(candidate) & WS_TABSTOP) && canTakeTurn(candidate)) return candidate;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> children = childrenOf(dialog);
  auto self = std::find(children.begin(), children.end(), control);
  if (self == children.end()) return control;
  // The group runs from the nearest WS_GROUP control at or before `control` up to the next one
  // after it. With WS_GROUP on children 0 and 3, starting at child 1 gives children 0 to 2;
  // without any WS_GROUP all children form one group.
  auto first = self;
  while (first != children.begin() && !(styleOf(*first) & WS_GROUP)) --first;
  // The search begins after `control`, which may carry WS_GROUP itself and would otherwise end its
  // own group.
  auto last = self + 1;
  while (last != children.end() && !(styleOf(*last) & WS_GROUP)) ++last;
  std::vector<HWND> group(first, last);
  auto count = static_cast<int>(group.size());
  int at = static_cast<int>(self - first);
  for (int step = 1; step < count; ++step) {
    int index = ((at + (previous ? -step : step)) % count + count) % count;
    if (canTakeTurn(group[static_cast<size_t>(index)])) return group[static_cast<size_t>(index)];
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  // A key used up here is not translated, so no WM_CHAR follows from it.
  if (msg->message == WM_KEYDOWN && handleKey(dialog, msg)) return TRUE;
  if (msg->message == WM_CHAR) {
    LRESULT code = dialogCode(msg->hwnd, msg);
    bool wanted = (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) != 0;
    // These characters are swallowed unless the control asks for characters, so they do not reach
    // one that leaves such keys to the dialog.
    if (!wanted && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) return TRUE;
  }
  // Everything else for the dialog or its controls is dispatched here, so a caller that gets TRUE
  // must not dispatch the message again.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
