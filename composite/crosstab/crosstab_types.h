// The records of a crosstab calculation: the work record of one
// calculation, the column records it collects values into (row-expression
// records first, then one generated column per value expression and column
// group), their heading texts, and the saved source of a crosstab report.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

struct AggregateList;
struct AggregateValues;
struct CompiledExpr;
struct CrosstabDefinition;
struct ExprListRoot;
struct HashTable;
struct ObjectRecord;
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

// Where a template entry's copies go in a build, in the order the groups
// are made: leading row columns and plain computes, value columns,
// per-column computes without and then with crosstab-range functions, and
// the remaining computes with such functions after the last group.
enum CrosstabEntryRole : int16_t {
  CROSSROLE_LEADING = 0,
  CROSSROLE_VALUE = 1,
  CROSSROLE_PER_COLUMN = 2,
  CROSSROLE_PER_HEADING = 3,
  CROSSROLE_TRAILING = 4,
};

// One column or compute of the template's grid column table that a build
// copies.
struct CrosstabTemplateEntry {
  ObjectRecord* object;
  int16_t gridIndex;     // its entry in the template's grid column table
  int16_t resultType;    // root type of a compute's expression, else 0
  int16_t headingLevel;  // of the last crosstab-range function, 0 none
  int16_t copyCount;     // copies made in this build
  char* headingBuffer;   // column expressions x 2 + 4 zeroed bytes
  int16_t pending;       // its expression is compiled once all objects exist
  int16_t role;          // a CrosstabEntryRole
};

// An object a build made: a later copy of the same template entry finds the
// earlier one here.
struct CrosstabGeneratedEntry {
  ObjectRecord* object;
  char* heading;  // a compute's heading text at its level, or null
  int16_t resultType;
  int16_t headingLevel;
  int16_t done;
};

// A copied expression that is compiled (when its text changed) and linked
// once every object of the build exists.
struct CrosstabPendingExpr {
  ObjectRecord* object;
  int16_t resultType;
  CompiledExpr* expression;  // the template's, whose text is compiled
  char* heading;  // replaces the "@" tokens of its crosstab functions, or null
  int16_t group;  // its column group and the design's column counts, by
  int16_t rowColumns;  // which its column references are renumbered
  int16_t valueCount;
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
  // The template entries of a dynamic build.
  CrosstabTemplateEntry* entries;
  int16_t entryCount;
  // The aggregate lists the calculation set aside: a build that removes
  // the objects their nodes belong to releases them first.
  AggregateList* keptObjectAggregates;
  AggregateValues* keptObjectValues;
  AggregateList* keptPageAggregates;
  AggregateValues* keptPageValues;
  int16_t objectsRebuilt;  // the build replaced the report's objects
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
