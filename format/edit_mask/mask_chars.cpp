// The mask-character table and the walks over a mask's display cells.
#include "format/edit_mask/mask_chars.h"

#include <cstring>

#include "format/edit_mask/mask_accept.h"
#include "format/edit_mask/mask_calendar.h"
#include "format/edit_mask/mask_locale.h"

namespace {

// Ordered: the first entry of a character and kind wins.
constexpr MaskCharEntry MASK_CHARS[] = {
    {emAcceptNumber, '#', EM_TYPE_NUMBER},       {emAcceptNumber, '#', EM_TYPE_DECIMAL},
    {emAcceptDigit, '#', EM_TYPE_STRING},        {emAcceptDigit, '0', EM_TYPE_STRING},
    {emAcceptNumber, '0', EM_TYPE_NUMBER},       {emAcceptNumber, '0', EM_TYPE_DECIMAL},
    {emAcceptLetterOrDigit, 'A', EM_TYPE_STRING}, {emAcceptAny, 'X', EM_TYPE_ALL},
    {emAcceptUpper, '!', EM_TYPE_STRING},        {emAcceptLower, '^', EM_TYPE_STRING},
    {emAcceptYear, 'Y', EM_TYPE_DATE},           {emAcceptYear, 'Y', EM_TYPE_DATETIME},
    {emAcceptMonthOrMinute, 'M', EM_TYPE_DATE},  {emAcceptMonthOrMinute, 'M', EM_TYPE_DATETIME},
    {emAcceptMonthOrMinute, 'M', EM_TYPE_TIME},  {emAcceptDay, 'D', EM_TYPE_DATE},
    {emAcceptDay, 'D', EM_TYPE_DATETIME},        {emAcceptDayOfYear, 'J', EM_TYPE_DATE},
    {emAcceptDayOfYear, 'J', EM_TYPE_DATETIME},  {emAcceptHour, 'H', EM_TYPE_DATETIME},
    {emAcceptHour, 'H', EM_TYPE_TIME},           {emAcceptSecond, 'S', EM_TYPE_DATETIME},
    {emAcceptSecond, 'S', EM_TYPE_TIME},         {emAcceptDigit, 'F', EM_TYPE_TIME},
    {emAcceptDigit, 'F', EM_TYPE_DATETIME},      {emAcceptUpper, '!', EM_TYPE_ALL},
    {emAcceptLower, '^', EM_TYPE_ALL},           {emAcceptRightToLeft, 'B', EM_TYPE_STRING},
    {nullptr, '\0', 0},
};

// An escaped character is a literal whatever it is, and the value type decides the rest: D is a
// mask character in a date but a literal in a time.
bool isMaskCell(const MaskCell& cell, uint16_t valueType) {
  return !cell.escaped && emFindMaskChar(cell.character, valueType) != nullptr;
}

// Case does not split a run, but an escaped cell always does. Equal literals side by side also
// count as the same, so callers first make sure that the cell is a mask character or the letter
// they seek.
bool sameRun(const MaskCell& a, const MaskCell& b) {
  return !a.escaped && !b.escaped && emMaskUpper(a.character) == emMaskUpper(b.character);
}

// The digits of the mask's first run of `letter`, read from the record's
// text at the run's positions; `runLength` receives its length (0: none).
int readTextRun(const EditMaskRecord* record, char letter, int* runLength, std::string* runText) {
  const std::vector<MaskCell> cells = emMaskCells(record->maskText);
  const std::string text = record->windowText->text();
  *runLength = 0;
  size_t start = 0;
  while (start < cells.size() && (cells[start].escaped || emMaskUpper(cells[start].character) != letter)) ++start;
  // When the letter does not occur, start is already at the end, so the run is empty and its
  // length 0.
  size_t end = start;
  while (end < cells.size() && sameRun(cells[start], cells[end])) ++end;
  *runLength = static_cast<int>(end - start);
  runText->clear();
  // A cell and its text character share the same index, since an escape and its character make one
  // cell. Places beyond the text read as blanks.
  for (size_t i = start; i < end; ++i) runText->push_back(i < text.size() ? text[i] : ' ');
  int value = 0;
  for (char c : *runText) {
    // Reading stops at the first character that is no digit: 2 followed by a blank gives 2, and an
    // all-blank run gives 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Only a to z are changed, without the locale, so mask letters mean the same everywhere.
char emMaskUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<MaskCell> emMaskCells(const char* maskText) {
  std::vector<MaskCell> cells;
  if (maskText == nullptr) return cells;
  for (int i = 0; maskText[i] != '\0'; ++i) {
    // In ~DDD the first cell is a literal D at mask index 0 and the next two are mask cells at
    // indexes 2 and 3. A tilde at the very end has nothing to escape and stands for itself.
    if (maskText[i] == '~' && maskText[i + 1] != '\0') {
      cells.push_back({maskText[i + 1], true, i});
      ++i;
    } else {
      cells.push_back({maskText[i], false, i});
    }
  }
  return cells;
}

const MaskCharEntry* emFindMaskChar(char c, uint16_t valueType) {
  const char upper = emMaskUpper(c);
  // The last row, with a null character, ends the walk. The value type chooses the routine: #
  // takes digits only in a string but also signs in a number. Null tells the caller that the
  // character is a literal.
  for (const MaskCharEntry* entry = MASK_CHARS; entry->character != '\0'; ++entry) {
    if (entry->character == upper && (entry->kind == valueType || entry->kind == EM_TYPE_ALL)) return entry;
  }
  return nullptr;
}

// Counts what is shown, not what is written in the mask: ~#-### has six characters but a display
// length of 5.
int emMaskDisplayLength(const char* maskText) { return static_cast<int>(emMaskCells(maskText).size()); }

// Both skipThrough and the answer are indexes into the mask text, escapes included, not display
// positions. Points at or before skipThrough are passed over, which lets a caller step past a
// currency text that has a point in it.
int emNumberPointIndex(const char* maskText, int skipThrough) {
  for (const MaskCell& cell : emMaskCells(maskText)) {
    if (!cell.escaped && cell.character == '.' && cell.maskIndex > skipThrough) return cell.maskIndex;
  }
  return -1;
}

char emMaskCharAt(const char* maskText, const char* text, uint16_t valueType, int position) {
  if (maskText == nullptr || position < 0) return '\0';
  const MaskLocale& locale = emMaskLocale();
  const int currencyLength = static_cast<int>(std::strlen(locale.currencyText));
  // The shown number may have more or fewer digits than the mask, so its positions do not line up
  // with the mask's cells. The mask character is therefore worked out from the character shown at
  // the position.
  if (emIsNumberType(valueType) && emNumberPointIndex(maskText, currencyLength) >= 0) {
    if (text == nullptr) return '\0';
    const size_t length = std::strlen(text);
    const char ch = static_cast<size_t>(position) < length ? text[position] : '\0';
    const bool digit = ch >= '0' && ch <= '9';
    // The end of the text counts as a digit place, so a digit can still be added there.
    if (digit || ch == '+' || ch == '-' || ch == '\0') {
      const bool zeroInMask = digit && static_cast<size_t>(position) < std::strlen(maskText) && maskText[position] == '0';
      return zeroInMask ? '0' : '#';
    }
    // The shown separators follow the locale but the mask always uses a point and a comma: where
    // the locale has a decimal comma, the comma in 1,5 is answered as a point.
    if (ch == locale.decimalChar) return '.';
    if (ch == locale.thousandsChar) return ',';
    return ch;
  }
  const std::vector<MaskCell> cells = emMaskCells(maskText);
  if (static_cast<size_t>(position) >= cells.size()) return '\0';
  const MaskCell& cell = cells[static_cast<size_t>(position)];
  // An escaped cell is answered as a tilde, which has no entry in the table, so its letter cannot
  // be mistaken for a mask character.
  return cell.escaped ? '~' : cell.character;
}

int emRunIndex(const char* maskText, int position, uint16_t valueType) {
  const std::vector<MaskCell> cells = emMaskCells(maskText);
  if (position < 0 || static_cast<size_t>(position) >= cells.size()) return 0;
  // A literal answers 0, the same as the first place of a run, so 0 alone does not prove that the
  // position can be typed in.
  if (!isMaskCell(cells[static_cast<size_t>(position)], valueType)) return 0;
  int index = 0;
  // In MM/DD/YYYY position 8 passes over 7 and 6 and stops at the slash, which gives 2.
  for (int i = position - 1; i >= 0 && sameRun(cells[static_cast<size_t>(i)], cells[static_cast<size_t>(position)]); --i) ++index;
  return index;
}

int emRunRest(const char* maskText, int position, uint16_t valueType) {
  const std::vector<MaskCell> cells = emMaskCells(maskText);
  if (position < 0 || static_cast<size_t>(position) >= cells.size()) return 0;
  if (!isMaskCell(cells[static_cast<size_t>(position)], valueType)) return 0;
  int rest = 0;
  // In MM/DD/YYYY position 6 has three more places after it. With emRunIndex and the place itself
  // this makes up the run's length.
  for (size_t i = static_cast<size_t>(position) + 1; i < cells.size() && sameRun(cells[i], cells[static_cast<size_t>(position)]); ++i) ++rest;
  return rest;
}

int emTextYear(const EditMaskRecord* record) {
  int length = 0;
  std::string digits;
  const int value = readTextRun(record, 'Y', &length, &digits);
  if (length == 0) return 0;
  // The answer counts from 1900, as the stored year does: 75 stays 75 for 1975 and 26 becomes 126
  // for 2026. The split at 50 agrees with emValueYear.
  if (length == 2) return value >= 50 ? value : value + 100;
  return value - 1900;
}

int emTextMonth(const EditMaskRecord* record) {
  int length = 0;
  std::string letters;
  const int value = readTextRun(record, 'M', &length, &letters);
  // Months count from 1 here. MAR in English gives 1 + 2 = 3, and an unknown or unfinished name
  // gives 1 - 1 = 0, the same answer as a mask without a month.
  if (length == 3) return 1 + emMonthIndex(letters.c_str());
  return length == 0 ? 0 : value;
}
