// The records of a crosstab calculation: the work record of one
// calculation, the column records it collects values into (row-expression
// records first, then one generated column per value expression and column
// group), their heading texts, and the saved source of a crosstab report.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

struct CrosstabDefinition;
struct ExprListRoot;
struct HashTable;
struct ReportObject;
struct TableRecord;

// The most column records a calculation makes, row expressions included.
constexpr int16_t CROSSTAB_COLUMN_LIMIT = 300;
// Value slots a column record starts with and grows by.
constexpr uint32_t CROSSTAB_FIRST_SLOTS = 256;
constexpr uint32_t CROSSTAB_SLOT_STEP = 25;

// One column level of a generated column's heading.
struct CrosstabHeader {
  char* text;    // the level's column expression at the column's rows
  char* joined;  // levels 0 .. this one joined; "" with at most two levels
  int16_t level;
};

// A row-expression record (text "row_column") or a generated column (text:
// the value of the last column expression). Slot r (from 1) holds the
// column's value for result row r - 1, a CrosstabCellValue piece or null.
struct CrosstabColumn {
  char* text;
  uint8_t kind;  // a DATATYPE_ code: 1 string, 2 number, 3 datetime, 4 date, 5 time
  // 32-bit, so that more than 65,535 result rows cannot wrap the counts.
  uint32_t capacity;
  uint32_t used;
  int16_t templateColumn;  // row records: their index; generated: the value column they copy, from 1
  int16_t staticNumber;
  int16_t headerCount;  // column levels, innermost first, at which this column ends a heading group
  CrosstabHeader* headers;  // one per column expression
  void** slots;  // capacity + 1 entries; entry 0 unused
};

// Everything one calculation keeps, under the calculation's mark.
struct CrosstabWork {
  int16_t mode;  // 2: values come from rows
  CrosstabDefinition* definition;
  ExprListRoot* columns;  // the compiled lists
  ExprListRoot* rows;
  ExprListRoot* values;
  int16_t limit;
  int16_t columnCount;  // records in use, row records first
  int16_t totalComputeCount;
  AllocMark mark;
  PoolHeap* heap;
  char* text;  // the build's statement text
  uint32_t textLength;
  uint32_t textCapacity;
  int16_t rowExpressionCount;
  int16_t perColumnComputeCount;
  int16_t aggregateValueCount;
  int32_t resultRowCount;
  int32_t runStart;
  HashTable* rowKeys;     // row key text -> CrosstabKey
  HashTable* columnKeys;  // column key text -> CrosstabKey
  int32_t* runLengths;
  int16_t runCount;
  int16_t runCursor;
  int16_t overflow;
  int16_t staticMode;
  CrosstabColumn* records[CROSSTAB_COLUMN_LIMIT];
};

// An entry of a key table: its key text and the number it maps to (a result
// row, or the index of a column group's first generated column).
struct CrosstabKey {
  char* key;
  int32_t number;
};

// The source rows of a crosstab report, kept for later calculations: the
// source table, the temporary storage file its rows are saved in (a piece
// of the report's pool, deleted with the control) and whether a template
// existed when they were last saved.
struct CrosstabSource {
  TableRecord* table;
  char* fileName;
  int16_t flag;
};
