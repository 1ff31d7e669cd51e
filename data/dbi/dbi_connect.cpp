// The engine's own connection of a report, its failure reports, and the
// transaction wrappers.
#include "data/dbi/dbi_connect.h"

#include <cstring>

#include "control/notify/notify_parent.h"
#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_driver.h"
#include "data/dbi/dbi_hooks.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/list.h"
#include "runtime/text/res_message.h"

namespace {

// Opens, uses and closes the database connection of a report operation. gfConnect fills a
// TransactionRecord with the host's block or with one it makes and logs on; the commit, rollback,
// start and immediate wrappers work through that record and turn the block's error into 1 or 0,
// and gfDisconnect ends it. The binding and second-block routines take a bare block instead.
// Answers travel in the block's error and result, which the next dispatched command clears, so
// they have to be read before another command is sent.
constexpr int kCopiedMessageSize = 260;
constexpr char kNoDriver[] = "The database driver could not be loaded.";

constexpr int kRequiredTexts = 7;
constexpr int kParameterText = 7;  // connection text 8, optional

bool retrievesFromDatabase(const TableRecord* table) {
  return table->retrieveMode == RETRIEVE_SELECT || table->retrieveMode == RETRIEVE_PROCEDURE ||
         table->retrieveMode == RETRIEVE_UNBOUND;
}

// Only a null pointer counts as missing; an empty text passes and goes on to the driver.
bool requiredTextMissing(const TableRecord* table) {
  for (int i = 0; i < kRequiredTexts; ++i) {
    if (table->connection[i] == nullptr) return true;
  }
  return false;
}

// Reports a connection failure as the table's last database error: the host
// hears of it when it asked (GFN_DBERROR), and unless it answered or the
// control is quiet a message box shows it. `message` is a piece of the
// control's heap, freed here. A control whose window died meanwhile unwinds
// to `savedCatch`.
void reportFailure(ReportObject* control, CATCHBUF* savedCatch, int32_t error, char* message) {
  HWND window = control->window;
  // Noted before the host or a message box can run other code, so that a control that had no
  // window to begin with is not mistaken for one whose window died.
  bool hadWindow = IsWindow(window) != FALSE;
  TableRecord* table = control->table;
  table->lastDbError = error;
  table->lastDbErrorText = message;
  int32_t reply = 0;
  if (control->notifyDbError != 0) {
    control->eventArgs[0] = error;
    control->eventArgs[1] = reinterpret_cast<intptr_t>(message);
    control->eventArgs[2] = control->eventArgs[3] = control->eventArgs[4] = 0;
    reply = gfNotifyParent(control, GFN_DBERROR);
  }
  // The reply stays 0 when the host did not ask for the event, so the box then depends on the
  // quiet flag alone.
  if (reply == 0 && (control->modeFlags & MODE_NO_MESSAGE_BOXES) == 0) {
    char* caption = shFormatResMessage(control->heap, 0, GF_MSG_ERROR_CAPTION);
    const char* title = control->messageTitle != nullptr && control->messageTitle[0] != '\0' ? control->messageTitle
                                                                                              : caption;
    MessageBox(0, message, title, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK);
    // Once the window is gone, nothing of the control, its table or its heap is touched again. The
    // catch point comes from the caller's saved copy, not from the control, and with none saved
    // the routine just returns, so a caller must not use the control afterwards either.
    if (hadWindow && !IsWindow(window)) {
      if (savedCatch != nullptr) Throw(savedCatch, GF_UNWIND_CONTROL_GONE);
      return;
    }
    control->catchBuffer = savedCatch;
    if (caption != nullptr) shPoolFree(control->heap, caption);
  }
  // The table only borrows the message while it is being reported, so its pointer is cleared
  // before the piece is freed.
  table->lastDbError = 0;
  table->lastDbErrorText = nullptr;
  if (message != nullptr) shPoolFree(control->heap, message);
}

// Hands back or destroys a block whose connection failed, keeping a copy of
// its message in `copied`; the error number to report.
int32_t discardFailedBlock(DbiBlock* block, char (&copied)[kCopiedMessageSize]) {
  if (block == nullptr) {
    std::strncpy(copied, kNoDriver, sizeof copied - 1);
    return -1;
  }
  // Error and message are taken out first, because either branch below gives the block up.
  int32_t error = block->error;
  std::memcpy(copied, block->message, sizeof block->message);
  // A block with a driver handle goes back through the release hook; one without is destroyed here
  // together with its library.
  if (block->driverHandle != 0) {
    dbiReleaseBlock(block);
  } else {
    dbiDestroyBlock(block);
  }
  return error;
}

// Stricter than dbiHardError: 1 and 2 count as failures here as well.
int succeeded(const DbiBlock* block) { return block->error == 0 ? 1 : 0; }

}  // namespace

TransactionRecord* gfConnect(ReportObject* control, TransactionRecord* transaction) {
  // Cleared before the first return, so that a failed call leaves both block pointers null.
  std::memset(transaction, 0, sizeof *transaction);
  TableRecord* table = control->table;
  if (table == nullptr || !retrievesFromDatabase(table)) return nullptr;
  CATCHBUF* savedCatch = control->catchBuffer;
  char* const* texts = table->connection;

  if (requiredTextMissing(table)) {
    // The reply is ignored; what counts is whether the table holds a block afterwards. That block
    // is used as it is, with no log-on and no check of its error.
    gfNotifyParent(control, GFN_NEEDTRANSACTION);
    if (table->transaction != nullptr) {
      transaction->control = control;
      transaction->block = table->transaction;
      return transaction;
    }
    reportFailure(control, savedCatch, -1, shFormatResMessage(control->heap, 0, GF_MSG_NO_TRANSACTION));
    return nullptr;
  }

  transaction->control = control;
  // Index n holds connection text n + 1, so the order passed is texts 1, 4, 2, 3 and 8, the same
  // order secondBlock uses.
  DbiBlock* block = dbiCreateDriverBlock(control->heap, texts[0], texts[3], texts[1], texts[2], texts[kParameterText]);
  table->lastDbError = 0;
  if (block != nullptr && block->error == 0) {
    dbiConnectBlock(block, texts[4], texts[5], texts[6], nullptr);
    if (block->error == 0) {
      transaction->block = block;
      return transaction;
    }
  }
  char copied[kCopiedMessageSize] = {};
  int32_t error = discardFailedBlock(block, copied);
  transaction->block = nullptr;
  // The copied text fills the %s of the message. The formatted piece comes from the control's heap
  // and reportFailure frees it.
  reportFailure(control, savedCatch, error, shFormatResMessage(control->heap, 0, GF_MSG_CANNOT_CONNECT, copied));
  return nullptr;
}

int dbiCommitTransaction(TransactionRecord* transaction) {
  dbiCommit(transaction->block);
  return succeeded(transaction->block);
}

int dbiRollbackTransaction(TransactionRecord* transaction) {
  dbiRollback(transaction->block);
  return succeeded(transaction->block);
}

int dbiStartOwnConnection(TransactionRecord* transaction) {
  dbiAfterConnect(transaction->block);
  return succeeded(transaction->block);
}

int dbiExecuteImmediate(TransactionRecord* transaction, char* statement) {
  DbiBlock* block = transaction->block;
  if (dbiPrepare(block, statement, 1) != 0) return 0;
  // With fetch 0 only command 102 is sent, so the no-row answers 1 and 2 of command 25 cannot turn
  // a good statement into a failure.
  dbiFetch(block, 0);
  return succeeded(block);
}

int gfDisconnect(TransactionRecord* transaction) {
  // The second block goes first, since it may share the connection of the first.
  if (transaction->secondBlock != nullptr) {
    dbiCloseStatement(transaction->secondBlock);
    dbiReleaseBlock(transaction->secondBlock);
    transaction->secondBlock = nullptr;
  }
  const ReportObject* control = transaction->control;
  // The host's block is recognised by comparing pointers with the table's. A record without a
  // control or table counts as the engine's own, and its block is released.
  bool hostBlock = control != nullptr && control->table != nullptr && control->table->transaction == transaction->block;
  if (!hostBlock) dbiReleaseBlock(transaction->block);
  transaction->block = nullptr;
  return 1;
}

namespace {

// The buffer offered and the type code of each column type that can be
// bound; a char column is offered its length + 1.
struct BindingShape {
  uint8_t columnType;
  int32_t bufferLength;
  DriverTypeCode typeCode;
};

// A column type without a row here cannot be bound, and one such column makes dbiBindAndExecute
// fall back to command 22. The 0 of the char row is never offered, as bindingFor puts the column's
// length + 1 in its place: a length of 20 gives 21.
const BindingShape kBindingShapes[] = {
    {DATATYPE_CHAR, 0, DTC_CHAR},
    {DATATYPE_NUMBER, kDbiNumberBuffer, DTC_NUMBER},
    {DATATYPE_DATETIME, kDbiDateTimeBuffer, DTC_DATETIME},
    {DATATYPE_DATE, kDbiDateTimeBuffer, DTC_DATE},
    {DATATYPE_TIME, kDbiDateTimeBuffer, DTC_TIME},
    {DATATYPE_TIMESTAMP, kDbiTimestampBuffer, DTC_TIMESTAMP},
    {DATATYPE_DECIMAL, kDbiDecimalFetchBuffer, DTC_DECIMAL},
    {DATATYPE_REAL, kDbiNumberBuffer, DTC_REAL},
    {DATATYPE_LONG, kDbiNumberBuffer, DTC_LONG},
    {DATATYPE_ULONG, kDbiNumberBuffer, DTC_ULONG},
};

// Fills the buffer length, type code and precision `column` is bound with;
// false for a type that cannot be bound.
bool bindingFor(const TableColumn& column, FetchColumnBinding* binding) {
  for (const BindingShape& shape : kBindingShapes) {
    if (shape.columnType != column.type) continue;
    binding->bufferLength = column.type == DATATYPE_CHAR ? column.length + 1 : shape.bufferLength;
    binding->typeCode = shape.typeCode;
    // Other types keep the precision 0 that the caller's clearing left.
    if (column.type == DATATYPE_DECIMAL) binding->precision = column.scale;
    return true;
  }
  return false;
}

// Skipped columns leave no gap in the list: with columns 0, 1 and 2 of which 1 is computed, the
// second binding belongs to column 2. A position in the list is therefore not a column number.
bool skippedInBinding(const TableColumn& column) {
  return column.compute != nullptr || column.type == DATATYPE_BLOB || (column.flags & TCFLAG_DESTROYED) != 0;
}

}  // namespace

void dbiBindAndExecute(ReportObject* control, DbiBlock* block, int first, int end, int flag) {
  // The driver is asked last, so a crosstab or a cleared flag costs no command.
  if (control->processing == PROCESSING_CROSSTAB || flag == 0 || dbiCapability(block, DBI_CMD_WANTS_BINDINGS) == 0) {
    dbiExecute(block, 1);
    return;
  }
  dbiBeforeBinding(block);
  ShList* bindings = shListCreate(block->heap, block->ownerTag);
  block->descriptionList = bindings;
  const TableRecord* table = control->table;
  bool unbindable = false;
  // The range is cut at the table's slot count: first 0, end 5 and 3 slots visit columns 0 to 2.
  for (int number = first; number < end && number < table->slotCount; ++number) {
    const TableColumn& column = table->columns[number];
    if (skippedInBinding(column)) continue;
    auto* binding = static_cast<FetchColumnBinding*>(shPoolAlloc(block->heap, sizeof(FetchColumnBinding), block->ownerTag));
    std::memset(binding, 0, sizeof *binding);
    binding->indicatorSize = kDbiIndicatorSize;
    // The entry joins the list even when its type is refused. The loop then stops, and the whole
    // statement runs by command 22, however many columns were bound before it.
    unbindable = !bindingFor(column, binding);
    shListAppend(bindings, binding);
    if (unbindable) break;
  }
  if (unbindable || shListCount(bindings) == 0) {
    dbiExecute(block, 1);
    return;
  }
  // The statement has not run yet. Zero tells the caller to go on to the fetch, where a failure of
  // the statement will show.
  block->error = 0;
}

namespace {

// The second block of `first`: the sharing hook's, told of `first`, when
// the driver says the connection is shared, else a new block of the same
// driver and connection texts; null when there is none.
DbiBlock* secondBlock(DbiBlock* first, bool shared) {
  if (!shared) {
    return dbiCreateDriverBlock(first->heap, first->dbmsName, first->connection4, first->connection2,
                                first->connection3, first->parameters);
  }
  DbiBlock* second = dbiSharedBlock(first);
  if (second == nullptr) return nullptr;
  // Set before the command is sent, because the driver learns from this field which block to share
  // with. The outcome stays in the second block's error.
  second->pointer = first;
  dbiSendCommand(second, DBI_CMD_SHARE_WITH);
  return second;
}

// Unlike gfConnect, which passes null as the last log-on text, this hands on connection text 9 of
// the first block.
void logOnAs(DbiBlock* second, const DbiBlock* first) {
  dbiConnectBlock(second, first->connection5, first->logonName, first->connection7, first->connection9);
}

}  // namespace

DbiBlock* dbiOpenSecondBlock(DbiBlock* block) {
  // Here the block's error decides, while dbiOpenOfferedSecondBlock goes by the result.
  if (dbiSendCommand(block, DBI_CMD_SECOND_ALLOWED) != 0) return nullptr;
  dbiSendCommand(block, DBI_CMD_SECOND_SHARES);
  DbiBlock* second = secondBlock(block, block->result != 0);
  if (second == nullptr) return nullptr;
  logOnAs(second, block);
  dbiSendCommand(second, DBI_CMD_SECOND_OPENED);
  return second;
}

DbiBlock* dbiOpenOfferedSecondBlock(DbiBlock* block) {
  dbiSendCommand(block, DBI_CMD_SECOND_OFFERED);
  // Has to be tested before the next command, which clears the result and puts its own answer
  // there.
  if (block->result == 0) return nullptr;
  dbiSendCommand(block, DBI_CMD_SECOND_OFFER_SHARES);
  DbiBlock* second = secondBlock(block, block->result != 0);
  if (second == nullptr) return nullptr;
  if (second->error != 0) {
    dbiReleaseBlock(second);
    return nullptr;
  }
  logOnAs(second, block);
  return second;
}

void gfPoolFreeAdapter(PoolHeap* heap, void* piece) { shPoolFree(heap, piece); }
