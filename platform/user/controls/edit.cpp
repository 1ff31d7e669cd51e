// The "edit" class, single- and multi-line: the text, the selection (an
// anchor and the caret, which is the end that moves), the caret, editing by
// WM_CHAR and WM_KEYDOWN as the Windows 3.1 edit does it (Shift extends,
// Ctrl moves by words and to the ends, Shift+Del / Ctrl+Ins / Shift+Ins and
// Ctrl+X / C / V use the clipboard), the EM_ messages, the EN_
// notifications and WM_SETREDRAW. Text is laid out and measured in the
// control's font: lines break at CR LF, a multi-line edit without
// ES_AUTOHSCROLL also wraps words at the width of its formatting rectangle,
// and a single-line edit without ES_AUTOHSCROLL takes no more typing than
// fits. The text is drawn on the
// brush the parent gives for CTLCOLOR_EDIT, the selection in the highlight
// colours while the edit has the focus (always with ES_NOHIDESEL).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/copy_text.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/resource_name.h"

namespace {

constexpr int defaultLimit = 30000;
// The largest value of a WORD, which keeps text positions within the two 16-bit halves that
// EM_GETSEL packs them into.
constexpr int largestLimit = 65535;

// A line as shown: the text from `start` to `end`, which is followed by a
// CR LF, by the next line where a long line was wrapped, or by the end.
struct EditLine {
  int start;
  int end;
};

// Attached to the window in WM_NCCREATE, which then owns it. Positions are byte indexes into
// `text`. `lines` is derived from text, format and font, so a change to one of those must be
// followed by layOut before code that looks up lines, such as placeCaret, runs.
struct EditState : WindowData {
  std::string text;
  // Equal to `caret` when nothing is selected. It may lie on either side of the caret, so use
  // selectionStart and selectionEnd for ordered bounds.
  int anchor = 0;
  int caret = 0;
  bool modified = false;
  int limit = defaultLimit;
  RECT format{0, 0, 0, 0};
  char passwordChar = '*';
  HFONT font = 0;
  // The line shown at the top of a multi-line edit; it stays 0 in a single-line one.
  int firstLine = 0;
  int firstColumn = 0;  // characters scrolled off the left of a line that is not wrapped
  // Kept at 1 or more, since visibleLines and indexAtPoint divide by it.
  int lineHeight = 1;
  bool redraw = true;  // WM_SETREDRAW: false keeps changes from being painted
  // There is at least one line, even for empty text, so lineOf has a valid answer before the first
  // layout.
  std::vector<EditLine> lines{EditLine{0, 0}};
};

// Invalidates the edit unless redrawing is off.
void invalidate(HWND hwnd, const EditState& state, BOOL erase) {
  if (state.redraw) InvalidateRect(hwnd, nullptr, erase);
}

DWORD editStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool isMultiline(HWND hwnd) { return (editStyle(hwnd) & ES_MULTILINE) != 0; }

bool wrapsWords(HWND hwnd) { return isMultiline(hwnd) && !(editStyle(hwnd) & ES_AUTOHSCROLL); }

int length(const EditState& state) { return static_cast<int>(state.text.size()); }

int selectionStart(const EditState& state) { return std::min(state.anchor, state.caret); }

int selectionEnd(const EditState& state) { return std::max(state.anchor, state.caret); }

// Out-of-range indexes answer false, which lets previousPosition ask about index - 2 near the
// start of the text without a check of its own.
bool isLineBreakAt(const std::string& text, int index) {
  return index >= 0 && index + 1 < static_cast<int>(text.size()) && text[index] == '\r' && text[index + 1] == '\n';
}

bool isLineBreakAt(const EditState& state, int index) { return isLineBreakAt(state.text, index); }

int formatWidth(const EditState& state) { return state.format.right - state.format.left; }

// What the edit shows of `text`: a password edit shows its password
// character for each character.
std::string shownText(HWND hwnd, const EditState& state, const std::string& text) {
  // The result has the same length as the text, so an index into one is valid in the other. A
  // password character of 0 shows the text itself.
  if ((editStyle(hwnd) & ES_PASSWORD) && !isMultiline(hwnd) && state.passwordChar)
    return std::string(text.size(), state.passwordChar);
  return text;
}

// The width of text[from, to) in the edit's font, tabs counted from `from`.
int spanWidth(HDC hdc, const std::string& text, int from, int to) {
  return textWidth(hdc, text.data() + from, to - from);
}

// Appends the lines of text[start, end) (no CR LF inside) wrapped at
// `width`: each line ends after the last blank that fits (the blanks stay
// on the line), or inside a word too long for a line of its own.
void wrapLine(HDC hdc, const std::string& text, int start, int end, int width, std::vector<EditLine>& lines) {
  // Each pass takes one line off the front, until the rest fits. The search below finds the
  // longest prefix within the width by bisection, since measuring a longer prefix does not give a
  // smaller width.
  int lineStart = start;
  while (spanWidth(hdc, text, lineStart, end) > width) {
    int low = lineStart + 1;  // the longest part that fits ends in [low, end)
    int high = end - 1;
    // One character is accepted even when it is wider than the line. Without that minimum the loop
    // would not advance in a very narrow edit.
    int fit = lineStart + 1;
    while (low <= high) {
      int middle = (low + high) / 2;
      if (spanWidth(hdc, text, lineStart, middle) <= width) {
        fit = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    int breakAt = fit;
    // `fit` is the first character that does not fit. If it is a blank, the run of blanks stays on
    // this line; otherwise the break moves back to just after the last blank. With "one two" and
    // room for 5 characters, fit is 5 (the w), the break moves back to 4, and the lines are "one "
    // and "two".
    if (text[static_cast<size_t>(fit)] == ' ') {
      while (breakAt < end && text[static_cast<size_t>(breakAt)] == ' ') ++breakAt;
    } else {
      while (breakAt > lineStart && text[static_cast<size_t>(breakAt - 1)] != ' ') --breakAt;
      // No blank was found on the line, so the word is cut where the room ends.
      if (breakAt == lineStart) breakAt = fit;
    }
    lines.push_back(EditLine{lineStart, breakAt});
    lineStart = breakAt;
    // Blanks may have used up the rest of the text. Returning here avoids an extra empty line
    // after them.
    if (lineStart >= end) return;
  }
  lines.push_back(EditLine{lineStart, end});
}

// The lines of `text` as the edit shows them.
std::vector<EditLine> layOut(HWND hwnd, const EditState& state, const std::string& text, HDC hdc) {
  int size = static_cast<int>(text.size());
  // A single-line edit is one line whatever its text holds, so CR LF is not looked for.
  if (!isMultiline(hwnd)) return {EditLine{0, size}};
  std::vector<EditLine> lines;
  // The rectangle is empty until the first sizing, and wrapping at width 0 would put every
  // character on a line of its own.
  bool wrap = wrapsWords(hwnd) && formatWidth(state) > 0;
  int start = 0;
  for (;;) {
    int end = start;
    while (end < size && !isLineBreakAt(text, end)) ++end;
    if (wrap) wrapLine(hdc, text, start, end, formatWidth(state), lines);
    else lines.push_back(EditLine{start, end});
    if (end >= size) return lines;
    start = end + 2;
  }
}

// Lays the text out again after a change of the text, the formatting
// rectangle or the font.
void layOut(HWND hwnd, EditState& state) {
  // One measuring DC serves both the line height and the widths, so the two come from the same
  // font.
  FontMeasure measure(state.font);
  state.lineHeight = std::max(1, static_cast<int>(measure.metrics().tmHeight));
  state.lines = layOut(hwnd, state, state.text, measure.dc());
}

int lineOf(const EditState& state, int index) {
  auto after = std::upper_bound(state.lines.begin(), state.lines.end(), index,
                                [](int value, const EditLine& line) { return value < line.start; });
  return std::max(0, static_cast<int>(after - state.lines.begin()) - 1);
}

int lineStart(const EditState& state, int line) { return state.lines[static_cast<size_t>(line)].start; }

int lineEnd(const EditState& state, int line) { return state.lines[static_cast<size_t>(line)].end; }

int lineCount(const EditState& state) { return static_cast<int>(state.lines.size()); }

// CR LF counts as one step, which keeps the caret from stopping between the two characters.
// nextPosition does the same in the other direction.
int previousPosition(const EditState& state, int index) {
  if (index <= 0) return 0;
  return isLineBreakAt(state, index - 2) ? index - 2 : index - 1;
}

int nextPosition(const EditState& state, int index) {
  if (index >= length(state)) return length(state);
  return isLineBreakAt(state, index) ? index + 2 : index + 1;
}

bool isWordCharacter(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Skips the blanks before the index, then the word before them: in "one two", 7 goes to 4 and 4
// goes to 0. Line breaks count as blanks, so the move crosses lines.
int wordLeft(const EditState& state, int index) {
  while (index > 0 && !isWordCharacter(state.text[index - 1])) --index;
  while (index > 0 && isWordCharacter(state.text[index - 1])) --index;
  return index;
}

// Skips the rest of the word and then the blanks, ending at the start of the next word: in "one
// two", 0 goes to 4.
int wordRight(const EditState& state, int index) {
  while (index < length(state) && isWordCharacter(state.text[index])) ++index;
  while (index < length(state) && !isWordCharacter(state.text[index])) ++index;
  return index;
}

// Counts whole lines: a height of 50 with lines of 16 gives 3. The minimum of one keeps paging and
// scrolling moving in an edit lower than a line.
int visibleLines(const EditState& state) {
  return std::max(1, (state.format.bottom - state.format.top) / state.lineHeight);
}

// Where a line's text starts: the first character not scrolled off the
// left (a wrapped line is never scrolled).
int firstShown(HWND hwnd, const EditState& state, int line) {
  if (wrapsWords(hwnd)) return lineStart(state, line);
  // A line shorter than the scrolled columns is limited to its end, so it shows as empty instead
  // of running into the next line.
  return std::min(lineStart(state, line) + state.firstColumn, lineEnd(state, line));
}

// The x of a line's first shown character: the formatting rectangle's left,
// or the place its alignment gives a line of a multi-line edit.
int lineLeft(HWND hwnd, const EditState& state, HDC hdc, const std::string& shown, int line) {
  DWORD align = editStyle(hwnd) & (ES_CENTER | ES_RIGHT);
  // A single-line edit starts at the left whatever its alignment bits say.
  if (!isMultiline(hwnd) || align == ES_LEFT) return state.format.left;
  int room = formatWidth(state) - spanWidth(hdc, shown, firstShown(hwnd, state, line), lineEnd(state, line));
  return state.format.left + (align == ES_CENTER ? room / 2 : room);
}

// The x of the caret (or any index) on its line, in client coordinates.
int indexLeft(HWND hwnd, const EditState& state, HDC hdc, const std::string& shown, int index) {
  int line = lineOf(state, index);
  int from = firstShown(hwnd, state, line);
  // An index scrolled off the left gives an empty span, and so the left edge of the line.
  return lineLeft(hwnd, state, hdc, shown, line) + spanWidth(hdc, shown, from, std::max(from, index));
}

// Scrolls so the caret is in view and puts the system caret on it.
void placeCaret(HWND hwnd, EditState& state) {
  // Needs `lines` to match the text. It first adjusts firstLine and firstColumn, then computes the
  // caret's place from them. It does not invalidate, so a caller that wants the scrolled text
  // repainted has to do that.
  FontMeasure measure(state.font);
  std::string shown = shownText(hwnd, state, state.text);
  int line = lineOf(state, state.caret);
  if (isMultiline(hwnd)) {
    if (line < state.firstLine) state.firstLine = line;
    if (line >= state.firstLine + visibleLines(state)) state.firstLine = line - visibleLines(state) + 1;
  }
  if (!wrapsWords(hwnd)) {
    int start = lineStart(state, line);
    int column = state.caret - start;
    if (column < state.firstColumn) state.firstColumn = column;
    // The fewest characters off the left that let the caret show: the
    // shown part narrows as more go off.
    auto fits = [&](int first) { return spanWidth(measure.dc(), shown, start + first, state.caret) <= formatWidth(state); };
    if (!fits(state.firstColumn)) {
      // Bisects between the first column not yet tried and the caret's own column, where the span
      // is empty and measures 0.
      int low = state.firstColumn + 1;
      int high = column;
      while (low < high) {
        int middle = (low + high) / 2;
        if (fits(middle)) high = middle;
        else low = middle + 1;
      }
      state.firstColumn = low;
    }
  }
  // Scrolling is kept up to date without the focus, but the system caret is shared between windows
  // and belongs to the one with the focus.
  if (GetFocus() != hwnd) return;
  SetCaretPos(indexLeft(hwnd, state, measure.dc(), shown, state.caret),
              state.format.top + (line - state.firstLine) * state.lineHeight);
}

// Both ends are limited to the text, so callers may pass positions past it. The text has to be
// laid out before this, because placeCaret looks up the caret's line.
void select(HWND hwnd, EditState& state, int anchor, int caret) {
  state.anchor = std::clamp(anchor, 0, length(state));
  state.caret = std::clamp(caret, 0, length(state));
  invalidate(hwnd, state, FALSE);
  placeCaret(hwnd, state);
}

// Without `extend` the anchor moves along with the caret, which drops the selection.
void moveCaret(HWND hwnd, EditState& state, int to, bool extend) {
  select(hwnd, state, extend ? state.anchor : to, to);
}

// The conversion works in place and keeps the length, so positions computed from the text stay
// right.
std::string convertCase(HWND hwnd, std::string text) {
  DWORD style = editStyle(hwnd);
  if (style & ES_UPPERCASE) AnsiUpperBuff(text.data(), static_cast<UINT>(text.size()));
  if (style & ES_LOWERCASE) AnsiLowerBuff(text.data(), static_cast<UINT>(text.size()));
  return text;
}

// How much of `inserted`, put in place of the selection, a single-line edit
// without ES_AUTOHSCROLL can show within its width.
size_t insertableWithin(HWND hwnd, const EditState& state, const std::string& inserted) {
  if (isMultiline(hwnd) || (editStyle(hwnd) & ES_AUTOHSCROLL)) return inserted.size();
  FontMeasure measure(state.font);
  // Measures the whole text as it would be after the replacement, in password characters where
  // those are shown, since their width may differ from that of the typed ones.
  auto fits = [&](size_t count) {
    std::string candidate = state.text;
    candidate.replace(static_cast<size_t>(selectionStart(state)),
                      static_cast<size_t>(selectionEnd(state) - selectionStart(state)), inserted.substr(0, count));
    std::string shown = shownText(hwnd, state, candidate);
    return spanWidth(measure.dc(), shown, 0, static_cast<int>(shown.size())) <= formatWidth(state);
  };
  if (fits(inserted.size())) return inserted.size();
  size_t low = 0;  // the most found to fit (none, when nothing does)
  size_t high = inserted.size();
  // `high` is a count known not to fit, and the search ends when `low` is just below it. For a
  // single typed character the loop does not run and the answer is 0.
  while (high - low > 1) {
    size_t middle = (low + high) / 2;
    if (fits(middle)) low = middle;
    else high = middle;
  }
  return low;
}

// Both are sent to the parent, whose handlers may change or destroy the edit. The code here
// therefore sends them last and does not use the state afterwards.
void notifyChange(HWND hwnd) {
  notifyParent(hwnd, EN_UPDATE);
  notifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with `inserted`, as much of it as the limit lets
// in (a single-line edit keeps only the first line of it). A person's edit
// that does not fit beeps. Returns whether the text changed.
bool replaceSelection(HWND hwnd, EditState& state, std::string inserted, bool byPerson) {
  // find_first_of gives npos when there is no line break, and substr then keeps the whole string.
  if (!isMultiline(hwnd)) inserted = inserted.substr(0, inserted.find_first_of("\r\n"));
  inserted = convertCase(hwnd, inserted);
  int start = selectionStart(state);
  int end = selectionEnd(state);
  // Counts as if the selection were already gone: with a limit of 10, a text of 10 and 3 selected,
  // there is room for 3.
  int room = state.limit - (length(state) - (end - start));
  if (static_cast<int>(inserted.size()) > room) {
    // The room is negative when EM_LIMITTEXT set a limit below the present length; nothing is
    // inserted then, though the selection is still removed.
    inserted.resize(static_cast<size_t>(std::max(0, room)));
    notifyParent(hwnd, EN_MAXTEXT);
    // The parent may have destroyed the edit while handling EN_MAXTEXT. The state is looked up
    // again before it is used.
    if (windowData<EditState>(hwnd) != &state) return false;
    if (byPerson) MessageBeep(0);
  } else if (byPerson) {
    size_t fitting = insertableWithin(hwnd, state, inserted);
    if (fitting < inserted.size()) {
      inserted.resize(fitting);
      MessageBeep(0);
    }
  }
  // With nothing to insert or remove, the edit is not marked as modified and no change is
  // reported.
  if (inserted.empty() && start == end) return false;
  state.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), inserted);
  state.modified = true;
  // The layout must follow the new text before select, which scrolls and places the caret by the
  // line table.
  layOut(hwnd, state);
  int caret = start + static_cast<int>(inserted.size());
  select(hwnd, state, caret, caret);
  notifyChange(hwnd);
  return true;
}

// A password edit does not give out its text this way. With nothing selected the function returns
// before EmptyClipboard, so the earlier clipboard contents survive.
void copySelection(HWND hwnd, const EditState& state) {
  if (editStyle(hwnd) & ES_PASSWORD) return;
  int start = selectionStart(state);
  int end = selectionEnd(state);
  if (start == end || !OpenClipboard(hwnd)) return;
  EmptyClipboard();
  std::string text = state.text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  // One byte more for the terminating zero that CF_TEXT data carries.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (block) {
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // The clipboard owns the block from here on, so it is not freed.
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
}

void paste(HWND hwnd, EditState& state) {
  if (!OpenClipboard(hwnd)) return;
  std::string text;
  HGLOBAL block = GetClipboardData(CF_TEXT);
  if (const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    // The length is bounded by the block's size, in case the data has no terminating zero.
    text.assign(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
  }
  // The text has been copied, so the clipboard is closed before replaceSelection notifies the
  // parent, whose handler may want to open it.
  CloseClipboard();
  if (!text.empty()) replaceSelection(hwnd, state, text, true);
}

bool readOnly(HWND hwnd) { return (editStyle(hwnd) & ES_READONLY) != 0; }

void deleteForward(HWND hwnd, EditState& state) {
  // With no selection, the next position is selected first, so a CR LF goes as a whole. At the end
  // of the text the selection stays empty and replaceSelection does nothing.
  if (selectionStart(state) == selectionEnd(state)) state.anchor = nextPosition(state, state.caret);
  replaceSelection(hwnd, state, "", true);
}

// Both the id and the parent's class are checked, because an ordinary dialog may give an edit the
// same id.
bool isComboEdit(HWND hwnd) {
  char className[16] = {};
  GetClassName(GetParent(hwnd), className, sizeof className);
  return GetDlgCtrlID(hwnd) == COMBO_EDIT_ID && upperCased(className) == "COMBOBOX";
}

// The column is counted in characters, not pixels, and limited to the target line: from column 10
// to a line of 4 characters the caret lands at its end. It is not remembered, so the next move
// starts from column 4.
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
      // The combo box handles these keys for its list, so the caret does not move.
      if (isComboEdit(hwnd)) {
        SendMessage(GetParent(hwnd), WM_KEYDOWN, key, 0);
        return;
      }
      if (!multiline) {
        // On a single line, Up and Down act as Left and Right.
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
      // Shift+Del cuts, so it acts on the selection alone and does not take the next character.
      if (shift) {
        copySelection(hwnd, state);
        replaceSelection(hwnd, state, "", true);
        return;
      }
      deleteForward(hwnd, state);
      return;
    case VK_INSERT:
      // Copying is allowed in a read-only edit; pasting is not.
      if (control) copySelection(hwnd, state);
      if (shift && !readOnly(hwnd)) paste(hwnd, state);
      return;
    default:
      return;
  }
}

// Character 3 is Ctrl+C, 22 is Ctrl+V and 24 is Ctrl+X. Copy is handled before the read-only test
// because it changes nothing; whatever edits the text comes after it.
void typeCharacter(HWND hwnd, EditState& state, unsigned char character) {
  if (character == 3) {
    copySelection(hwnd, state);
    return;
  }
  if (readOnly(hwnd)) {
    // Beeps for characters that would have edited the text; other control codes are ignored in
    // silence.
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
    // Selects the previous position, so Backspace at the start of a line removes the CR LF before
    // it in one step.
    if (selectionStart(state) == selectionEnd(state)) state.anchor = previousPosition(state, state.caret);
    replaceSelection(hwnd, state, "", true);
    return;
  }
  bool multiline = isMultiline(hwnd);
  if (character == '\r') {
    // Enter arrives as a lone CR, but the layout breaks lines at CR LF, so the pair is inserted.
    if (multiline) replaceSelection(hwnd, state, "\r\n", true);
    return;
  }
  if (character == '\t') {
    if (multiline) replaceSelection(hwnd, state, "\t", true);
    return;
  }
  // The parameter is unsigned, so characters from 0x80 up pass this test; as signed values they
  // would be negative and dropped.
  if (character < ' ' || character == 0x7F) return;
  replaceSelection(hwnd, state, std::string(1, static_cast<char>(character)), true);
}

// The index nearest to a point: on the line under it, before the first
// character whose middle lies right of it.
int indexAtPoint(HWND hwnd, const EditState& state, LPARAM lParam) {
  // The coordinates are signed: while the mouse is captured, a drag can go left of the edit or
  // above it.
  int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  // A point above the rectangle counts as the row before the first visible one. When a drag
  // selects up to there, placeCaret scrolls that line into view.
  int row = y < state.format.top ? -1 : (y - state.format.top) / state.lineHeight;
  int line = std::clamp(state.firstLine + row, 0, lineCount(state) - 1);
  FontMeasure measure(state.font);
  std::string shown = shownText(hwnd, state, state.text);
  int from = firstShown(hwnd, state, line);
  int left = lineLeft(hwnd, state, measure.dc(), shown, line);
  for (int index = from; index < lineEnd(state, line); ++index) {
    int before = spanWidth(measure.dc(), shown, from, index);
    int after = spanWidth(measure.dc(), shown, from, index + 1);
    // For a character spanning 10 to 18, the middle is 14: an offset of 13 gives the position
    // before it, 15 the position after it.
    if (x - left < (before + after) / 2) return index;
  }
  return lineEnd(state, line);
}

LRESULT dialogCode(HWND hwnd, LPARAM lParam) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!isMultiline(hwnd)) return code;
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  // Without a key press to judge by, a multi-line edit asks for all keys. The tests below leave
  // Escape, Tab without Ctrl, and Enter without ES_WANTRETURN to the dialog.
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
  // On entry the first word of the buffer holds its size. It is read before the text overwrites
  // it, and with memcpy because the caller's buffer may not be aligned. The count is returned, and
  // no terminating zero is added.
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
  // A start of 0 with an end of -1 selects the whole text. The caret goes to the end given in the
  // message.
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
      // Does not look at ES_READONLY, which restrains the person and not the program. As it is not
      // a person's edit, there is no beep and no test of the width.
      replaceSelection(hwnd, state, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
      return 0;
    case EM_GETMODIFY:
      return state.modified;
    case EM_SETMODIFY:
      state.modified = wParam != 0;
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. Text already longer than a new limit is not cut.
      state.limit = wParam == 0 ? largestLimit : std::min(static_cast<int>(wParam), largestLimit);
      return 0;
    case EM_GETRECT:
      *reinterpret_cast<RECT*>(lParam) = state.format;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      // A null pointer keeps the present rectangle. A rectangle set here lasts until the next
      // WM_SIZE, which puts the client area back.
      if (lParam) state.format = *reinterpret_cast<const RECT*>(lParam);
      layOut(hwnd, state);
      if (message == EM_SETRECT) invalidate(hwnd, state, TRUE);
      placeCaret(hwnd, state);
      return 0;
    case EM_GETLINECOUNT:
      return lineCount(state);
    case EM_LINEINDEX: {
      int line = static_cast<int16_t>(static_cast<WORD>(wParam));
      // A negative line number means the line with the caret.
      if (line < 0) line = lineOf(state, state.caret);
      return line < lineCount(state) ? lineStart(state, line) : -1;
    }
    case EM_LINELENGTH: {
      // Takes a character index, not a line number, and answers the length of the line holding it,
      // without its CR LF.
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
      // In a single-line edit this is the first visible character instead of a line.
      return isMultiline(hwnd) ? state.firstLine : state.firstColumn;
    case EM_LINESCROLL:
      if (!isMultiline(hwnd)) return FALSE;
      // The low word scrolls by lines and the high word by columns, both signed. The caret's
      // position in the text stays, so it may go out of view until the next call of placeCaret.
      state.firstLine = std::clamp(state.firstLine + static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), 0, lineCount(state) - 1);
      state.firstColumn = std::max(0, state.firstColumn + static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam))));
      invalidate(hwnd, state, TRUE);
      return TRUE;
    case EM_SETPASSWORDCHAR:
      state.passwordChar = static_cast<char>(wParam);
      invalidate(hwnd, state, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(state.passwordChar);
    case EM_SETREADONLY: {
      LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
      // The flag lives in the window style, where readOnly looks it up at each use.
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
  // The text is taken as it is, without applying the limit, which concerns what replaceSelection
  // inserts.
  state.text = convertCase(hwnd, text);
  state.modified = false;
  state.firstLine = 0;
  state.firstColumn = 0;
  // The scroll positions are reset and the lines rebuilt before select uses them; the old line
  // table may point past the new text.
  layOut(hwnd, state);
  select(hwnd, state, 0, 0);
  invalidate(hwnd, state, TRUE);
  if (!isMultiline(hwnd)) notifyChange(hwnd);
  return TRUE;
}

void resetFormatRect(HWND hwnd, EditState& state) {
  // The new width can change where lines wrap, so the layout comes before the caret is placed.
  GetClientRect(hwnd, &state.format);
  layOut(hwnd, state);
  placeCaret(hwnd, state);
}

bool showsSelection(HWND hwnd) { return GetFocus() == hwnd || (editStyle(hwnd) & ES_NOHIDESEL); }

// Draws text[from, to) of a line whose text starts at x `left`, tabs
// counted from there.
void drawSpan(HDC hdc, const std::string& shown, int lineBegin, int left, int from, int to, int y) {
  if (from >= to) return;
  // Measured from the start of the line, not of the span, so that a tab before the span takes the
  // same width as when the line was laid out. `left` is passed to TabbedTextOut as the tab origin
  // for the same reason.
  int x = left + spanWidth(hdc, shown, lineBegin, from);
  TabbedTextOut(hdc, x, y, shown.data() + from, to - from, 0, nullptr, left);
}

// Draws one line: the text before, in and after the selection.
void paintLine(HWND hwnd, const EditState& state, HDC hdc, const std::string& shown, int line, int y, COLORREF textColor) {
  int from = firstShown(hwnd, state, line);
  int end = lineEnd(state, line);
  int left = lineLeft(hwnd, state, hdc, shown, line);
  // When the selection is hidden, both bounds become the line's end: the first span then draws the
  // whole line and the others are empty.
  int selected = showsSelection(hwnd) ? selectionStart(state) : end;
  int selectedEnd = showsSelection(hwnd) ? selectionEnd(state) : end;
  // Limiting to the line covers lines outside the selection: one before it has both bounds at its
  // end, one after it has both at its start. With a line from 10 to 20 and a selection from 15 to
  // 30, the middle part is 15 to 20.
  int middleFrom = std::clamp(selected, from, end);
  int middleTo = std::clamp(selectedEnd, from, end);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, textColor);
  drawSpan(hdc, shown, from, left, from, middleFrom, y);
  drawSpan(hdc, shown, from, left, middleTo, end, y);
  // The opaque mode fills the highlight colour behind the selected characters. This span comes
  // last because the plain ones need the transparent mode and the other text colour.
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
  SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  drawSpan(hdc, shown, from, left, middleFrom, middleTo, y);
}

void paint(HWND hwnd, const EditState& state) {
  PAINTSTRUCT paintInfo;
  HDC hdc = BeginPaint(hwnd, &paintInfo);
  RECT client;
  GetClientRect(hwnd, &client);
  // Fills the whole client area, since WM_ERASEBKGND leaves that to painting. The text colour is
  // read after this call, because the parent may set it in the DC while choosing the brush.
  FillRect(hdc, &client, controlColors(GetParent(hwnd), hwnd, hdc, CTLCOLOR_EDIT));
  COLORREF textColor = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  HGDIOBJ previous = SelectObject(hdc, controlFont(state.font));
  // Clipping starts after the background is filled, so the margins outside the rectangle are
  // painted while a partly visible line or long text is cut at its edge.
  IntersectClipRect(hdc, state.format.left, state.format.top, state.format.right, state.format.bottom);
  std::string shown = shownText(hwnd, state, state.text);
  for (int line = state.firstLine, y = state.format.top; line < lineCount(state) && y < state.format.bottom;
       ++line, y += state.lineHeight)
    paintLine(hwnd, state, hdc, shown, line, y, textColor);
  SelectObject(hdc, previous);
  EndPaint(hwnd, &paintInfo);
}

}  // namespace

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Window* window = findWindow(hwnd);
    if (!window) return FALSE;
    auto state = std::make_unique<EditState>();
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // A numeric name is a resource id stored in the pointer, not the address of a string, and must
    // not be read as text.
    if (create && create->lpszName && !isNumericName(create->lpszName)) state->text = create->lpszName;
    // The formatting rectangle is still empty, so nothing wraps yet; WM_CREATE sets the rectangle
    // and lays the text out again.
    layOut(hwnd, *state);
    window->data = std::move(state);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* state = windowData<EditState>(hwnd);
  // Messages that arrive while no state is attached get the default handling.
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The range covers the EM_ numbers without a case for each, so it depends on EM_GETSEL being the
  // lowest and EM_GETPASSWORDCHAR the highest.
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
      // SetFocus sends messages to this and other windows, whose handlers may destroy the edit, so
      // the state is fetched again.
      if ((state = windowData<EditState>(hwnd)) == nullptr) return 0;
      moveCaret(hwnd, *state, indexAtPoint(hwnd, *state, lParam), (wParam & MK_SHIFT) != 0);
      // With the mouse captured, a drag goes on selecting outside the edit. WM_MOUSEMOVE takes the
      // capture as the sign that a drag is under way.
      SetCapture(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) moveCaret(hwnd, *state, indexAtPoint(hwnd, *state, lParam), true);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK: {
      int index = indexAtPoint(hwnd, *state, lParam);
      // Widens from the point in both directions to the nearest blanks: in "one two", index 5
      // selects 4 to 7. Just after a word, at index 3, it selects that word.
      int start = index;
      while (start > 0 && isWordCharacter(state->text[start - 1])) --start;
      int end = index;
      while (end < length(*state) && isWordCharacter(state->text[end])) ++end;
      select(hwnd, *state, start, end);
      return 0;
    }
    case WM_SETFOCUS:
      // The caret is created hidden, so it is put in place before ShowCaret and does not flash at
      // an old position.
      CreateCaret(hwnd, 0, 1, state->lineHeight);
      placeCaret(hwnd, *state);
      ShowCaret(hwnd);
      if (!(editStyle(hwnd) & ES_NOHIDESEL)) invalidate(hwnd, *state, FALSE);
      notifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // The system has a single caret, so it is given up for the next window with the focus.
      DestroyCaret();
      if (!(editStyle(hwnd) & ES_NOHIDESEL)) invalidate(hwnd, *state, FALSE);
      notifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      paint(hwnd, *state);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased: paint fills it together with the text, which avoids a
      // flash between the two.
      return 1;
    case WM_SETFONT:
      state->font = static_cast<HFONT>(wParam);
      layOut(hwnd, *state);
      // The caret's height follows the new font. CreateCaret replaces the old caret with a hidden
      // one, which is why ShowCaret follows once it is placed.
      if (GetFocus() == hwnd) CreateCaret(hwnd, 0, 1, state->lineHeight);
      placeCaret(hwnd, *state);
      if (GetFocus() == hwnd) ShowCaret(hwnd);
      if (lParam) invalidate(hwnd, *state, TRUE);
      return 0;
    case WM_GETFONT:
      return state->font;
    case WM_SETREDRAW:
      state->redraw = wParam != 0;
      // Turning redrawing off makes this call do nothing; turning it on repaints the changes held
      // back meanwhile.
      invalidate(hwnd, *state, TRUE);
      return 0;
    case WM_ENABLE:
      invalidate(hwnd, *state, TRUE);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
