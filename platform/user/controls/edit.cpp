// The "edit" class, single- and multi-line: the text, the selection (an
// anchor and the caret, which is the end that moves), the caret, editing by
// WM_CHAR and WM_KEYDOWN as the Windows 3.1 edit does it (Shift extends,
// Ctrl moves by words and to the ends, Shift+Del / Ctrl+Ins / Shift+Ins and
// Ctrl+X / C / V use the clipboard), the EM_ messages and the EN_
// notifications. Lines break only at CR LF: the control cannot measure its
// font yet, so it places lines and the caret on the system font's cell and
// does not wrap words.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/copy_text.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/resource_name.h"

namespace {

constexpr int defaultLimit = 30000;
constexpr int largestLimit = 65535;

struct EditState : WindowData {
  std::string text;
  int anchor = 0;
  int caret = 0;
  bool modified = false;
  int limit = defaultLimit;
  RECT format{0, 0, 0, 0};
  char passwordChar = '*';
  HFONT font = 0;
  int firstLine = 0;
  int firstColumn = 0;
};

DWORD editStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool isMultiline(HWND hwnd) { return (editStyle(hwnd) & ES_MULTILINE) != 0; }

int length(const EditState& state) { return static_cast<int>(state.text.size()); }

int selectionStart(const EditState& state) { return std::min(state.anchor, state.caret); }

int selectionEnd(const EditState& state) { return std::max(state.anchor, state.caret); }

bool isLineBreakAt(const EditState& state, int index) {
  return index >= 0 && index + 1 < length(state) && state.text[index] == '\r' && state.text[index + 1] == '\n';
}

// The index where each line starts.
std::vector<int> lineStarts(const EditState& state) {
  std::vector<int> starts{0};
  for (int i = 0; i + 1 < length(state); ++i)
    if (isLineBreakAt(state, i)) starts.push_back(i + 2);
  return starts;
}

int lineOf(const EditState& state, int index) {
  std::vector<int> starts = lineStarts(state);
  auto after = std::upper_bound(starts.begin(), starts.end(), index);
  return static_cast<int>(after - starts.begin()) - 1;
}

int lineStart(const EditState& state, int line) { return lineStarts(state)[static_cast<size_t>(line)]; }

int lineEnd(const EditState& state, int line) {
  std::vector<int> starts = lineStarts(state);
  if (static_cast<size_t>(line) + 1 < starts.size()) return starts[static_cast<size_t>(line) + 1] - 2;
  return length(state);
}

int lineCount(const EditState& state) { return static_cast<int>(lineStarts(state).size()); }

int previousPosition(const EditState& state, int index) {
  if (index <= 0) return 0;
  return isLineBreakAt(state, index - 2) ? index - 2 : index - 1;
}

int nextPosition(const EditState& state, int index) {
  if (index >= length(state)) return length(state);
  return isLineBreakAt(state, index) ? index + 2 : index + 1;
}

bool isWordCharacter(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

int wordLeft(const EditState& state, int index) {
  while (index > 0 && !isWordCharacter(state.text[index - 1])) --index;
  while (index > 0 && isWordCharacter(state.text[index - 1])) --index;
  return index;
}

int wordRight(const EditState& state, int index) {
  while (index < length(state) && isWordCharacter(state.text[index])) ++index;
  while (index < length(state) && !isWordCharacter(state.text[index])) ++index;
  return index;
}

int visibleLines(const EditState& state) {
  return std::max(1, (state.format.bottom - state.format.top) / controlLineHeight);
}

int visibleColumns(const EditState& state) {
  return std::max(1, (state.format.right - state.format.left) / controlCharWidth);
}

// Scrolls so the caret is in view and puts the system caret on it.
void placeCaret(HWND hwnd, EditState& state) {
  int line = lineOf(state, state.caret);
  int column = state.caret - lineStart(state, line);
  if (isMultiline(hwnd)) {
    if (line < state.firstLine) state.firstLine = line;
    if (line >= state.firstLine + visibleLines(state)) state.firstLine = line - visibleLines(state) + 1;
  }
  if (column < state.firstColumn) state.firstColumn = column;
  if (column > state.firstColumn + visibleColumns(state)) state.firstColumn = column - visibleColumns(state);
  if (GetFocus() != hwnd) return;
  SetCaretPos(state.format.left + (column - state.firstColumn) * controlCharWidth,
              state.format.top + (line - state.firstLine) * controlLineHeight);
}

void select(HWND hwnd, EditState& state, int anchor, int caret) {
  state.anchor = std::clamp(anchor, 0, length(state));
  state.caret = std::clamp(caret, 0, length(state));
  InvalidateRect(hwnd, nullptr, FALSE);
  placeCaret(hwnd, state);
}

void moveCaret(HWND hwnd, EditState& state, int to, bool extend) {
  select(hwnd, state, extend ? state.anchor : to, to);
}

std::string convertCase(HWND hwnd, std::string text) {
  DWORD style = editStyle(hwnd);
  if (style & ES_UPPERCASE) return upperCased(text);
  if (style & ES_LOWERCASE)
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void notifyChange(HWND hwnd) {
  notifyParent(hwnd, EN_UPDATE);
  notifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with `inserted`, as much of it as the limit lets
// in (a single-line edit keeps only the first line of it). A person's edit
// that does not fit beeps. Returns whether the text changed.
bool replaceSelection(HWND hwnd, EditState& state, std::string inserted, bool byPerson) {
  if (!isMultiline(hwnd)) inserted = inserted.substr(0, inserted.find_first_of("\r\n"));
  inserted = convertCase(hwnd, inserted);
  int start = selectionStart(state);
  int end = selectionEnd(state);
  int room = state.limit - (length(state) - (end - start));
  if (static_cast<int>(inserted.size()) > room) {
    inserted.resize(static_cast<size_t>(std::max(0, room)));
    notifyParent(hwnd, EN_MAXTEXT);
    if (windowData<EditState>(hwnd) != &state) return false;
    if (byPerson) MessageBeep(0);
  }
  if (inserted.empty() && start == end) return false;
  state.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), inserted);
  state.modified = true;
  int caret = start + static_cast<int>(inserted.size());
  select(hwnd, state, caret, caret);
  notifyChange(hwnd);
  return true;
}

void copySelection(HWND hwnd, const EditState& state) {
  if (editStyle(hwnd) & ES_PASSWORD) return;
  int start = selectionStart(state);
  int end = selectionEnd(state);
  if (start == end || !OpenClipboard(hwnd)) return;
  EmptyClipboard();
  std::string text = state.text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (block) {
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
}

void paste(HWND hwnd, EditState& state) {
  if (!OpenClipboard(hwnd)) return;
  std::string text;
  HGLOBAL block = GetClipboardData(CF_TEXT);
  if (const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    text.assign(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  if (!text.empty()) replaceSelection(hwnd, state, text, true);
}

bool readOnly(HWND hwnd) { return (editStyle(hwnd) & ES_READONLY) != 0; }

void deleteForward(HWND hwnd, EditState& state) {
  if (selectionStart(state) == selectionEnd(state)) state.anchor = nextPosition(state, state.caret);
  replaceSelection(hwnd, state, "", true);
}

bool isComboEdit(HWND hwnd) {
  char className[16] = {};
  GetClassName(GetParent(hwnd), className, sizeof className);
  return GetDlgCtrlID(hwnd) == COMBO_EDIT_ID && upperCased(className) == "COMBOBOX";
}

int verticalMove(const EditState& state, int lines) {
  int line = lineOf(state, state.caret);
  int column = state.caret - lineStart(state, line);
  int target = std::clamp(line + lines, 0, lineCount(state) - 1);
  return std::min(lineStart(state, target) + column, lineEnd(state, target));
}

void keyDown(HWND hwnd, EditState& state, WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  bool multiline = isMultiline(hwnd);
  int line = lineOf(state, state.caret);
  switch (key) {
    case VK_LEFT:
      moveCaret(hwnd, state, control ? wordLeft(state, state.caret) : previousPosition(state, state.caret), shift);
      return;
    case VK_RIGHT:
      moveCaret(hwnd, state, control ? wordRight(state, state.caret) : nextPosition(state, state.caret), shift);
      return;
    case VK_HOME:
      moveCaret(hwnd, state, control ? 0 : lineStart(state, line), shift);
      return;
    case VK_END:
      moveCaret(hwnd, state, control ? length(state) : lineEnd(state, line), shift);
      return;
    case VK_UP:
    case VK_DOWN:
      if (isComboEdit(hwnd)) {
        SendMessage(GetParent(hwnd), WM_KEYDOWN, key, 0);
        return;
      }
      if (!multiline) {
        moveCaret(hwnd, state, key == VK_UP ? previousPosition(state, state.caret) : nextPosition(state, state.caret), shift);
        return;
      }
      moveCaret(hwnd, state, verticalMove(state, key == VK_UP ? -1 : 1), shift);
      return;
    case VK_PRIOR:
    case VK_NEXT:
      if (multiline) moveCaret(hwnd, state, verticalMove(state, (key == VK_PRIOR ? -1 : 1) * visibleLines(state)), shift);
      return;
    case VK_F4:
      if (isComboEdit(hwnd)) SendMessage(GetParent(hwnd), WM_KEYDOWN, key, 0);
      return;
    case VK_DELETE:
      if (readOnly(hwnd)) return;
      if (shift) {
        copySelection(hwnd, state);
        replaceSelection(hwnd, state, "", true);
        return;
      }
      deleteForward(hwnd, state);
      return;
    case VK_INSERT:
      if (control) copySelection(hwnd, state);
      if (shift && !readOnly(hwnd)) paste(hwnd, state);
      return;
    default:
      return;
  }
}

void typeCharacter(HWND hwnd, EditState& state, unsigned char character) {
  if (character == 3) {
    copySelection(hwnd, state);
    return;
  }
  if (readOnly(hwnd)) {
    if (character >= ' ' || character == '\b' || character == '\r') MessageBeep(0);
    return;
  }
  if (character == 22) {
    paste(hwnd, state);
    return;
  }
  if (character == 24) {
    copySelection(hwnd, state);
    replaceSelection(hwnd, state, "", true);
    return;
  }
  if (character == '\b') {
    if (selectionStart(state) == selectionEnd(state)) state.anchor = previousPosition(state, state.caret);
    replaceSelection(hwnd, state, "", true);
    return;
  }
  bool multiline = isMultiline(hwnd);
  if (character == '\r') {
    if (multiline) replaceSelection(hwnd, state, "\r\n", true);
    return;
  }
  if (character == '\t') {
    if (multiline) replaceSelection(hwnd, state, "\t", true);
    return;
  }
  if (character < ' ' || character == 0x7F) return;
  replaceSelection(hwnd, state, std::string(1, static_cast<char>(character)), true);
}

int indexAtPoint(const EditState& state, LPARAM lParam) {
  int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  int line = std::clamp(state.firstLine + (y - state.format.top) / controlLineHeight, 0, lineCount(state) - 1);
  int column = state.firstColumn + (x - state.format.left + controlCharWidth / 2) / controlCharWidth;
  int start = lineStart(state, line);
  return std::clamp(start + column, start, lineEnd(state, line));
}

LRESULT dialogCode(HWND hwnd, LPARAM lParam) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!isMultiline(hwnd)) return code;
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (!msg || msg->message != WM_KEYDOWN) return code | DLGC_WANTALLKEYS;
  bool control = GetKeyState(VK_CONTROL) < 0;
  if (msg->wParam == static_cast<WPARAM>(VK_ESCAPE)) return code;
  if (msg->wParam == static_cast<WPARAM>(VK_TAB) && !control) return code;
  if (msg->wParam == static_cast<WPARAM>(VK_RETURN) && !(editStyle(hwnd) & ES_WANTRETURN)) return code;
  return code | DLGC_WANTALLKEYS;
}

LRESULT copyLine(const EditState& state, WPARAM line, LPARAM buffer) {
  if (!buffer || static_cast<int>(line) >= lineCount(state)) return 0;
  WORD size = 0;
  std::memcpy(&size, reinterpret_cast<const void*>(buffer), sizeof size);
  int start = lineStart(state, static_cast<int>(line));
  int count = std::min(lineEnd(state, static_cast<int>(line)) - start, static_cast<int>(size));
  std::memcpy(reinterpret_cast<char*>(buffer), state.text.data() + start, static_cast<size_t>(count));
  return count;
}

// EM_SETSEL: -1 as the start removes the selection; an end of -1 or past
// the text means the end.
void setSelectionFromMessage(HWND hwnd, EditState& state, LPARAM lParam) {
  int start = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
  int end = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  if (start == -1) {
    select(hwnd, state, state.caret, state.caret);
    return;
  }
  if (end < 0 || end > length(state)) end = length(state);
  select(hwnd, state, start, end);
}

LRESULT editMessage(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case EM_GETSEL:
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(selectionStart(state)), static_cast<WORD>(selectionEnd(state))));
    case EM_SETSEL:
      setSelectionFromMessage(hwnd, state, lParam);
      return 0;
    case EM_REPLACESEL:
      replaceSelection(hwnd, state, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
      return 0;
    case EM_GETMODIFY:
      return state.modified;
    case EM_SETMODIFY:
      state.modified = wParam != 0;
      return 0;
    case EM_LIMITTEXT:
      state.limit = wParam == 0 ? largestLimit : std::min(static_cast<int>(wParam), largestLimit);
      return 0;
    case EM_GETRECT:
      *reinterpret_cast<RECT*>(lParam) = state.format;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (lParam) state.format = *reinterpret_cast<const RECT*>(lParam);
      if (message == EM_SETRECT) InvalidateRect(hwnd, nullptr, TRUE);
      placeCaret(hwnd, state);
      return 0;
    case EM_GETLINECOUNT:
      return lineCount(state);
    case EM_LINEINDEX: {
      int line = static_cast<int16_t>(static_cast<WORD>(wParam));
      if (line < 0) line = lineOf(state, state.caret);
      return line < lineCount(state) ? lineStart(state, line) : -1;
    }
    case EM_LINELENGTH: {
      int index = static_cast<int16_t>(static_cast<WORD>(wParam));
      int line = lineOf(state, index < 0 ? state.caret : std::min(index, length(state)));
      return lineEnd(state, line) - lineStart(state, line);
    }
    case EM_LINEFROMCHAR: {
      int index = static_cast<int16_t>(static_cast<WORD>(wParam));
      return lineOf(state, index < 0 ? state.caret : std::min(index, length(state)));
    }
    case EM_GETLINE:
      return copyLine(state, wParam, lParam);
    case EM_GETFIRSTVISIBLELINE:
      return isMultiline(hwnd) ? state.firstLine : 0;
    case EM_LINESCROLL:
      if (!isMultiline(hwnd)) return FALSE;
      state.firstLine = std::clamp(state.firstLine + static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), 0, lineCount(state) - 1);
      state.firstColumn = std::max(0, state.firstColumn + static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam))));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SETPASSWORDCHAR:
      state.passwordChar = static_cast<char>(wParam);
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(state.passwordChar);
    case EM_SETREADONLY: {
      LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
      SetWindowLong(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
      return TRUE;
    }
    case EM_SETTABSTOPS:
      return TRUE;
    default:
      return 0;
  }
}

LRESULT setText(HWND hwnd, EditState& state, LPARAM lParam) {
  std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  state.text = convertCase(hwnd, text);
  state.modified = false;
  state.firstLine = 0;
  state.firstColumn = 0;
  select(hwnd, state, 0, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!isMultiline(hwnd)) notifyChange(hwnd);
  return TRUE;
}

void resetFormatRect(HWND hwnd, EditState& state) {
  GetClientRect(hwnd, &state.format);
  placeCaret(hwnd, state);
}

}  // namespace

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Window* window = findWindow(hwnd);
    if (!window) return FALSE;
    auto state = std::make_unique<EditState>();
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (create && create->lpszName && !isNumericName(create->lpszName)) state->text = create->lpszName;
    window->data = std::move(state);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* state = windowData<EditState>(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message >= EM_GETSEL && message <= EM_GETPASSWORDCHAR) return editMessage(hwnd, *state, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
    case WM_SIZE:
      resetFormatRect(hwnd, *state);
      return 0;
    case WM_SETTEXT:
      return setText(hwnd, *state, lParam);
    case WM_GETTEXT:
      return static_cast<LRESULT>(copyTextToBuffer(state->text, reinterpret_cast<char*>(lParam), wParam));
    case WM_GETTEXTLENGTH:
      return length(*state);
    case WM_GETDLGCODE:
      return dialogCode(hwnd, lParam);
    case WM_CHAR:
      typeCharacter(hwnd, *state, static_cast<unsigned char>(wParam));
      return 0;
    case WM_KEYDOWN:
      keyDown(hwnd, *state, wParam);
      return 0;
    case WM_CUT:
      if (readOnly(hwnd)) return 0;
      copySelection(hwnd, *state);
      replaceSelection(hwnd, *state, "", false);
      return 0;
    case WM_COPY:
      copySelection(hwnd, *state);
      return 0;
    case WM_PASTE:
      if (!readOnly(hwnd)) paste(hwnd, *state);
      return 0;
    case WM_CLEAR:
      if (!readOnly(hwnd)) replaceSelection(hwnd, *state, "", false);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      if ((state = windowData<EditState>(hwnd)) == nullptr) return 0;
      moveCaret(hwnd, *state, indexAtPoint(*state, lParam), (wParam & MK_SHIFT) != 0);
      SetCapture(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) moveCaret(hwnd, *state, indexAtPoint(*state, lParam), true);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK: {
      int index = indexAtPoint(*state, lParam);
      int start = index;
      while (start > 0 && isWordCharacter(state->text[start - 1])) --start;
      int end = index;
      while (end < length(*state) && isWordCharacter(state->text[end])) ++end;
      select(hwnd, *state, start, end);
      return 0;
    }
    case WM_SETFOCUS:
      CreateCaret(hwnd, 0, 1, controlLineHeight);
      placeCaret(hwnd, *state);
      ShowCaret(hwnd);
      notifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      notifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_SETFONT:
      state->font = static_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return state->font;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
