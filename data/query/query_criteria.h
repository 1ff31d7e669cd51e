// The records of query mode: the criteria block a table keeps while it has
// criteria rows, one array of criteria per column, and the criterion of one
// cell as a list of entries (operator, connector, value). Everything lives
// in the control's pool.
#pragma once

#include <cstdint>
#include <string>

struct ReportObject;
struct RowRecord;
struct TableRecord;

// Rows of criteria the user can fill, and the slots of a column's criteria
// array (room for a sort row and rows moved down by it).
constexpr int kQueryCriteriaRows = 24;
constexpr int kQueryCriteriaSlots = 75;
constexpr uint16_t kQueryEntryGrowth = 25;

// The strings of query mode.
constexpr unsigned GF_MSG_QUERY_ASCENDING = 14266;    // "Ascending"
constexpr unsigned GF_MSG_QUERY_DESCENDING = 14267;   // "Descending"
constexpr unsigned GF_MSG_QUERY_NOT_SORTED = 14268;   // "(not sorted)"
constexpr unsigned GF_MSG_QUERY_NOT_A_NUMBER = 14269;  // a criterion of a number column is no number

// Kinds of QueryEntry::kind.
constexpr int16_t QUERY_ENTRY_OPERATOR = 1;
constexpr int16_t QUERY_ENTRY_CONNECTOR = 2;
constexpr int16_t QUERY_ENTRY_VALUE = 3;

struct QueryEntry {
  int16_t kind;
  char* text;  // a copy in the control's pool
  int16_t implicit;  // 1 for the "=" supplied when the user typed no operator
};

// The criterion of one cell; null when the cell is empty.
struct QueryCriterion {
  uint16_t count;
  uint16_t capacity;
  QueryEntry entries[];
};

// A column's criteria: one criterion per criteria row (the sort row first
// when there is one), kQueryCriteriaSlots entries.
using QueryColumnCriteria = QueryCriterion**;

// The criteria of a table. The saved fields hold the primary buffer's row
// set that is out of view: the data rows while in query mode, the criteria
// rows otherwise. `columns` has one entry per column slot (entry 0 unused).
struct QueryCriteriaBlock {
  int32_t savedCount;
  int32_t savedCapacity;
  int32_t savedFirstVisible;
  int32_t savedLastVisible;
  RowRecord** savedRows;
  QueryColumnCriteria columns[];
};

// A new zero-filled criteria block for `table`'s column slots, in the
// control's pool; the caller stores it in the table.
QueryCriteriaBlock* gfQueryNewCriteria(ReportObject* control, const TableRecord* table);

// Moves the criteria array of `oldColumn` of `oldBlock` to `newColumn` of
// `newBlock` (a replaced table definition renumbers its columns); the old
// slot is cleared.
void gfQueryMoveCriteria(ReportObject* control, QueryCriteriaBlock* oldBlock, QueryCriteriaBlock* newBlock,
                         int16_t oldColumn, int16_t newColumn);

// Frees every criterion and criteria array of `block` (whose table has
// `slotCount` slots), the saved criteria rows when the control is out of
// query mode (in query mode the saved rows are the data rows, which stay),
// then the block itself.
void gfQueryFreeCriteria(ReportObject* control, QueryCriteriaBlock* block, int slotCount);

// Frees every criterion and criteria array of `block`, keeping the block.
void gfQueryFreeColumns(ReportObject* control, QueryCriteriaBlock* block, int slotCount);

// The criteria array of `column`, made (zero-filled) when it is missing.
QueryColumnCriteria gfQueryColumnArray(ReportObject* control, QueryCriteriaBlock* block, int16_t column);

// The criterion in row `row` of `column`, or null.
QueryCriterion* gfQueryCriterionAt(const QueryCriteriaBlock* block, int16_t column, int32_t row);

// A new criterion with room for kQueryEntryGrowth entries and none used.
QueryCriterion* gfQueryNewCriterion(ReportObject* control);

// Appends an entry with a pool copy of `text` to `*criterion`, which grows
// (and may move) by kQueryEntryGrowth entries when it is full.
void gfQueryAddEntry(ReportObject* control, QueryCriterion** criterion, int16_t kind, const char* text,
                     int16_t implicit);

// Frees the texts of the criterion's entries and sets its count to 0.
void gfQueryFreeEntries(ReportObject* control, QueryCriterion* criterion);

// 1 when a cell before (column, row) holds a criterion with at least one
// entry: an earlier column of the same row, or any column of an earlier
// row; else 0.
int gfQueryHasEarlier(const ReportObject* control, int16_t column, int32_t row);

// The criteria row number of the first row a user fills: 1 with the sort
// row, else 0.
int32_t gfQueryFirstCriteriaRow(const ReportObject* control);

// The last criteria row number in use: 24 with the sort row, else 23.
int32_t gfQueryLastCriteriaRow(const ReportObject* control);

// String `number` of the engine's string table.
std::string gfQueryMessageText(ReportObject* control, unsigned number);

// A copy of `text` in the control's pool under its allocation tag.
char* gfQueryPoolText(ReportObject* control, const std::string& text);
