// The button actions: the notifications around them and each numbered step.
#include "control/buttons/button_action.h"

#include "control/api/host/transaction_api.h"
#include "control/api/recalc_redraw.h"
#include "control/helpers/event_object_name.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_messages.h"
#include "data/dbi/dbi_commands.h"
#include "data/update/update_run.h"
#include "expr/eval/attribute_eval.h"
#include "files/save_as/save_as.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "props/describe.h"
#include "props/modify_result.h"
#include "render/print/print_dialog.h"
#include "render/print/printer_dc.h"

namespace {

// The answer of the four row edits (10 to 13) on a control whose tab count is not above 0,
// distinct from the -1 of a rolled back update.
constexpr int32_t kNoEditableColumn = -2;
constexpr LPARAM kLastRow = 99999999;

// Sends `code` about `button` with the event arguments `row + 1`, then
// `result` when `withResult`, then the button's name.
int32_t notifyButton(ReportObject* report, ObjectRecord* button, uint16_t code, bool withResult, int32_t result) {
  char* name = gfEventObjectName(report, button, 0);
  report->eventText = name;
  // The event row is 0-based and the host is told a 1-based one: 3 goes out as 4.
  gfEventSetArg(report, 1, report->buttonEventRow + 1);
  // The name follows the last number: argument 2 while the click can still be cancelled, argument
  // 3 once a result precedes it.
  int next = 2;
  if (withResult) gfEventSetArg(report, next++, result);
  gfEventSetArgText(report, next, name);
  return gfNotifyParent(report, code);
}

// What one action works with.
struct ActionContext {
  ReportObject* report;
  ObjectRecord* button;
  HWND window;
  DbiBlock* transaction;  // the block of a running statement, else the host's; may be null
};

// SendMessage returns only after the control's window procedure has answered, so each step is
// finished before the next and its answer can steer the action.
LRESULT sendSelf(const ActionContext& context, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(context.window, message, wParam, lParam);
}

void setRedraw(const ActionContext& context, bool on) { sendSelf(context, WM_SETREDRAW, on ? TRUE : FALSE); }

void repaint(const ActionContext& context) { InvalidateRect(context.window, nullptr, TRUE); }

bool inQueryMode(const ReportObject* report) { return (report->stateFlags & STATE_QUERY_MODE) != 0; }

bool hasEditableColumn(const ActionContext& context) { return sendSelf(context, GFM_TABCOUNT) > 0; }

// A button in the detail belongs to the row it was clicked in; from any other band delete and
// insert act on the current row.
bool inDetail(const ActionContext& context) { return context.button->band == context.report->detail; }

bool hasRows(const ActionContext& context) { return sendSelf(context, GFM_ROWCOUNT) != 0; }

// In query mode nothing is sent, and the answer is 0. The commit depends on the control holding
// rows afterwards, not on the answer.
int32_t retrieve(const ActionContext& context, WPARAM flag) {
  if (inQueryMode(context.report)) return 0;
  const auto answer = static_cast<int32_t>(sendSelf(context, GFM_RETRIEVE, flag));
  if (context.transaction != nullptr && hasRows(context)) dbiCommit(context.transaction);
  return answer;
}

// Cancels the fetch or statement the control runs and rolls the
// transaction back.
int32_t cancel(const ActionContext& context) {
  if (context.transaction == nullptr || !hasRows(context)) return 0;
  gfApiDbCancel(context.window);
  dbiRollback(context.transaction);
  return 0;
}

// Sort (8) and filter (9): the text message asks for no text; a refused
// text ends the action with 0.
int32_t reorder(const ActionContext& context, UINT setText, UINT apply) {
  // Tested before drawing is switched off, so a refusal leaves nothing to switch back on.
  if (sendSelf(context, setText) < 0) return 0;
  // Drawing stays off until the new order is recalculated, so no half-done state is painted.
  // Switching it on again paints nothing by itself, hence the repaint after it.
  setRedraw(context, false);
  const auto answer = static_cast<int32_t>(sendSelf(context, apply));
  gfApiRecalcAndRedraw(context.window);
  setRedraw(context, true);
  repaint(context);
  return answer;
}

LPARAM buttonRow(const ActionContext& context) { return context.report->buttonEventRow + 1; }

int32_t deleteRow(const ActionContext& context) {
  if (!hasEditableColumn(context)) return kNoEditableColumn;
  // Row 0 in the message means the current row; a detail button on 0-based row 3 sends 4.
  return static_cast<int32_t>(sendSelf(context, GFM_DELETEROW, 0, inDetail(context) ? buttonRow(context) : 0));
}

// Append (before == false) or insert a row and bring it into view.
int32_t addRow(const ActionContext& context, bool before) {
  if (!hasEditableColumn(context)) return kNoEditableColumn;
  // 0 asks for a new row after the last one; the other values put it before that row.
  LPARAM at = 0;
  if (before) at = inDetail(context) ? buttonRow(context) : sendSelf(context, GFM_GETROW);
  setRedraw(context, false);
  const auto row = static_cast<int16_t>(sendSelf(context, GFM_INSERTROW, 0, at));
  // An answer below 1 means there is no new row to scroll to. Drawing is restored outside this
  // block, so a failed insert does not leave the window frozen.
  if (row >= 1) {
    gfApiRecalcAndRedraw(context.window);
    sendSelf(context, GFM_SCROLLTOROW, 0, row);
    sendSelf(context, GFM_SCROLLFIRSTCOLUMN);
  }
  setRedraw(context, true);
  repaint(context);
  return row;
}

// Writes the rows through the update and settles the transaction on its
// answer: 1 committed, -1 rolled back, 0 when the report has no update
// table or there is no transaction or the control is in query mode.
int32_t update(const ActionContext& context) {
  if (!hasEditableColumn(context)) return kNoEditableColumn;
  if (context.transaction == nullptr || inQueryMode(context.report)) return 0;
  char* table = gfDescribe(context.window, "gridform.table.updatetable");
  // The answer is judged before it is freed below, since `table` must not be read after that. Both
  // null and a text starting with ? count as no update table.
  const bool updatable = table != nullptr && table[0] != '?';
  gfModFreeResult(context.window, table);
  if (!updatable) return 0;
  // Accepts the entry under edit first, so that it is among the rows the update writes.
  sendSelf(context, GFM_ACCEPTTEXT);
  if (gfUpdate(context.report, 0, 1) < 0) {
    dbiRollback(context.transaction);
    return -1;
  }
  dbiCommit(context.transaction);
  return 1;
}

int32_t saveRowsAs(const ActionContext& context) {
  // A refused entry ends here with 1, and the save message is not sent.
  if (sendSelf(context, GFM_ACCEPTTEXT) < 0) return 1;
  return static_cast<int32_t>(sendSelf(context, GFM_SAVEAS));
}

// A report that came from outside may not print at a click alone: the
// person sees the print dialog first and may cancel there.
int32_t print(const ActionContext& context) {
  if (gfPrintHasDefaultPrinter() == 0) return 0;
  return static_cast<int32_t>(sendSelf(context, context.report->untrustedContent != 0 ? GFM_PRINTSETUP : GFM_PRINT));
}

// Reads the present state from the report rather than remembering the last click, so the toggle
// stays right when something else changed the preview.
void togglePreview(const ActionContext& context) {
  if (gfPrintHasDefaultPrinter() == 0) return;
  const bool on = (context.report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  gfButtonModify(context.report, on ? "gridform.print.preview=no" : "gridform.print.preview=yes");
}

void toggleRulers(const ActionContext& context) {
  if (gfPrintHasDefaultPrinter() == 0 || (context.report->stateFlags & STATE_PRINT_PREVIEW) == 0) return;
  const bool shown = (context.report->stateFlags & STATE_PREVIEW_RULERS) != 0;
  gfButtonModify(context.report, shown ? "gridform.print.preview.rulers=no" : "gridform.print.preview.rulers=yes");
}

void toggleQueryMode(const ActionContext& context) {
  if (inQueryMode(context.report)) {
    gfButtonModify(context.report, "gridform.querymode=no");
    return;
  }
  setRedraw(context, false);
  gfButtonModify(context.report, "gridform.querymode=yes");
  setRedraw(context, true);
  repaint(context);
}

// Inside query mode this flips the sort flag. Outside it the sort is always asked for, and a sort
// flag already set first brings query mode back.
void querySort(const ActionContext& context) {
  ReportObject* report = context.report;
  const bool sortOn = (report->modeFlags & MODE_QUERY_SORT) != 0;
  setRedraw(context, false);
  if (inQueryMode(report)) {
    gfButtonModify(report, sortOn ? "gridform.querysort=no" : "gridform.querysort=yes");
  } else {
    if (sortOn) gfButtonModify(report, "gridform.querymode=yes");
    gfButtonModify(report, "gridform.querysort=yes");
  }
  setRedraw(context, true);
  repaint(context);
}

void queryClear(const ActionContext& context) {
  setRedraw(context, false);
  gfButtonModify(context.report, "gridform.querysort=no");
  gfButtonModify(context.report, "gridform.queryclear=yes");
  setRedraw(context, true);
  repaint(context);
}

// The steps without an answer of their own report 0, as do 0 itself and numbers outside 1 to 20
// such as -1 or 21.
int32_t perform(const ActionContext& context, int32_t action) {
  switch (action) {
    case 1: return retrieve(context, 1);
    case 2: return retrieve(context, 0);
    case 3: return cancel(context);
    case 4: return static_cast<int32_t>(sendSelf(context, GFM_SCROLLNEXTPAGE));
    case 5: return static_cast<int32_t>(sendSelf(context, GFM_SCROLLPRIORPAGE));
    case 6: return static_cast<int32_t>(sendSelf(context, GFM_SCROLLTOROW, 0, 1));
    case 7: return static_cast<int32_t>(sendSelf(context, GFM_SCROLLTOROW, 0, kLastRow));
    case 8: return reorder(context, GFM_SETSORT, GFM_SORT);
    case 9: return reorder(context, GFM_SETFILTER, GFM_FILTER);
    case 10: return deleteRow(context);
    case 11: return addRow(context, false);
    case 12: return addRow(context, true);
    case 13: return update(context);
    case 14: return saveRowsAs(context);
    case 15: return print(context);
    case 16: togglePreview(context); return 0;
    case 17: toggleRulers(context); return 0;
    case 18: toggleQueryMode(context); return 0;
    case 19: querySort(context); return 0;
    case 20: queryClear(context); return 0;
    default: return 0;
  }
}

}  // namespace

void gfButtonModify(ReportObject* report, const char* text) { gfPrintModifyKeepingState(report->window, text); }

int32_t gfButtonAction(ReportObject* report, ObjectRecord* button) {
  const auto* record = objectAs<ButtonObject>(button);
  if (record == nullptr) return 0;
  // Evaluated before the host is told, so nothing the host does while answering changes which
  // action runs.
  const int32_t action = gfEvalInteger(report, record->action);
  TableRecord* table = report->table;
  DbiBlock* transaction = nullptr;
  // The block of a running statement wins over the host's, so commit and rollback settle the work
  // under way.
  if (table != nullptr) transaction = table->blockInUse != nullptr ? table->blockInUse : table->transaction;
  const bool notify = (record->flags & BUTTONFLAG_SUPPRESS_EVENTS) == 0;
  if (notify) {
    if (const int32_t cancelled = notifyButton(report, button, GFN_BUTTONCLICKING, false, 0)) return cancelled;
  }
  const int32_t result = perform(ActionContext{report, button, report->window, transaction}, action);
  // With events suppressed the action has run but its result is dropped: the caller gets 0
  // whatever came of it.
  if (!notify) return 0;
  return notifyButton(report, button, GFN_BUTTONCLICKED, true, result);
}
