// The table definition of a report: the TableRecord with its three row
// buffers, its retrieve, update and sort settings and one TableColumn per
// column (entry 0 is the row-status pseudo-column), and the small counted
// lists it points to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records/foreign_types.h"
#include "platform/win_types.h"

struct ObjectRecord;
struct QueryCriteriaBlock;

// Data type codes of TableColumn::type.
constexpr uint8_t DATATYPE_CHAR = 1;
constexpr uint8_t DATATYPE_NUMBER = 2;
constexpr uint8_t DATATYPE_DATETIME = 3;
constexpr uint8_t DATATYPE_DATE = 4;
constexpr uint8_t DATATYPE_TIME = 5;
constexpr uint8_t DATATYPE_TIMESTAMP = 6;
constexpr uint8_t DATATYPE_BLOB = 7;
constexpr uint8_t DATATYPE_OLE = 8;  // an OLE object column, counted with the blob columns
constexpr uint8_t DATATYPE_DECIMAL = 10;
constexpr uint8_t DATATYPE_REAL = 11;
constexpr uint8_t DATATYPE_LONG = 12;
constexpr uint8_t DATATYPE_ULONG = 13;
constexpr uint8_t DATATYPE_ROW_STATUS = 16;  // entry 0

// Bits of TableColumn::flags.
constexpr uint8_t TCFLAG_IDENTITY = 0x02;
constexpr uint8_t TCFLAG_CRITERIA_DIALOG = 0x04;  // entry 0: some column has it
constexpr uint8_t TCFLAG_NOT_IN_UPDATE_WHERE = 0x08;
constexpr uint8_t TCFLAG_COMPUTE_AGGREGATES = 0x10;
constexpr uint8_t TCFLAG_DESTROYED = 0x20;  // kept, but left out of update statements
constexpr uint8_t TCFLAG_UPDATE = 0x40;
constexpr uint8_t TCFLAG_KEY = 0x80;

struct CrosstabHeadings;

struct TableColumn {
  ExprDependency* dependents;  // objects that read the column
  ObjectRecord* object;        // the column or table-blob object showing it, or null
  char* name;                  // lower-cased
  char* dbName;  // a table name, a dot and a column name, or a plain name
  union {
    char* computeText;      // while compiling
    CompiledExpr* compute;  // afterwards, of any type
  };
  char* initial;
  char* values;  // display and data values
  CodeTable* codeTable;  // built from `values` when needed
  CompiledExpr* validation;  // boolean value
  CompiledExpr* validationMessage;  // string value
  int16_t id;  // column number
  // char n + 1, number 8, date, time and datetime 12, decimal 16, long,
  // unsigned long and real 4, blob and timestamp 0.
  int32_t length;
  uint8_t type;   // a DATATYPE_ code
  uint8_t scale;  // decimal places of a decimal column, at most 18
  uint8_t flags;
  // A generated crosstab column's value expression (1 .. values, 0 for
  // other columns) and its heading texts, outermost level first.
  int16_t crossValueIndex;
  CrosstabHeadings* crossHeadings;
};

// The heading texts of a generated crosstab column, pieces of the report's
// pool: one per column expression, the column's own value text last.
struct CrosstabHeadings {
  int16_t count;
  char* texts[];
};

// One of the primary, delete and filter row-pointer arrays. Only the primary
// buffer keeps the nested row counter.
struct RowBuffer {
  int32_t count;     // rows in use
  int32_t capacity;  // slots allocated
  int32_t nestedRowCounter;
  RowRecord** rows;
};

struct ArgumentReference {
  char* name;  // with its ":"
  int16_t argument;  // index of the declared argument
  uint16_t reserved;
};

// The argument references of the retrieve text.
struct ArgumentReferenceList {
  uint16_t count;
  ArgumentReference items[];
};

// Kinds of ArgumentDeclaration::kind.
constexpr int16_t ARGKIND_STRING = 1;
constexpr int16_t ARGKIND_NUMBER = 2;
constexpr int16_t ARGKIND_DATETIME = 3;
constexpr int16_t ARGKIND_DATE = 4;
constexpr int16_t ARGKIND_TIME = 5;

struct ArgumentDeclaration {
  char* name;
  int16_t kind;
  int16_t isList;
};

// The declared retrieval arguments.
struct ArgumentDeclarationList {
  uint16_t count;
  uint16_t reserved;
  ArgumentDeclaration items[];
};

struct KeyColumnList {
  uint16_t count;
  int16_t columns[];  // column numbers
};

// The saved crosstab data, in text chunks.
struct CrosstabData {
  uint16_t count;
  uint16_t reserved;
  char* chunks[];
};

// One retrieval-argument value loaded with saved rows: its type (an
// ARGKIND_ code), its reference (-1 when the value is held here) and the
// value (a pool piece in the column form of its type, or null).
struct ArgumentValue {
  uint8_t type;
  int16_t reference;
  void* value;
};

// The retrieval-argument values of the last loaded rows.
struct ArgumentValueList {
  uint16_t count;
  ArgumentValue items[];
};

// Bits of TableRecord::flags.
constexpr uint8_t TABLEFLAG_NO_QUERY = 0x01;  // query mode is never entered
constexpr uint8_t TABLEFLAG_RETRIEVE_ASNEEDED = 0x08;
constexpr uint8_t TABLEFLAG_API_SELECTION = 0x20;  // rows were selected through the window-handle API
constexpr uint8_t TABLEFLAG_UPDATE_KEY_IN_PLACE = 0x40;
constexpr uint8_t TABLEFLAG_SELECTION_USED = 0x80;  // some expression uses ISSELECTED

// Values of TableRecord::retrieveMode.
constexpr int16_t RETRIEVE_NONE = 1;
constexpr int16_t RETRIEVE_SELECT = 2;
constexpr int16_t RETRIEVE_PROCEDURE = 3;
constexpr int16_t RETRIEVE_UNBOUND = 4;

struct TableRecord {
  DbiBlock* transaction;  // the database block the host hands over; null in a compiled report
  SortKeyList* sort;
  ArgumentReferenceList* argumentReferences;
  ArgumentDeclarationList* arguments;
  KeyColumnList* keyColumns;
  char* updateTable;  // null: not updatable
  int16_t dataStorage;  // 0 memory, 1 disk
  ExprDependency* rowCountDependents;
  RowBuffer primary;
  RowBuffer deleted;
  CompiledExpr* filter;  // boolean value
  RowBuffer filtered;
  char* selectText;  // each argument reference replaced by the byte 0x01
  char* connection[8];
  char* language;
  AggregateList* aggregates;  // range "all"
  AggregateValues* aggregateValues;
  char* sortSequence;
  char* oleClientClass;
  char* oleClientName;
  int32_t currentRow;  // 0-based primary row holding the current cell
  int32_t firstRowOnPage;
  int32_t lastRowOnPage;
  ObjectRecord** displayColumns;  // column objects in display order
  int32_t dataRowCount;  // rows of the DATA statement
  RowRecord** dataRows;
  ShList* shareList;  // a primary's secondaries: their window handles, or null
  HWND owningWindow;  // a secondary's primary window; 0 on a primary or an unshared table
  // Nonzero: cell values pass through the share value hooks. Only copied
  // and cleared, never set.
  uint16_t valueHook;
  CrosstabData* crosstabData;
  int16_t viewCount;  // 1 at compile
  int16_t viewIndex;
  int16_t currentColumn;  // index into displayColumns, -1 none
  int16_t displayColumnCount;
  // The tab stops: the first currentCellColumnCount entries of
  // displayColumns take the current cell and the cursor with Tab (0: no
  // current cell).
  int16_t currentCellColumnCount;
  int16_t slotCount;  // columns plus one
  int16_t computedColumnCount;  // 0 after linking
  int16_t blobColumnCount;
  int16_t slotCountCopy;
  int16_t updateWhere;  // 0 key, 1 key and updatable, 2 key and modified columns
  uint8_t flags;
  int16_t retrieveMode;
  int32_t rowIdCounter;
  // The last database error, kept while the host is told of it.
  int32_t lastDbError;
  char* lastDbErrorText;
  DbiBlock* blockInUse;  // the block a running update sends its statements through
  uint8_t cancelRequested;  // the host cancelled what that block runs
  int16_t filterChanged;  // set by setFilter, cleared by every filter pass
  ArgumentValueList* argumentValues;  // null until rows with arguments are loaded
  QueryCriteriaBlock* queryCriteria;  // null until query mode is first entered
  // The longest value any column holds, in bytes (512 to 32767), sizes the
  // buffers that read an item's text.
  int32_t longestValueLength;
  // Detail heights the summary band takes on the screen (its height over the
  // detail band's, rounded up), set by the client-size layout when the
  // summary holds objects; 0 otherwise.
  int32_t summaryDetailHeights;
  int16_t destroyedColumnCount;  // columns marked TCFLAG_DESTROYED
  // The boolean expression the last row search compiled, kept for the next
  // search with the same text; null until the first search.
  CompiledExpr* findExpression;
  TableColumn columns[];  // slotCount entries
};

// Native bytes of a table record with `slotCount` column entries.
constexpr std::size_t tableRecordSize(int slotCount) {
  return offsetof(TableRecord, columns) + sizeof(TableColumn) * static_cast<std::size_t>(slotCount);
}
