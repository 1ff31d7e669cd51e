// Column type classes, display formats, borders and validation rules.
#include "control/api/column_attrs.h"

#include <cstdio>
#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/compute_fields.h"
#include "expr/compile/compiler.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/paint/paint.h"

namespace {

// Reads and changes the attributes that belong to one column, finding them through the table's
// column slots. Slot 0 is not a valid column, so numbers run from 1 to slotCount - 1. Type and
// validation sit on the table column itself, while format and border sit on the column object, so
// the latter two need an object of that kind. Attributes are kept as compiled expressions: getters
// return the source text or default value, and setters compile the new text before they free the
// old expression. Format and border changes then go through the shared repaint.
TableColumn* columnEntry(const ApiCall& call, int16_t column) {
  TableRecord* table = call.table();
  if (table == nullptr || column < 1 || column >= table->slotCount) return nullptr;
  return &table->columns[column];
}

ColumnObject* columnObject(const ApiCall& call, int16_t column) {
  TableColumn* entry = columnEntry(call, column);
  // Null covers both a bad column number and a column whose object is of another kind; callers
  // answer GF_API_BAD_COLUMN for either.
  return entry != nullptr ? objectAs<ColumnObject>(entry->object) : nullptr;
}

// A missing expression becomes an empty text, so copying and measuring need no null check.
const char* sourceText(const CompiledExpr* root) { return root != nullptr && root->text != nullptr ? root->text : ""; }

int16_t copyText(char* buffer, int16_t length, const char* text) {
  if (buffer == nullptr || length <= 0) return GF_API_BAD_ARGUMENT;
  // Copies at most length - 1 characters and terminates the result.
  lstrcpyn(buffer, text, length);
  return 0;
}

int16_t textLength(const char* text) { return static_cast<int16_t>(std::strlen(text)); }

}  // namespace

int16_t gfApiGetColumnType(HWND window, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  // Computed-field ids are handled first, since they index the compute registry and not the
  // table's columns.
  if (column >= GF_API_FIRST_COMPUTE_ID) return gfApiComputeGetType(call.report(), column);
  const TableColumn* entry = columnEntry(call, column);
  if (entry == nullptr) return GF_API_BAD_COLUMN;
  switch (entry->type) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP: return 1;
    case DATATYPE_BLOB:
    case DATATYPE_OLE: return GF_API_BAD_ARGUMENT;
    // The remaining types are returned with their stored value as the class.
    default: return entry->type;
  }
}

int16_t gfApiGetColumnFormat(HWND window, int16_t column, char* buffer, int16_t length) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  const ColumnObject* object = columnObject(call, column);
  if (object == nullptr) return GF_API_BAD_COLUMN;
  return copyText(buffer, length, sourceText(object->format));
}

int16_t gfApiGetColumnFormatLength(HWND window, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  const ColumnObject* object = columnObject(call, column);
  if (object == nullptr) return GF_API_BAD_COLUMN;
  return textLength(sourceText(object->format));
}

int16_t gfApiSetColumnFormat(HWND window, int16_t column, const char* format) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (format == nullptr) return GF_API_BAD_ARGUMENT;
  ColumnObject* object = columnObject(call, column);
  if (object == nullptr) return GF_API_BAD_COLUMN;
  ReportObject* report = call.report();
  CompiledExpr* compiled = gfExprCompile(report, format, ROOT_FORMAT);
  if (compiled == nullptr) return GF_API_NO_COMPILE;
  // The compile call is not told the column, so its data type is put on the format root here.
  if (auto* root = exprRootAs<FormatRoot>(compiled)) root->columnType = call.table()->columns[column].type;
  // The old format is freed only after a successful compile; a failure has already returned and
  // left it in place.
  gfFreeExpr(report, object->format);
  object->format = compiled;
  gfApiRepaintColumn(ApiRecords{report, call.table()}, column, 1);
  return 0;
}

int16_t gfApiGetBorderStyle(HWND window, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  const ColumnObject* object = columnObject(call, column);
  if (object == nullptr) return GF_API_BAD_COLUMN;
  // Reads the fixed default only; no expression is evaluated for a row.
  const auto* border = exprRootAs<IntegerRoot>(object->border);
  return border != nullptr ? static_cast<int16_t>(border->defaultValue) : 0;
}

int16_t gfApiSetBorderStyle(HWND window, int16_t style, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  ColumnObject* object = columnObject(call, column);
  if (object == nullptr) return GF_API_BAD_COLUMN;
  if (style < 0 || style > GF_API_LAST_BORDER_STYLE) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  // The compiler takes text, so style 6 is passed as "6". The range check above keeps it to one
  // digit.
  char text[8];
  std::snprintf(text, sizeof text, "%d", style);
  CompiledExpr* compiled = gfExprCompile(report, text, ROOT_INTEGER);
  if (compiled == nullptr) return GF_API_NO_COMPILE;
  const ApiRecords records{report, call.table()};
  // Invalidates the column while the old border still applies, without painting yet. The second
  // call, after the swap, invalidates it again and updates the window once for both.
  gfApiRepaintColumn(records, column, 0);
  gfFreeExpr(report, object->border);
  object->border = compiled;
  gfApiRepaintColumn(records, column, 1);
  return 0;
}

int16_t gfApiGetValidation(HWND window, int16_t column, char* buffer, int16_t length) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  const TableColumn* entry = columnEntry(call, column);
  if (entry == nullptr) return GF_API_BAD_COLUMN;
  return copyText(buffer, length, sourceText(entry->validation));
}

int16_t gfApiGetValidationLength(HWND window, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  const TableColumn* entry = columnEntry(call, column);
  if (entry == nullptr) return GF_API_BAD_COLUMN;
  return textLength(sourceText(entry->validation));
}

int16_t gfApiSetValidation(HWND window, int16_t column, const char* rule) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (rule == nullptr) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  if (report->processing == PROCESSING_CROSSTAB) return GF_API_BAD_COLUMN;
  if (call.nested()) return GF_API_BAD_ARGUMENT;
  TableColumn* entry = columnEntry(call, column);
  if (entry == nullptr) return GF_API_BAD_COLUMN;
  // An empty rule is removal and never reaches the compiler; the pointer is cleared because the
  // freed rule must not be used again.
  if (rule[0] == '\0') {
    gfFreeExpr(report, entry->validation);
    entry->validation = nullptr;
    return 0;
  }
  CompiledExpr* compiled = gfExprCompile(report, rule, ROOT_BOOLEAN);
  if (compiled == nullptr) return GF_API_NO_COMPILE;
  gfFreeExpr(report, entry->validation);
  entry->validation = compiled;
  return 0;
}

void gfApiRepaintColumn(const ApiRecords& records, int16_t column, int update) {
  ReportObject* report = records.report;
  const TableRecord* table = records.table;
  // With no rows or no first row on the page there is nothing to repaint.
  if (table == nullptr || table->primary.count == 0 || table->firstRowOnPage < 0) return;
  if ((report->stateFlags & STATE_REDRAW_OFF) != 0 || column < 1 || column >= table->slotCount) return;
  gfExprInvalidateObject(report, table->columns[column].object, -1, 1);
  // Without an update the area is only marked, and is painted with the next paint message.
  if (update != 0 && report->window != 0) UpdateWindow(report->window);
}
