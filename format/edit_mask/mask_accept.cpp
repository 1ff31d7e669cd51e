// The acceptance routines of the mask characters. Each reads the control's
// current text around the position and the run index of the position. A
// date part is checked on its own (a day up to 31, a month up to 12): the
// date as a whole is checked once it is complete, when the value is taken,
// so that typing a new date over a shown one is never refused because of
// the old month or year.
#include "format/edit_mask/mask_accept.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "format/edit_mask/mask_calendar.h"
#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_locale.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/ui/right_to_left.h"

namespace {

// Decides, one keystroke at a time, whether a mask position takes a character and which text goes
// in. A routine reads the shown text through record->windowText, finds its place in the run of
// equal mask letters, and leaves the result in record->insertText, or for numbers possibly in
// record->pendingText. The control's text itself is not changed here. A refusal returns before
// anything is written, so the buffers are meaningful only after true. EM_FLAG_TWO_CHAR_INSERT is
// set here but not cleared, so a caller must clear it between keystrokes.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character that is no digit counts as 0, so a blank or unfilled place can take part in the
// range checks.
int digitValue(char c) { return isDigit(c) ? c - '0' : 0; }

// A text longer than the buffer is cut and still ends in a null character. The source must not be
// insertText itself, since snprintf may not read from its own target.
void write(EditMaskRecord* record, const char* text) {
  std::snprintf(record->insertText, sizeof record->insertText, "%s", text);
}

void writeOne(EditMaskRecord* record, char c) {
  const char text[2] = {c, '\0'};
  write(record, text);
}

// Two digits for one keystroke.
void writeTwo(EditMaskRecord* record, char first, char second) {
  const char text[3] = {first, second, '\0'};
  write(record, text);
  record->flags |= EM_FLAG_TWO_CHAR_INSERT;
}

// The text character at a position; blank beyond the text.
char textAt(const std::string& text, int position) {
  return position >= 0 && static_cast<size_t>(position) < text.size() ? text[static_cast<size_t>(position)] : ' ';
}

// Counts from 0 within the run: in MM/DD/YYYY position 4 gives 1. A literal position gives 0 as
// well.
int runIndex(const EditMaskRecord* record, int position) {
  return emRunIndex(record->maskText, position, record->valueType);
}

// The places before, the position itself and the places after: position 7 in MM/DD/YYYY gives 1 +
// 1 + 2 = 4.
int runLength(const EditMaskRecord* record, int position) {
  return runIndex(record, position) + 1 + emRunRest(record->maskText, position, record->valueType);
}

constexpr int kMostDaysInMonth = 31;
constexpr int kMostDaysInYear = 366;

// An M run is the minutes when the nearest H before it in the mask is not
// escaped.
bool isMinutes(const EditMaskRecord* record, int position) {
  // Positions count display cells, so an escape and its character take one place. The position may
  // be at most the number of cells, as the walk starts at the cell before it. In MM/DD HH:MM the M
  // at 9 meets the H at 7 and is minutes, while the M at 0 meets none.
  const std::vector<MaskCell> cells = emMaskCells(record->maskText);
  for (int i = position - 1; i >= 0; --i) {
    const MaskCell& cell = cells[static_cast<size_t>(i)];
    if (emMaskUpper(cell.character) == 'H') return !cell.escaped;
  }
  return false;
}

// Minutes and seconds: a first digit of 6 or more is a single digit.
bool acceptSixty(char c, EditMaskRecord* record, int position) {
  if (!isDigit(c)) return false;
  // A first 7 can only mean 07. At the second place every digit will do, since 0 to 5 followed by
  // any digit stays below 60.
  if (runIndex(record, position) == 0 && c >= '6') {
    writeTwo(record, '0', c);
  } else {
    writeOne(record, c);
  }
  return true;
}

bool acceptMonthDigits(char c, EditMaskRecord* record, int position) {
  if (!isDigit(c)) return false;
  const std::string text = record->windowText->text();
  const int index = runIndex(record, position);
  if (index == 0) {
    // A blank or a separator such as a slash sorts below the digit 2, so only a later character
    // really shown there leads to the rewriting below.
    const char next = textAt(text, position + 1);
    if (c > '1') {
      writeTwo(record, '0', c);
    } else if (next > '2') {
      // Typing 1 over 05 would read 15, so the second digit is reset and the text becomes 10.
      writeTwo(record, c, '0');
    } else {
      writeOne(record, c);
    }
    return true;
  }
  // After a 1 only 0, 1 and 2 are possible months; after any other first digit every digit is
  // taken.
  if (textAt(text, position - 1) == '1' && c > '2') return false;
  writeOne(record, c);
  return true;
}

bool acceptMonthName(char c, EditMaskRecord* record, int position) {
  const std::string text = record->windowText->text();
  const int index = runIndex(record, position);
  std::string prefix;
  // The letters already shown before the position and the new one form the prefix. With English
  // names, typing U at the second place of JAN looks for JU and finds JUN, the first match in
  // calendar order.
  for (int i = position - index; i < position; ++i) prefix.push_back(textAt(text, i));
  prefix.push_back(c);
  char* name = emMatchMonthName(prefix.c_str(), record);
  if (name == nullptr) return false;
  // Writes the name from the typed place to its end, so that JUN at index 1 gives UN and the
  // letters after the caret fit the new month.
  write(record, name + (static_cast<size_t>(index) < std::strlen(name) ? index : std::strlen(name)));
  // The flag is set however many letters are written: for a three-letter name that is three at
  // index 0 and one at index 2.
  record->flags |= EM_FLAG_TWO_CHAR_INSERT;
  // The name is a pool copy owned by this routine; it can go now because write has copied what was
  // needed.
  shPoolFree(record->pool, name);
  return true;
}

// The number that a digit written at `position`, with the text's digits
// before and after it, reads as.
int digitsAround(const std::string& text, int from, int count, int position, char c) {
  // With the text 31, a 5 typed at position 1 reads as 35. Places that hold no digit count as 0.
  int value = 0;
  for (int i = from; i < from + count; ++i) value = value * 10 + (i == position ? c - '0' : digitValue(textAt(text, i)));
  return value;
}

}  // namespace

bool emAcceptDigit(char c, EditMaskRecord* record, int) {
  if (!isDigit(c)) return false;
  writeOne(record, c);
  return true;
}

bool emAcceptLetterOrDigit(char c, EditMaskRecord* record, int) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (!letter && !isDigit(c)) return false;
  writeOne(record, c);
  return true;
}

bool emAcceptAny(char c, EditMaskRecord* record, int) {
  writeOne(record, c);
  return true;
}

bool emAcceptUpper(char c, EditMaskRecord* record, int) {
  writeOne(record, shCharUpper(c));
  return true;
}

bool emAcceptLower(char c, EditMaskRecord* record, int) {
  writeOne(record, shCharLower(c));
  return true;
}

bool emAcceptRightToLeft(char c, EditMaskRecord* record, int) {
  // Where char is signed, codes above 127 would be negative, so the character is made unsigned
  // before the script tests.
  const int byte = static_cast<unsigned char>(c);
  if (!shIsCharArabic(byte) && !shIsCharHebrew(byte)) return false;
  writeOne(record, c);
  return true;
}

bool emAcceptNumber(char c, EditMaskRecord* record, int position) {
  const bool sign = c == '+' || c == '-';
  // A sign is taken only at the first position of the value; anywhere else it is refused like a
  // letter.
  if (!isDigit(c) && !(sign && position == record->firstPos)) return false;
  const std::string text = record->windowText->text();
  // The point is looked up in the shown text, since the digits before it may vary in number.
  // Without decimals in the mask there is no such split.
  const size_t point = record->decimalCount > 0 ? text.find(emMaskLocale().decimalChar) : std::string::npos;
  const char shown = textAt(text, position);
  bool overwrite;
  if (point != std::string::npos && static_cast<size_t>(position) > point) {
    // Decimals are overwritten in place unless a deletion has just made room: in 12.50 a digit
    // typed at position 3 replaces the 5.
    overwrite = (record->flags & EM_FLAG_INSERT_AFTER_DELETE) == 0;
  } else if (shown == '+' || shown == '-') {
    overwrite = true;
  } else {
    // Before the point a digit is inserted and the number grows, unless the mask has a fixed
    // width.
    overwrite = (record->flags & EM_FLAG_FIXED_WIDTH) != 0;
  }
  // Only one of the two buffers is written and the other keeps its old content; which one was
  // filled tells an overwrite from an insertion.
  char* target = overwrite ? record->insertText : record->pendingText;
  target[0] = c;
  target[1] = '\0';
  return true;
}

bool emAcceptYear(char c, EditMaskRecord* record, int position) {
  if (!isDigit(c)) return false;
  const int index = runIndex(record, position);
  const int length = runLength(record, position);
  // A four-digit year may start with 0, 1 or 2 only. Runs of other lengths take any digit at each
  // place.
  if (length == 4 && index == 0 && c > '2') return false;
  writeOne(record, c);
  return true;
}

bool emAcceptMonthOrMinute(char c, EditMaskRecord* record, int position) {
  // Minutes are settled first, because an M after an unescaped H is not a month. After that a run
  // of three takes a month name and other lengths take digits.
  if (isMinutes(record, position)) return acceptSixty(c, record, position);
  if (runLength(record, position) == 3) return acceptMonthName(c, record, position);
  return acceptMonthDigits(c, record, position);
}

bool emAcceptDay(char c, EditMaskRecord* record, int position) {
  if (!isDigit(c)) return false;
  const std::string text = record->windowText->text();
  const int limit = kMostDaysInMonth;
  if (runIndex(record, position) == 0) {
    // Over 05, a 2 gives 25 and stands alone. A 3 would give 35, so 30 is written, and a 4 cannot
    // start a day at all, so 04 is written.
    if (digitsAround(text, position, 2, position, c) <= limit) {
      writeOne(record, c);
    } else if ((c - '0') * 10 <= limit) {
      writeTwo(record, c, '0');
    } else {
      writeTwo(record, '0', c);
    }
    return true;
  }
  // After a 3 only 0 and 1 pass, as 32 is already over the limit. The month shown plays no part.
  if (digitsAround(text, position - 1, 2, position, c) > limit) return false;
  writeOne(record, c);
  return true;
}

bool emAcceptDayOfYear(char c, EditMaskRecord* record, int position) {
  if (!isDigit(c)) return false;
  const std::string text = record->windowText->text();
  const int limit = kMostDaysInYear;
  const int index = runIndex(record, position);
  const char zeroFirst[3] = {'0', c, '\0'};
  if (index == 2) {
    // The last place cannot be mended by rewriting, so 36 followed by 7 is refused.
    if (digitsAround(text, position - 2, 3, position, c) > limit) return false;
    writeOne(record, c);
  } else if (digitsAround(text, position - index, 3, position, c) <= limit) {
    writeOne(record, c);
  } else {
    // Over 099, a 4 would read 499, so 04 is written and the number begins again below 100. Unlike
    // writeTwo, this does not set EM_FLAG_TWO_CHAR_INSERT.
    write(record, zeroFirst);
  }
  return true;
}

bool emAcceptHour(char c, EditMaskRecord* record, int position) {
  if (!isDigit(c)) return false;
  const std::string text = record->windowText->text();
  const bool twelveHour = (record->modeFlags & EM_MODE_TWELVE_HOUR) != 0;
  // The two limits together spell the highest hour: 12 in a twelve-hour mask, 23 otherwise.
  const char highFirst = twelveHour ? '1' : '2';
  const char highSecond = twelveHour ? '2' : '3';
  if (runIndex(record, position) == 0) {
    // Such a digit cannot begin an hour, so 5 becomes 05, and in a twelve-hour mask 2 becomes 02.
    if (c > highFirst) {
      writeTwo(record, '0', c);
      return true;
    }
    const char next = textAt(text, position + 1);
    if (twelveHour && next > '2') return false;
    // Over 07, a 2 would read 27 and is refused, while 0 and 1 pass, since 07 and 17 are both
    // hours.
    if (!twelveHour && next > '3' && c > '1') return false;
  } else if (textAt(text, position - 1) == highFirst && c > highSecond) {
    // Only the highest first digit limits the second: 24 is refused, but 19 is taken in a 24-hour
    // mask.
    return false;
  }
  writeOne(record, c);
  return true;
}

bool emAcceptSecond(char c, EditMaskRecord* record, int position) { return acceptSixty(c, record, position); }

bool emAcceptAmPm(char c, EditMaskRecord* record, int position) {
  if (record->valueType != EM_TYPE_TIME && record->valueType != EM_TYPE_DATETIME) return false;
  // The element exists only in a twelve-hour mask, and only its first position takes a key.
  if ((record->modeFlags & EM_MODE_TWELVE_HOUR) == 0 || position != record->ampmPos) return false;
  const MaskLocale& locale = emMaskLocale();
  if (c != locale.amText[0] && c != locale.pmText[0]) return false;
  writeOne(record, c);
  return true;
}
