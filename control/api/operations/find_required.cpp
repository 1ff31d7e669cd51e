// Finding the first required item that is still empty.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "composite/code_table.h"
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/operations/api_operations.h"
#include "control/edit_text/edit_options.h"
#include "data/query/query_criteria.h"
#include "data/query/query_parse.h"
#include "data/row_records.h"
#include "format/edit_style/check_values.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

constexpr int16_t kFilterBuffer = 2;
constexpr size_t kQueryNameBytes = 256;

bool isNullText(const char* text) { return text != nullptr && strcasecmp(text, kCodeNullData) == 0; }

// The column object that edits column `column` in 0-based row `row`: with
// more than one row per detail, the tab stop of that column on the row's
// line of the detail.
const ColumnObject* editingObject(const ReportObject* report, int32_t row, int16_t column) {
  const TableRecord* table = report->table;
  if (report->rowsPerDetail > 1) {
    const int32_t line = row % report->rowsPerDetail;
    for (int16_t i = 0; i < table->currentCellColumnCount; ++i) {
      const auto* object = objectAs<ColumnObject>(table->displayColumns[i]);
      if (object != nullptr && object->columnId == column && object->rowInDetail == line) return object;
    }
    return nullptr;
  }
  return objectAs<ColumnObject>(table->columns[column].object);
}

// True when the edit style of `object` does not let the item stay null.
bool isRequired(ReportObject* report, const ColumnObject* object) {
  switch (gfEditColumnStyleCode(report, object)) {
    case EDITSTYLE_CHECKBOX: {
      const EditStyleCheckBox* box = object->checkBox;
      return box == nullptr || !(isNullText(box->on) || isNullText(box->off) || isNullText(box->other));
    }
    case EDITSTYLE_RADIOBUTTONS: {
      const CodeTable* codes = gfCodeTableOf(report, object->columnId);
      return codes == nullptr || gfRadioSelectedIndex(codes, kCodeNullData) >= codes->count;
    }
    default:
      return gfEditRequired(report, object);
  }
}

void copyName(char* name, size_t nameSize, const char* from) {
  const size_t length = std::min(std::strlen(from), nameSize - 1);
  std::memcpy(name, from, length);
  name[length] = '\0';
}

// The search over the rows of `rows`; the outputs are set only when an item
// is found.
void searchRows(ReportObject* report, const RowBuffer& rows, int32_t startRow, int16_t startColumn,
                bool modifiedOnly, int32_t* row, int16_t* column, char* name, size_t nameSize) {
  const TableRecord* table = report->table;
  int16_t first = startColumn;
  for (int32_t r = startRow - 1; r < rows.count; ++r, first = 1) {
    const RowRecord* record = rows.rows[r];
    if (modifiedOnly && (record->status->flags & ROWFLAG_MODIFIED) == 0) continue;
    for (int16_t c = first; c < table->slotCount; ++c) {
      if (rowSlot(record, c) != nullptr) continue;
      if (modifiedOnly && (table->columns[c].flags & TCFLAG_UPDATE) == 0) continue;
      const ColumnObject* object = editingObject(report, r, c);
      if (object == nullptr || !isRequired(report, object)) continue;
      *row = r + 1;
      *column = c;
      if (object->head.name != nullptr) copyName(name, nameSize, object->head.name);
      return;
    }
  }
}

}  // namespace

int32_t gfApiFindRequired(HWND window, int16_t buffer, int32_t* row, int16_t* column, char* name, size_t nameSize,
                          int16_t modifiedOnly) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (row == nullptr || column == nullptr || name == nullptr || nameSize == 0) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  int32_t startRow = std::max<int32_t>(*row, 1);
  int16_t startColumn = std::max<int16_t>(*column, 1);
  if (startColumn >= table->slotCount) {
    startColumn = 1;
    ++startRow;
  }
  *row = 0;
  *column = 0;
  name[0] = '\0';
  if ((report->stateFlags & STATE_QUERY_MODE) != 0) {
    // The search counts the criteria rows from 0 and without the sort row,
    // the row it answers from 1 and with it, as the caller's start row does.
    const int32_t criteriaRow = std::max<int32_t>(startRow - 1 - gfQueryFirstCriteriaRow(report), 0);
    char found[kQueryNameBytes] = "";
    gfQueryCheckRequired(report, row, column, found, criteriaRow, startColumn);
    copyName(name, nameSize, found);
    return 0;
  }
  if (buffer == 0 || buffer == kFilterBuffer) {
    const RowBuffer& rows = buffer == 0 ? table->primary : table->filtered;
    searchRows(report, rows, startRow, startColumn, modifiedOnly != 0, row, column, name, nameSize);
  }
  return 0;
}
