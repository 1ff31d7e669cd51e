// Drop-down child look-ups over the child control's rows.
#include "composite/ddgf_lookup.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/column_number.h"
#include "control/api/item_getters.h"
#include "control/api/rows/row_find.h"
#include "data/row_records.h"
#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/windows/window.h"
#include "render/painters/column_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_compare.h"

namespace {

// Longest item text the look-ups read; each buffer adds one byte for the terminator.
constexpr int kItemTextSize = 512;
// Column numbers above this have no slot in the table's rows, so gfDdgfFindRow does not scan them
// and reaches them through a find expression alone.
constexpr int16_t kComputedBase = 1000;

// The range test relies on the order of the DATATYPE_ values: the codes from DATATYPE_DECIMAL
// through DATATYPE_ULONG must stay numeric.
bool isNumberType(uint8_t type) {
  return type == DATATYPE_NUMBER || (type >= DATATYPE_DECIMAL && type <= DATATYPE_ULONG);
}

bool isDateType(uint8_t type) { return type >= DATATYPE_DATETIME && type <= DATATYPE_TIME; }

int parseMode(uint8_t type) {
  if (type == DATATYPE_DATE) return DT_PARSE_DATE;
  if (type == DATATYPE_TIME) return DT_PARSE_TIME;
  return DT_PARSE_DATETIME;
}

// Reads a row slot by its stored width. A decimal falls to the default and gives 0.0, so
// gfDdgfScanForValue leaves decimals out before it compares; otherwise each decimal would equal a
// typed 0.
double numberOf(const void* value, uint8_t type) {
  switch (type) {
    case DATATYPE_NUMBER: return *static_cast<const double*>(value);
    case DATATYPE_REAL: return *static_cast<const float*>(value);
    case DATATYPE_LONG: return *static_cast<const int32_t*>(value);
    case DATATYPE_ULONG: return *static_cast<const uint32_t*>(value);
    default: return 0.0;
  }
}

// Text with no leading number gives 0.0, which is a valid value to match. gfDdgfFindRow therefore
// tests the text with fmtIsNumberText before the scan gets here.
double parseNumber(const char* text) {
  std::string normal(std::strlen(text) + 1, '\0');
  fmtNormalizeNumberText(normal.data(), text);
  return std::strtod(normal.c_str(), nullptr);
}

// A value counts as null only when both its year and its hour hold the no-part markers. Two nulls
// are equal, and a null never equals a real date. The byte compare stops before `reserved`, so
// what that field holds cannot make equal dates differ.
bool sameDate(const DateTimeValue& a, const DateTimeValue& b) {
  const bool aNull = a.year == kNoDatePart && a.hour == kNoTimePart;
  const bool bNull = b.year == kNoDatePart && b.hour == kNoTimePart;
  if (aNull || bNull) return aNull && bNull;
  return std::memcmp(&a, &b, offsetof(DateTimeValue, reserved)) == 0;
}

// Appends `character` to a quoted text of the expression language.
void appendQuoted(std::string& out, char character) {
  // The tilde keeps a quote in the value from ending the literal: 5" becomes 5~" inside the
  // expression.
  if (character == '"' || character == '\'' || character == '~') out += '~';
  out += character;
}

// strchr also finds the terminator, so a zero character would count as a pattern character; the
// caller's loop stops before it.
bool isPatternCharacter(char character) { return std::strchr("\\.^$[]*+?", character) != nullptr; }

// The parent's drop-down child column of `childWindow`.
const ColumnObject* dropDownColumn(ReportObject* parent, HWND childWindow) {
  const TableRecord* table = parent != nullptr ? parent->table : nullptr;
  // The child window carries its column number in the parent as a window property. A missing
  // property reads as 0, which the range check below rejects.
  const int16_t column = static_cast<int16_t>(GetProp(childWindow, kDropDownColumnProperty));
  if (table == nullptr || column < 1 || column >= table->slotCount) return nullptr;
  const auto* object = objectAs<ColumnObject>(table->columns[column].object);
  if (object == nullptr || (object->editStyle & EDITSTYLE_CODE_MASK) != EDITSTYLE_DDGF) return nullptr;
  return object->dropDownReport != nullptr ? object : nullptr;
}

bool selectableType(uint8_t type) { return type == DATATYPE_CHAR || isDateType(type) || isNumberType(type); }

}  // namespace

// Walks the primary rows and returns the first match as a row number from 1, so a match at index 2
// returns 3, and 0 means none. Empty text asks for a null slot, though in a character column an
// empty string matches too.
int32_t gfDdgfScanForValue(HWND childWindow, const char* text, int16_t column) {
  ReportObject* child = gfApiControlFromHwnd(childWindow);
  const TableRecord* table = child != nullptr ? child->table : nullptr;
  if (table == nullptr || text == nullptr || column < 1 || column >= table->slotCount) return 0;
  const uint8_t type = table->columns[column].type;
  const double number = isNumberType(type) ? parseNumber(text) : 0.0;
  DateTimeValue date{};
  // Empty text is not parsed, because it must still reach the loop to find a null row.
  if (isDateType(type) && text[0] != '\0' && gfParseDateTime(&date, text, parseMode(type)) != 0) return 0;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    const void* value = rowSlot(table->primary.rows[row], column);
    if (value == nullptr) {
      if (text[0] == '\0') return row + 1;
      continue;
    }
    bool equal = false;
    if (type == DATATYPE_CHAR) {
      equal = std::strcmp(static_cast<const char*>(value), text) == 0;
    } else if (isNumberType(type) && type != DATATYPE_DECIMAL) {
      equal = text[0] != '\0' && numberOf(value, type) == number;
    } else if (isDateType(type)) {
      equal = text[0] != '\0' && sameDate(*static_cast<const DateTimeValue*>(value), date);
    }
    if (equal) return row + 1;
  }
  return 0;
}

// Builds the search for one exact value: 10 in a numeric column id gives id=10, O'Neil in a
// character column name gives name="O~'Neil", and an empty value gives isNull(name).
std::string gfDdgfFindExpression(const char* name, uint8_t type, const char* value) {
  if (value[0] == '\0') return std::string("isNull(") + name + ")";
  std::string out = name;
  out += type == DATATYPE_CHAR ? "=\"" : "=";
  for (const char* at = value; *at != '\0'; ++at) appendQuoted(out, *at);
  if (type == DATATYPE_CHAR) out += '"';
  return out;
}

// Looks for `text` in the child's display column or its data column. The direct scan runs first,
// and the expression search takes over for computed columns, decimals and scan misses. Callers
// must treat zero and negative results alike as not found.
int32_t gfDdgfFindRow(HWND childWindow, const char* text, const ColumnObject* column, int byDisplay) {
  if (text == nullptr || column == nullptr || column->dropDownReport == nullptr) return 0;
  const char* name = byDisplay != 0 ? column->dropDownReport->displayColumn : column->dropDownReport->dataColumn;
  if (name == nullptr) return 0;
  const int16_t number = gfApiGetColumnNumber(childWindow, name);
  if (number <= 0) return 0;
  const uint8_t type = gfApiGetItemType(childWindow, number);
  std::string value = text;
  if (!value.empty()) {
    if (isNumberType(type)) {
      if (fmtIsNumberText(text) == 0) return 0;
    } else if (isDateType(type)) {
      DateTimeValue date{};
      if (gfParseDateTime(&date, text, parseMode(type)) != 0) return 0;
      char fixed[32] = "";
      // The expression needs the date in one fixed form, whatever form was typed. The scan below
      // still gets the original text and parses it itself.
      gfFixedDateTimeText(fixed, sizeof fixed, date, type);
      value = fixed;
    } else if (type != DATATYPE_CHAR) {
      return 0;
    }
  }
  if (number <= kComputedBase) {
    const int32_t row = gfDdgfScanForValue(childWindow, text, number);
    if (row > 0) return row;
  }
  return gfApiFind(childWindow, gfDdgfFindExpression(name, type, value.c_str()).c_str(), 0, INT32_MAX);
}

// `text` must belong to the parent's heap, since it may be freed here. The caller must go on with
// the returned pointer: the same text when no row matches or the read fails, null when the
// matching data value is null, otherwise a new copy from that heap.
char* gfDdgfDisplayToData(ReportObject* parent, HWND childWindow, const ColumnObject* column, char* text) {
  const int32_t row = gfDdgfFindRow(childWindow, text, column, 1);
  if (row <= 0) return text;
  // A row above 0 proves that `column` and its drop-down report are not null, as gfDdgfFindRow
  // returns 0 for either.
  const int16_t data = gfApiGetColumnNumber(childWindow, column->dropDownReport->dataColumn);
  char buffer[kItemTextSize + 1] = "";
  const int32_t read = gfApiGetItemString(childWindow, row, data, buffer, sizeof buffer);
  if (read == GF_API_NULL) {
    shPoolFree(parent->heap, text);
    return nullptr;
  }
  if (read < 0) return text;
  shPoolFree(parent->heap, text);
  return shStrDup(parent->heap, buffer, parent->allocTag);
}

// Both sides are put in upper case so that case does not matter. Typing a.b against a character
// column city gives match(upper(city), '^A\.B'); other types are wrapped in string() first.
std::string gfDdgfPrefixExpression(const char* name, bool stringColumn, const char* typed) {
  std::string out = "match(upper(";
  out += stringColumn ? name : std::string("string(") + name + ")";
  out += "), '^";
  for (const char* at = typed; *at != '\0'; ++at) {
    const char upper = AnsiUpperChar(*at);
    // The backslash makes the character literal in the pattern, while appendQuoted protects the
    // quoted text around it. No character needs both.
    if (isPatternCharacter(upper)) out += '\\';
    appendQuoted(out, upper);
  }
  out += "')";
  return out;
}

// Moves the child to the next row whose display text begins with `typed` and copies that text to
// the parent's edit window. Returns 1 when a row was selected, else 0 with the current row
// unchanged.
int gfDdgfAutoSelect(HWND childWindow, ReportObject* parent, const char* typed) {
  const ColumnObject* column = dropDownColumn(parent, childWindow);
  ReportObject* child = gfApiControlFromHwnd(childWindow);
  if (column == nullptr || child == nullptr || child->table == nullptr || typed == nullptr) return 0;
  const char* name = column->dropDownReport->displayColumn;
  const int16_t number = gfApiGetColumnNumber(childWindow, name);
  const uint8_t type = gfApiGetItemType(childWindow, number);
  if (number <= 0 || !selectableType(type)) return 0;
  const std::string expression = gfDdgfPrefixExpression(name, type == DATATYPE_CHAR, typed);
  // currentRow counts from 0 and the search from 1. With currentRow 4, one typed letter starts at
  // row 6, so repeating it steps through the matches; two or more letters start at row 5, so a
  // current row that still fits stays selected.
  const int32_t start = child->table->currentRow + (std::strlen(typed) < 2 ? 2 : 1);
  // The search clamps a start past the last row to the last row, which
  // would keep finding the current row instead of going round to the first.
  const bool startsOnARow = start <= child->table->primary.count;
  int32_t found = startsOnARow ? gfApiFind(childWindow, expression.c_str(), start, INT32_MAX) : 0;
  // Goes round to the first row and searches up to the start; a negative result above is an error
  // and is not retried.
  if (found == 0) found = gfApiFind(childWindow, expression.c_str(), 1, start);
  if (found <= 0) return 0;
  child->table->currentRow = found - 1;
  char display[kItemTextSize + 1] = "";
  gfApiGetItemString(childWindow, found, number, display, sizeof display);
  if (parent->editWindow != 0) SetWindowText(parent->editWindow, display);
  return 1;
}

// Same prefix match as gfDdgfAutoSelect, but from the top and without moving the current row or
// touching the edit window.
int32_t gfDdgfFindPrefix(HWND childWindow, ReportObject* parent, const char* text) {
  const ColumnObject* column = dropDownColumn(parent, childWindow);
  if (column == nullptr || text == nullptr) return 0;
  const char* name = column->dropDownReport->displayColumn;
  const int16_t number = gfApiGetColumnNumber(childWindow, name);
  const uint8_t type = gfApiGetItemType(childWindow, number);
  if (number <= 0 || !selectableType(type)) return 0;
  const int32_t found =
      gfApiFind(childWindow, gfDdgfPrefixExpression(name, type == DATATYPE_CHAR, text).c_str(), 0, INT32_MAX);
  return found < 0 ? 0 : found;
}

// `row` counts from 0. A result of 0 leaves `out` empty and tells the caller to use the plain
// value instead.
int gfDdgfFormatDisplay(ReportObject* report, int32_t row, int16_t column, uint8_t type,
                        const ColumnObject* columnObject, char* out, int size) {
  out[0] = '\0';
  const TableRecord* table = report->table;
  if (table == nullptr || row < 0 || row >= table->primary.count || column < 1 || column >= table->slotCount) return 0;
  if (type != DATATYPE_CHAR && type != DATATYPE_TIMESTAMP && !isDateType(type) && !isNumberType(type)) return 0;
  auto* object = const_cast<ObjectRecord*>(&columnObject->head);
  gfPaintFormatColumnValue(report, object, type, rowSlot(table->primary.rows[row], column), out, size);
  return 1;
}

// Turns the parent's stored data value into the text the child displays for it. The answer is in
// `out` alone, since each path returns 0. Without a matching child row the parent's own value is
// shown; a matching row whose display value is null leaves `out` empty.
int gfDdgfDisplayValue(ReportObject* parent, HWND childWindow, char* out, int size, int32_t row,
                       const ColumnObject* column, int useFormat) {
  out[0] = '\0';
  const int16_t dataColumn = column->columnId;
  char value[kItemTextSize + 1] = "";
  // `row` counts from 0 here, while the item getters count from 1.
  if (gfReportItemString(parent, row + 1, dataColumn, value, sizeof value) < 0) return 0;
  const uint8_t type = parent->table->columns[dataColumn].type;
  auto ownValue = [&] {
    if (useFormat == 0 || gfDdgfFormatDisplay(parent, row, dataColumn, type, column, out, size) == 0) {
      lstrcpyn(out, value, size);
    }
  };
  const int32_t found = gfDdgfFindRow(childWindow, value, column, 0);
  if (found <= 0) {
    ownValue();
    return 0;
  }
  const int16_t display = gfApiGetColumnNumber(childWindow, column->dropDownReport->displayColumn);
  char text[kItemTextSize + 1] = "";
  const int32_t read = gfApiGetItemString(childWindow, found, display, text, sizeof text);
  if (read == GF_API_NULL) return 0;
  if (read < 0) {
    ownValue();
    return 0;
  }
  // The display text is already a string, so the parent column's format is applied to it as
  // character data. Text from a computed display column is copied as it is.
  if (useFormat != 0 && display <= kComputedBase) {
    gfPaintFormatColumnValue(parent, const_cast<ObjectRecord*>(&column->head), DATATYPE_CHAR, text, out, size);
  } else {
    lstrcpyn(out, text, size);
  }
  return 0;
}
