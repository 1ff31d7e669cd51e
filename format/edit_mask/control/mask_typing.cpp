// Characters typed into an edit-mask control: the pipeline every WM_CHAR
// goes through, typing over a mask of fixed positions, typing into a number
// whose width varies, and reformatting a number after a change.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "format/edit_mask/control/code_table.h"
#include "format/edit_mask/control/mask_editing.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/spin_step.h"
#include "format/edit_mask/mask_accept.h"
#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_locale.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Routes a typed character to the base edit, the code table, the mask rules or the number rules.
// emCharacter is the entry: it settles selection deletion, a pending backspace and code-table
// display first, then hands what is left to emTypeNumberChar for number types or emTypeChar for
// others. Both ask an accept routine, which leaves its result in the record's insertText or
// pendingText, so those are emptied beforehand. Changes go through the base edit, and the closing
// caret moves read the selection back from it, so the text must be written before they run.
constexpr int kLongestReformatted = 254;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool emptyMask(const EditMaskRecord* record) { return record->maskText == nullptr || record->maskText[0] == '\0'; }

void clearFlag(EditMaskRecord* record, uint16_t flag) { record->flags &= static_cast<uint16_t>(~flag); }

// Replaces text[position, position + size) with `text` by a selection, with
// redrawing off while selecting.
void overwrite(EditMaskRecord* record, int position, const char* text) {
  // The selection spans as many characters as the new text has, so a replacement inside the text
  // keeps its length: "05" at 3 replaces 3 to 5. Redrawing is back on before the replacement so
  // that the new text is painted.
  emSetRedraw(record, false);
  emSelect(record, position, position + static_cast<int>(std::strlen(text)));
  emSetRedraw(record, true);
  emBase(record, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

// Null means no accept routine governs the position: it lies outside the mask, holds "~", or is a
// character emFindMaskChar does not know for this type. Callers must test for it.
const MaskCharEntry* entryAt(const EditMaskRecord* record, const std::string& text, int position) {
  char governing = emMaskCharAt(record->maskText, text.c_str(), record->valueType, position);
  if (governing == '\0' || governing == '~') return nullptr;
  return emFindMaskChar(governing, record->valueType);
}

// A position one past the start of a two-digit date or time field.
bool onSecondDigit(const EditMaskRecord* record, int caret) {
  // Absent fields are ruled out first, since EM_NO_POSITION + 1 could otherwise match a real
  // caret.
  for (int16_t field : {record->monthPos, record->dayPos, record->hourPos, record->minutePos, record->secondPos})
    if (field != EM_NO_POSITION && caret == field + 1) return true;
  return false;
}

// A character the mask refuses: a literal typed ahead jumps to that literal
// (completing a one-digit field with a leading "0"), anything else beeps.
void typeAhead(EditMaskRecord* record, const std::string& text, int caret, char c) {
  char governing = emMaskUpper(emMaskCharAt(record->maskText, text.c_str(), record->valueType, caret));
  // This comes before the search, so a "2" refused at a month position beeps even when a literal
  // "2" stands further on.
  if (c == '2' && governing == 'M') {
    emBeep();
    return;
  }
  std::vector<MaskCell> cells = emMaskCells(record->maskText);
  int found = -1;
  // Stops at the shorter of text and cells. The cell must be an unescaped literal as well as show
  // the character, so a matching character typed into an entry position is passed over.
  for (int f = caret; f < static_cast<int>(text.size()) && f < static_cast<int>(cells.size()); ++f) {
    const MaskCell& cell = cells[static_cast<size_t>(f)];
    if (text[static_cast<size_t>(f)] == c && !cell.escaped && emFindMaskChar(cell.character, record->valueType) == nullptr) {
      found = f;
      break;
    }
  }
  if (found < 0) {
    emBeep();
    return;
  }
  if (emIsDateType(record->valueType) && onSecondDigit(record, caret)) {
    char before = text[static_cast<size_t>(caret - 1)];
    // With a month at 0, the caret at 1 and "3" before it, a "/" found at 2 rewrites positions 0
    // and 1 as "03" and puts the caret at 3. A lone "0" is not completed, as that would give "00".
    if (isDigit(before) && before != '0') {
      const char completed[3] = {'0', before, '\0'};
      overwrite(record, caret - 1, completed);
    }
  }
  emSelect(record, found + 1, found + 1);
}

// Moves the caret onto the next field, or auto-skips at the end.
void skipAfterTyping(EditMaskRecord* record) {
  int caret = emSelection(record).start;
  // After a replacement the caret stands past the written character, so the test starts from caret
  // - 1, the position just filled.
  if (emStepsToEditable(record, caret - 1, true) != 0) {
    emSkipLiterals(record, caret);
    MaskSelection selection = emSelection(record);
    // Collapses whatever selection the skip left, so the next character is not typed over a range.
    emSelect(record, selection.end, selection.end);
  } else if (record->flags & EM_FLAG_AUTO_SKIP) {
    emMoveCaret(record, VK_RIGHT, 0);
  } else {
    MaskSelection selection = emSelection(record);
    emSelect(record, selection.start, selection.start);
  }
}

// Answers -1 both when the number has no decimals and when the text lacks the decimal character;
// callers then treat it as a whole number.
int decimalPoint(const EditMaskRecord* record, const std::string& text) {
  if (record->decimalCount == 0) return -1;
  size_t point = text.find(emMaskLocale().decimalChar);
  return point == std::string::npos ? -1 : static_cast<int>(point);
}

// The number a formatted text holds, as plain "-123.45" text.
std::string numberCharacters(const EditMaskRecord* record, const std::string& text) {
  const char decimalChar = emMaskLocale().decimalChar;
  std::string number;
  for (char c : text) {
    // Grouping, currency and other characters fall away: with two decimals, "$1,234.50" gives
    // "1234.50". A sign counts only before the first character kept, so a trailing one is dropped.
    if (isDigit(c)) number += c;
    else if (c == decimalChar && record->decimalCount > 0) number += '.';
    else if ((c == '-' || c == '+') && number.empty()) number += c;
  }
  return number;
}

// The full check after typing into a number: once the integer part (or the
// text) is full, literals are skipped and auto-skip may leave the control.
void numberFullCheck(EditMaskRecord* record) {
  std::string text = emText(record);
  int caret = emSelection(record).start;
  int point = decimalPoint(record, text);
  bool full;
  if (point >= 0) {
    // With "123.45" the point is 3 and the decimals end at 5, so caret 6 leaves the control under
    // auto-skip.
    if (caret > point + record->decimalCount && (record->flags & EM_FLAG_AUTO_SKIP)) {
      emMoveCaret(record, VK_RIGHT, 0);
      return;
    }
    full = (record->flags & EM_FLAG_FIXED_WIDTH) != 0;
  } else {
    full = static_cast<int>(text.size()) >= record->displayLength;
  }
  // The order of the tests matters: literals are skipped only when the number is full, and the
  // caret moves right only when there was no literal to skip.
  if (full && !emSkipLiterals(record, caret) && (record->flags & EM_FLAG_AUTO_SKIP)) emMoveCaret(record, VK_RIGHT, 0);
}

// A refused character in a number: the decimal character moves to the
// decimal part, anything else beeps.
void refusedNumberChar(EditMaskRecord* record, const std::string& text, int caret, char c) {
  int point = decimalPoint(record, text);
  if (c != emMaskLocale().decimalChar || point < 0) {
    emBeep();
    return;
  }
  if (caret < point) {
    // Drops the integer digits right of the caret: typing the point at 3 in "1,234.50" leaves
    // "1,2.50", read back as 12.50.
    emSelect(record, caret, point);
    emBase(record, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
    emReformatNumber(record, nullptr);
    // The point is looked up again because reformatting can add or remove grouping and so move it.
    int after = decimalPoint(record, emText(record));
    emSelect(record, after + 1, after + 1);
  } else if (caret == point) {
    emSelect(record, point + 1, point + 1);
  } else {
    emBeep();
  }
}

}  // namespace

// Rebuilds the shown number from `text`, or from the control's own text when null. Answers how
// many characters the text grew, which callers add to the caret; an unchanged or shorter text
// answers 0, as does one too long to reformat, which is left as it is.
int emReformatNumber(EditMaskRecord* record, const char* text) {
  std::string before = text != nullptr ? text : emText(record);
  if (before.size() > static_cast<size_t>(kLongestReformatted)) return 0;
  std::string number = numberCharacters(record, before);
  const bool percent = (record->modeFlags & EM_MODE_PERCENT) != 0;
  MaskDisplay* display;
  if (record->valueType == EM_TYPE_DECIMAL) {
    DEC value{};
    shDecZero(&value);
    // A text without digits, such as a lone "-", stays zero instead of reaching the conversion.
    if (number.find_first_of("0123456789") != std::string::npos) {
      DEC read{};
      if (CONVASCIITODECIMAL(&read, number.c_str()) != nullptr) shDecRound(&value, &read, static_cast<int16_t>(record->decimalCount));
    }
    // Rounding came first, so decimalCount applies to the figure as shown; a shown 50 is then
    // passed to the formatter as 0.5.
    if (percent) {
      DEC hundred{};
      DEC divided{};
      shDecFromShort(&hundred, 100);
      shDecDivide(&divided, &value, &hundred);
      value = divided;
    }
    display = emFormatValue(record, &value);
  } else {
    double value = std::strtod(number.c_str(), nullptr);
    if (percent) value /= 100;
    display = emFormatValue(record, &value);
  }
  // Copied because the display is freed before the text is set and measured.
  std::string after = display->text;
  emFreeDisplay(record, display);
  emSetText(record, after.c_str());
  return after.size() > before.size() ? static_cast<int>(after.size() - before.size()) : 0;
}

// Types over one mask position. The accept routine may change or extend the character, so what
// gets written is insertText and not `c`.
void emTypeChar(EditMaskRecord* record, char c) {
  emSpinWidth(record->editWindow);
  record->insertText[0] = '\0';
  const std::string text = emText(record);
  int position = emSelection(record).start;
  const MaskLocale& locale = emMaskLocale();
  // The AM/PM marker takes just the first letter of either locale text and has its own accept
  // routine; a refusal there is silent.
  const bool amPm = emIsDateType(record->valueType) && (record->modeFlags & EM_MODE_TWELVE_HOUR) &&
                    position == record->ampmPos && (c == locale.amText[0] || c == locale.pmText[0]);
  if (amPm) {
    if (!emAcceptAmPm(c, record, position)) return;
  } else {
    // Past the last display position the character is dropped without a beep.
    if (position > record->displayLength - 1) return;
    const MaskCharEntry* entry = entryAt(record, text, position);
    if (entry != nullptr) {
      if (!entry->accept(c, record, position)) {
        typeAhead(record, text, position, c);
        return;
      }
    } else if (position < record->firstPos) {
      // In front of the first entry position the caret jumps there and the character is tried once
      // more, without the search for a literal ahead.
      position = record->firstPos;
      emSelect(record, position, position);
      entry = entryAt(record, text, position);
      if (entry == nullptr || !entry->accept(c, record, position)) {
        emBeep();
        return;
      }
    } else {
      emBeep();
      return;
    }
  }
  const size_t written = std::strlen(record->insertText);
  if (written > 0) overwrite(record, position, record->insertText);
  // Two characters were written but the caret goes after the first, so the second can still be
  // typed over. The flag serves one insertion and is cleared here.
  if (written > 1 && (record->flags & EM_FLAG_TWO_CHAR_INSERT)) {
    emSelect(record, position + 1, position + 1);
    clearFlag(record, EM_FLAG_TWO_CHAR_INSERT);
  }
  skipAfterTyping(record);
}

void emTypeNumberChar(EditMaskRecord* record, char c) {
  emSpinWidth(record->editWindow);
  record->insertText[0] = '\0';
  record->pendingText[0] = '\0';
  std::string text = emText(record);
  int caret = emSelection(record).start;
  int point = decimalPoint(record, text);
  // Ignored without a beep past the display length or the last decimal: for "123.45", from caret 6
  // on.
  if (caret > record->displayLength - 1 || (point >= 0 && caret > point + record->decimalCount)) return;
  // Taken before anything is written, because the sign handling below needs the character that
  // stood under the caret.
  const char shownBefore = caret < static_cast<int>(text.size()) ? text[static_cast<size_t>(caret)] : '\0';
  const MaskCharEntry* entry = entryAt(record, text, caret);
  char governing = emMaskCharAt(record->maskText, text.c_str(), record->valueType, caret);
  // Separators pass although they have no entry, since grouping moves them as the number grows.
  // Other literals beep, or send the caret to firstPos when it stands in front of it.
  if (entry == nullptr && governing != '.' && governing != ',') {
    if (caret >= record->firstPos) {
      emBeep();
      return;
    }
    caret = record->firstPos;
    emSelect(record, caret, caret);
    entry = entryAt(record, text, caret);
  }
  // At a separator the number routine decides as at a digit.
  const MaskAcceptRoutine accept = entry != nullptr ? entry->accept : emAcceptNumber;
  if (!accept(c, record, caret)) {
    refusedNumberChar(record, text, caret, c);
    return;
  }
  if (c == '-') {
    if (shownBefore == '-' || shownBefore == '+') {
      overwrite(record, caret, "-");
    } else {
      // Passed as a typed character so that the base edit inserts the sign; overwrite would
      // replace the digit under the caret.
      emBase(record, WM_CHAR, static_cast<WPARAM>('-'));
    }
    emSelect(record, caret + 1, caret + 1);
  } else if (record->insertText[0] != '\0') {
    overwrite(record, caret, record->insertText);
    int next = caret + static_cast<int>(std::strlen(record->insertText));
    const bool floating = point >= 0 && !(record->flags & EM_FLAG_FIXED_WIDTH);
    // Typing in the integer part of a floating number may change its grouping. If the text grew,
    // the caret goes just behind the decimal point.
    if (floating && caret < point) {
      int grown = emReformatNumber(record, nullptr);
      if (grown > 0) next = decimalPoint(record, emText(record)) + 1;
    } else if (record->modeFlags & (EM_MODE_PERCENT | EM_MODE_CURRENCY)) {
      emReformatNumber(record, nullptr);
    }
    emSelect(record, next, next);
  } else {
    std::string pending = record->pendingText;
    // Pending characters are inserted, not typed over, and the cast keeps codes above 127 from
    // being sign-extended.
    for (char p : pending) emBase(record, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(p)));
    int grown = emReformatNumber(record, nullptr);
    // With grouping, "4" typed after "123" gives "1234", then "1,234": caret 3 + 1 typed + 1 grown
    // = 5.
    int next = caret + static_cast<int>(pending.size()) + grown;
    emSelect(record, next, next);
  }
  // A character typed in front of a minus leaves the caret behind the first position, whatever was
  // chosen above. It must precede the full check, which reads the caret again.
  if (shownBefore == '-') emSelect(record, 1, 1);
  numberFullCheck(record);
}

LRESULT emCharacter(EditMaskRecord* record, WPARAM character) {
  const char c = static_cast<char>(character);
  // These control characters must reach the base edit before emDeleteSelection gets to act on the
  // selection.
  if (character == 3 || character == 4 || character == 22 || character == 24)
    return emBase(record, WM_CHAR, character);
  // The deletion is the left operand, so it is tried for any character reaching this point. A
  // backspace has then done its work; other characters go on to be typed.
  if (emDeleteSelection(record, 1, character) && character == '\b' && !(record->flags & EM_FLAG_BACKSPACE_PENDING))
    return 0;
  if (record->flags & EM_FLAG_BACKSPACE_PENDING) {
    clearFlag(record, EM_FLAG_BACKSPACE_PENDING | EM_FLAG_INSERT_AFTER_DELETE);
    MaskSelection selection = emSelection(record);
    emSelect(record, selection.start, selection.start);
    return 0;
  }
  // Kept in a local because the flag itself is switched off and on again further down.
  const bool codeMode = (record->flags & EM_FLAG_CODE_TABLE_MODE) != 0;
  if (emptyMask(record) && !codeMode) return emBase(record, WM_CHAR, character);
  if (codeMode && (record->flags & EM_FLAG_CODE_TABLE_EDITABLE)) {
    emShowCodeEntry(record, emCodeTypeAhead(record->codeTable, c));
    return 0;
  }
  if (codeMode && record->valueType == EM_TYPE_STRING && emptyMask(record)) return emBase(record, WM_CHAR, character);
  if (codeMode && record->codeTable != nullptr) {
    clearFlag(record, EM_FLAG_SHOWING_CODE_TEXT);
    if (record->modeFlags & EM_MODE_TEXT_NOT_FROM_MASK) {
      // Code mode is off just while emShowValue runs, so that it shows the value as outside that
      // mode. Clearing EM_MODE_TEXT_NOT_FROM_MASK keeps this from repeating until a spin step sets
      // it again.
      clearFlag(record, EM_FLAG_CODE_TABLE_MODE);
      emShowValue(record, nullptr);
      record->flags |= EM_FLAG_CODE_TABLE_MODE;
      record->modeFlags &= static_cast<uint8_t>(~EM_MODE_TEXT_NOT_FROM_MASK);
    }
  }
  // The grid handles these keys; a carriage return is what Enter types here.
  if (character == 9 || character == 10 || character == 13 || character == 27) {
    // This return bypasses the clearing at the end of the function, so the flag is dropped here.
    clearFlag(record, EM_FLAG_INSERT_AFTER_DELETE);
    return 0;
  }
  if (emIsNumberType(record->valueType)) {
    if (record->keyInProgress) {
      std::string text = emText(record);
      // While a key is in progress the character left of the caret is the target; at the start of
      // the text there is none and nothing changes.
      int position = emSelection(record).start - 1;
      if (position >= 0) {
        if (emMaskCharAt(record->maskText, text.c_str(), record->valueType, position) == '0') {
          // A "0" mask position must keep a digit: caret 2 in "123" gives "103" with the caret at
          // 1. Other positions go to the base edit and the number is reformatted.
          overwrite(record, position, "0");
        } else {
          emSetRedraw(record, false);
          emBase(record, WM_CHAR, character);
          emSetRedraw(record, true);
          emReformatNumber(record, nullptr);
        }
        emSelect(record, position, position);
      }
    } else {
      emTypeNumberChar(record, c);
    }
  } else if (record->keyInProgress && character == '\b') {
    emBase(record, WM_CHAR, character);
  } else {
    emTypeChar(record, c);
  }
  clearFlag(record, EM_FLAG_INSERT_AFTER_DELETE);
  return 0;
}
