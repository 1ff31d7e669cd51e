// The commands the engine sends to a database driver: the calling rule
// (gfSqlDispatch, dbiDispatch) and one wrapper per command, each setting the
// command word and only the argument fields its command reads. Every wrapper
// takes the block first; the driver's error, result and message stay in the
// block for the caller's report.
#pragma once

#include <cstdint>

#include "data/dbi/dbi_block.h"

struct DateTimeValue;

// Calls the block's dispatcher with the block and returns its answer. The
// block's error and result are cleared first, so that a driver that leaves
// them alone reports success and no answer rather than the previous
// command's. A block without a dispatcher gets error -1 and a message, and
// the answer is 0. dbiDispatch is the same entry under a second name.
int32_t gfSqlDispatch(DbiBlock* block);
int32_t dbiDispatch(DbiBlock* block);

// 1 when the block's error is neither 0, 1 nor 2 (after a fetch 1 and 2 are
// no failures), else 0.
int dbiHardError(const DbiBlock* block);

// Sends `command` with no argument fields; returns the block's error.
int32_t dbiSendCommand(DbiBlock* block, uint16_t command);

// Commands 1 and 6. Return the block's error.
int32_t dbiCommit(DbiBlock* block);
int32_t dbiRollback(DbiBlock* block);

// Command 21: prepares `text`; `number` is 1 when the engine runs the
// statement itself, 0 when it only wants the result described. Returns the
// block's error.
int32_t dbiPrepare(DbiBlock* block, char* text, int16_t number);

// Command 22: executes the prepared statement (number 1 after binding fetch
// columns, 0 to describe). Returns the block's description list.
ShList* dbiExecute(DbiBlock* block, int16_t number);

// Command 25 then 102; with `fetch` 0 only 102. A hard error of 25 stops
// before 102; its 1 or 2 (no row) stays the block's error unless 102 fails.
// Returns the block's error.
int32_t dbiFetch(DbiBlock* block, int fetch);

// Commands 23, 58 and 71. Return the block's error.
int32_t dbiEndFetch(DbiBlock* block);
int32_t dbiAfterConnect(DbiBlock* block);
int32_t dbiCloseStatement(DbiBlock* block);

// Command 38: the rows the last statement changed (the block's result).
int32_t dbiRowsAffected(DbiBlock* block);

// Command 49: the literal text of a marked date, time or datetime value, the
// driver's text valid until the next command; null when the driver has none.
const char* dbiFormatString(DbiBlock* block, const DateTimeValue* value);

// Command 73: the procedure directory, an ShList of ProcedureDirectoryEntry
// in the block's heap (freed with DBI_DELETEPROCDIR), or null.
ShList* dbiProcedureDirectory(DbiBlock* block);

// Command 75: runs the procedure call `text`, result set `number`. Returns
// the block's error.
int32_t dbiExecProcedure(DbiBlock* block, char* text, int16_t number);

// Command 99: the driver's new timestamp text (copy it before the next
// command), or null when the driver cannot tell.
const char* dbiNewTimestamp(DbiBlock* block);

// A blob as commands 120 and 121 carry it.
struct DbiBlobRecord {
  int32_t length;
  uint8_t bytes[];
};

// Command 120: the blob in `column` of `table` for the row the FROM clause
// text " FROM ..." selects, as a record in `heap` under `tag` (the caller's),
// or null (no row, a NULL value, or an error in the block).
DbiBlobRecord* dbiSelectBlob(DbiBlock* block, char* fromClause, char* table, char* column, PoolHeap* heap,
                             uint32_t tag);

// Command 121: writes `record` as the blob in `column` of `table` for the row
// the clause selects. Returns the block's error; a DBMS status of 100 in the
// block means that no row was found.
int32_t dbiUpdateBlob(DbiBlock* block, char* fromClause, char* table, char* column, PoolHeap* heap, uint32_t tag,
                      DbiBlobRecord* record);

// Command 172: the quoted form of `name` in `buffer` (at least
// kDbiQuotedNameSize bytes), whose first byte is
// cleared first; the buffer stays empty (use the plain name) when the driver
// does not quote, or without a call when the block's no-quoting flag is set.
void dbiQuoteIdentifier(DbiBlock* block, char* name, char* buffer);

// Command 222: the driver may rewrite the decimal literal in `text` (a
// 256-byte buffer) in place.
void dbiDecimalLiteral(DbiBlock* block, char* text);

// Command 276: asks for the identity value just given to `column` of
// `table`, written into `buffer` of `size` bytes as a value of `type`.
// Returns non-zero when a value was written; an error stays in the block.
int32_t dbiIdentityValue(DbiBlock* block, void* buffer, int32_t size, DriverTypeCode type, char* table,
                         char* column, int16_t precision);

// Turns a number text into a literal: with `decimal` ',' the first ',' of the
// text becomes '.'; then, when `send` is non-zero, command 291 with the text,
// its buffer size and mode 1 when `flag` is non-zero, so that the driver may
// rewrite the text in place.
void dbiNumericLiteral(DbiBlock* block, char* text, int32_t size, char decimal, int send, int flag);

// A capability question (commands 194, 232, 221, 250, 292, 242, 275, 289,
// 290): the low 16 bits of the driver's result.
uint16_t dbiCapability(DbiBlock* block, uint16_t command);

// Wrappers of further commands that drivers answer, each setting the fields
// shown and sending its command; those that return give the result, or 0
// when the block's error is set.
intptr_t dbiAskDriver(DbiBlock* block, uint16_t command);  // 7, 8, 30, 52, ... with no fields
intptr_t dbiAskDriverValue(DbiBlock* block, uint32_t value);  // 106 with a 32-bit value
intptr_t dbiOwnerRequest(DbiBlock* block, char* text, char* owner, void* pointer);  // 210
void dbiPointerTextCommand(DbiBlock* block, void* pointer, char* text);  // 224
void dbiSecondArguments(DbiBlock* block, uint16_t command, int16_t number, int32_t value);  // 54, 55
void dbiTextCommand(DbiBlock* block, char* text);  // 76
int dbiThirdArgument(DbiBlock* block, int32_t value);  // 88, answers dbiHardError
// 89, 90 and 215: skipped with error and result 0 when the skip flag is set.
void dbiSkippableCommand(DbiBlock* block, uint16_t command);
void dbiZeroedRecordCommand(DbiBlock* block, uint8_t record[12]);  // 201
// 205, 208 and 251; 205 is sent with the inner-call flag set around it.
void dbiPointerCommand(DbiBlock* block, uint16_t command, void* pointer);
void dbiPointerSizeCommand(DbiBlock* block, uint16_t command, void* pointer, intptr_t size);  // 206, 209
// 226: pointer argument the driver handle for kind 0, else the block; not
// sent for kind 100. Returns the pointer argument.
void* dbiHandleCommand(DbiBlock* block, int16_t kind);
// 2 then 5 with `text`, the second only when the first was no hard error.
void dbiTextPair(DbiBlock* block, char* text);
// 58, then 2 and 5 with `text`, then 1, each only when the step before was no
// hard error. Returns dbiHardError of the last step sent.
int dbiRunInOwnTransaction(DbiBlock* block, char* text);
// 176 (177 when `second`): when its result is non-zero the exchange would go
// on with a text that no hook of this library yields, so nothing more is sent.
void dbiBeginExchange(DbiBlock* block, int second);
