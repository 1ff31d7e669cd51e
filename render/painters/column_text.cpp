// Column display texts by value kind, with the column's own display format
// and the report's default formats where the column names none.
#include "render/painters/column_text.h"

#include <cstring>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/window_forms.h"
#include "format/value_format.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"
#include "render/nested_calls.h"
#include "render/view_calls.h"
#include "runtime/decimal/decimal.h"
#include "runtime/values/date_time_value.h"

namespace {

// The column's display format, else the report's default for the type.
const DisplayFormat* formatOf(ReportObject* report, ColumnObject* column, uint8_t type) {
  const DisplayFormat* format = nullptr;
  if (auto* root = exprRootAs<FormatRoot>(column->format)) {
    // A format that does not need reevaluation uses the resolved one kept in its root; any other
    // is resolved at each call, so it can differ between rows.
    format = column->format->reevaluate == 0 ? root->cached : gfResolveFormatKeyword(report, column->format);
  }
  if (format != nullptr) return format;
  switch (type) {
    case DATATYPE_DATETIME: return report->defaultDateTimeFormat;
    case DATATYPE_DATE: return report->defaultDateFormat;
    case DATATYPE_TIME: return report->defaultTimeFormat;
    // Character and timestamp columns have no report default, so the formatter gets a null format
    // for them. The types not named here share the number default.
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP: return nullptr;
    default: return report->defaultNumberFormat;
  }
}

// A timestamp's bytes as a text: at most its fixed size, ended where a NUL
// ends it earlier, so that a full record is never read past its end.
void timestampText(const void* value, char* out) {
  const auto* bytes = static_cast<const char*>(value);
  int length = 0;
  while (length < kTimestampValueBytes && bytes[length] != '\0') ++length;
  std::memcpy(out, bytes, static_cast<std::size_t>(length));
  // `out` needs kTimestampValueBytes + 1 bytes: a record that fills all 32 bytes puts its NUL at
  // index 32.
  out[length] = '\0';
}

const void* rowValue(const ReportObject* report, int32_t row, int16_t column) {
  const TableRecord* table = report->table;
  // A row or column outside the table gives null, which the callers treat just like a null value.
  if (table == nullptr || row < 0 || row >= table->primary.count || column < 1 || column >= table->slotCount) {
    return nullptr;
  }
  return rowSlot(table->primary.rows[row], column);
}

// EDITMASK.USEFORMAT in a column's edit style word: away from its edit, the
// cell shows the column's display format instead of the mask.
constexpr uint32_t kMaskUseFormat = 0x04000000;

// The edit-mask control of the column's edit slot, the control's child
// with the slot's id; 0 when the column has none (a control without edit
// windows, a printer's copy), and the display format then stands in.
HWND maskWindowOf(const ReportObject* report, const ColumnObject* column) {
  const HWND edit = renderCellCalls().columnEditWindow(report, column);
  // A window without a mask record is some other kind of edit and counts as no mask control, so
  // callers can pass the result to the mask functions once they have checked it for 0.
  return edit != 0 && emGetRecord(edit) != nullptr ? edit : 0;
}

}  // namespace

COLORREF gfPaintFormatColumnValue(ReportObject* report, ObjectRecord* object, uint8_t type, const void* value,
                                  char* buffer, int size) {
  buffer[0] = '\0';
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return 0;
  const DisplayFormat* format = formatOf(report, column, type);
  // One byte is held back for the terminating NUL: a buffer of 1024 gives a width of 1023.
  const int width = size - 1;
  // Null and empty are kept apart by `choice`, not by the value alone. The numeric cases below
  // still need a number to pass, so they send 0 together with the null choice.
  const int choice = value == nullptr ? FMT_CHOICE_NULL : FMT_CHOICE_VALUE;
  switch (type) {
    case DATATYPE_CHAR: return fmtFormatString(buffer, width, format, static_cast<const char*>(value), choice);
    case DATATYPE_TIMESTAMP: {
      char text[kTimestampValueBytes + 1] = "";
      if (value != nullptr) timestampText(value, text);
      // The local text is empty for a null timestamp as well, so the null itself is passed on and
      // not the empty text.
      return fmtFormatString(buffer, width, format, value != nullptr ? text : nullptr, choice);
    }
    case DATATYPE_NUMBER:
      return fmtFormatDouble(buffer, width, format, value != nullptr ? *static_cast<const double*>(value) : 0.0,
                             choice);
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      return gfFormatDateTime(buffer, width, format, static_cast<const DateTimeValue*>(value), choice);
    case DATATYPE_DECIMAL: {
      const DEC zero{};
      return fmtFormatDecimal(buffer, width, format, value != nullptr ? static_cast<const DEC*>(value) : &zero,
                              choice);
    }
    case DATATYPE_REAL: {
      const float zero = 0.0f;
      // A float has its own formatter and is not widened here; as a double, 0.1f would read about
      // 0.10000000149.
      return fmtFormatReal(buffer, width, format, value != nullptr ? static_cast<const float*>(value) : &zero,
                           choice);
    }
    case DATATYPE_LONG:
      // Signed and unsigned longs can share the double formatter because a double holds every
      // 32-bit integer exactly, 4294967295 included.
      return fmtFormatDouble(buffer, width, format, value != nullptr ? *static_cast<const int32_t*>(value) : 0.0,
                             choice);
    case DATATYPE_ULONG:
      return fmtFormatDouble(buffer, width, format, value != nullptr ? *static_cast<const uint32_t*>(value) : 0.0,
                             choice);
    // The buffer was emptied at the start, so a type without a formatter shows nothing.
    default: return 0;
  }
}

// `colourOut` is written only when the display format is used. A text made by the mask leaves it
// alone, so the caller must set it beforehand.
void gfPaintEditMaskText(ReportObject* report, PaintContext*, ObjectRecord* object, const void* value,
                         COLORREF* colourOut, char* buffer, int size) {
  auto* column = objectAs<ColumnObject>(object);
  buffer[0] = '\0';
  if (column == nullptr || report->table == nullptr) return;
  const uint8_t type = report->table->columns[column->columnId].type;
  const HWND mask = maskWindowOf(report, column);
  // All three must hold: the use-format option, a format to use, and the focus somewhere other
  // than the mask control. While the user is in the control, the cell keeps the mask's text.
  const bool byFormat = (column->editStyle & kMaskUseFormat) != 0 && column->format != nullptr && GetFocus() != mask;
  if (mask == 0 || byFormat) {
    *colourOut = gfPaintFormatColumnValue(report, object, type, value, buffer, size);
    return;
  }
  double number = 0;
  const void* shown = value;
  // These three types are handed to the mask control as a double, so they are converted into a
  // local that outlives the call; values of the other types are passed in their stored form.
  if (type == DATATYPE_REAL || type == DATATYPE_LONG || type == DATATYPE_ULONG) {
    if (value != nullptr && type == DATATYPE_REAL) number = *static_cast<const float*>(value);
    if (value != nullptr && type == DATATYPE_LONG) number = *static_cast<const int32_t*>(value);
    if (value != nullptr && type == DATATYPE_ULONG) number = *static_cast<const uint32_t*>(value);
    shown = &number;
  }
  MaskDisplay* display = emFormatValue(mask, shown);
  if (display == nullptr) return;
  // The text is copied out before the display record is freed, as it belongs to that record. A
  // text longer than the buffer is cut to size - 1 characters.
  if (display->text != nullptr) lstrcpyn(buffer, display->text, size);
  emFreeDisplay(emGetRecord(mask), display);
}

// The report's mode decides before the value kind does: first the definition's name, then the
// query criteria, and only then code table, mask or data type. The buffer is emptied first, so
// each early return leaves a valid empty text.
COLORREF gfPaintColumnDisplayText(ReportObject* report, ObjectRecord* object, int32_t row, int16_t valueKind,
                                  char* buffer, int size) {
  buffer[0] = '\0';
  auto* column = objectAs<ColumnObject>(object);
  const TableRecord* table = report->table;
  if (column == nullptr || table == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) {
    return 0;
  }
  const TableColumn& tableColumn = table->columns[column->columnId];
  if ((report->stateFlags & STATE_SHOW_DEFINITION) != 0) {
    // An object without a name of its own shows the column's database name; with neither, the text
    // stays empty.
    const char* name = object->name != nullptr ? object->name : tableColumn.dbName;
    if (name != nullptr) lstrcpyn(buffer, name, size);
    return 0;
  }
  const void* value = rowValue(report, row, column->columnId);
  if ((report->stateFlags & STATE_QUERY_MODE) != 0) {
    if (value == nullptr) return 0;
    // Criteria of a code-table column are shown as display values, except in query sort mode,
    // where the cell's text is taken as it stands.
    if (valueKind == VALUEKIND_CODE_TABLE && (report->modeFlags & MODE_QUERY_SORT) == 0) {
      renderNestedCalls().itemDisplayText(report, buffer, size, row, column->columnId);
      return 0;
    }
    lstrcpyn(buffer, static_cast<const char*>(value), size);  // query cells hold criteria text
    return 0;
  }
  if (valueKind == VALUEKIND_CODE_TABLE) {
    renderNestedCalls().itemDisplayText(report, buffer, size, row, column->columnId);
    return 0;
  }
  if (valueKind == VALUEKIND_EDIT_MASK) {
    // Preset to 0, since gfPaintEditMaskText sets it only when it falls back to the display
    // format.
    COLORREF colour = 0;
    gfPaintEditMaskText(report, nullptr, object, value, &colour, buffer, size);
    return colour;
  }
  // With both special kinds handled above, valueKind is a plain data type here and can be narrowed
  // to the formatter's type.
  return gfPaintFormatColumnValue(report, object, static_cast<uint8_t>(valueKind), value, buffer, size);
}
