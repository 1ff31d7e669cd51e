// Failure reports of the update.
#include "data/update/update_report.h"

#include "control/helpers/error_dialog.h"
#include "control/notify/notify_parent.h"
#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_connect.h"
#include "data/update/update_context.h"
#include "data/update/update_messages.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"

namespace {

// Tells the host of `message` as the top control's last database error and
// answers its reply (0 when it did not ask to hear of database errors).
int32_t notifyDbError(ReportObject* top, int32_t error, char* message, char* statement) {
  // The pointers stored here are only lent for the notification. The caller owns the message and
  // frees it afterwards, so the fields are cleared again before returning.
  TableRecord* table = top->table;
  table->lastDbError = error;
  table->lastDbErrorText = message;
  top->statementText = statement;
  int32_t reply = 0;
  // With a reply of 0 both callers go on to the dialog, so the user still sees the error when the
  // host does not listen.
  if (top->notifyDbError != 0) {
    top->eventArgs[0] = error;
    top->eventArgs[1] = reinterpret_cast<intptr_t>(message);
    top->eventArgs[2] = reinterpret_cast<intptr_t>(statement);
    top->eventArgs[3] = top->updateBuffer;
    top->eventArgs[4] = top->updateRow;
    reply = gfNotifyParent(top, GFN_DBERROR);
  }
  top->statementText = nullptr;
  top->statementCapacity = 0;
  table->lastDbError = 0;
  table->lastDbErrorText = nullptr;
  return reply;
}

// Shows the dialog; a control whose window died meanwhile unwinds to
// `savedCatch`, otherwise the catch point is put back.
void showAndRestore(ReportObject* control, CATCHBUF* savedCatch, const char* message) {
  // The window is tested on both sides of the dialog, because the control can be destroyed while
  // it is up. A control that had no window beforehand does not count as gone and takes the restore
  // at the end.
  HWND window = control->window;
  bool hadWindow = IsWindow(window) != FALSE;
  gfCtlShowErrorDialog(control, message);
  if (hadWindow && IsWindow(window) == FALSE) {
    // The catch point comes from the parameter, since the control's own record may be gone by now.
    if (savedCatch != nullptr) Throw(savedCatch, GF_UNWIND_CONTROL_GONE);
    return;
  }
  control->catchBuffer = savedCatch;
}

}  // namespace

void gfUpdateReportFailure(UpdateContext* context) {
  ReportObject* control = context->control;
  ReportObject* top = gfUpdateTopControl(control);
  CATCHBUF* savedCatch = control->catchBuffer;
  TransactionRecord* transaction = context->transaction;
  DbiBlock* block = transaction->block;
  // The host's block is the one stored in the table; a different block means the engine opened its
  // own connection for this update.
  bool ownConnection = block != control->table->transaction;
  char* statement = context->statement.text;
  // The message and the error code are taken before the rollback or close, which work through the
  // same block and could replace them.
  char* message = shFormatResMessage(control->heap, 0, ownConnection ? GF_MSG_UPDATE_FAILED : GF_MSG_UPDATE_FAILED_HOST,
                                     block->message, statement != nullptr ? statement : "");
  int32_t error = block->error;
  if (ownConnection) {
    dbiRollbackTransaction(transaction);
  } else {
    dbiCloseStatement(block);
  }
  int32_t reply = notifyDbError(top, error, message, statement);
  if (reply == 0) showAndRestore(control, savedCatch, message);
  shPoolFree(control->heap, message);
}

// Used when the statement context was never set up, so there is no statement to show and this
// function rolls nothing back.
void gfUpdateReportTransactionError(ReportObject* control, DbiBlock* block) {
  ReportObject* top = gfUpdateTopControl(control);
  CATCHBUF* savedCatch = control->catchBuffer;
  char* message = shFormatResMessage(control->heap, 0, GF_MSG_TRANSACTION_ERROR, block->message);
  int32_t reply = notifyDbError(top, block->error, message, nullptr);
  if (reply == 0) showAndRestore(control, savedCatch, message);
  shPoolFree(control->heap, message);
}
