// Building and running the DELETE, INSERT and UPDATE of one row, and what
// follows each statement that ran.
#include "data/update/update_statements.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/notify/notify_parent.h"
#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_connect.h"
#include "data/row_set_list.h"
#include "data/row_values.h"
#include "data/sharing/share_access.h"
#include "data/update/update_context.h"
#include "data/update/update_messages.h"
#include "data/update/update_values.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr intptr_t kPreviewRequestUpdate = 3;
// Bytes of a timestamp kept as text, closing null included, so at most 31 characters fit.
constexpr int32_t kTimestampValueSize = 32;

const TableColumn& columnOf(const UpdateContext* context, int16_t column) { return context->table->columns[column]; }

void startStatement(UpdateContext* context) {
  // The buffer itself is kept for the next statement and only its length goes back to 0. The text
  // pointer can still be null before anything was appended.
  context->statement.length = 0;
  if (context->statement.text != nullptr) context->statement.text[0] = '\0';
}

// A column whose value an INSERT or UPDATE may write.
bool writable(const UpdateContext* context, int16_t c) {
  // Timestamp columns are left out even when flagged updatable; their new value is read back after
  // the statement instead. A null name marks a column that gfUpdatePrepare gave no SQL name.
  const TableColumn& column = columnOf(context, c);
  return (column.flags & TCFLAG_UPDATE) != 0 && column.type != DATATYPE_TIMESTAMP &&
         context->columnNames[c] != nullptr;
}

// Writes message `id` into the block with error -3.
void failWithMessage(DbiBlock* block, PoolHeap* heap, unsigned id) {
  // Replaces whatever message the block held, cut to the size of its field. A message that could
  // not be formatted leaves an empty text, but the error code is set all the same.
  char* text = shFormatResMessage(heap, 0, id);
  std::snprintf(block->message, sizeof block->message, "%s", text != nullptr ? text : "");
  shPoolFree(heap, text);
  block->error = -3;
}

// The statement kind the SQL preview reports, from the text's first letter.
intptr_t statementKind(const char* text) {
  // The cast keeps a character above 127 from reaching toupper as a negative number. "DELETE FROM"
  // gives 3; "UPDATE", an empty text and null all give 4.
  switch (std::toupper(static_cast<unsigned char>(text != nullptr ? text[0] : '\0'))) {
    case 'S': return 1;
    case 'I': return 2;
    case 'D': return 3;
    default: return 4;
  }
}

// Shows the statement to the host when it asked to see it; its reply. The
// host may have put a text of its own in the statement fields, which then
// becomes the statement.
int32_t previewStatement(UpdateContext* context) {
  ReportObject* top = gfUpdateTopControl(context->control);
  // Remembered so that a replacement by the host can be told from the pointer alone after the
  // notification.
  char* own = context->statement.text;
  top->statementText = own;
  top->statementCapacity = context->statement.capacity;
  int32_t reply = 0;
  if (top->notifySqlPreview != 0) {
    top->eventArgs[0] = kPreviewRequestUpdate;
    top->eventArgs[1] = statementKind(own);
    top->eventArgs[2] = reinterpret_cast<intptr_t>(own);
    top->eventArgs[3] = context->control->updateBuffer;
    top->eventArgs[4] = context->control->updateRow;
    reply = gfNotifyParent(top, GFN_SQLPREVIEW);
  }
  if (top->statementText != own) {
    // Copied before the buffer is restarted, because the host's pointer may lead into that same
    // buffer and would then be cut off. A null pointer from the host becomes an empty statement.
    std::string replaced = top->statementText != nullptr ? top->statementText : "";
    startStatement(context);
    gfUpdateAppend(context, replaced.c_str());
  }
  // The statement buffer is lent to the host only for the length of the notification.
  top->statementText = nullptr;
  top->statementCapacity = 0;
  return reply;
}

int runWithParameters(UpdateContext* context) {
  DbiBlock* block = context->transaction->block;
  block->error = 0;
  gfUpdateTrimParams(context);
  // An open statement was prepared for an earlier row with the same text, so only new values are
  // bound and it runs again. The passes in the update run set statementOpen, and
  // gfUpdateCloseStatement clears it.
  if (context->statementOpen == 0) {
    block->text = context->statement.text;
    dbiSendCommand(block, DBI_CMD_PREPARE_PARAMETERS);
  }
  // Each step runs only when the one before left no error, so the block keeps the first failure.
  if (block->error == 0) {
    block->pointer = context->parameters;
    dbiSendCommand(block, DBI_CMD_BIND_PARAMETERS);
    if (block->error == 0) dbiSendCommand(block, DBI_CMD_EXECUTE_PARAMETERS);
  }
  // Done on failure as well, so that the next statement numbers its markers from 1 again.
  context->nextParameter = 1;
  return block->error == 0 ? UPDATE_DONE : UPDATE_FAILED;
}

// After a DELETE or UPDATE ran: it must have changed one row or more.
bool changedRows(UpdateContext* context) {
  DbiBlock* block = context->transaction->block;
  // The count is meaningful only while the block shows no error. Zero rows means the WHERE clause
  // no longer matched, which is reported as a row changed since it was retrieved.
  int32_t rows = dbiRowsAffected(block);
  if (block->error != 0) return false;
  if (rows > 0) return true;
  failWithMessage(block, context->heap, rows == 0 ? GF_MSG_ROW_CHANGED : GF_MSG_KEY_NOT_UNIQUE);
  return false;
}

// Puts a value read back from the database into the row: the old value is
// freed, the row and its row set count a change and the window repaints.
void storeReadBack(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, void* value) {
  // Ownership of the value passes to the row here, so callers must hand in their own allocation
  // and must not free it afterwards.
  ReportObject* control = context->control;
  RowRecord* record = rows[row];
  void* old = rowSlot(record, column);
  uint16_t hook = context->table->valueHook;
  // With a value hook the row's values are freed and stored through the sharing functions; writing
  // the slot directly would bypass them.
  if (hook != 0) {
    if (old != nullptr) gfShareFreeValue(control, column, hook, old);
    gfShareStoreValue(control, hook, rows, row, column, value);
  } else {
    tblFreeValue(control, column, old);
    rowSlot(record, column) = value;
  }
  ++record->status->changeCount;
  gfRowSetNoteChange(control, record->status->rowSetIndex);
  gfModelInvalidate(control, nullptr);
}

// The key predicates by current values, for the timestamp reselect.
bool appendKeyPredicates(UpdateContext* context, RowRecord** rows, int32_t row, int original, int* nulls);

}  // namespace

int gfUpdateReselectTimestamp(UpdateContext* context, RowRecord** rows, int32_t row) {
  DbiBlock* block = context->transaction->block;
  // Literals are forced while this SELECT is built, because it is prepared from its text alone and
  // no parameters are bound to it. The mode is put back before the first return, so a failure
  // cannot leave later statements in literal mode.
  int16_t mode = context->parameterMode;
  context->parameterMode = 0;
  startStatement(context);
  gfUpdateAppend(context, "select ");
  gfUpdateAppend(context, context->timestampName);
  gfUpdateAppend(context, " from ");
  gfUpdateAppend(context, context->tableName);
  gfUpdateAppend(context, " where ");
  int nulls = 0;
  // Matches on current values, not originals: the row was just written, so a key changed from 5 to
  // 6 is found under 6.
  bool built = appendKeyPredicates(context, rows, row, 0, &nulls);
  context->parameterMode = mode;
  if (!built || dbiPrepare(block, context->statement.text, 1) != 0) return 0;
  int16_t column = context->timestampColumn;
  bool binds = dbiCapability(block, DBI_CMD_WANTS_BINDINGS) != 0;
  if (binds) dbiBindAndExecute(context->control, block, column, column + 1, 1);
  auto* binding = binds && block->error == 0 ? static_cast<FetchColumnBinding*>(shListFirst(block->descriptionList))
                                             : nullptr;
  // Reached when the driver takes no bindings, when binding failed or when no column was
  // described. An error already in the block is kept, and only a silent failure gets the
  // row-changed message.
  if (binding == nullptr) {
    if (block->error == 0) failWithMessage(block, context->heap, GF_MSG_ROW_CHANGED);
    dbiCloseStatement(block);
    return 0;
  }
  // The indicator comes first and the text after it. With an indicator of 4 bytes the buffer is 36
  // bytes long and the value starts at offset 4.
  auto size = static_cast<uint32_t>(binding->indicatorSize + kTimestampValueSize);
  auto* buffer = static_cast<char*>(shPoolAlloc(context->heap, size, context->tag));
  std::memset(buffer, 0, size);
  binding->buffer = buffer;
  binding->value = buffer + binding->indicatorSize;
  binding->bufferLength = kTimestampValueSize;
  dbiFetch(block, 1);
  bool fetched = block->error == 0;
  // Detached before the description list is destroyed, since the buffer is either taken over by
  // the row or freed below.
  binding->buffer = nullptr;
  binding->value = nullptr;
  if (fetched) dbiEndFetch(block);
  fetched = fetched && block->error == 0;
  if (fetched) {
    // The row needs the text at the start of the allocation. Source and target overlap, which
    // rules out memcpy: with a 4-byte indicator, bytes 4 to 35 move to 0 to 31.
    std::memmove(buffer, buffer + binding->indicatorSize, kTimestampValueSize);
    buffer[kTimestampValueSize - 1] = '\0';
    storeReadBack(context, rows, row, column, buffer);
  } else {
    shPoolFree(context->heap, buffer);
    // Other errors keep the driver's own message.
    if (block->error == 1 || block->error == 2) failWithMessage(block, context->heap, GF_MSG_ROW_CHANGED);  // no row
  }
  // Closing the statement uses the same block and may reset its error, so the error is saved here
  // and put back after the close.
  int32_t error = block->error;
  shListDestroyWithItems(block->descriptionList);
  block->descriptionList = nullptr;
  dbiCloseStatement(block);
  if (error != 0 && block->error == 0) block->error = error;
  return block->error == 0 ? 1 : 0;
}

int gfUpdateFetchIdentity(UpdateContext* context, RowRecord** rows, int32_t row) {
  int16_t column = context->identityColumn;
  // A row that already has a value in the identity column is left alone, which counts as success.
  if (column == 0 || rowSlot(rows[row], column) != nullptr) return 1;
  // Allocated at the first row that needs it and reused for later ones; gfUpdateFreeContext
  // releases it.
  if (context->identityBuffer == nullptr) {
    context->identityBuffer = shPoolAlloc(context->heap, static_cast<uint32_t>(context->identityBufferSize), context->tag);
  }
  std::memset(context->identityBuffer, 0, static_cast<std::size_t>(context->identityBufferSize));
  DbiBlock* block = context->transaction->block;
  int32_t found = dbiIdentityValue(block, context->identityBuffer, context->identityBufferSize, context->identityType,
                                   context->tableName, context->columnNames[column], context->identityPrecision);
  if (block->error != 0) return 0;
  // A driver with no value to give is not an error; the row's slot simply stays null.
  if (found == 0) return 1;
  void* value = nullptr;
  if (context->identityValueSize == 0) {
    auto* text = static_cast<char*>(context->identityBuffer);
    // Guarantees an end for shStrDup even when the driver filled the whole buffer.
    text[context->identityBufferSize - 1] = '\0';
    value = shStrDup(context->heap, text, context->tag);
  } else {
    // The allocation covers both the size the row uses for this type and the size the driver
    // writes. If these were 8 and 4, 8 bytes would be allocated, the first 4 copied and the rest
    // left zero.
    uint32_t size = rowValueCopySize(columnOf(context, column).type, nullptr);
    if (size < static_cast<uint32_t>(context->identityValueSize)) size = static_cast<uint32_t>(context->identityValueSize);
    value = shPoolAlloc(context->heap, size, context->tag);
    std::memset(value, 0, size);
    std::memcpy(value, context->identityBuffer, static_cast<std::size_t>(context->identityValueSize));
  }
  storeReadBack(context, rows, row, column, value);
  return 1;
}

namespace {

// After an UPDATE ran on a table with a timestamp column: the driver's new
// timestamp, or a reselect when the driver cannot tell.
bool readNewTimestamp(UpdateContext* context, RowRecord** rows, int32_t row) {
  DbiBlock* block = context->transaction->block;
  const char* text = dbiNewTimestamp(block);
  if (block->error != 0) return false;
  // No text without an error means the driver cannot tell the new timestamp, so it is selected by
  // key.
  if (text == nullptr) return gfUpdateReselectTimestamp(context, rows, row) != 0;
  auto* value = static_cast<char*>(shPoolAlloc(context->heap, kTimestampValueSize, context->tag));
  std::memset(value, 0, kTimestampValueSize);
  // Copies at most 31 characters into zeroed memory, so the last byte stays the terminator.
  std::strncpy(value, text, kTimestampValueSize - 1);
  storeReadBack(context, rows, row, context->timestampColumn, value);
  return true;
}

// One predicate: name IS NULL, or name = value; "AND " before every one but
// the first. False when the value could not be written.
bool appendPredicate(UpdateContext* context, RowRecord** rows, int32_t row, int16_t column, int original, bool* first,
                     int* nulls) {
  // Each predicate ends with a space, so the next can start with AND directly, as in "a = 1 AND b
  // IS NULL ".
  if (!*first) gfUpdateAppend(context, "AND ");
  *first = false;
  gfUpdateAppend(context, context->columnNames[column]);
  if (gfUpdateValueIsNull(context, rows, row, column, original)) {
    gfUpdateAppend(context, " IS NULL ");
    // A null key is written into the text and has no value to bind, so the statement does not fit
    // a row whose key is filled. The count lets runChecked refuse its reuse.
    if ((columnOf(context, column).flags & TCFLAG_KEY) != 0) ++*nulls;
    return true;
  }
  gfUpdateAppend(context, " = ");
  if (!gfUpdateAppendValue(context, rows, row, column, original)) return false;
  gfUpdateAppend(context, " ");
  return true;
}

bool appendKeyPredicates(UpdateContext* context, RowRecord** rows, int32_t row, int original, int* nulls) {
  const KeyColumnList* keys = context->table->keyColumns;
  bool first = true;
  for (uint16_t k = 0; keys != nullptr && k < keys->count; ++k) {
    int16_t column = keys->columns[k];
    // Column numbers run from 1 to slotCount - 1; a key outside that range or without an SQL name
    // adds no predicate.
    if (column < 1 || column >= context->table->slotCount || context->columnNames[column] == nullptr) continue;
    if (!appendPredicate(context, rows, row, column, original, &first, nulls)) return false;
  }
  return true;
}

// The tsequal predicate on the row's timestamp text. A value the driver
// wants unquoted is written bare only when it is a plain token; any other
// text goes in quotes with its quotes doubled.
void appendTimestampPredicate(UpdateContext* context, RowRecord** rows, int32_t row) {
  gfUpdateAppend(context, " AND tsequal(");
  gfUpdateAppend(context, context->timestampName);
  gfUpdateAppend(context, ", ");
  // Reads the current value, which is the timestamp last read from the database, by retrieval or
  // by an earlier read-back.
  auto* value = static_cast<const char*>(gfUpdateCellValue(context, rows, row, context->timestampColumn, 0));
  if (value == nullptr) {
    gfUpdateAppend(context, "NULL");
  } else {
    bool bare = context->timestampQuoting == 0 && value[0] != '\0';
    // A text such as 0x00A1 stays bare, while one with a space or an apostrophe is quoted. An
    // empty text is quoted too, since writing it bare would leave the argument out.
    for (const char* c = value; bare && *c != '\0'; ++c) bare = std::isalnum(static_cast<unsigned char>(*c)) || *c == '.';
    gfUpdateAppend(context, bare ? value : gfUpdateQuotedText(value).c_str());
  }
  gfUpdateAppend(context, ") ");
}

// Whether the column form of the WHERE clause uses `c`.
bool inColumnForm(const UpdateContext* context, RowRecord** rows, int32_t row, int16_t c) {
  const TableColumn& column = columnOf(context, c);
  if (context->columnNames[c] == nullptr || column.type == DATATYPE_TIMESTAMP) return false;
  bool key = (column.flags & TCFLAG_KEY) != 0;
  // Keys are accepted before the exclusions below, so a datetime key still identifies its row even
  // when the driver's answer leaves other datetime columns out.
  if (key) return true;
  if ((column.flags & TCFLAG_NOT_IN_UPDATE_WHERE) != 0) return false;
  if (column.type == DATATYPE_DATETIME && context->datetimeAnswer != 0) return false;
  if (column.type == DATATYPE_TIME && context->timeAnswer != 0) return false;
  // Take key id and updatable columns name and city, with only name modified. Mode 1 compares all
  // three; mode 2 compares id and name, because city has no saved original.
  if (context->whereMode == 1) return (column.flags & TCFLAG_UPDATE) != 0;
  if (context->whereMode == 2) {
    void** originals = rows[row]->status->originals;
    return originals != nullptr && originals[c] != ROW_ORIGINAL_NOT_SAVED;
  }
  return false;
}

// Runs the statement built and, for a DELETE or UPDATE, checks that it
// changed rows; sets `reuse` for a statement that may stay open.
int runChecked(UpdateContext* context, int nulls, int* reuse) {
  int outcome = gfUpdateExecute(context);
  if (outcome != UPDATE_DONE) return outcome;
  // A statement that ran without error but matched no row still fails the update, which is how a
  // change by another user is noticed.
  if (!changedRows(context)) return UPDATE_FAILED;
  *reuse = context->timestampColumn == 0 && nulls == 0 ? 1 : 0;
  // Makes runWithParameters prepare the next statement afresh instead of binding to this text.
  if (nulls != 0) context->statementOpen = 0;
  return UPDATE_DONE;
}

}  // namespace

// Returns the number of key columns compared with IS NULL, or -1 when a value could not be
// written. Callers must test for the negative result before running the statement.
int gfBuildWhereClause(UpdateContext* context, RowRecord** rows, int32_t row) {
  gfUpdateAppend(context, " WHERE ");
  int nulls = 0;
  // A timestamp column overrides whereMode: the key finds the row and tsequal detects the change,
  // so comparing further columns is not needed.
  if (context->whereMode == 0 || context->timestampColumn != 0) {
    // Original values are used because the database still holds the old key until this statement
    // has run.
    if (!appendKeyPredicates(context, rows, row, 1, &nulls)) return -1;
    if (context->timestampColumn != 0) appendTimestampPredicate(context, rows, row);
    return nulls;
  }
  bool first = true;
  for (int16_t c = 1; c < context->table->slotCount; ++c) {
    if (!inColumnForm(context, rows, row, c)) continue;
    if (!appendPredicate(context, rows, row, c, 1, &first, &nulls)) return -1;
  }
  return nulls;
}

int gfUpdateDeleteRow(UpdateContext* context, RowRecord** rows, int32_t row, int* reuse) {
  *reuse = 0;
  startStatement(context);
  gfUpdateAppend(context, "DELETE FROM ");
  gfUpdateAppend(context, context->tableName);
  int nulls = gfBuildWhereClause(context, rows, row);
  // A value that could not be written ends the row here, before the host sees the statement or the
  // driver gets it.
  if (nulls < 0) return UPDATE_FAILED;
  return runChecked(context, nulls, reuse);
}

int gfUpdateInsertRow(UpdateContext* context, RowRecord** rows, int32_t row) {
  startStatement(context);
  std::string names;
  // Records which columns were named, so that the VALUES list below follows exactly the same
  // order.
  std::vector<int16_t> columns;
  for (int16_t c = 1; c < context->table->slotCount; ++c) {
    // Identity columns are not written; gfUpdateFetchIdentity reads the database's value after the
    // INSERT.
    if (!writable(context, c) || (columnOf(context, c).flags & TCFLAG_IDENTITY) != 0) continue;
    // Literal statements are built anew for each row and can leave nulls out. With markers the
    // nulls stay in, so the column list is the same from row to row and writePass can keep the
    // prepared INSERT open.
    if (context->parameterMode == 0 && gfUpdateValueIsNull(context, rows, row, c, 0)) continue;
    names += (names.empty() ? "" : ", ") + std::string(context->columnNames[c]);
    columns.push_back(c);
  }
  if (columns.empty()) return UPDATE_DONE;
  gfUpdateAppend(context, "INSERT INTO ");
  gfUpdateAppend(context, context->tableName);
  gfUpdateAppend(context, " ( ");
  gfUpdateAppend(context, names.c_str());
  gfUpdateAppend(context, " ) VALUES ( ");
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i != 0) gfUpdateAppend(context, ", ");
    if (!gfUpdateAppendValue(context, rows, row, columns[i], 0)) return UPDATE_FAILED;
  }
  gfUpdateAppend(context, " )");
  int outcome = gfUpdateExecute(context);
  // A failed or skipped INSERT put no row in the database, so there is nothing to read back.
  if (outcome != UPDATE_DONE) return outcome;
  // The identity must be stored before the timestamp is reselected: that SELECT finds the row by
  // its current key, and the identity column may be part of it.
  if (!gfUpdateFetchIdentity(context, rows, row)) return UPDATE_FAILED;
  if (context->timestampColumn != 0 && !gfUpdateReselectTimestamp(context, rows, row)) return UPDATE_FAILED;
  return UPDATE_DONE;
}

int gfUpdateUpdateRow(UpdateContext* context, RowRecord** rows, int32_t row, int* reuse) {
  *reuse = 0;
  startStatement(context);
  std::vector<int16_t> columns;
  for (int16_t c = 1; c < context->table->slotCount; ++c) {
    if (writable(context, c) && gfUpdateColumnModified(context, rows, row, c)) columns.push_back(c);
  }
  // A row changed only in columns that are not written needs no statement, and the host gets no
  // preview for it.
  if (columns.empty()) return UPDATE_DONE;
  gfUpdateAppend(context, "UPDATE ");
  gfUpdateAppend(context, context->tableName);
  gfUpdateAppend(context, " SET ");
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i != 0) gfUpdateAppend(context, ", ");
    gfUpdateAppend(context, context->columnNames[columns[i]]);
    gfUpdateAppend(context, " = ");
    // The SET part takes current values and the WHERE clause originals. A key changed in place
    // from 5 to 6 gives SET id = 6 and WHERE id = 5.
    if (!gfUpdateAppendValue(context, rows, row, columns[i], 0)) return UPDATE_FAILED;
  }
  int nulls = gfBuildWhereClause(context, rows, row);
  if (nulls < 0) return UPDATE_FAILED;
  int outcome = runChecked(context, nulls, reuse);
  // The UPDATE gave the row a new timestamp. Without reading it back, the next tsequal on this row
  // would compare the old one and fail.
  if (outcome != UPDATE_DONE || context->timestampColumn == 0) return outcome;
  return readNewTimestamp(context, rows, row) ? UPDATE_DONE : UPDATE_FAILED;
}

int gfUpdateExecute(UpdateContext* context) {
  // The preview comes first because the host may replace the statement text; what runs below is
  // the text as the host left it.
  int32_t reply = previewStatement(context);
  DbiBlock* block = context->transaction->block;
  // A reply of 1 ends the whole update as a failure, any other nonzero reply skips this row alone,
  // and 0 lets the statement run.
  if (reply == 1) {
    context->stopped = 1;
    failWithMessage(block, context->heap, GF_MSG_UPDATE_STOPPED);
    return UPDATE_FAILED;
  }
  if (reply != 0) {
    // The skipped statement already used up marker numbers, and runWithParameters, which normally
    // restarts them, is not reached.
    if (context->parameterMode != 0) context->nextParameter = 1;
    return UPDATE_SKIPPED;
  }
  // Without a parameter list the statement goes out as plain text, even in a marker mode.
  if (context->parameterMode != 0 && context->parameters != nullptr) return runWithParameters(context);
  // The call's result and the block's error must both be good, and the error is read only after
  // the call.
  return dbiExecuteImmediate(context->transaction, context->statement.text) != 0 && block->error == 0 ? UPDATE_DONE
                                                                                                      : UPDATE_FAILED;
}

void gfUpdateCloseStatement(UpdateContext* context) {
  // Sent whether or not a statement is marked open, as deletePass calls this without checking.
  // Clearing the mark makes the next parameter statement prepare its own text.
  dbiSendCommand(context->transaction->block, DBI_CMD_CLOSE_PARAMETERS);
  context->statementOpen = 0;
}
