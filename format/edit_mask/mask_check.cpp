// The mask validators. Date and time masks are scanned run by run with a
// display position counter; number masks character by character and then
// compiled as the display format they stand for.
#include "format/edit_mask/mask_check.h"

#include <cstring>
#include <vector>

#include "format/display_format.h"
#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_number_text.h"
#include "runtime/text/text_helpers.h"

namespace {

// The fields a date or time scan found.
struct FieldScan {
  // Goes false on the first rule broken and is not set back to true, so the scan loop can stop
  // there.
  bool valid = true;
  // Each flag serves twice: takeField refuses a field whose flag is already set, and the
  // validators test combinations of flags afterwards.
  bool day = false, dayOfYear = false, month = false, year = false;
  bool hour = false, minute = false, second = false, fraction = false, ampm = false;
};

// Takes an index into the raw mask text, not a cell number. The comparison ends at the terminator,
// so a mask shorter than five characters from here simply fails to match; mixed case such as
// "Am/PM" does not match either.
bool isAmPmAt(const char* mask, int index) {
  return std::strncmp(mask + index, "AM/PM", 5) == 0 || std::strncmp(mask + index, "am/pm", 5) == 0;
}

// Runs before each scan so that a field absent from the new mask reads as EM_NO_POSITION instead
// of keeping the place it had in an earlier mask.
void clearPositions(EditMaskRecord* record) {
  record->ampmPos = record->monthPos = record->dayPos = EM_NO_POSITION;
  record->minutePos = record->secondPos = record->hourPos = record->fractionPos = EM_NO_POSITION;
  record->fractionDigits = 0;
}

// Once-only field of an exact run length: marks `seen` and records the
// position, or makes the scan invalid.
void takeField(FieldScan& scan, bool& seen, bool lengthOk, int16_t* positionField, int position) {
  if (seen || !lengthOk) {
    scan.valid = false;
    return;
  }
  seen = true;
  // Year and day of year pass null here: their presence is checked but no position is kept for
  // them.
  if (positionField != nullptr) *positionField = static_cast<int16_t>(position);
}

// Scans a date, time or datetime mask; `dateFields` and `timeFields` say
// which letters are fields. In a mask with both, an M run is the minutes
// when an H run came earlier.
FieldScan scanFields(EditMaskRecord* record, const char* mask, bool dateFields, bool timeFields) {
  clearPositions(record);
  FieldScan scan;
  const std::vector<MaskCell> cells = emMaskCells(mask);
  int position = 0;
  for (size_t i = 0; i < cells.size() && scan.valid;) {
    const MaskCell& cell = cells[i];
    // Tested ahead of the letter runs. Otherwise the "A" would pass as a literal and the "M" after
    // it would be taken in a time mask as a minutes run of length 1, which makes the scan invalid.
    if (!cell.escaped && timeFields && isAmPmAt(mask, cell.maskIndex)) {
      takeField(scan, scan.ampm, true, &record->ampmPos, position);
      i += 5;
      continue;
    }
    // Runs are compared in upper case, so "yyyy" and "YyYy" are both one year run of four.
    const char c = emMaskUpper(cell.character);
    size_t run = 1;
    while (!cell.escaped && i + run < cells.size() && !cells[i + run].escaped &&
           emMaskUpper(cells[i + run].character) == c) {
      ++run;
    }
    // In a time mask any M run is minutes. In "MM/DD/YY HH:MM" the first run comes before an hour
    // and is the month, the second is the minutes; a further M run after that would be a repeated
    // minute and is refused.
    const bool minutes = c == 'M' && timeFields && (!dateFields || scan.hour);
    if (cell.escaped) {
      run = 1;
    } else if (dateFields && c == 'D') {
      // Day of year and day or month exclude each other, whichever comes first in the mask; the J
      // branch makes the opposite test.
      if (scan.dayOfYear) scan.valid = false;
      takeField(scan, scan.day, run == 2, &record->dayPos, position);
    } else if (dateFields && c == 'J') {
      if (scan.day || scan.month) scan.valid = false;
      takeField(scan, scan.dayOfYear, run == 3, nullptr, position);
    } else if (dateFields && c == 'M' && !minutes) {
      if (scan.dayOfYear) scan.valid = false;
      takeField(scan, scan.month, run == 2 || run == 3, &record->monthPos, position);
    } else if (dateFields && c == 'Y') {
      takeField(scan, scan.year, run == 2 || run == 4, nullptr, position);
      record->yearDigits = static_cast<uint16_t>(run);
    } else if (timeFields && c == 'H') {
      takeField(scan, scan.hour, run == 2, &record->hourPos, position);
    } else if (minutes) {
      takeField(scan, scan.minute, run == 2, &record->minutePos, position);
    } else if (timeFields && c == 'S') {
      takeField(scan, scan.second, run == 2, &record->secondPos, position);
    } else if (timeFields && c == 'F') {
      takeField(scan, scan.fraction, run <= 6, &record->fractionPos, position);
      record->fractionDigits = static_cast<uint16_t>(run);
    } else {
      // A character that is no field for this type advances one cell at a time and puts no
      // constraint on the mask.
      run = 1;
    }
    i += run;
    position += static_cast<int>(run);
  }
  return scan;
}

// Each smaller unit needs all the larger ones: "HH:MM" passes, "MM:SS" fails for want of hours. A
// scan without any time field also passes, which lets a datetime mask hold a date alone.
bool timeFieldsValid(const FieldScan& scan) {
  if (scan.fraction && !(scan.hour && scan.minute && scan.second)) return false;
  if (scan.second && !(scan.hour && scan.minute)) return false;
  return !scan.minute || scan.hour;
}

// Clears the bit as well as setting it, so a twelve-hour mask replaced by a plain or refused one
// does not leave the mode on; the other mode bits stay as they are.
void setTwelveHour(EditMaskRecord* record, bool on) {
  if (on) {
    record->modeFlags |= EM_MODE_TWELVE_HOUR;
  } else {
    record->modeFlags &= static_cast<uint8_t>(~EM_MODE_TWELVE_HOUR);
  }
}

}  // namespace

bool emCheckStringMask(EditMaskRecord*, const char* maskText) {
  const size_t length = std::strlen(maskText);
  if (length == 0 || length > static_cast<size_t>(EM_MASK_LIMIT)) return false;
  // A final tilde is accepted only as the second half of a pair: "X~~" ends in an escaped tilde,
  // while "X~" ends in a tilde with nothing to escape.
  return maskText[length - 1] != '~' || emMaskCells(maskText).back().escaped;
}

bool emCheckDateMask(EditMaskRecord* record, const char* maskText) {
  const FieldScan scan = scanFields(record, maskText, true, false);
  // The year is compulsory and a day needs a month, so "MM/YY" and "JJJ/YY" pass and "DD/YY" does
  // not.
  return scan.valid && scan.year && (!scan.day || scan.month);
}

bool emCheckTimeMask(EditMaskRecord* record, const char* maskText) {
  const FieldScan scan = scanFields(record, maskText, false, true);
  const bool valid = scan.valid && timeFieldsValid(scan);
  setTwelveHour(record, valid && scan.ampm);
  return valid;
}

bool emCheckDateTimeMask(EditMaskRecord* record, const char* maskText) {
  const FieldScan scan = scanFields(record, maskText, true, true);
  // Unlike a date mask, the year is required only when a day is present.
  const bool valid = scan.valid && (!scan.day || (scan.month && scan.year)) && timeFieldsValid(scan);
  setTwelveHour(record, valid && scan.ampm);
  return valid;
}

bool emCheckNumberMask(EditMaskRecord* record, const char* maskText) {
  bool digits = false, currency = false, point = false, percent = false, trailingLiteral = false;
  for (int i = 0; maskText[i] != '\0';) {
    const char c = maskText[i];
    if (c == '#' || c == '0') {
      // A percent sign closes the number, so no placeholder may follow it.
      if (percent) return false;
      digits = true;
    } else if (c == '~') {
      // Escaped literals may stand only ahead of the digits and the currency text. Skipping both
      // characters of the pair below keeps an escaped "#" from counting as a placeholder.
      if (digits || currency || maskText[i + 1] == '\0') return false;
      i += 2;
      continue;
    } else if (const int length = emCurrencyTextAt(maskText, i); length > 0) {
      if (currency || digits) return false;
      // Setting digits as well means that a tilde after the currency text is refused and a plain
      // literal after it counts as trailing.
      currency = digits = true;
      i += length;
      continue;
    } else if (c == '\'' || c == '"') {
      return false;
    } else if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c == ',') {
      // Thousands separators belong to the whole part: "#,##0.00" passes, "0.0,0" is refused.
      if (point) return false;
    } else if (c == '%') {
      if (percent || currency) return false;
      percent = true;
    } else if (digits) {
      // Plain literals before the first digit are not recorded. One after it is tolerated only in
      // a simple mask: "# x" gets past the final test, "#.0 x" does not.
      trailingLiteral = true;
    }
    ++i;
  }
  // Without a digit placeholder nothing could be typed.
  if (!digits || (trailingLiteral && (point || percent || currency))) return false;
  NumberMaskText text;
  emNumberMaskText(record, maskText, &text);
  DisplayFormat code[2 * EM_MASK_LIMIT + 64];
  // The character rules are only a first filter; the mask is valid only if the display format
  // built from it compiles too.
  return gfCompileNumberFormat(code, text.format, sizeof code) == FMT_VALID;
}

const char* emFallbackMask(uint16_t valueType) {
  switch (valueType) {
    case EM_TYPE_NUMBER:
    case EM_TYPE_DECIMAL: return EM_FALLBACK_NUMBER;
    case EM_TYPE_DATE: return EM_FALLBACK_DATE;
    case EM_TYPE_TIME: return EM_FALLBACK_TIME;
    case EM_TYPE_DATETIME: return EM_FALLBACK_DATETIME;
    default: return EM_FALLBACK_STRING;
  }
}

// The checks write into the record as they go. After a refused date or time mask the stored
// positions therefore describe that mask as far as it was scanned, not the fall-back that is
// returned.
char* emCheckMask(EditMaskRecord* record, const char* maskText, PoolHeap* pool, uint32_t ownerTag,
                  uint16_t valueType) {
  // The order matters: the null test guards the two reads after it, and a mask failing here
  // reaches no validator, so the record is left untouched.
  bool valid = maskText != nullptr && maskText[0] != '\0' && std::strlen(maskText) <= static_cast<size_t>(EM_MASK_LIMIT);
  if (valid) {
    switch (valueType) {
      case EM_TYPE_NUMBER:
      case EM_TYPE_DECIMAL: valid = emCheckNumberMask(record, maskText); break;
      case EM_TYPE_DATE: valid = emCheckDateMask(record, maskText); break;
      case EM_TYPE_TIME: valid = emCheckTimeMask(record, maskText); break;
      case EM_TYPE_DATETIME: valid = emCheckDateTimeMask(record, maskText); break;
      default: valid = emCheckStringMask(record, maskText); break;
    }
  }
  return valid ? nullptr : shStrDup(pool, emFallbackMask(valueType), ownerTag);
}
