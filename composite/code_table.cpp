// Code-table storage and look-ups: entries that stay where they are while
// the table grows, the two unique hash indexes over them, and the mapping
// of accepted display text to data text.
#include "composite/code_table.h"

#include <algorithm>
#include <cstring>

#include "composite/code_table_store.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Keeps a column's code table, pairs of display and data text addressed by index, and translates
// between the two. Entries are allocated one by one behind an array of pointers, so growing the
// array does not move them and the hash indexes can point at them. codeTableStore changes texts
// without touching the indexes, so codeTableIndex must run before the next look-up; gfCodeTableSet
// does both. The limit of 65534 keeps the count, index + 1, within 16 bits.
constexpr int32_t kLastIndex = 65534;
constexpr uint16_t kGrowth = 51;

void insertWithKey(HashTable* index, CodeTableEntry* entry, const char* key) {
  // An entry may have only one of its two texts; the missing one is left out of its index.
  if (key != nullptr) shHashInsert(index, entry);
}

}  // namespace

// The indexes hold entries and reach the key through these callbacks, so replacing an entry's text
// changes the key under an existing index.
const void* gfCodeKeyDisplay(void* entry) { return static_cast<CodeTableEntry*>(entry)->display; }
const void* gfCodeKeyData(void* entry) { return static_cast<CodeTableEntry*>(entry)->data; }

CodeTable* codeTableStore(ReportObject* report, CodeTable* table, int32_t index, const char* text, int which) {
  if (index < 0 || index > kLastIndex) return table;
  if (table == nullptr) {
    table = static_cast<CodeTable*>(shPoolAlloc(report->heap, sizeof(CodeTable), report->allocTag));
    *table = CodeTable{};
  }
  if (index >= table->capacity) {
    // Room is added beyond the index asked for: index 0 gives 51 slots, index 51 gives 102, and
    // near the limit the capacity stops at 65535.
    const uint32_t capacity = std::min<uint32_t>(static_cast<uint32_t>(index) + kGrowth, kLastIndex + 1);
    auto* slots = static_cast<CodeTableEntry**>(
        shPoolRealloc(report->heap, table->entries, capacity * sizeof(CodeTableEntry*), report->allocTag));
    // The added slots must be null, since the loop below and gfCodeTableFree take a non-null slot
    // for an entry.
    std::memset(slots + table->capacity, 0, (capacity - table->capacity) * sizeof(CodeTableEntry*));
    table->entries = slots;
    table->capacity = static_cast<uint16_t>(capacity);
  }
  // Fills the gap as well: storing at index 4 in a table of 2 creates entries 2, 3 and 4.
  // codeTableIndex relies on this, as it reads each slot below count without a null check.
  for (int32_t slot = table->count; slot <= index; ++slot) {
    if (table->entries[slot] != nullptr) continue;
    auto* entry = static_cast<CodeTableEntry*>(shPoolAlloc(report->heap, sizeof(CodeTableEntry), report->allocTag));
    *entry = CodeTableEntry{};
    table->entries[slot] = entry;
  }
  if (index >= table->count) table->count = static_cast<uint16_t>(index + 1);
  // A null text still creates the entry but leaves its existing texts alone.
  if (text != nullptr) {
    char*& half = which == CODE_DATA ? table->entries[index]->data : table->entries[index]->display;
    // Copied before the old text is freed, so a caller may pass the very string being replaced.
    char* copy = shStrDup(report->heap, text, report->allocTag);
    shPoolFree(report->heap, half);
    half = copy;
  }
  return table;
}

void codeTableIndex(ReportObject* report, CodeTable* table) {
  if (table->dataIndex != nullptr) shHashDestroy(table->dataIndex);
  if (table->displayIndex != nullptr) shHashDestroy(table->displayIndex);
  // Asks for a quarter more buckets than entries: 100 entries pass 125 to the prime helper.
  const uint16_t buckets = gfCtlHashPrime(table->count + table->count / 4u);
  table->dataIndex = shHashCreate(buckets, gfCodeKeyData, 1, 0, report->heap, report->allocTag);
  table->displayIndex = shHashCreate(buckets, gfCodeKeyDisplay, 1, 0, report->heap, report->allocTag);
  for (uint16_t slot = 0; slot < table->count; ++slot) {
    CodeTableEntry* entry = table->entries[slot];
    insertWithKey(table->dataIndex, entry, entry->data);
    insertWithKey(table->displayIndex, entry, entry->display);
  }
}

CodeTable* gfCodeTableSet(ReportObject* report, CodeTable* table, int32_t index, const char* text, int which) {
  // Repeated from codeTableStore because a null table with a bad index would come back null, and
  // codeTableIndex dereferences it.
  if (index < 0 || index > kLastIndex) return table;
  table = codeTableStore(report, table, index, text, which);
  codeTableIndex(report, table);
  return table;
}

CodeTable* gfCodeTableOf(ReportObject* report, int16_t columnIndex) {
  TableRecord* rows = report->table;
  // Column numbers start at 1, so slot 0 is refused along with numbers past the end.
  if (rows == nullptr || columnIndex < 1 || columnIndex >= rows->slotCount) return nullptr;
  TableColumn& column = rows->columns[columnIndex];
  // The built table is kept in the column for later calls; a null result is not remembered, so the
  // build is tried again next time.
  if (column.codeTable == nullptr) column.codeTable = gfCodeBuildTable(report, columnIndex);
  return column.codeTable;
}

const CodeTableEntry* gfCodeFindData(const CodeTable* table, const char* key) {
  if (table == nullptr || table->dataIndex == nullptr || key == nullptr) return nullptr;
  return static_cast<const CodeTableEntry*>(shHashFind(table->dataIndex, key));
}

// Takes over text, which must come from the report's heap: the caller gets back the same pointer,
// a new string or null, and must go on with that result alone.
char* gfCodeDisplayToData(ReportObject* report, char* text, int16_t columnIndex) {
  if (text == nullptr) return text;
  // Tables are built on first use, so text accepted before anything showed
  // the column is mapped too.
  const CodeTable* table = gfCodeTableOf(report, columnIndex);
  if (table == nullptr || table->displayIndex == nullptr) return text;
  const auto* entry = static_cast<const CodeTableEntry*>(shHashFind(table->displayIndex, text));
  if (entry == nullptr || entry->data == nullptr) return text;
  // The input can go first because entry->data belongs to the table, not to text.
  shPoolFree(report->heap, text);
  // The null marker is matched without regard to case and becomes a null pointer, not a string.
  if (lstrcmpi(entry->data, kCodeNullData) == 0) return nullptr;
  return shStrDup(report->heap, entry->data, report->allocTag);
}

// The column's codeTable pointer is not cleared here, so the caller must drop it, or gfCodeTableOf
// would return the freed table.
void gfCodeTableFree(ReportObject* report, CodeTable* table) {
  if (table == nullptr) return;
  for (uint16_t slot = 0; slot < table->capacity; ++slot) {
    CodeTableEntry* entry = table->entries[slot];
    if (entry == nullptr) continue;
    shPoolFree(report->heap, entry->display);
    shPoolFree(report->heap, entry->data);
    shPoolFree(report->heap, entry);
  }
  if (table->displayIndex != nullptr) shHashDestroy(table->displayIndex);
  if (table->dataIndex != nullptr) shHashDestroy(table->dataIndex);
  shPoolFree(report->heap, table->entries);
  shPoolFree(report->heap, table);
}
