// Building and freeing a control's expression symbol table.
#include "expr/compile/symbol_table.h"

#include <cstddef>
#include <cstring>

#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Copies what expressions may name out of a control's TableRecord into one zero-filled pool block,
// a header with its array of entries behind it. The column-name hash table keeps pointers to
// entries inside that block and reads their names through the callback here, so neither is usable
// without the other and both are freed together.
const void* entryName(void* item) { return static_cast<ExprSymbolEntry*>(item)->name; }

}  // namespace

void exprFreeSymbols(ExprSymbolTable* symbols) {
  if (symbols == nullptr) return;
  // The hash table goes first, because its address is read from the block freed on the next line.
  if (symbols->columnNames != nullptr) shHashDestroy(symbols->columnNames);
  shPoolFree(symbols->heap, symbols);
}

int16_t gfExprBuildSymbols(ReportObject* report) {
  exprFreeSymbols(report->symbols);
  // Until the new table is complete the report holds null, not the address just freed.
  report->symbols = nullptr;
  TableRecord* table = report->table;
  // With no table there is one slot, the unused entry 0, so the column loop never runs.
  const int16_t slots = table != nullptr ? table->slotCount : 1;
  const std::size_t bytes = offsetof(ExprSymbolTable, entries) + sizeof(ExprSymbolEntry) * slots;
  auto* symbols = static_cast<ExprSymbolTable*>(shPoolAlloc(report->heap, static_cast<uint32_t>(bytes), report->allocTag));
  std::memset(symbols, 0, bytes);
  symbols->heap = report->heap;
  symbols->tag = report->allocTag;
  symbols->ownerContext = report->ownerContext;
  symbols->columnSlots = slots;
  symbols->groupLevels = report->groupCount;
  symbols->objectNames = report->objectNames;
  symbols->arguments = table != nullptr ? table->arguments : nullptr;
  symbols->columnNames =
      shHashCreate(gfCtlHashPrime(static_cast<uint32_t>(slots + slots / 4)), entryName, 0, 0, report->heap, report->allocTag);
  for (int16_t column = 1; column < slots; ++column) {
    TableColumn& source = table->columns[column];
    ExprSymbolEntry& entry = symbols->entries[column];
    entry.type = source.type;
    entry.name = source.name;
    entry.column = column;
    entry.length = source.length;
    entry.hidden = source.computeText != nullptr || source.type == DATATYPE_BLOB || source.type == DATATYPE_OLE ||
                   (source.flags & TCFLAG_DESTROYED) != 0;
    if (entry.name == nullptr || source.computeText != nullptr) continue;
    // The entry shares the column's own text, so the TableColumn's name changes too.
    AnsiLower(entry.name);
    shHashInsert(symbols->columnNames, &entry);
  }
  report->symbols = symbols;
  return slots;
}
