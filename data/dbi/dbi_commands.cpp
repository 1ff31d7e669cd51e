// The calling rule of the database drivers and the command wrappers.
#include "data/dbi/dbi_commands.h"

#include <cstring>

#include "data/dbi/dbi_hooks.h"
#include "runtime/values/date_time_value.h"

namespace {

// Turns each engine request into a call of the driver's dispatcher. A wrapper stores its arguments
// in the shared block, sets the command number, dispatches, and reads the outcome back from the
// block's error and result. Since the block is reused, arguments a wrapper does not set keep their
// earlier values, and an outcome must be read before the next command clears it.
constexpr char kNoDispatcher[] = "The database driver has no entry point.";

// The wrappers ignore the dispatcher's return value and read the block instead.
int32_t send(DbiBlock* block, uint16_t command) {
  block->command = command;
  return gfSqlDispatch(block);
}

// Stricter than dbiHardError: statuses 1 and 2 also turn the result into 0, or null for a pointer.
intptr_t resultUnlessError(const DbiBlock* block) { return block->error != 0 ? 0 : block->result; }

}  // namespace

// Error and result are cleared first, so a driver that sets neither reports success with a zero
// result. A block without a dispatcher gets -1, which dbiHardError counts as a failure.
int32_t gfSqlDispatch(DbiBlock* block) {
  block->error = 0;
  block->result = 0;
  if (block->dispatcher == nullptr) {
    block->error = -1;
    std::strncpy(block->message, kNoDispatcher, sizeof block->message - 1);
    return 0;
  }
  return block->dispatcher(block);
}

int32_t dbiDispatch(DbiBlock* block) { return gfSqlDispatch(block); }

int dbiHardError(const DbiBlock* block) { return block->error != 0 && block->error != 1 && block->error != 2 ? 1 : 0; }

// Returns the block's error, not the dispatcher's own value.
int32_t dbiSendCommand(DbiBlock* block, uint16_t command) {
  send(block, command);
  return block->error;
}

int32_t dbiCommit(DbiBlock* block) { return dbiSendCommand(block, DBI_CMD_COMMIT); }

int32_t dbiRollback(DbiBlock* block) { return dbiSendCommand(block, DBI_CMD_ROLLBACK); }

int32_t dbiPrepare(DbiBlock* block, char* text, int16_t number) {
  block->text = text;
  block->number = number;
  return dbiSendCommand(block, DBI_CMD_PREPARE);
}

// The list comes back whatever the error, so the caller must check block->error itself.
ShList* dbiExecute(DbiBlock* block, int16_t number) {
  block->number = number;
  send(block, DBI_CMD_EXECUTE);
  return block->descriptionList;
}

// A nonzero fetch asks for a row and then delivers it; zero only delivers. The first status is
// saved because the second dispatch clears it: fetch 1 and delivery 0 return 1, while fetch 1 and
// delivery -1 return -1.
int32_t dbiFetch(DbiBlock* block, int fetch) {
  int32_t fetchStatus = 0;
  if (fetch != 0) {
    send(block, DBI_CMD_FETCH);
    if (dbiHardError(block)) return block->error;
    fetchStatus = block->error;
  }
  send(block, DBI_CMD_DELIVER);
  // The end of the rows that the fetch step reported stands unless the
  // delivery failed on its own.
  if (block->error == 0) block->error = fetchStatus;
  return block->error;
}

int32_t dbiEndFetch(DbiBlock* block) { return dbiSendCommand(block, DBI_CMD_END_FETCH); }

int32_t dbiAfterConnect(DbiBlock* block) { return dbiSendCommand(block, DBI_CMD_AFTER_CONNECT); }

int32_t dbiCloseStatement(DbiBlock* block) { return dbiSendCommand(block, DBI_CMD_CLOSE_STATEMENT); }

int32_t dbiRowsAffected(DbiBlock* block) {
  send(block, DBI_CMD_ROWS_AFFECTED);
  return static_cast<int32_t>(block->result);
}

const char* dbiFormatString(DbiBlock* block, const DateTimeValue* value) {
  block->pointer = const_cast<DateTimeValue*>(value);
  send(block, DBI_CMD_FORMAT_STRING);
  return reinterpret_cast<const char*>(block->result);
}

ShList* dbiProcedureDirectory(DbiBlock* block) {
  send(block, DBI_CMD_PROCEDURE_DIRECTORY);
  return reinterpret_cast<ShList*>(resultUnlessError(block));
}

int32_t dbiExecProcedure(DbiBlock* block, char* text, int16_t number) {
  block->text = text;
  block->number = number;
  return dbiSendCommand(block, DBI_CMD_EXEC_PROCEDURE);
}

const char* dbiNewTimestamp(DbiBlock* block) {
  send(block, DBI_CMD_NEW_TIMESTAMP);
  return reinterpret_cast<const char*>(resultUnlessError(block));
}

namespace {

// The size field carries the heap's address here, not a byte count.
void setBlobArguments(DbiBlock* block, char* fromClause, char* table, char* column, PoolHeap* heap, uint32_t tag) {
  block->text = fromClause;
  block->tableArgument = table;
  block->columnArgument = column;
  block->size = reinterpret_cast<intptr_t>(heap);
  block->tagArgument = tag;
}

}  // namespace

DbiBlobRecord* dbiSelectBlob(DbiBlock* block, char* fromClause, char* table, char* column, PoolHeap* heap,
                             uint32_t tag) {
  setBlobArguments(block, fromClause, table, column, heap, tag);
  send(block, DBI_CMD_SELECT_BLOB);
  return reinterpret_cast<DbiBlobRecord*>(resultUnlessError(block));
}

int32_t dbiUpdateBlob(DbiBlock* block, char* fromClause, char* table, char* column, PoolHeap* heap, uint32_t tag,
                      DbiBlobRecord* record) {
  setBlobArguments(block, fromClause, table, column, heap, tag);
  block->pointer = record;
  return dbiSendCommand(block, DBI_CMD_UPDATE_BLOB);
}

// The buffer is emptied first, so an empty string afterwards means that no quoted form was
// written. It must hold at least kDbiQuotedNameSize bytes.
void dbiQuoteIdentifier(DbiBlock* block, char* name, char* buffer) {
  buffer[0] = '\0';
  if (block->noQuoting != 0) return;
  block->text = name;
  block->pointer = buffer;
  send(block, DBI_CMD_QUOTE_IDENTIFIER);
}

void dbiDecimalLiteral(DbiBlock* block, char* text) {
  block->pointer = text;
  send(block, DBI_CMD_DECIMAL_LITERAL);
}

// The mode field carries the type code. The driver's result is returned, so a failure shows only
// in block->error.
int32_t dbiIdentityValue(DbiBlock* block, void* buffer, int32_t size, DriverTypeCode type, char* table,
                         char* column, int16_t precision) {
  block->pointer = buffer;
  block->size = size;
  block->mode = type;
  block->tableArgument = table;
  block->columnArgument = column;
  block->number = precision;
  send(block, DBI_CMD_IDENTITY_VALUE);
  return static_cast<int32_t>(block->result);
}

// Only the first comma is replaced, in place and even when nothing is sent: "12,5" becomes "12.5".
// The parameter named send hides the helper, hence the direct dispatch.
void dbiNumericLiteral(DbiBlock* block, char* text, int32_t size, char decimal, int send, int flag) {
  if (decimal == ',') {
    if (char* comma = std::strchr(text, ',')) *comma = '.';
  }
  if (send == 0) return;
  block->pointer = text;
  block->size = size;
  block->mode = flag != 0 ? 1 : 0;
  block->command = DBI_CMD_NUMERIC_LITERAL;
  gfSqlDispatch(block);
}

// Keeps the low 16 bits of the result: 0x10001 gives 1.
uint16_t dbiCapability(DbiBlock* block, uint16_t command) {
  send(block, command);
  return static_cast<uint16_t>(block->result & 0xFFFF);
}

intptr_t dbiAskDriver(DbiBlock* block, uint16_t command) {
  if (command == DBI_CMD_CACHED_ANSWER) block->text = nullptr;
  send(block, command);
  const intptr_t answer = resultUnlessError(block);
  if (command == DBI_CMD_CACHED_ANSWER && block->cacheFlag != 0) dbiCacheAnswer(block, answer);
  return answer;
}

// The pointer field carries the number itself, not an address.
intptr_t dbiAskDriverValue(DbiBlock* block, uint32_t value) {
  block->text = nullptr;
  block->pointer = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
  send(block, DBI_CMD_CACHED_VALUE_ANSWER);
  const intptr_t answer = resultUnlessError(block);
  if (block->cacheFlag != 0) dbiCacheValueAnswer(block, value, answer);
  return answer;
}

intptr_t dbiOwnerRequest(DbiBlock* block, char* text, char* owner, void* pointer) {
  block->text = text;
  block->ownerArgument = owner;
  block->pointer = pointer;
  send(block, 210);
  return resultUnlessError(block);
}

void dbiPointerTextCommand(DbiBlock* block, void* pointer, char* text) {
  block->pointer = pointer;
  block->text = text;
  send(block, 224);
}

void dbiSecondArguments(DbiBlock* block, uint16_t command, int16_t number, int32_t value) {
  block->secondNumber = number;
  block->secondLong = value;
  send(block, command);
}

void dbiTextCommand(DbiBlock* block, char* text) {
  block->text = text;
  send(block, 76);
}

int dbiThirdArgument(DbiBlock* block, int32_t value) {
  block->thirdArgument = value;
  send(block, 88);
  return dbiHardError(block);
}

// A set skipFlag leaves the block looking like a successful call with a zero result.
void dbiSkippableCommand(DbiBlock* block, uint16_t command) {
  if (block->skipFlag != 0) {
    block->error = 0;
    block->result = 0;
    return;
  }
  send(block, command);
}

void dbiZeroedRecordCommand(DbiBlock* block, uint8_t record[12]) {
  std::memset(record, 0, 12);
  block->pointer = record;
  send(block, 201);
}

// Command 205 alone runs with innerCall set, and the flag is 0 again afterwards.
void dbiPointerCommand(DbiBlock* block, uint16_t command, void* pointer) {
  block->pointer = pointer;
  if (command != 205) {
    send(block, command);
    return;
  }
  block->innerCall = 1;
  send(block, command);
  block->innerCall = 0;
}

void dbiPointerSizeCommand(DbiBlock* block, uint16_t command, void* pointer, intptr_t size) {
  block->pointer = pointer;
  block->size = size;
  send(block, command);
}

// Kind 0 passes the driver handle, other kinds the block itself. Kind 100 sends nothing and
// returns the block; otherwise the pointer is read after the call, so a driver can replace it.
void* dbiHandleCommand(DbiBlock* block, int16_t kind) {
  block->number = kind;
  block->pointer = kind == 0 ? reinterpret_cast<void*>(static_cast<uintptr_t>(block->driverHandle)) : block;
  if (kind != 100) send(block, 226);
  return block->pointer;
}

// The text is set again because the first command may have changed the field. A hard error in
// command 2 keeps command 5 from being sent.
void dbiTextPair(DbiBlock* block, char* text) {
  block->text = text;
  send(block, 2);
  if (dbiHardError(block)) return;
  block->text = text;
  send(block, 5);
}

// A hard error at any step ends the sequence with 1, before the commit is sent, and stays in the
// block for the caller. Statuses 1 and 2 let it go on.
int dbiRunInOwnTransaction(DbiBlock* block, char* text) {
  send(block, DBI_CMD_AFTER_CONNECT);
  if (dbiHardError(block)) return 1;
  dbiTextPair(block, text);
  if (dbiHardError(block)) return 1;
  send(block, DBI_CMD_COMMIT);
  return dbiHardError(block);
}

void dbiBeginExchange(DbiBlock* block, int second) { send(block, second != 0 ? 177 : 176); }
