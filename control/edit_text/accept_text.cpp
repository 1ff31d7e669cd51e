// Accepting edited text into the current item: the checks that end early,
// the conversion, GFN_ITEMCHANGED, the store and its repaint, and the
// query-mode form that stores a criterion.
#include "control/edit_text/accept_text.h"

#include <cstring>
#include <string>

#include "control/edit_text/current_item.h"
#include "control/edit_text/edit_convert.h"
#include "control/edit_text/edit_options.h"
#include "control/edit_text/item_error.h"
#include "control/edit_text/item_text.h"
#include "control/helpers/event_object_name.h"
#include "control/helpers/message_readers.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "data/query/query_parse.h"
#include "data/recalculation.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "data/sharing/data_sharing.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/paint/paint.h"
#include "render/layout_recalc.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// The current item: its column object, its row (from 0) and its table
// column number.
struct Item {
  ColumnObject* column = nullptr;
  int32_t row = -1;
  int16_t number = 0;
};

// The current item, or false when there is none inside the rows.
bool currentItem(ReportObject* control, Item* item) {
  TableRecord* table = control->table;
  if (table == nullptr || table->currentCellColumnCount == 0) return false;
  auto* column = const_cast<ColumnObject*>(gfCtlCurrentColumn(table));
  if (column == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return false;
  item->column = column;
  item->row = table->currentRow + column->rowInDetail;
  item->number = column->columnId;
  return item->row >= 0 && item->row < table->primary.count;
}

// The control's window before host code may run (notifications, message
// boxes): afterwards the record is used only while the control survived,
// since a host that destroys the control frees the record with it.
class Watch {
 public:
  explicit Watch(const ReportObject* control)
      : window_(control->window), held_(window_ != 0 && gfCtlHoldsRecord(window_, control)) {}
  bool gone(const ReportObject* control) const { return !gfCtlSurvived(window_, held_, control); }

 private:
  HWND window_;
  bool held_;
};

char* copyOf(ReportObject* control, const char* text) {
  return text != nullptr ? shStrDup(control->heap, text, control->allocTag) : nullptr;
}

// A handed-over text "null!" (any case), or empty in a nil-is-null column,
// is the null value.
char* givenText(ReportObject* control, const ColumnObject* column, char* text) {
  if (text == nullptr) return nullptr;
  const bool empty = text[0] == '\0' && gfEditNilIsNull(control, column);
  if (!empty && lstrcmpi(text, "null!") != 0) return text;
  shPoolFree(control->heap, text);
  return nullptr;
}

bool rowRefusesText(const ReportObject* control, int32_t row) {
  const RowStatus* status = control->table->primary.rows[row]->status;
  return status != nullptr && (status->flags & ROWFLAG_BEING_REMOVED) != 0;
}

// What the host answered to GFN_ITEMCHANGED: its reply (0 when it was not
// sent), whether the rows were replaced meanwhile, and whether the control
// is gone.
struct ChangeAnswer {
  int32_t reply = 0;
  bool dropped = false;
  bool gone = false;
};

// GFN_ITEMCHANGED with the text, the row and the column's event name when
// the host asked for it and it is not already being sent.
ChangeAnswer notifyItemChanged(ReportObject* control, const Item& item, const char* text, const Watch& watch) {
  ChangeAnswer answer;
  if ((control->eventMask & GFMASK_ITEMCHANGED) == 0 || control->itemChangedSending != 0) return answer;
  char* name = gfEventObjectName(control, &item.column->head, item.number);
  control->eventText = name;
  gfEventSetArg(control, 1, item.row + 1);
  gfEventSetArgText(control, 2, name);
  gfEventSetArgText(control, 3, text);
  const uint32_t generation = control->dataGeneration;
  control->itemChangedSending = 1;
  const char* const accepting = control->pendingValidationText;
  control->pendingValidationText = text;
  answer.reply = gfNotifyParent(control, GFN_ITEMCHANGED);
  answer.gone = watch.gone(control);
  if (answer.gone) return answer;
  control->pendingValidationText = accepting;
  control->itemChangedSending = 0;
  answer.dropped = control->dataGeneration != generation;
  return answer;
}

// A host that refused the value with reply 1: the value's text goes through
// the item-error path, and the value is let go. 1 when that drops the value
// quietly, else 0.
int16_t hostRefused(ReportObject* control, const Item& item, void* value, const Watch& watch) {
  const uint8_t type = control->table->columns[item.number].type;
  char* shown = gfRowFormatValue(control, value, type, &item.column->head);
  const int16_t result = gfEditItemError(control, shown, &item.column->head, item.row, item.number, 0);
  if (watch.gone(control)) return 0;
  if (result == GF_ITEMERROR_ACCEPT) shPoolFree(control->heap, shown);
  shPoolFree(control->heap, value);
  return result == GF_ITEMERROR_DROP ? 1 : 0;
}

// A column that grows with its text in an autosizing detail band lays the
// report out again from the item's row down.
void relayoutAutosize(ReportObject* control, const Item& item) {
  BandRecord* detail = control->detail;
  if (item.column->head.band != detail || detail == nullptr || detail->heightAutosize == 0) return;
  if ((item.column->head.flags & OBJFLAG_HEIGHT_AUTOSIZE) == 0) return;
  gfLayoutRecalc(control, 0);
  RECT row{};
  if (control->window != 0 && gfRowObjectRect(control, &row, item.row, nullptr, 0) != 0) {
    const RECT below{0, row.top, control->clientWidth, control->clientHeight};
    InvalidateRect(control->window, &below, TRUE);
  }
  gfUpdateScrollBars(control);
  gfVisibleRows(control);
}

void store(ReportObject* control, const Item& item, void* value) {
  TableRecord* table = control->table;
  const ExprDependency* dependents = table->columns[item.number].dependents;
  gfInvalidateDependents(control, dependents, item.row);
  tblSetValue(control, item.row, item.number, value);
  tblRefreshAndRedraw(control);
  gfInvalidateDependents(control, dependents, item.row);
  if (control->sparseObjectCount > 0) gfRowInvalidateWithNext(control, item.row);
  relayoutAutosize(control, item);
  control->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
  if (table->shareList != nullptr || table->owningWindow != 0) {
    HWND owner = table->owningWindow != 0 ? table->owningWindow : control->window;
    gfShareNotifyChange(owner, control->window, item.row, item.number);
  }
}

// The required test of an item the person left untouched: 1 when the cell
// may be left, 0 when a required column holds null and stays refused.
int16_t untouchedItem(ReportObject* control, const Item& item) {
  if (!gfEditRequired(control, item.column)) return 1;
  if (gfEditStoredValue(control, item.row, item.number) != nullptr) return 1;
  const int16_t result = gfEditItemError(control, nullptr, &item.column->head, item.row, item.number, 1);
  return result == GF_ITEMERROR_DROP ? 1 : 0;
}

// A changed item: `text` (owned) or null is converted, offered to the host
// and stored.
int16_t acceptChanged(ReportObject* control, const Item& item, char* text, const Watch& watch) {
  const bool textGiven = text != nullptr;
  char* eventCopy = copyOf(control, text);
  int16_t ok = 1;
  void* value = gfEditConvertText(control, text, item.row, item.number, gfCurItemSlot(control), &ok);
  if (watch.gone(control)) return 0;
  if (value == nullptr) {
    const bool keepsNull = gfEditStoredValue(control, item.row, item.number) == nullptr ||
                           gfEditRequired(control, item.column);
    if (textGiven || ok == 0 || keepsNull) {
      if (ok == 1) control->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
      shPoolFree(control->heap, eventCopy);
      return ok;
    }
  }
  const ChangeAnswer answer = notifyItemChanged(control, item, eventCopy, watch);
  if (answer.gone) return 0;
  shPoolFree(control->heap, eventCopy);
  if (answer.reply == 1) return hostRefused(control, item, value, watch);
  if (answer.reply == 2 || answer.dropped) {
    shPoolFree(control->heap, value);
    control->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
    return 1;
  }
  store(control, item, value);
  return 1;
}

bool isQueryKeyword(const char* text) {
  for (const char* word : {"and", "or", "in", "like"}) {
    if (lstrcmpi(text, word) == 0) return true;
  }
  return false;
}

// A criteria text that is one of the query words alone, quoted so that it
// is read as a value. Takes `text`.
char* quotedKeyword(ReportObject* control, char* text) {
  if (text == nullptr || !isQueryKeyword(text)) return text;
  const std::string quoted = std::string("'") + text + "'";
  shPoolFree(control->heap, text);
  return copyOf(control, quoted.c_str());
}

}  // namespace

int16_t gfAcceptText(ReportObject* control, char* text) {
  Item item;
  const bool noEdit = (control->stateFlags & (STATE_READONLY | STATE_QUERY_NO_ACCEPT)) != 0;
  if (noEdit || !currentItem(control, &item)) {
    shPoolFree(control->heap, text);
    return 1;
  }
  if ((control->stateFlags & STATE_QUERY_MODE) != 0) return gfEditAcceptQueryText(control, text, item.number, item.row);
  if (rowRefusesText(control, item.row)) {
    shPoolFree(control->heap, text);
    return 1;
  }
  text = text != nullptr ? givenText(control, item.column, text) : gfEditGetText(control);
  if ((control->editMarks & EDITMARK_TEXT_CHANGED) == 0) {
    shPoolFree(control->heap, text);
    return untouchedItem(control, item);
  }
  return acceptChanged(control, item, text, Watch(control));
}

int16_t gfEditAcceptQueryText(ReportObject* control, char* text, int16_t column, int32_t row) {
  Item item;
  if ((control->stateFlags & STATE_QUERY_NO_ACCEPT) != 0 || !currentItem(control, &item)) {
    shPoolFree(control->heap, text);
    return 1;
  }
  if (text != nullptr) {
    text = givenText(control, item.column, text);
  } else {
    text = gfEditGetText(control);
    if ((control->editMarks & EDITMARK_TEXT_CHANGED) == 0) {
      shPoolFree(control->heap, text);
      return 1;
    }
  }
  text = quotedKeyword(control, text);
  const Watch watch(control);
  if (gfQuerySetCriterion(control, text, column, row) != 0) {
    const int16_t result = gfEditItemError(control, text, &item.column->head, row, column, 0);
    if (watch.gone(control)) return 0;
    if (result != GF_ITEMERROR_ACCEPT) return result == GF_ITEMERROR_DROP ? 1 : 0;
  }
  const Item criteria{item.column, row, column};
  const ChangeAnswer answer = notifyItemChanged(control, criteria, text, watch);
  if (answer.gone) return 0;
  if (answer.reply == 1) {
    const int16_t result = gfEditItemError(control, text, &item.column->head, row, column, 0);
    if (watch.gone(control)) return 0;
    if (result == GF_ITEMERROR_ACCEPT) shPoolFree(control->heap, text);
    return result == GF_ITEMERROR_DROP ? 1 : 0;
  }
  if (answer.reply == 2 || answer.dropped) {
    shPoolFree(control->heap, text);
    control->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
    return 1;
  }
  const ExprDependency* dependents = control->table->columns[column].dependents;
  tblSetValue(control, row, column, text);
  gfInvalidateDependents(control, dependents, row);
  relayoutAutosize(control, criteria);
  control->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
  return 1;
}
