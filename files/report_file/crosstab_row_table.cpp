// The table a crosstab report's loaded source rows go into, and the
// crosstab computed from them.
#include "files/report_file/crosstab_row_table.h"

#include <cstring>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_types.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

// Gives a crosstab's loaded source rows a table of their own and settles which tables live on
// afterwards. This check comes first; rfCrosstabStreamTable then builds the empty table from the
// stream's descriptors, and rfComputeLoadedCrosstab runs once the rows are in it and report->table
// points to it. That last step frees the tables that neither the view nor the source record needs.
bool rfCrosstabTakesStreamTable(const ReportObject* report) {
  if (report->processing != PROCESSING_CROSSTAB || (report->modeFlags & MODE_LOAD_ONLY) != 0) return false;
  const CrosstabSource* source = report->crosstabSource;
  return source == nullptr || source->table != report->table;
}

TableRecord* rfCrosstabStreamTable(ReportObject* report, const RowColumnDescriptor* descriptors, int16_t count) {
  const std::size_t bytes = tableRecordSize(count);
  auto* table = static_cast<TableRecord*>(shPoolAlloc(report->heap, static_cast<uint32_t>(bytes), report->allocTag));
  if (table == nullptr) return nullptr;
  std::memset(static_cast<void*>(table), 0, bytes);
  const TableRecord* own = report->table;
  table->transaction = own->transaction;
  table->argumentReferences = own->argumentReferences;
  table->arguments = own->arguments;
  std::memcpy(table->connection, own->connection, sizeof(table->connection));
  table->language = own->language;
  table->retrieveMode = own->retrieveMode;
  if (own->selectText != nullptr) table->selectText = shStrDup(report->heap, own->selectText, report->allocTag);
  table->viewCount = 1;
  table->currentRow = table->firstRowOnPage = table->lastRowOnPage = -1;
  table->currentColumn = -1;
  table->slotCount = table->slotCountCopy = count;
  table->columns[0].type = DATATYPE_ROW_STATUS;
  table->columns[0].length = ROW_STATUS_STORED_SIZE;
  // Slot 0 is the row status, set above, so descriptors[0] is not read; a count of 4 fills columns
  // 1 to 3.
  for (int16_t number = 1; number < count; ++number) {
    const RowColumnDescriptor& described = descriptors[number];
    TableColumn& column = table->columns[number];
    // One byte longer than the stored field and zeroed, so a name that fills the field still ends
    // in a NUL.
    char name[RowDataStream::kColumnNameSize + 1] = {};
    std::memcpy(name, described.name, RowDataStream::kColumnNameSize);
    column.name = shStrDup(report->heap, name, report->allocTag);
    column.id = number;
    column.length = static_cast<int32_t>(described.length);
    column.type = described.type;
    column.scale = described.scale;
    if (rowTypeHoldsItem(column.type)) ++table->blobColumnCount;
  }
  return table;
}

void rfFreeOtherTable(ReportObject* report, TableRecord* table) {
  TableRecord* current = report->table;
  // gfCrossFreeTable is given only the report, so the table to free has to stand in report->table
  // during the call.
  report->table = table;
  gfCrossFreeTable(report);
  report->table = current;
}

int rfComputeLoadedCrosstab(ReportObject* report, TableRecord* loaded, TableRecord* display) {
  // Read before the calculation, which may put another table in the source record.
  TableRecord* old = report->crosstabSource != nullptr ? report->crosstabSource->table : nullptr;
  const int result = gfCrosstabCalcData(report, display);
  CrosstabSource* source = report->crosstabSource;
  if (old != nullptr && old != loaded) {
    // The file's rows are the source from now on, even when they gave no
    // crosstab: the earlier source and its saved rows would come back in
    // the next save or rebuild.
    if (source->table == old) {
      TableRecord* shown = report->table;
      report->table = loaded;
      gfCrossSaveSource(report, shown);
    }
    rfFreeOtherTable(report, old);
  }
  const bool kept = report->table == loaded || (source != nullptr && source->table == loaded);
  // Neither the view nor the source record holds the loaded table, so nothing would lead to it
  // later.
  if (!kept) rfFreeOtherTable(report, loaded);
  return result;
}
