// Building a column table from a described result set.
#include "data/result_columns.h"

#include <cstring>
#include <string>

#include "data/dbi/dbi_block.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/model_names.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// The column type of a described driver data type.
uint8_t columnType(const DescribedColumn* column) {
  // Character types are settled before the long-data test, so a long column of type 1 stays CHAR
  // while a long column of type 3 becomes BLOB. Codes not listed here end up as BLOB too.
  switch (column->dataType) {
    case 1:
    case 2:
    case 14:
      return DATATYPE_CHAR;
    default:
      break;
  }
  if (column->longData) return DATATYPE_BLOB;
  switch (column->dataType) {
    case 3:
    case 16:
      return DATATYPE_NUMBER;
    case 21:
      return DATATYPE_REAL;
    case 5:
    case 6:
    case 11:
    case 22:
      return DATATYPE_LONG;
    case 19:
    case 20:
      return DATATYPE_ULONG;
    case 4:
    case 17:
      return DATATYPE_DECIMAL;
    case 7:
      return DATATYPE_DATE;
    case 8:
      return DATATYPE_TIME;
    case 9:
      return DATATYPE_DATETIME;
    case 18:
      return DATATYPE_TIMESTAMP;
    default:
      return DATATYPE_BLOB;
  }
}

// A default name for column `number`, not yet in `names`; `clashes` counts
// the clashes of this table.
char* uniqueDefaultName(ReportObject* report, HashTable* names, const DescribedColumn* column, int count,
                        int tableCount, int number, int* clashes) {
  char* name = gfModelDefaultColumnName(report->heap, report->allocTag, 0, -1, count, column, tableCount, 0, number);
  if (name == nullptr) return nullptr;
  // Keeping the first name as the base stops suffixes from piling up: a second clash gives a_2,
  // not a_1_2.
  std::string base = name;
  while (shHashFind(names, name) != nullptr) {
    shPoolFree(report->heap, name);
    // The counter runs on across the whole table, so default names a, a, b, b become a, a_1, b,
    // b_2. The loop tests each new name again, in case a column is already called that.
    name = shStrDup(report->heap, (base + "_" + std::to_string(++*clashes)).c_str(), report->allocTag);
  }
  shHashInsert(names, name);
  return name;
}

}  // namespace

TableRecord* tblDescribeResultColumns(ReportObject* report, DbiBlock* block, int tableCount) {
  ShList* description = block->descriptionList;
  int count = static_cast<int>(shListCount(description));
  // Slot 0 holds the row status, so three described columns need four slots and are numbered 1 to
  // 3.
  int slots = count + 1;
  std::size_t bytes = tableRecordSize(slots);
  auto* table = static_cast<TableRecord*>(shPoolAlloc(report->heap, static_cast<uint32_t>(bytes), report->allocTag));
  // Later steps rely on the zeroes: fields that are not set stay null or 0, and the blob count
  // starts from 0.
  std::memset(table, 0, bytes);
  const TableRecord* own = report->table;
  if (own != nullptr) {
    // These three pointers are shared with the control's own table, whereas the select text below
    // is a copy that belongs to the new one.
    table->transaction = own->transaction;
    table->argumentReferences = own->argumentReferences;
    table->arguments = own->arguments;
    if (own->selectText != nullptr) table->selectText = shStrDup(report->heap, own->selectText, report->allocTag);
  }
  table->viewCount = 1;
  table->slotCount = static_cast<int16_t>(slots);
  table->slotCountCopy = table->slotCount;
  table->columns[0].type = DATATYPE_ROW_STATUS;
  table->columns[0].length = ROW_STATUS_STORED_SIZE;

  ShList* sourceNames = gfModelCrosstabSourceNames(report);
  // Source names are paired with columns by position alone, so they are used only when the counts
  // agree exactly.
  bool useSourceNames = sourceNames != nullptr && static_cast<int>(shListCount(sourceNames)) == count;
  HashTable* names = shHashCreate(gfCtlHashPrime(3 * static_cast<uint32_t>(count)), nullptr, 1, 0, report->heap,
                                  report->allocTag);
  void* sourceName = useSourceNames ? shListFirst(sourceNames) : nullptr;
  int clashes = 0;
  int16_t number = 1;
  // The list keeps its own position, as shListNext takes only the list. Walking the source names
  // in step works because they are a separate list.
  for (void* item = shListFirst(description); item != nullptr; item = shListNext(description), ++number) {
    const auto* described = static_cast<const DescribedColumn*>(item);
    TableColumn* column = &table->columns[number];
    if (useSourceNames) {
      // Source names are taken as they are: they are neither checked for duplicates nor entered in
      // the hash table.
      column->name = shStrDup(report->heap, static_cast<const char*>(sourceName), report->allocTag);
      sourceName = shListNext(sourceNames);
    } else {
      column->name = uniqueDefaultName(report, names, described, count, tableCount, number, &clashes);
    }
    // A column described without a name keeps a null database name.
    if (described->name != nullptr) column->dbName = shStrDup(report->heap, described->name, report->allocTag);
    column->id = number;
    column->length = described->length - 1;
    column->type = columnType(described);
    // The scale is recorded for DECIMAL only; other types keep 0, whatever the description says.
    if (column->type == DATATYPE_DECIMAL) column->scale = static_cast<uint8_t>(described->scale);
    if (rowTypeHoldsItem(column->type)) ++table->blobColumnCount;
  }
  shHashDestroy(names);
  // Safe to release only here, after the loop has copied the names it needed; the list may also be
  // null or unused.
  gfModelFreeNameList(report, sourceNames);
  return table;
}
