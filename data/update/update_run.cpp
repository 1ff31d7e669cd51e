// The steps of one update: checks and notifications, the connection, the
// three passes of statements, commit or rollback, settling the rows and the
// notification at the end.
#include "data/update/update_run.h"

#include <cstring>

#include "control/cursor/edit_move.h"
#include "control/edit_text/accept_text.h"
#include "control/helpers/error_dialog.h"
#include "control/notify/notify_parent.h"
#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_connect.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "data/sharing/data_sharing.h"
#include "data/update/update_context.h"
#include "data/update/update_messages.h"
#include "data/update/update_report.h"
#include "data/update/update_reset.h"
#include "data/update/update_statements.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/ui/wait_cursor.h"

namespace {

constexpr char kBlobsNotWritten[] = "Changed blob columns cannot be written by an update.";

enum class Previous { None, Insert, Update };

struct UpdateCounts {
  int32_t inserted = 0;
  int32_t updated = 0;
  int32_t deleted = 0;
};

// One running update: its context, its counts and the rows whose DELETE of
// a changed key went through while their INSERT did not yet.
struct UpdateRun {
  UpdateContext context{};
  UpdateCounts counts;
  std::unordered_set<RowRecord*> keyDeleted;
};

void closeOpenStatement(UpdateContext* context) {
  if (context->statementOpen != 0) gfUpdateCloseStatement(context);
}

void markSent(UpdateRun& run, RowRecord* row) {
  row->status->flags = static_cast<uint16_t>(row->status->flags | ROWFLAG_SENT);
  run.context.sentRows.push_back(row);
  if (!run.keyDeleted.empty()) run.keyDeleted.erase(row);
}

// The control that hears of the start or end of the update: the top
// control of a nested composition when its switch is on, else the control
// when its own is.
ReportObject* updateListener(ReportObject* control, uint8_t ReportObject::*sw) {
  ReportObject* top = gfUpdateTopControl(control);
  if (top != control) return top->*sw != 0 ? top : nullptr;
  return control->*sw != 0 ? control : nullptr;
}

// DELETEs of the rows of `buffer` that `picks` names; `count` counts them.
template <typename Picks>
bool deletePass(UpdateRun& run, RowBuffer& buffer, int16_t number, bool count, Picks picks) {
  UpdateContext* context = &run.context;
  context->control->updateBuffer = number;
  bool ok = true;
  for (int32_t r = 0; r < buffer.count && ok; ++r) {
    RowRecord* row = buffer.rows[r];
    if (!picks(row)) continue;
    context->control->updateRow = r + 1;
    int reuse = 0;
    int outcome = gfUpdateDeleteRow(context, buffer.rows, r, &reuse);
    if (outcome == UPDATE_FAILED) ok = false;
    if (outcome == UPDATE_SKIPPED) context->skippedRows.insert(row);
    if (outcome != UPDATE_DONE) continue;
    if (count) {
      ++run.counts.deleted;
      markSent(run, row);
    } else {
      row->status->flags = static_cast<uint16_t>(row->status->flags | ROWFLAG_SENT);
      run.keyDeleted.insert(row);
    }
    if (context->parameterMode != 0 && reuse != 0) context->statementOpen = 1;
  }
  if (buffer.count > 0 && context->parameterMode != 0) gfUpdateCloseStatement(context);
  return ok;
}

// A changed blob column of the row: blob values are not written by the
// statements, and nothing here writes them yet.
bool blobChanged(const UpdateContext* context, const RowRecord* row) {
  void** originals = row->status->originals;
  for (int16_t c = 1; c < context->table->slotCount; ++c) {
    if (!rowTypeHoldsItem(context->table->columns[c].type)) continue;
    if ((row->status->flags & ROWFLAG_NEW) != 0 && rowSlot(row, c) != nullptr) return true;
    if (originals != nullptr && originals[c] != ROW_ORIGINAL_NOT_SAVED) return true;
  }
  return false;
}

// INSERTs and UPDATEs of the modified rows of `buffer`.
bool writePass(UpdateRun& run, RowBuffer& buffer, int16_t number) {
  UpdateContext* context = &run.context;
  context->control->updateBuffer = number;
  Previous previous = Previous::None;
  bool ok = true;
  for (int32_t r = 0; r < buffer.count && ok; ++r) {
    RowRecord* row = buffer.rows[r];
    uint16_t flags = row->status->flags;
    if ((flags & ROWFLAG_MODIFIED) == 0) continue;
    if (!context->skippedRows.empty() && context->skippedRows.count(row) != 0) continue;
    context->control->updateRow = r + 1;
    bool isNew = (flags & ROWFLAG_NEW) != 0;
    int outcome = UPDATE_FAILED;
    if (isNew || ((flags & ROWFLAG_KEY_CHANGED) != 0 && context->keyInPlace == 0)) {
      if (previous == Previous::Insert && context->parameterMode != 0 && context->timestampColumn == 0) {
        context->statementOpen = 1;
      } else {
        closeOpenStatement(context);
      }
      outcome = gfUpdateInsertRow(context, buffer.rows, r);
      if (outcome == UPDATE_DONE) ++(isNew ? run.counts.inserted : run.counts.updated);
      previous = Previous::Insert;
    } else {
      closeOpenStatement(context);
      int reuse = 0;
      outcome = gfUpdateUpdateRow(context, buffer.rows, r, &reuse);
      if (outcome == UPDATE_DONE) ++run.counts.updated;
      previous = Previous::Update;
    }
    if (outcome == UPDATE_SKIPPED) {
      context->skippedRows.insert(row);
      previous = Previous::None;
      continue;
    }
    if (outcome == UPDATE_DONE && context->table->blobColumnCount != 0) {
      closeOpenStatement(context);
      previous = Previous::None;
      if (blobChanged(context, row)) {
        std::strncpy(context->transaction->block->message, kBlobsNotWritten, kDbiMessageSize - 1);
        context->transaction->block->error = -3;
        outcome = UPDATE_FAILED;
      }
    }
    if (outcome == UPDATE_FAILED) {
      ok = false;
      continue;
    }
    markSent(run, row);
  }
  closeOpenStatement(context);
  return ok;
}

bool runStatements(UpdateRun& run) {
  TableRecord* table = run.context.table;
  run.context.sentRows.reserve(static_cast<std::size_t>(table->primary.count) +
                               static_cast<std::size_t>(table->deleted.count) +
                               static_cast<std::size_t>(table->filtered.count));
  auto loaded = [](RowRecord* row) { return (row->status->flags & ROWFLAG_NEW) == 0; };
  if (!deletePass(run, table->deleted, ROWBUFFER_DELETE, true, loaded)) return false;
  if (run.context.keyInPlace == 0) {
    auto keyChanged = [](RowRecord* row) { return (row->status->flags & ROWFLAG_KEY_CHANGED) != 0; };
    if (!deletePass(run, table->primary, ROWBUFFER_PRIMARY, false, keyChanged)) return false;
    if (!deletePass(run, table->filtered, ROWBUFFER_FILTER, false, keyChanged)) return false;
  }
  if (!writePass(run, table->primary, ROWBUFFER_PRIMARY)) return false;
  return table->filtered.count == 0 || writePass(run, table->filtered, ROWBUFFER_FILTER);
}

void clearSentFlags(RowBuffer& buffer) {
  for (int32_t r = 0; r < buffer.count; ++r) {
    RowStatus* status = buffer.rows[r]->status;
    status->flags = static_cast<uint16_t>(status->flags & ~ROWFLAG_SENT);
  }
}

// After a failure on the host's connection, whose transaction keeps what
// was sent: the rows sent stay marked, and a row whose old key was deleted
// there but whose INSERT was not sent becomes a new row, so that a retry
// inserts it instead of deleting a row that is gone.
void keepHostState(UpdateRun& run, ReportObject* control) {
  for (RowRecord* row : run.context.sentRows) {
    row->status->flags = static_cast<uint16_t>(row->status->flags | ROWFLAG_SENT);
  }
  for (RowRecord* row : run.keyDeleted) {
    tblFreeRowOriginals(control, row->status);
    row->status->flags = static_cast<uint16_t>((row->status->flags & ~ROWFLAG_KEY_CHANGED) | ROWFLAG_NEW |
                                               ROWFLAG_MODIFIED);
  }
}

void endNotification(ReportObject* control, const UpdateCounts& counts) {
  if (control->notifyUpdateEnd != 0) {
    control->eventArgs[0] = counts.inserted;
    control->eventArgs[1] = counts.updated;
    control->eventArgs[2] = counts.deleted;
  }
  if (ReportObject* listener = updateListener(control, &ReportObject::notifyUpdateEnd)) {
    gfNotifyParent(listener, GFN_UPDATEEND);
  }
}

void repaintAfter(ReportObject* control) {
  TableRecord* table = control->table;
  if (control->processing != PROCESSING_RICH_TEXT) gfEditMoveToCell(control, table->currentRow, table->currentColumn);
  for (int16_t c = 1; c < table->slotCount; ++c) {
    if (table->columns[c].dependents != nullptr) gfInvalidateDependents(control, table->columns[c].dependents, -1);
  }
}

// The statements' time on a connection: the block is the table's block in
// use meanwhile. Leaving the scope, however that happens, frees the
// statement context and disconnects the engine's own connection, so that
// no error path leaves the database locked. When host code destroyed the
// control meanwhile, its tear-down has already handed the block back and
// freed the record with everything this scope would touch.
class UpdateScope {
 public:
  UpdateScope(ReportObject* control, UpdateContext* context, TransactionRecord* transaction, bool ownConnection)
      : control_(control),
        context_(context),
        transaction_(transaction),
        ownConnection_(ownConnection),
        window_(control->window),
        held_(window_ != 0 && gfCtlHoldsRecord(window_, control)) {
    control->table->blockInUse = transaction->block;
  }
  ~UpdateScope() {
    if (!gfCtlSurvived(window_, held_, control_)) return;
    gfUpdateFreeContext(context_);
    control_->updateRow = 0;
    control_->updateBuffer = 0;
    control_->table->blockInUse = nullptr;
    if (ownConnection_) gfDisconnect(transaction_);
  }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  ReportObject* control_;
  UpdateContext* context_;
  TransactionRecord* transaction_;
  bool ownConnection_;
  HWND window_;
  bool held_;
};

bool acceptPending(ReportObject* control) {
  if (gfAcceptText(control, nullptr) == 0) return false;
  UpdateWindow(control->window);
  const TableRecord* table = control->table;
  if (table->shareList == nullptr && table->owningWindow == 0) return true;
  ReportObject* owner = gfShareDataControl(control);
  return owner != nullptr && gfShareAcceptAll(owner) != 0;
}

}  // namespace

int32_t gfUpdate(ReportObject* control, int32_t keepFlags, int16_t skipAccept) {
  TableRecord* table = control->table;
  if (table == nullptr || table->updateTable == nullptr) {
    char* message = shFormatResMessage(control->heap, 0, GF_MSG_NO_UPDATE);
    gfCtlShowErrorDialog(control, message);
    shPoolFree(control->heap, message);
    return -1;
  }
  if (skipAccept == 0 && !acceptPending(control)) return -1;
  if (ReportObject* listener = updateListener(control, &ReportObject::notifyUpdateStart)) {
    if (gfNotifyParent(listener, GFN_UPDATESTART) != 0) return -1;
  }

  UpdateRun run;
  bool ok = false;
  {
    WaitCursor wait;
    TransactionRecord transaction{};
    bool ownConnection = table->transaction == nullptr;
    if (ownConnection) {
      if (gfConnect(control, &transaction) == nullptr) return -1;
    } else {
      transaction.control = control;
      transaction.block = table->transaction;
    }
    {
      const UpdateScope scope(control, &run.context, &transaction, ownConnection);
      const bool started = !ownConnection || dbiStartOwnConnection(&transaction) != 0;
      bool contextReady = false;
      if (started) {
        contextReady = true;
        ok = gfUpdateSetupContext(&run.context, control, &transaction) != 0 && runStatements(run);
        if (ok && ownConnection) ok = dbiCommitTransaction(&transaction) != 0;
      }
      if (ok) {
        if (keepFlags == 0) gfUpdateSettleRows(control, run.context.sentRows);
      } else {
        run.counts = UpdateCounts{};
        if (contextReady) {
          gfUpdateReportFailure(&run.context);
        } else {
          gfUpdateReportTransactionError(control, transaction.block);
        }
        clearSentFlags(table->deleted);
        clearSentFlags(table->primary);
        clearSentFlags(table->filtered);
        if (!ownConnection) {
          keepHostState(run, control);
          if (keepFlags == 0) gfUpdateSettleRows(control, run.context.sentRows);
        }
      }
    }
    endNotification(control, run.counts);
  }
  repaintAfter(control);
  return ok ? 0 : -1;
}
