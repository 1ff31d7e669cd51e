// DESTROY: an object by its name, or a column by its name or number. A
// destroyed column keeps its slot, so the numbers of the other columns, and
// every "#n" that names them, stay as they were.
#include <cstdlib>
#include <cstring>

#include "data/row_records.h"
#include "data/sharing/share_access.h"
#include "expr/compile/symbol_table.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "props/control_calls.h"
#include "props/item_names.h"
#include "props/modify/statement_handlers.h"
#include "props/modify/structure_statements.h"
#include "props/modify_context.h"
#include "props/values/value_freeing.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

// Five digits reach 99999, which fits a long, so the conversion cannot overflow. Leading zeros
// count as digits: "000012" is refused.
constexpr std::size_t kColumnNumberDigits = 5;

// The column a word names, its name taken out of the symbol table; 0 when
// no column has the name.
int16_t columnByName(ModifyContext* context, const char* name) {
  ExprSymbolTable* symbols = context->symbols;
  if (symbols == nullptr || symbols->columnNames == nullptr) return 0;
  auto* entry = static_cast<ExprSymbolEntry*>(shHashLookup(symbols->columnNames, name));
  if (entry == nullptr) return 0;
  // This removes the entry the lookup has just stopped at, so no other use of the table may come
  // between the two calls.
  shHashRemoveCurrent(symbols->columnNames);
  return static_cast<int16_t>(entry->column);
}

// The column "#n" names when it lies in the table and is not destroyed, its
// name taken out of the symbol table; 0 otherwise.
int16_t columnByNumber(ModifyContext* context, const char* digits) {
  const TableRecord* table = context->report->table;
  if (std::strlen(digits) > kColumnNumberDigits) return 0;
  const long number = std::strtol(digits, nullptr, 10);
  // Slot 0 is not a column, so the valid numbers run from 1 to slotCount - 1. The range must be
  // known before the entry is read.
  if (number < 1 || number >= table->slotCount) return 0;
  const TableColumn& entry = table->columns[number];
  if ((entry.flags & TCFLAG_DESTROYED) != 0) return 0;
  // Called only for its effect of taking the name out; the result is ignored because the number
  // has already settled the column.
  if (entry.name != nullptr) columnByName(context, entry.name);
  return static_cast<int16_t>(number);
}

// The column the statement names, or 0.
int16_t namedColumn(ModifyContext* context) {
  TokenStream* lexer = context->lexer;
  // A word is tried first and a column number second. Each token is released only after its text
  // has been used, because the text belongs to the token.
  if (Token* word = shLexNextToken(lexer, LEX_WORD)) {
    char name[kItemNameMax + 1];
    gfPropLowerCasedName(name, word->text());
    shLexRelease(lexer, word);
    return columnByName(context, name);
  }
  Token* number = shLexNextToken(lexer, LEX_COLUMN_NUMBER);
  if (number == nullptr) return 0;
  const int16_t column = columnByNumber(context, number->text());
  shLexRelease(lexer, number);
  return column;
}

// Releases what the column's entry refers to but leaves stale pointers in it; gfModDestroyColumn
// must clear the entry afterwards. The column's type is left intact because freeing the row values
// still needs it.
void freeColumnEntry(ModifyContext* context, int16_t column) {
  ReportObject* report = context->report;
  TableColumn& entry = report->table->columns[column];
  if (entry.object != nullptr) {
    gfModTakeObjectApart(context, entry.object);
    entry.object = nullptr;
  }
  propsControlCalls().clearCodeTable(report->window, column);
  for (char* text : {entry.name, entry.dbName, entry.initial, entry.values}) shPoolFree(report->heap, text);
  gfModFreeAttrValue(context, entry.validation);
  gfModFreeAttrValue(context, entry.validationMessage);
  gfModFreeDependencies(report, entry.dependents);
  // The symbol table may have fewer slots than the report's table, hence the bound. The symbol
  // keeps its slot, like the column, and is only made nameless and hidden.
  if (context->symbols != nullptr && column < context->symbols->columnSlots) {
    ExprSymbolEntry& symbol = context->symbols->entries[column];
    symbol.name = nullptr;
    symbol.hidden = 1;
  }
}

void freeBufferColumn(ModifyContext* context, RowBuffer* buffer, int16_t column) {
  // Rows without a record are skipped by the called function.
  for (int32_t row = 0; row < buffer->count; ++row) gfModFreeRowColumnValue(context, buffer, row, column);
}

// Frees a value of a row of the table: in the control that owns shared rows,
// else in the report's heap.
void freeCellValue(ReportObject* report, int16_t column, void* value) {
  const TableRecord* table = report->table;
  // Either sign of sharing is enough to send the value through the sharing code.
  if (table->owningWindow != 0 || table->shareList != nullptr) {
    gfShareFreeValue(report, column, table->valueHook, value);
  } else {
    shPoolFree(report->heap, value);
  }
}

}  // namespace

void gfModFreeRowColumnValue(ModifyContext* context, RowBuffer* buffer, int32_t row, int16_t column) {
  ReportObject* report = context->report;
  const TableRecord* table = report->table;
  RowRecord* record = buffer->rows[row];
  if (record == nullptr) return;
  RowStatus* status = record->status;
  // A row can hold two values for the column, the current one and the original saved beside it.
  // The marker says that no original was saved; putting it back after the free keeps a second call
  // from freeing the same value.
  if (status != nullptr && status->originals != nullptr && status->originals[column] != ROW_ORIGINAL_NOT_SAVED) {
    freeCellValue(report, column, status->originals[column]);
    status->originals[column] = ROW_ORIGINAL_NOT_SAVED;
  }
  // A reference, so that the null stored at the end lands in the row record itself.
  void*& slot = rowSlot(record, column);
  if (slot == nullptr) return;
  // Such a value stands for an item that must be released while the value still exists; freeing
  // the cell first would lose the way to the item. The item is fetched and handed back through the
  // table's value hook.
  if (rowTypeHoldsItem(table->columns[column].type)) {
    void* item = gfShareValueIn(report, column, table->valueHook, slot);
    ztoleReleaseColumnItem(report, static_cast<OleColumnItem*>(item));
    gfShareValueOut(report, column, table->valueHook, item);
  }
  freeCellValue(report, column, slot);
  slot = nullptr;
}

int gfModDestroyColumn(ModifyContext* context) {
  ReportObject* report = context->report;
  // A crosstab's columns are left alone: the call returns 0 before reading the name or number, so
  // no failure is reported either.
  if (report->processing == PROCESSING_CROSSTAB) return 0;
  TableRecord* table = report->table;
  if (table == nullptr) return 1;
  const int16_t column = namedColumn(context);
  // Column 0 means that nothing was found. The flag is tested here as well because the lookup by
  // name does not check it.
  if (column == 0 || (table->columns[column].flags & TCFLAG_DESTROYED) != 0) return 1;
  freeColumnEntry(context, column);
  freeBufferColumn(context, &table->deleted, column);
  freeBufferColumn(context, &table->filtered, column);
  // All three row buffers have to be emptied of the column, since deleted and filtered rows hold
  // values too.
  freeBufferColumn(context, &table->primary, column);
  TableColumn& entry = table->columns[column];
  // This comes last because freeing the values reads the column's type. Zeroing drops the freed
  // pointers; the number and the destroyed flag are then set again so that the slot still
  // identifies itself.
  std::memset(static_cast<void*>(&entry), 0, sizeof entry);
  entry.id = column;
  entry.flags = TCFLAG_DESTROYED;
  // The slot count stays the same, so this counter records how many of the slots are dead.
  ++table->destroyedColumnCount;
  return 0;
}

int gfModDestroy(ModifyContext* context) {
  ReportObject* report = context->report;
  Token* word = shLexNextToken(context->lexer, LEX_WORD);
  if (word == nullptr) return 1;
  char name[kItemNameMax + 1];
  gfPropLowerCasedName(name, word->text());
  shLexRelease(context->lexer, word);
  // Taken before anything is destroyed, so that gfModSummaryChanged can compare the summary band
  // with its earlier state.
  const bool summaryHadObjects = gfModSummaryHasObjects(report);
  int result = 1;
  // The word "column" is taken as the column form before objects are searched, so an object of
  // that name cannot be reached here.
  if (std::strcmp(name, "column") == 0) {
    result = gfModDestroyColumn(context);
  } else if (ObjectRecord* object = gfPropNamedObject(report, name)) {
    gfModTakeObjectApart(context, object);
    result = 0;
  }
  // The layout caches computed for the objects there were.
  report->designSlack = -1;
  // Like the other steps after the branch, this also runs when nothing was found to destroy.
  if (report->table != nullptr && report->table->currentCellColumnCount == 0) report->table->currentColumn = -1;
  gfModSummaryChanged(context, summaryHadObjects);
  return result;
}
