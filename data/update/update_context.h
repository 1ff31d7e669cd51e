// The state of one running update: the connection, the table's names as
// they go into SQL, the driver's answers that shape the statements, the
// statement being built and the parameters bound to it. It is set up once
// the connection stands and freed before the update returns.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "data/dbi/dbi_block.h"
#include "format/format_codes.h"
#include "runtime/text/text_buffer.h"

struct PoolHeap;
struct ReportObject;
struct RowRecord;
struct TableRecord;

constexpr int kUpdateTableNameSize = 268;
constexpr int kUpdateTimestampNameSize = 12;
constexpr int kUpdateFormatSize = 60;

struct UpdateContext {
  ReportObject* control;
  PoolHeap* heap;
  uint32_t tag;
  TransactionRecord* transaction;
  TableRecord* table;
  char tableName[kUpdateTableNameSize];  // quoted by the driver, or a plain identifier
  char timestampName[kUpdateTimestampNameSize];
  TextBuffer statement;
  ShList* parameters;     // BoundParameter, in the block's heap
  int16_t nextParameter;  // number of the next parameter marker, from 1
  char** columnNames;     // by column number; null for columns never written
  int16_t timestampColumn;
  void* identityBuffer;
  int16_t identityColumn;
  int16_t identityType;
  int32_t identityBufferSize;
  int32_t identityValueSize;  // 0: the value is kept as text
  int16_t identityPrecision;
  int16_t datetimeAnswer;
  int16_t timeAnswer;
  int16_t keyInPlace;
  int16_t whereMode;  // 0 key columns, 1 key and updatable, 2 key and modified
  DisplayFormat exponentFormat[kUpdateFormatSize];
  // "[GENERAL]", compiled here for a control whose window never compiled
  // its default number format.
  DisplayFormat generalFormat[kUpdateFormatSize];
  const DisplayFormat* numberFormat;
  char decimalCharacter;  // the locale's decimal separator; 0 when it is '.'
  int16_t decimalAnswer;
  int16_t parameterMode;  // 0 literals, 1 markers ":n", 2 markers "?"
  int16_t statementOpen;
  int16_t timestampQuoting;
  int16_t numericAnswer;
  int16_t numbersAsText;
  int16_t stopped;  // the host stopped the update at a statement
  // Rows whose statements this update sent (each once, in the order sent),
  // and rows the host told it to skip: what settles after success, and what
  // must stay as it was.
  std::vector<RowRecord*> sentRows;
  std::unordered_set<RowRecord*> skippedRows;
};

// The control that hears of an update's notifications: the top control of a
// nested composition, else the control itself.
ReportObject* gfUpdateTopControl(ReportObject* control);

// Fills `context` for an update of `control` over `transaction`: reads the
// locale's decimal separator, asks the driver its answers (194, 232, 221,
// 250, 292, 242 in this order, then clears the block's result), compiles the
// number formats, sets the update table name (quoted by the driver, or
// checked to be a plain identifier) and prepares the column names
// (gfUpdatePrepare). 1 when the context is ready; 0 with the reason in the
// block (error -3) when a name from the report could not be written safely.
// The context must be freed with gfUpdateFreeContext in either case.
int gfUpdateSetupContext(UpdateContext* context, ReportObject* control, TransactionRecord* transaction);

// The column names, the timestamp and the identity column: every column
// that is not computed, not a blob and not destroyed gets its SQL name (the
// part of its database name after the last '.', quoted by the driver); the
// timestamp and identity set-ups follow. 1, or 0 with the reason in the
// block when a name could not be written safely.
int gfUpdatePrepare(UpdateContext* context);

// The timestamp column's name for tsequal and the timestamp quoting answer
// (commands 290 and 289). 1, or 0 with the reason in the block when the
// name does not fit its field or could not be written safely.
int gfUpdateTimestampSetup(UpdateContext* context);

// The driver type code, buffer and value sizes and precision of the
// identity column; an identity column of a type with no driver form is
// dropped.
void gfUpdateIdentitySetup(UpdateContext* context);

// Frees what the context holds: statement text, column names, identity
// buffer and parameters.
void gfUpdateFreeContext(UpdateContext* context);

// Writes `name` into `out` (`size` bytes) as the driver quotes it (command
// 172); when the driver gives no quoted form, the name itself when it is a
// plain identifier (letters, digits, '_' and '$', not starting with a digit,
// dot-separated parts allowed when `dotted`). 1, or 0 when it is neither or
// does not fit, with `out` empty.
int gfUpdateSqlName(UpdateContext* context, const char* name, char* out, int size, bool dotted);
