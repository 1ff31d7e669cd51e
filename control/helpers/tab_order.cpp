// Building the tab walk over a report's column objects.
#include "control/helpers/tab_order.h"

#include <algorithm>
#include <cstdint>

#include "composite/code_table.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "props/item_names.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Sets up the table's columns and rebuilds the array of column objects for the tab walk. The
// column set-up comes first; then the old array is freed and the counts are zeroed, because the
// object walk appends from the current count. A Walk on the stack carries the array's capacity and
// the report-wide tab stop rule from one callback to the next, as the table keeps neither.
constexpr int32_t kShortestValueLength = 512;
constexpr int32_t kLongestValueLength = 0x7FFF;
constexpr uint32_t kNoTabStopsStyle = 0x0010;

void prepareColumns(ReportObject* report, TableRecord* table) {
  // The old value takes part in the maximum, so a rebuild never lowers it below what it was, apart
  // from the cap at the end.
  table->longestValueLength = std::max(table->longestValueLength, kShortestValueLength);
  for (int16_t index = 1; index < table->slotCount; ++index) {
    TableColumn& column = table->columns[index];
    table->longestValueLength = std::max(table->longestValueLength, column.length);
    // The table from an earlier build is freed before its pointer is overwritten.
    if (column.codeTable != nullptr) gfCodeTableFree(report, column.codeTable);
    column.codeTable = gfCodeBuildTable(report, index);
  }
}

bool takesNoTabStops(const ReportObject* report) {
  return report->processing == PROCESSING_LABEL || report->processing == PROCESSING_COMPOSITE ||
         gfPropIsNestedChild(report) != 0 || (report->windowStyle & kNoTabStopsStyle) != 0;
}

struct Walk {
  TableRecord* table;
  int16_t capacity;
  bool noTabStops;
  bool failed;
};

int appendColumn(ReportObject* report, ObjectRecord* object, void* argument) {
  auto* walk = static_cast<Walk*>(argument);
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return 0;
  TableRecord* table = walk->table;
  // One entry more than the columns stays null: the tab sort and the walks
  // end at it.
  if (table->displayColumnCount + 1 >= walk->capacity) {
    // The first column gets 16 entries, enough for 15 columns and the null; the 16th column grows
    // the array to 32.
    const auto capacity = static_cast<int16_t>(walk->capacity + 16);
    const auto size = static_cast<uint32_t>(sizeof(ObjectRecord*) * static_cast<uint32_t>(capacity));
    void* grown = table->displayColumns == nullptr
                      ? shPoolAlloc(report->heap, size, report->allocTag)
                      : shPoolRealloc(report->heap, table->displayColumns, size, report->allocTag);
    if (grown == nullptr) {
      walk->failed = true;
      return 1;
    }
    table->displayColumns = static_cast<ObjectRecord**>(grown);
    walk->capacity = capacity;
  }
  table->displayColumns[table->displayColumnCount++] = object;
  table->displayColumns[table->displayColumnCount] = nullptr;
  // The mark overwrites the column's own sequence, so a later build does not bring the tab stop
  // back.
  if (walk->noTabStops || object->band != report->detail || column->tabSequence == 0) {
    column->tabSequence = GF_NO_TAB_STOP;
  } else if (column->tabSequence != GF_NO_TAB_STOP) {
    // Columns marked as having no tab stop are in the array too, but are not counted here.
    ++table->currentCellColumnCount;
  }
  return 0;
}

}  // namespace

void gfCtlBuildTabOrder(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  prepareColumns(report, table);
  if (table->displayColumns != nullptr) shPoolFree(report->heap, table->displayColumns);
  table->displayColumns = nullptr;
  table->displayColumnCount = 0;
  table->currentCellColumnCount = 0;
  Walk walk{table, 0, takesNoTabStops(report), false};
  forEachObject(report, &walk, appendColumn, KIND_COLUMN);
  // With 3 columns, index 2 stays and index 3 becomes -1.
  if (table->currentColumn >= table->displayColumnCount) table->currentColumn = -1;
  table->longestValueLength = std::min(table->longestValueLength, kLongestValueLength);
}
