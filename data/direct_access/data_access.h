// Entries for a caller outside the library that addresses a report's rows
// by qualified names ("delete", "original" and the like): the qualifier
// parser, making a requested row exist in its buffer, releasing a run of
// rows, and small checks on a request.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;
struct RowRecord;

// Qualifier bits of DataAccessRequest::flags.
constexpr uint16_t DATA_QUALIFIER_DATA = 0x4000;
constexpr uint16_t DATA_QUALIFIER_OBJECT = 0x2000;  // the column is the object's
constexpr uint16_t DATA_QUALIFIER_FURTHER = 0x1000;  // a qualifier that excludes buffer words
constexpr uint16_t DATA_QUALIFIER_DELETE = 0x0400;
constexpr uint16_t DATA_QUALIFIER_FILTER = 0x0200;
constexpr uint16_t DATA_QUALIFIER_ORIGINAL = 0x0100;
constexpr uint16_t DATA_QUALIFIER_SELECTED = 0x0080;
constexpr uint16_t DATA_QUALIFIER_CURRENT = 0x0020;
constexpr uint16_t DATA_QUALIFIER_PRIMARY = 0x0010;

// What a caller asks of the rows: rows 0-based, columns from 1.
struct DataAccessRequest {
  ObjectRecord* object;  // the report object addressed, or null
  int32_t firstRow;
  int16_t firstColumn;
  int32_t row;
  int16_t lastColumn;
  int16_t column;
  uint16_t flags;
};

// Sets the bit of qualifier `word` (compared without regard to case) in
// the request's flags: 1 when the word is known and no bit already set
// conflicts with it, else 0 with nothing set.
int gfDataQualifierParse(DataAccessRequest* request, const char* word);

// Makes the request's row exist in the buffer its flags name (delete, else
// filter, else primary): the row array grows by what is missing, at least
// 100 slots, plus one; new rows of the delete and filter buffers are empty
// and flagged new (delete-buffer rows also being removed), new primary rows
// are appended as new rows. `column` is the column the caller will set.
// Returns the buffer's row count. On a nested member the rows go to the
// parent row it is entered for (else its first parent row) and stay with
// that row; -5 when it has no parent row to take them.
int32_t gfDataGrowBuffer(ReportObject* control, const DataAccessRequest* request, int16_t column);

// Releases rows 0 .. n-1 of `rows`, rows of the control's table: their
// views, their values (blob and OLE items released first; shared values
// through the share hooks) and the rows; each slot is nulled. The array
// and the buffer's count stay as they are. Returns n. On a nested member the
// release runs for the parent row it is entered for (else its first parent
// row): the freed rows also leave the child's buffers, whose counts go down,
// and the buffers are saved into that row's state, so that they do not come
// back when the child is entered again.
int32_t gfDataFreeRows(ReportObject* control, RowRecord** rows, int32_t n);

// 0 when a column from the request's first to its last column is a blob,
// OLE or type-9 column, else 1.
int gfDataRangeHasNoBlob(ReportObject* control, const DataAccessRequest* request);

// Leaves the nested row contexts from `control` up its chain of nested
// parents, as long as each control is a nested child entered for a row.
void gfDataLeaveNestedChain(ReportObject* control);

// The item type of the request's column (the object's column when the
// request names an object) is not part of the answer: always 0.
int gfDataItemType(ReportObject* control, const DataAccessRequest* request);
