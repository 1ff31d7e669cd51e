// The database-interface block: the one record through which every request
// goes to a database driver's dispatcher (command and argument fields set by
// the engine, error, result and message set by the driver), with the command
// numbers, the driver data type codes and the records that travel in the
// block's fields: the description of a result column, a fetch binding and an
// entry of the procedure directory. A driver library includes this header
// alone; it is the whole interface between the engine and its drivers, so
// it includes no other header of ours (a driver's own headers, such as
// ODBC's, may define the system's type names themselves).
#pragma once

#include <cstdint>

struct DbiBlock;
struct HashTable;
struct PoolHeap;
struct ReportObject;
struct ShList;

// A driver's entry point: called with the block, answers a 32-bit value that
// the engine passes on only where a command says so.
using DbiDispatcher = int32_t (*)(DbiBlock* block);

constexpr int kDbiMessageSize = 255;
constexpr int kDbiDbmsNameSize = 128;

struct DbiBlock {
  char message[kDbiMessageSize];  // error or status text
  uint16_t command;
  int32_t error;  // 0 success; after a fetch 1 and 2 are no failures
  uint32_t driverHandle;  // set by a driver that logged the block on
  intptr_t result;  // a number, or a pointer to a text, list or block
  DbiDispatcher dispatcher;
  uint16_t module;  // HMODULE
  char dbmsName[kDbiDbmsNameSize];
  char* connection2;
  char* connection4;
  char* connection3;
  char* text;  // statement text, name to quote, scanner request
  char* connection5;
  char* connection7;
  char* logonName;  // connection text 6, also the default owner
  char* connection9;
  char* parameters;  // connection text 8
  int16_t number;
  void* pointer;
  char* tableArgument;
  char* columnArgument;
  intptr_t size;  // buffer size, clause mode, or a pool heap
  int32_t mode;
  uint32_t tagArgument;
  ShList* descriptionList;  // described result columns, or fetch bindings
  int16_t secondNumber;
  int32_t secondLong;
  int32_t thirdArgument;
  char* ownerArgument;
  HashTable* driverTables[3];
  int32_t dbmsStatus;  // 100: no row found
  PoolHeap* heap;
  char* extraText;
  ShList* stringList;
  uint8_t noQuoting;
  char* dataSourceName;
  uint8_t skipFlag;
  uint32_t creationFlags;
  uint32_t ownerTag;
  uint8_t innerCall;
  char quoteCharacter;  // 0 means '"'
  int32_t cacheFlag;
  char* quotedText;
};

// Command numbers the engine sends.
constexpr uint16_t DBI_CMD_COMMIT = 1;
constexpr uint16_t DBI_CMD_LOGON = 3;   // log the block on with texts 5, 6, 7 and 9
constexpr uint16_t DBI_CMD_LOGOFF = 4;  // log a logged-on block off
constexpr uint16_t DBI_CMD_ROLLBACK = 6;
constexpr uint16_t DBI_CMD_CACHED_ANSWER = 7;  // an answer the cache hook may keep
constexpr uint16_t DBI_CMD_IS_SPECIAL_NAME = 19;
constexpr uint16_t DBI_CMD_PREPARE = 21;
constexpr uint16_t DBI_CMD_EXECUTE = 22;
constexpr uint16_t DBI_CMD_END_FETCH = 23;
constexpr uint16_t DBI_CMD_FETCH = 25;
constexpr uint16_t DBI_CMD_ROWS_AFFECTED = 38;
constexpr uint16_t DBI_CMD_FORMAT_STRING = 49;
constexpr uint16_t DBI_CMD_DIALOG_BOX = 57;
constexpr uint16_t DBI_CMD_SECOND_ALLOWED = 52;  // an error: no second block
constexpr uint16_t DBI_CMD_AFTER_CONNECT = 58;
constexpr uint16_t DBI_CMD_CLOSE_STATEMENT = 71;
constexpr uint16_t DBI_CMD_SECURITY_POPUP = 72;
constexpr uint16_t DBI_CMD_PROCEDURE_DIRECTORY = 73;
constexpr uint16_t DBI_CMD_EXEC_PROCEDURE = 75;
constexpr uint16_t DBI_CMD_NEW_TIMESTAMP = 99;
constexpr uint16_t DBI_CMD_DELIVER = 102;  // completes a fetch or a statement run at once
constexpr uint16_t DBI_CMD_CACHED_VALUE_ANSWER = 106;  // as 7, for a 32-bit value
// The second block for a second statement: whether it shares the first
// one's connection (112, or 204 after 203 offered one), the shared block
// told of the first (116, the pointer argument), the new block told it is
// open (113).
constexpr uint16_t DBI_CMD_SECOND_SHARES = 112;
constexpr uint16_t DBI_CMD_SECOND_OPENED = 113;
constexpr uint16_t DBI_CMD_SHARE_WITH = 116;
constexpr uint16_t DBI_CMD_CHECK_VERSION = 119;
constexpr uint16_t DBI_CMD_SELECT_BLOB = 120;
constexpr uint16_t DBI_CMD_UPDATE_BLOB = 121;
constexpr uint16_t DBI_CMD_QUOTE_IDENTIFIER = 172;
constexpr uint16_t DBI_CMD_FROM_LIST_END_WORDS = 184;
constexpr uint16_t DBI_CMD_TABLE_HINT_WORDS = 185;
constexpr uint16_t DBI_CMD_TABLE_SKIP_WORDS = 186;
constexpr uint16_t DBI_CMD_SCAN_FROM_LIST = 189;
constexpr uint16_t DBI_CMD_FROM_LIST_REJECT_WORDS = 191;
constexpr uint16_t DBI_CMD_DATETIME_ANSWER = 194;
constexpr uint16_t DBI_CMD_SECOND_OFFERED = 203;  // a zero result: no second block
constexpr uint16_t DBI_CMD_SECOND_OFFER_SHARES = 204;
constexpr uint16_t DBI_CMD_RELEASE = 219;
constexpr uint16_t DBI_CMD_DECIMAL_ANSWER = 221;
constexpr uint16_t DBI_CMD_DECIMAL_LITERAL = 222;
constexpr uint16_t DBI_CMD_TIME_ANSWER = 232;
constexpr uint16_t DBI_CMD_PARAMETER_MODE = 242;
// A statement with parameter markers: prepared (243, the text argument),
// given its parameters (244, the list of BoundParameter in the pointer
// argument), run (245), and closed (246). A prepared statement may be run
// again with new values for the next row.
constexpr uint16_t DBI_CMD_PREPARE_PARAMETERS = 243;
constexpr uint16_t DBI_CMD_BIND_PARAMETERS = 244;
constexpr uint16_t DBI_CMD_EXECUTE_PARAMETERS = 245;
constexpr uint16_t DBI_CMD_CLOSE_PARAMETERS = 246;
constexpr uint16_t DBI_CMD_NUMERIC_ANSWER = 250;
constexpr uint16_t DBI_CMD_WANTS_BINDINGS = 275;
constexpr uint16_t DBI_CMD_IDENTITY_VALUE = 276;
constexpr uint16_t DBI_CMD_TIMESTAMP_QUOTING = 289;
constexpr uint16_t DBI_CMD_TIMESTAMP_ANSWER = 290;
constexpr uint16_t DBI_CMD_NUMERIC_LITERAL = 291;
constexpr uint16_t DBI_CMD_NUMBERS_AS_TEXT = 292;

// The answer to DBI_CMD_CHECK_VERSION that a driver must give when the block
// is created with DBI_CREATE_CHECK_VERSION flags.
constexpr intptr_t kDbiDriverVersion = 40;
constexpr uint32_t DBI_CREATE_CHECK_VERSION = 0x10 | 0x20;

// DriverTypeCode: the data type codes the engine and the drivers exchange.
using DriverTypeCode = int16_t;
constexpr DriverTypeCode DTC_CHAR = 1;
constexpr DriverTypeCode DTC_TEXT = 2;  // bound char values and numbers sent as text
constexpr DriverTypeCode DTC_NUMBER = 3;
constexpr DriverTypeCode DTC_DECIMAL = 4;
constexpr DriverTypeCode DTC_LONG_DESCRIBED_5 = 5;
constexpr DriverTypeCode DTC_LONG_DESCRIBED_6 = 6;
constexpr DriverTypeCode DTC_DATE = 7;
constexpr DriverTypeCode DTC_TIME = 8;
constexpr DriverTypeCode DTC_DATETIME = 9;
constexpr DriverTypeCode DTC_LONG_DESCRIBED_11 = 11;
constexpr DriverTypeCode DTC_CHAR_DESCRIBED = 14;
constexpr DriverTypeCode DTC_NUMBER_DESCRIBED = 16;
constexpr DriverTypeCode DTC_DECIMAL_DESCRIBED = 17;
constexpr DriverTypeCode DTC_TIMESTAMP = 18;
constexpr DriverTypeCode DTC_ULONG_DESCRIBED = 19;
constexpr DriverTypeCode DTC_ULONG = 20;
constexpr DriverTypeCode DTC_REAL = 21;
constexpr DriverTypeCode DTC_LONG = 22;

// Buffer sizes the engine offers for a value of a type code.
constexpr int32_t kDbiNumberBuffer = 44;        // number, long, unsigned long, real fetched
constexpr int32_t kDbiDecimalFetchBuffer = 88;  // decimal fetched
constexpr int32_t kDbiDecimalIdentityBuffer = 44;
constexpr int32_t kDbiDateTimeBuffer = 30;      // date, time, datetime fetched
constexpr int32_t kDbiTimestampBuffer = 32;
constexpr int32_t kDbiDoubleBound = 8;
constexpr int32_t kDbiDecimalBound = 16;
constexpr int32_t kDbiDateTimeBound = 12;
constexpr int32_t kDbiFourByteBound = 4;        // long, unsigned long, real bound

// The least buffer a caller of command 172 gives for the quoted name; a
// quoted form that would not fit is not written.
constexpr int kDbiQuotedNameSize = 256;

// The size of the indicator in front of a fetched value.
constexpr int16_t kDbiIndicatorSize = 4;

// One result column as a driver describes it (an entry of the description
// list after a describing execute).
struct DescribedColumn {
  char* name;  // the database name, null when the result column has none
  int16_t dataType;  // a driver data type code
  int32_t length;    // the described length
  int16_t scale;
  uint8_t longData;  // the driver's long-binary flag
  uint8_t computed;  // a computed result column
};

// One column the engine binds before a fetch (an entry of the description
// list after dbiBindAndExecute). The driver delivers each fetched value as
// text into `value`, NUL-terminated and cut to the buffer, and writes the
// text's length, or -1 for NULL, as a 32-bit indicator at the buffer's start.
struct FetchColumnBinding {
  int32_t bufferLength;  // bytes offered for the value
  DriverTypeCode typeCode;
  int16_t precision;  // decimal columns: the column's scale
  char* value;        // inside the buffer, after the indicator
  char* buffer;       // indicator followed by the value
  int16_t indicatorSize;
};

// An entry of the procedure directory (answer of command 73), allocated with
// its texts in the block's heap.
constexpr int kDbiProcedureNameSize = 260;
struct ProcedureDirectoryEntry {
  char name[kDbiProcedureNameSize];
  char* owner;
  char* remark;
};

// An outer join of a graphic select that the engine hands to the driver
// with command 84: in ANSI mode a list of them for the driver's FROM-clause
// text (its result, allocated in the block's heap), otherwise one at a time
// for the driver to write the join condition into `condition`.
constexpr uint16_t DBI_CMD_OUTER_JOIN = 84;
struct SelectJoinRecord {
  char* left;       // the LEFT operand, quoted
  char* right;      // the RIGHT operand, quoted
  char* operation;  // the join operator as written
  char* outer;      // the operand marked as the outer side, quoted
  char* condition;  // conditionSize bytes for the driver's condition text
  char* leftTable;  // ANSI mode: the table names of the two operands
  char* rightTable;
  char* leftAlias;  // ANSI mode: the aliases they matched, or null
  char* rightAlias;
  int16_t version;  // the VERSION clause's number
  uint32_t conditionSize;
  uint8_t reserved[50];
};

// One value the engine binds to a parameter marker of a statement (an item of
// the list command 244 carries), allocated zero-filled in the block's heap.
constexpr int kDbiMarkerNameSize = 50;
struct BoundParameter {
  void* data;            // the value, in the block's heap under its owner tag
  int32_t dataLength;    // text length; 0 for a fixed-size binary value; -1 NULL
  int32_t textLength;    // copy of the text length (text values)
  DriverTypeCode typeCode;
  char markerName[kDbiMarkerNameSize];  // ":n"
  int32_t capacity;      // bytes the data buffer holds
  int32_t columnLength;  // the column's value length, one less for char columns
};

// The connection one operation of a control uses.
struct TransactionRecord {
  ReportObject* control;
  DbiBlock* block;
  DbiBlock* secondBlock;  // for a second statement, null unless a driver opened one
};
