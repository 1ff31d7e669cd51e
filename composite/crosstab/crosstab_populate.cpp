// Storing the collected result rows into the crosstab's table: a fresh one
// made by the build, column for column, or the shown table of a static
// crosstab, whose generated columns find their column group by the
// headings parsed from its crosstab data.
#include <cstring>

#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_headings.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "model/records/report_object.h"
#include "runtime/containers/hash_table.h"

namespace {

uint32_t storedSize(const void* value, uint8_t kind) {
  switch (kind) {
    case DATATYPE_NUMBER: return sizeof(double);
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: return sizeof(DateTimeValue);
    default: return static_cast<uint32_t>(std::strlen(static_cast<const char*>(value)) + 1);
  }
}

// Moves the value of result row `row` out of record `index` (null when the
// record has none) into the report's pool, releasing the work copy.
void* takeValue(ReportObject* report, CrosstabWork* work, int16_t index, int32_t row) {
  if (index < 0 || index >= work->columnCount) return nullptr;
  CrosstabColumn* record = work->records[index];
  if (static_cast<uint32_t>(row) + 1 > record->used) return nullptr;
  void*& slot = record->slots[row + 1];
  void* value = slot;
  slot = nullptr;
  if (value == nullptr) return nullptr;
  void* stored = nullptr;
  if (!gfCrossValueIsNull(value, record->kind)) {
    const uint32_t size = storedSize(value, record->kind);
    stored = shPoolAlloc(report->heap, size, report->allocTag);
    std::memcpy(stored, value, size);
  }
  shPoolFree(report->heap, value);
  return stored;
}

void storeRows(ReportObject* report, CrosstabWork* work, const int16_t* recordOfColumn) {
  const int16_t slots = report->table->slotCount;
  for (int32_t row = 0; row < work->resultRowCount; ++row) {
    for (int16_t column = 1; column < slots; ++column)
      tblStoreValue(report, row, column, takeValue(report, work, recordOfColumn[column], row));
  }
}

}  // namespace

void gfCrossPopulate(ReportObject* report, CrosstabWork* work) {
  int16_t recordOfColumn[CROSSTAB_COLUMN_LIMIT + 1];
  const int16_t slots = report->table->slotCount;
  for (int16_t column = 1; column < slots && column <= CROSSTAB_COLUMN_LIMIT; ++column)
    recordOfColumn[column] = static_cast<int16_t>(column - 1);
  storeRows(report, work, recordOfColumn);
}

void gfCrossPopulateStatic(ReportObject* report, CrosstabWork* work) {
  TableRecord* table = report->table;
  // The shown rows are those of the previous calculation.
  gfCrossFreeRows(report);
  int16_t recordOfColumn[CROSSTAB_COLUMN_LIMIT + 1];
  for (int16_t column = 1; column < table->slotCount && column <= CROSSTAB_COLUMN_LIMIT; ++column) {
    recordOfColumn[column] = -1;
    if (column <= work->rowExpressionCount) {
      recordOfColumn[column] = static_cast<int16_t>(column - 1);
      continue;
    }
    const CrosstabHeadings* headings = table->columns[column].crossHeadings;
    if (headings == nullptr) continue;
    char* key = gfCrossJoinKey(work->heap, work->mark, headings->texts, headings->count);
    const auto* group = static_cast<const CrosstabKey*>(shHashLookup(work->columnKeys, key));
    shPoolFree(work->heap, key);
    if (group != nullptr)
      recordOfColumn[column] = static_cast<int16_t>(group->number + gfCrossValueIndex(work, column) - 1);
  }
  storeRows(report, work, recordOfColumn);
}
