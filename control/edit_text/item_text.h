// The texts an in-place edit shows for stored values: the canonical text of
// a value (the form typed text is read back from), the value formatted with
// a column's edit format, and the text of the control's current item. Every
// text is a new piece of the control's pool that the caller frees.
#pragma once

#include <cstddef>
#include <cstdint>

struct DateTimeValue;
struct ObjectRecord;
struct ReportObject;

// The current item's text for its edit: for a drop-down child report
// column the canonical text, for every other column the text formatted for
// the edit; a null value whose column's code table has an entry for "null!"
// shows that entry's display text. Null without a current column.
char* gfEditItemText(ReportObject* control);

// The canonical text (gfValueToEditText) of the value at primary row `row`
// (from 0) and table column `column`; an empty text outside the rows.
char* gfRowItemEditText(ReportObject* control, int32_t row, int16_t column);

// The canonical text of `value` of column type `type`: empty for null and
// for blob and OLE values; a copy of the text for strings and, in query
// mode, for every value (it is criteria text); "yyyy-mm-dd",
// "hh:mm:ss:uuuuuu" and both joined by a blank for dates, times and
// datetimes; numbers through the control's default number format.
char* gfValueToEditText(ReportObject* control, const void* value, uint8_t type);

// The value at primary row `row` (from 0) in the column of `column` (a
// column object) formatted for the edit (gfRowFormatValue); in query mode
// the criteria text. An empty text for null or outside the rows.
char* gfRowFormatItem(ReportObject* control, int32_t row, ObjectRecord* column);

// `value` of column type `type` formatted for the edit of `column`: with
// the edit format of an edit-style column (evaluated for the current row),
// else with the control's default format of the type; an edit-mask column
// gets the canonical text of dates and times. A datetime without a format
// shows as a date when it has no time part, else with the microseconds
// after the locale's time separator. Null values, blob and OLE values give
// an empty text. A control without default formats (one no window shows)
// gives numbers with 17 significant digits and dates in canonical text.
char* gfRowFormatValue(ReportObject* control, const void* value, uint8_t type, ObjectRecord* column);

// Writes the canonical text of a date (DATATYPE_DATE), a time
// (DATATYPE_TIME) or a datetime (any other type) into `out` of `size`
// bytes.
void gfEditDateTimeText(char* out, std::size_t size, const DateTimeValue& value, uint8_t type);

// The stored value of primary row `row` (from 0) and table column `column`
// of the rows the control shows, passed through the shared-data hook; null
// for a null value or outside the rows.
const void* gfEditStoredValue(ReportObject* control, int32_t row, int16_t column);
