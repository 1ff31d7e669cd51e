// A column's code table: pairs of a display value and a data value written
// in the column's values text ("Yes<TAB>Y/No<TAB>N"), with two hash indexes
// that find an entry by its display text and by its data text. Cells show
// the display value of their data value; accepted text goes the other way.
#pragma once

#include <cstdint>

struct HashTable;
struct ReportObject;

struct CodeTableEntry {
  char* display;  // pool texts, null until set
  char* data;
};

// Each entry is a pool piece of its own that never moves, so the indexes can
// keep pointers to entries while the slot array grows.
struct CodeTable {
  uint16_t capacity;  // entry slots allocated
  uint16_t count;     // highest index set + 1; every slot below it holds an entry
  HashTable* displayIndex;  // unique, keyed by gfCodeKeyDisplay; null until indexed
  HashTable* dataIndex;     // unique, keyed by gfCodeKeyData
  CodeTableEntry** entries;
};

// The data text that stands for the null value.
constexpr char kCodeNullData[] = "null!";

// Which half of an entry gfCodeTableSet writes.
constexpr int CODE_DISPLAY = 0;
constexpr int CODE_DATA = 1;

// Makes room for entry `index` of `table` (a null table is created), stores a
// pool copy of `text` (when not null) as its display or data value and
// raises the count to index + 1. Both indexes are then rebuilt over every
// entry, so that entries set after the build are found like the others.
// Returns the table; an index outside 0 .. 65534 changes nothing. Pool
// failures throw to the caller's catch point.
CodeTable* gfCodeTableSet(ReportObject* report, CodeTable* table, int32_t index, const char* text, int which);

// Parses `values` (the values-text syntax) into a new indexed table of the
// report's pool. `columnType` 3 (datetime) adds, for each data value at
// midnight, a second entry whose data text is that date in the report's
// default date (or datetime) format. Null `values` gives an empty table.
CodeTable* gfCodeParseValues(ReportObject* report, const char* values, uint8_t columnType);

// The table for column `columnIndex` built from its values text, or null
// when the column gets none (no values text, and no column object or an edit
// style that keeps no table). The caller stores it in the column.
CodeTable* gfCodeBuildTable(ReportObject* report, int16_t columnIndex);

// The column's table, built and stored in the column on first use.
CodeTable* gfCodeTableOf(ReportObject* report, int16_t columnIndex);

// Maps accepted display text to its data text. Takes ownership of `text` (a
// pool piece of the report): returned unchanged when the column has no table
// or no entry with a data value shows that text; otherwise freed, and the
// result is a pool copy of the data text, or null for "null!".
char* gfCodeDisplayToData(ReportObject* report, char* text, int16_t columnIndex);

// The entry found by `key` in the table's data index, or null.
const CodeTableEntry* gfCodeFindData(const CodeTable* table, const char* key);

// Hash key callbacks: the entry's display text, its data text.
const void* gfCodeKeyDisplay(void* entry);
const void* gfCodeKeyData(void* entry);

// Frees every entry and its texts, both indexes and the table, in the
// report's pool. Null is ignored.
void gfCodeTableFree(ReportObject* report, CodeTable* table);
