// The text routines of the database layer.
#include "data/dbi/dbi_text.h"

#include <cstring>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "platform/kernel/ansi_text.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module_table.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/text/text_helpers.h"

namespace {

// Provides word tests, text rewriting, string-table loading, combo box filling and column
// measuring for the database layer. Texts are assembled in a std::string and copied into the
// block's heap with its owner tag, so the caller or the block ends up owning a pool copy. Several
// routines also leave their answer in the block's result. The column layout is a sequence: begin
// takes a display context and a blank buffer, pad measures one line at a time, and end gives
// everything back.
bool endsWord(char character) {
  return character == ' ' || character == ',' || character == '\0' || character == '\n' || character == '\r' ||
         character == '\t';
}

// NUL is absent here, unlike in endsWord, because dbiIsWordAt recognises the start of the text by
// comparing pointers.
bool startsWord(char character) {
  return character == ' ' || character == ',' || character == '\n' || character == '\r' || character == '\t';
}

bool isBlank(char character) { return character == ' ' || character == '\n' || character == '\r' || character == '\t'; }

char* poolCopy(DbiBlock* block, const std::string& text) { return shStrDup(block->heap, text.c_str(), block->ownerTag); }

}  // namespace

int dbiIsWordAt(const char* start, const char* position, const char* word) {
  std::size_t length = std::strlen(word);
  // Lets a single character match inside a run: "=" is found in "a=b" although no blank surrounds
  // it.
  if (length == 1) return shCharUpper(*position) == shCharUpper(*word) ? 1 : 0;
  if (position != start && !startsWord(position[-1])) return 0;
  for (std::size_t i = 0; i < length; ++i) {
    // The NUL test ends the comparison inside a text shorter than the word, so the character after
    // the word is read only when the whole word matched.
    if (position[i] == '\0' || shCharUpper(position[i]) != shCharUpper(word[i])) return 0;
  }
  return endsWord(position[length]) ? 1 : 0;
}

int dbiStartsWithWord(const char* text, const char* word) {
  // The prefix test must come first: it proves the text is at least as long as the word, so the
  // index reaches its NUL at most. "fromage" fails for "from" because "a" follows.
  return dbiBeginsWithNoCase(text, word) != 0 && endsWord(text[std::strlen(word)]) ? 1 : 0;
}

int dbiBeginsWithNoCase(const char* text, const char* prefix) {
  std::size_t length = std::strlen(prefix);
  if (strnlen(text, length) < length) return 0;
  // lstrcmpi needs terminated strings, so the leading part is cut out into a copy of its own.
  return lstrcmpi(std::string(text, length).c_str(), prefix) == 0 ? 1 : 0;
}

int dbiStartsWithWordAfterBlanks(const char* text, const char* word) {
  while (isBlank(*text)) ++text;
  return dbiStartsWithWord(text, word);
}

char* dbiQuoteText(DbiBlock* block) {
  std::string quoted;
  for (const char* c = block->text; c != nullptr && *c != '\0'; ++c) {
    quoted += *c;
    // O'Brien becomes O''Brien.
    if (*c == '\'') quoted += '\'';
  }
  // The old text is freed only after the new one is complete, so the text argument may point at
  // the previous quoted text.
  if (block->quotedText != nullptr) shPoolFree(block->heap, block->quotedText);
  block->quotedText = poolCopy(block, quoted);
  block->result = reinterpret_cast<intptr_t>(block->quotedText);
  return block->quotedText;
}

char* dbiReplaceAll(DbiBlock* block, const char* text, const char* from, const char* to, const char* skip) {
  std::size_t fromLength = std::strlen(from);
  std::size_t skipLength = skip != nullptr ? std::strlen(skip) : 0;
  std::string replaced;
  for (const char* c = text; *c != '\0';) {
    // An empty `from` must not match: the scan would add `to` without moving forward and never
    // end. `from` is tried before `skip` at each position.
    if (fromLength > 0 && std::strncmp(c, from, fromLength) == 0) {
      replaced += to;
      c += fromLength;
    } else if (skipLength > 0 && std::strncmp(c, skip, skipLength) == 0) {
      replaced.append(c, skipLength);
      c += skipLength;
    } else {
      replaced += *c++;
    }
  }
  return poolCopy(block, replaced);
}

namespace {

struct Replacement {
  const char* from;
  const char* to;
  const char* skip;
};

// Applies the replacements in order, freeing each text in between.
char* replaceInSteps(DbiBlock* block, const char* text, const Replacement* steps, int count) {
  // Stays null until the first step is done, which keeps the caller's own text from being freed.
  char* current = nullptr;
  for (int i = 0; i < count; ++i) {
    char* next = dbiReplaceAll(block, current != nullptr ? current : text, steps[i].from, steps[i].to, steps[i].skip);
    if (current != nullptr) shPoolFree(block->heap, current);
    current = next;
  }
  return current;
}

}  // namespace

char* dbiEscapeText(DbiBlock* block, const char* text) {
  // Tildes must be doubled first; done later, the tilde of a fresh "~n" would be doubled too. LF
  // followed by "~" becomes LF "~~" and then "~n~~".
  static const Replacement steps[] = {{"~", "~~", nullptr}, {"\n", "~n", "~~"}, {"\r", "~r", "~~"}};
  return replaceInSteps(block, text, steps, 3);
}

char* dbiUnescapeText(DbiBlock* block, const char* text) {
  // Stepping over "~~" keeps an escaped tilde apart from the letter after it: "~~n" passes the
  // first two steps unchanged and ends as "~n", not as a tilde and LF. Pairs are therefore reduced
  // last.
  static const Replacement steps[] = {{"~r", "\r", "~~"}, {"~n", "\n", "~~"}, {"~~", "~", nullptr}};
  return replaceInSteps(block, text, steps, 3);
}

namespace {

// One part as the driver quotes it, its quote characters escaped with "~".
std::string quotedPart(DbiBlock* block, const char* part) {
  char buffer[kDbiQuotedNameSize] = {};
  // A writable copy, since the driver call takes a non-const pointer.
  std::string name = part;
  dbiQuoteIdentifier(block, name.data(), buffer);
  std::string quoted = buffer[0] != '\0' ? buffer : part;
  // A block without a quote character falls back to the double quote. A part the driver returns as
  // "id" in double quotes becomes ~"id~".
  char quote = block->quoteCharacter != '\0' ? block->quoteCharacter : '"';
  std::string escaped;
  for (char c : quoted) {
    if (c == quote) escaped += '~';
    escaped += c;
  }
  return escaped;
}

}  // namespace

char* dbiSourceQualifiedName(DbiBlock* block, const char* qualifier, const char* name) {
  std::string text;
  if (qualifier != nullptr && *qualifier != '\0') text = quotedPart(block, qualifier) + ".";
  text += quotedPart(block, name);
  return poolCopy(block, text);
}

void dbiFillBlanks(char* buffer, int count) {
  if (count > 0) std::memset(buffer, ' ', static_cast<std::size_t>(count));
}

void dbiCenterWindow(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  // Both halves are rounded separately: a window 101 wide on a screen 1024 wide starts at 512 - 50
  // = 462.
  int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
  int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
  MoveWindow(window, x, y, width, height, TRUE);
}

const char* dbiLoadMessage(unsigned number) {
  static char loaded[kDbiLoadedMessageSize];
  LoadString(shGetLibraryInstance(), number, loaded, sizeof loaded);
  return loaded;
}

void dbiLoadMessageToResult(DbiBlock* block) {
  // Zero-filled, so a number without a string gives an empty text; the extra byte holds the NUL.
  char text[kDbiResultMessageLength + 1] = {};
  // Only the low 16 bits of the number count, taken as unsigned: -1 asks for string 65535.
  LoadString(shGetLibraryInstance(), static_cast<UINT>(static_cast<uint16_t>(block->number)), text, sizeof text);
  if (block->extraText != nullptr) shPoolFree(block->heap, block->extraText);
  block->extraText = poolCopy(block, text);
  block->result = reinterpret_cast<intptr_t>(block->extraText);
}

namespace {

// A range of string numbers shown in the combo box of one control number.
struct ComboRange {
  // 0 marks the end of the table, so no range can belong to control number 0.
  int control;
  unsigned first;
  // Inclusive: dbiComboFill loads this number too.
  unsigned last;
};

// The ranges of this library: none (one empty entry ends the table).
constexpr ComboRange kComboRanges[] = {{0, 0, 0}};

const ComboRange* comboRange(int control) {
  for (const ComboRange& range : kComboRanges) {
    if (range.control == 0) return nullptr;
    if (range.control == control) return &range;
  }
  return nullptr;
}

}  // namespace

int dbiComboFill(HWND dialog, int control) {
  const ComboRange* range = comboRange(control);
  if (range == nullptr) return 0;
  HWND combo = GetDlgItem(dialog, control);
  int added = 0;
  for (unsigned id = range->first; id <= range->last; ++id) {
    char text[kDbiLoadedMessageSize];
    // Numbers without a string are gaps in the range and are passed over.
    if (LoadString(shGetLibraryInstance(), id, text, sizeof text) <= 0) continue;
    const LRESULT item = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (item < 0) continue;
    // Uses the index the combo box returned, because a sorting box may insert the string anywhere.
    // The stored number is what the select and read routines go by.
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(id));
    ++added;
  }
  return added;
}

bool dbiComboSelect(HWND dialog, int control, unsigned stringId) {
  const ComboRange* range = comboRange(control);
  if (range == nullptr || stringId < range->first || stringId > range->last) return false;
  HWND combo = GetDlgItem(dialog, control);
  const auto count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) {
    // Compares the item data rather than the position, so the order of the items does not matter.
    if (static_cast<unsigned>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)) != stringId) continue;
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    return true;
  }
  return false;
}

unsigned dbiComboSelectedId(HWND dialog, int control) {
  if (comboRange(control) == nullptr) return 0;
  HWND combo = GetDlgItem(dialog, control);
  const LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers a negative value when nothing is selected.
  if (item < 0) return 0;
  return static_cast<unsigned>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

DbiColumnLayout* dbiColumnLayoutBegin(DbiBlock* block, int32_t lineCount) {
  if (lineCount <= 0) return nullptr;
  auto* layout = static_cast<DbiColumnLayout*>(shPoolAlloc(block->heap, sizeof(DbiColumnLayout), block->ownerTag));
  // Three lines take 3 x 120 = 360 bytes.
  const auto bytes = static_cast<uint32_t>(lineCount) * kDbiLayoutLineLength;
  char* lines = layout != nullptr ? static_cast<char*>(shPoolAlloc(block->heap, bytes, block->ownerTag)) : nullptr;
  // One test covers both allocations, since `lines` is also null when the record could not be had;
  // the record alone is given back.
  if (lines == nullptr) {
    if (layout != nullptr) shPoolFree(block->heap, layout);
    return nullptr;
  }
  dbiFillBlanks(lines, static_cast<int>(bytes));
  layout->window = static_cast<HWND>(static_cast<uint16_t>(block->number));
  layout->dc = GetDC(layout->window);
  const auto font = static_cast<HFONT>(SendMessage(layout->window, WM_GETFONT, 0, 0));
  // A window without a font of its own answers 0; nothing is selected then, and the 0 tells
  // dbiColumnLayoutEnd there is nothing to restore.
  layout->oldFont = font != 0 ? SelectObject(layout->dc, font) : 0;
  // The low word of the extent is the width, the high word the height.
  layout->separatorWidth = LOWORD(GetTextExtent(layout->dc, ";", 1));
  layout->widest = 0;
  layout->lineCount = lineCount;
  layout->current = 0;
  layout->lines = lines;
  block->pointer = layout;
  return layout;
}

void dbiColumnLayoutPad(DbiColumnLayout* layout) {
  // Calls after the last line change nothing, which keeps the line address inside the buffer.
  if (layout == nullptr || layout->current >= layout->lineCount) return;
  const char* line = layout->lines + static_cast<std::size_t>(layout->current) * kDbiLayoutLineLength;
  // Trailing blanks are left out of the measurement because each line is blank-filled to its full
  // 120 bytes; an untouched line is measured with length 0.
  int length = kDbiLayoutLineLength;
  while (length > 0 && line[length - 1] == ' ') --length;
  const int32_t extent = LOWORD(GetTextExtent(layout->dc, line, length));
  if (extent > layout->widest) layout->widest = extent;
  ++layout->current;
}

void dbiColumnLayoutEnd(DbiBlock* block, DbiColumnLayout* layout) {
  if (layout == nullptr) return;
  // The former font goes back in before the context is released.
  if (layout->oldFont != 0) SelectObject(layout->dc, layout->oldFont);
  ReleaseDC(layout->window, layout->dc);
  block->result = layout->widest;
  // The pointer argument is cleared only if it still holds this layout; another value put there
  // since is kept.
  if (block->pointer == layout) block->pointer = nullptr;
  shPoolFree(block->heap, layout->lines);
  shPoolFree(block->heap, layout);
}
