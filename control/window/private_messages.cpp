// The private messages of a control: their parameters, the wrappers each one
// runs under, and their results.
#include <algorithm>
#include <cstring>

#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/message_wrappers.h"
#include "control/window/part_dispatch.h"
#include "control/window/window_proc.h"
#include "data/filter/row_filter.h"
#include "data/insert/row_insert.h"
#include "data/retrieval.h"
#include "data/row_records.h"
#include "data/sort/row_sort.h"
#include "data/table_reset.h"
#include "files/import/import.h"
#include "files/save_as/save_as.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"

namespace {

// Answers a control's private messages. gfWinPrivateMessage first tries the message as a
// navigation, then picks a case that reads the record directly, calls a local helper or passes the
// message to another dispatcher. Messages that change rows go first to the control that owns the
// rows, if there is one; otherwise they run inside the nested context, and the controls sharing
// the rows are refreshed where the message calls for it. Row numbers in parameters and answers
// mostly count from 1, while the record's own positions count from 0.
constexpr uint8_t kNestedOwnBuffers = 0x04;

bool isCrosstab(const ReportObject* report) { return report->processing == PROCESSING_CROSSTAB; }

// The first visible row from 1 of the control a navigation acted on, 0 when
// none is visible.
LRESULT firstVisibleRow(const ReportObject* report) {
  // The stored position is 0-based with a negative value for no visible row, so position 0 is
  // reported as row 1 and 0 stays free to mean none.
  if (report->table == nullptr || report->table->firstRowOnPage < 0) return 0;
  return report->table->firstRowOnPage + 1;
}

// A nested child's navigation moves its parent control.
LRESULT navigate(ReportObject* report, int code, int32_t row) {
  // The answer also comes from the target, so a message sent to a nested child reports the first
  // visible row of its parent.
  ReportObject* target = gfWinIsNestedChild(report) ? report->nestedLink->parent : report;
  if (target->table == nullptr) return 0;
  gfWinNavigate(target, code, row);
  return firstVisibleRow(target);
}

// Returns 0 for a message that is no navigation. gfWinPrivateMessage tests the result for nonzero,
// so a navigation code of 0 would never be carried out.
int navigationCode(UINT message) {
  switch (message) {
    case GFM_SCROLLTOROW: return GF_NAV_TO_ROW;
    case GFM_SCROLLNEXTROW: return GF_NAV_NEXT_ROW;
    case GFM_SCROLLPRIORROW: return GF_NAV_PRIOR_ROW;
    case GFM_SCROLLNEXTPAGE: return GF_NAV_NEXT_PAGE;
    case GFM_SCROLLPRIORPAGE: return GF_NAV_PRIOR_PAGE;
    case GFM_SCROLLFIRSTROW: return GF_NAV_FIRST_ROW;
    case GFM_SCROLLFIRSTCOLUMN: return GF_NAV_FIRST_COLUMN;
    case GFM_SCROLLLASTROW: return GF_NAV_LAST_ROW;
    case GFM_SCROLLLASTCOLUMN: return GF_NAV_LAST_COLUMN;
    case GFM_SETCOLUMN: return GF_NAV_TO_COLUMN;
    default: return 0;
  }
}

// A row-changing message: S, then N with the rows saved back, the change,
// and R.
template <typename Change>
LRESULT changeRows(ReportObject* report, UINT message, WPARAM wParam, LPARAM lParam, bool refresh, Change&& change) {
  LRESULT result = 0;
  // Forwarding comes before anything else: once the owner has taken the message, neither the
  // change nor the refresh runs here, and the owner's answer is returned as it is.
  if (gfWinToDataOwner(report, message, wParam, lParam, &result)) return result;
  return gfWinNested(report, true, [&]() -> LRESULT {
    // The answer is kept while the sharing controls are refreshed. The refresh runs inside the
    // nested context, before the changed rows are saved back into the parent row.
    const LRESULT changed = change();
    if (refresh) gfWinRefreshSharing(report);
    return changed;
  });
}

LRESULT retrieve(ReportObject* report, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (gfWinToDataOwner(report, GFM_RETRIEVE, wParam, lParam, &result)) return result;
  const bool nested = gfWinIsNestedChild(report);
  return gfWinNested(report, true, [&]() -> LRESULT {
    if (!nested) return tblRetrieve(report, static_cast<int16_t>(wParam), static_cast<int32_t>(lParam));
    NestedLink* link = report->nestedLink;
    const uint8_t flags = link->flags;
    link->flags |= kNestedOwnBuffers;
    // The own-buffers bit is set just for this call, and then the whole saved byte is put back:
    // flags of 0x01 become 0x05 during the retrieval and 0x01 again afterwards, and a bit that was
    // already set stays set. Other changes made to these flags during the call are lost as well. A
    // nested child passes 1 here in place of the sender's wParam.
    const int retrieved = tblRetrieve(report, 1, static_cast<int32_t>(lParam));
    link->flags = flags;
    return retrieved;
  });
}

LRESULT deleteRow(ReportObject* report, WPARAM wParam, LPARAM lParam) {
  if (isCrosstab(report)) return 0;
  // Row 0 stands for the current row, and the owner of the rows has a current row of its own. The
  // number is therefore settled here first: with row 7 current in this control, the owner is asked
  // to delete row 7, not its own current row.
  if (report->table != nullptr && report->table->owningWindow != 0 && lParam == 0) {
    lParam = gfWinHelpersDispatch(report, report->window, GFM_GETROW, 0, 0);
  }
  return changeRows(report, GFM_DELETEROW, wParam, lParam, true,
                    [&]() -> LRESULT { return gfWinDeleteRow(report, static_cast<int32_t>(lParam)); });
}

RowViewState* currentRowView(ReportObject* report) {
  TableRecord* table = report->table;
  // A current row of -1, or one past the end of the primary rows, gives null, so callers need no
  // bounds check of their own.
  if (table == nullptr || table->currentRow < 0 || table->currentRow >= table->primary.count) return nullptr;
  return table->primary.rows[table->currentRow]->status->views[table->viewIndex];
}

// The selected mark of the row at the current-row position moves with that
// position, not with the row.
LRESULT sortRows(ReportObject* report) {
  // Example: row A is current and selected at position 2, and the sort puts row B there. A loses
  // the mark before the sort and B receives it afterwards. The view has to be looked up again
  // because the first pointer still belongs to A.
  RowViewState* before = currentRowView(report);
  const bool selected = before != nullptr && (before->viewFlags & VIEWFLAG_SELECTED) != 0;
  if (selected) before->viewFlags &= static_cast<uint8_t>(~VIEWFLAG_SELECTED);
  const int sorted = gfSortRows(report);
  if (RowViewState* after = selected ? currentRowView(report) : nullptr) after->viewFlags |= VIEWFLAG_SELECTED;
  return sorted;
}

LRESULT insertRow(ReportObject* report, LPARAM lParam) {
  if (isCrosstab(report)) return 0;
  LRESULT result = 0;
  // The owner is sent a wParam of 0; only the row in lParam matters for an insert.
  if (gfWinToDataOwner(report, GFM_INSERTROW, 0, lParam, &result)) return result;
  return gfWinNested(report, true, [&]() -> LRESULT {
    const int32_t row = gfInsertRow(report, static_cast<int32_t>(lParam));
    // This condition is why the insert does not go through changeRows: the query-mode flag is
    // tested after the row has gone in, and sharing controls are not refreshed while it is set.
    if ((report->stateFlags & STATE_QUERY_MODE) == 0) gfWinRefreshSharing(report);
    return row;
  });
}

// The member pointer selects the buffer, so one function serves both the primary and the filtered
// count. Counting runs in the nested context to get the rows of the child's current parent row,
// and nothing is saved back because nothing changes.
LRESULT countOf(ReportObject* report, const RowBuffer TableRecord::*buffer) {
  return gfWinNested(report, false, [&]() -> LRESULT {
    return report->table != nullptr ? (report->table->*buffer).count : 0;
  });
}

LRESULT clickedColumn(const ReportObject* report) {
  // Yields null when the clicked object is not a column, and the answer is then 0.
  const auto* column = objectAs<ColumnObject>(report->clickedObject);
  return column != nullptr ? column->columnId : 0;
}

LRESULT buttonEvent(const ReportObject* report, WPARAM size, LPARAM buffer) {
  const ObjectRecord* object = report->buttonEventObject;
  if (size > 0 && buffer != 0 && object != nullptr && object->name != nullptr) {
    auto* out = reinterpret_cast<char*>(buffer);
    // The size includes the terminating zero: a size of 4 and the name "amount" give "amo". With a
    // size of 0, no buffer or no named object, the buffer is left as it was, so a caller should
    // clear it beforehand.
    const size_t length = std::min<size_t>(std::strlen(object->name), size - 1);
    std::memcpy(out, object->name, length);
    out[length] = '\0';
  }
  // The row is returned whether or not a name was copied; the stored row counts from 0, the answer
  // from 1.
  return report->buttonEventRow + 1;
}

LRESULT mnemonic(ReportObject* report, HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT taken = gfWinInputDispatch(report, window, GFM_MNEMONIC, wParam, lParam);
  // The flag is cleared after the dispatch whether or not an object took the character, so it
  // cannot outlast this message. The focus moves here only when the character was taken.
  report->controlFlags &= ~CTLFLAG_EAT_SYSCOMMAND;
  if (taken == 0) return 0;
  SetFocus(window);
  return 1;
}

LRESULT resetTransaction(ReportObject* report, HWND window, LPARAM lParam) {
  auto* transaction = reinterpret_cast<DbiBlock*>(lParam);
  // The control's own connection and those of its nested instances are checked separately, since a
  // composite report may hold instances on this transaction without using it itself.
  if (report->table != nullptr && report->table->transaction == transaction) {
    gfWinRowApiDispatch(report, window, GFM_RESETTRANSOBJECT, 0, lParam);
  }
  if ((report->modeFlags & MODE_HAS_NESTED) != 0 && report->processing == PROCESSING_COMPOSITE) {
    gfWinResetNestedTrans(report, transaction);
  }
  return 0;
}

LRESULT print(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A nested child is not printed on its own; -1 sets this refusal apart from the 0 of a cancelled
  // set-up dialog.
  if (gfWinIsNestedChild(report)) return -1;
  if (message == GFM_PRINTSETUP && gfWinPrintDispatch(report, window, message, wParam, lParam) != 1) return 0;
  const LRESULT printed = gfWinPrintDispatch(report, window, GFM_PRINT, wParam, lParam);
  // Only a rich-text control passes on the result of printing. For the others 0 does not tell a
  // finished print from one that was not confirmed.
  return report->processing == PROCESSING_RICH_TEXT ? printed : 0;
}

}  // namespace

LRESULT gfWinPrivateMessage(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const int code = navigationCode(message)) {
    // GFM_SETCOLUMN carries its column in wParam, while the other navigations take lParam, which
    // holds the row for GFM_SCROLLTOROW.
    return navigate(report, code, static_cast<int32_t>(message == GFM_SETCOLUMN ? wParam : lParam));
  }
  switch (message) {
    case GFM_REFRESHEDIT:
      gfWinRefreshEdit(report);
      return 0;
    case GFM_PRINT:
    case GFM_PRINTSETUP:
      return print(report, window, message, wParam, lParam);
    case GFM_RESERVED518:
    case GFM_RESERVED552:
      return 0;
    case GFM_SAVEAS:
      // Saving to a file only reads the rows, so the nested context is left without writing them
      // back.
      return gfWinNested(report, false, [&]() -> LRESULT { return gfSaveAsMessage(report, wParam, lParam); });
    case GFM_RETRIEVE:
      return retrieve(report, wParam, lParam);
    case GFM_DELETEROW:
      return deleteRow(report, wParam, lParam);
    case GFM_SORT:
      return changeRows(report, message, wParam, lParam, true, [&]() -> LRESULT { return sortRows(report); });
    case GFM_FILTER:
      return changeRows(report, message, wParam, lParam, true, [&]() -> LRESULT { return applyFilter(report, 1, 1); });
    case GFM_RESET:
      // Sharing controls are not refreshed from here after a reset, unlike after a sort or a
      // filter.
      return changeRows(report, message, wParam, lParam, false, [&]() -> LRESULT { return tblReset(report); });
    case GFM_INSERTROW:
      return insertRow(report, lParam);
    case GFM_SETSORT:
    case GFM_SETFILTER:
    case GFM_IMPORT:
    case GFM_GETSQLSELECT:
    case GFM_RESERVED53C:
    case GFM_RESERVED53D:
    case GFM_RESERVED53E:
    case GFM_SETTYPEDROWS:
    case GFM_SETFONTMETRICS:
    case GFM_SETCALLBACK:
      // These go to the data handler by window, without the owner or nested wrappers of this
      // function.
      return gfWinDataMessage(window, message, wParam, lParam);
    case GFM_GETROW:
    case GFM_GETCOLUMN:
    case GFM_GETSELECTEDROW:
    case GFM_GETEDITHWND:
    case GFM_GETGRAPHOBJECT:
    case GFM_GETCHILD:
      // Passed straight to the readers, without entering a nested context; the two counts further
      // down do enter it.
      return gfWinHelpersDispatch(report, window, message, wParam, lParam);
    case GFM_ROWCOUNT:
      return countOf(report, &TableRecord::primary);
    case GFM_FILTEREDCOUNT:
      return countOf(report, &TableRecord::filtered);
    case GFM_DELETEDCOUNT:
    case GFM_MODIFIEDCOUNT:
      return gfWinNested(report, false,
                         [&]() -> LRESULT { return gfWinHelpersDispatch(report, window, message, wParam, lParam); });
    case GFM_SETTABORDER:
    case GFM_GETBORDERSTYLE:
    case GFM_SETBORDERSTYLE:
      return gfWinColumnApiDispatch(report, window, message, wParam, lParam);
    case GFM_SELECTROW:
      // Runs in the child's context but does not save the rows on leaving. The two row messages
      // below run without the context.
      return gfWinNested(report, false,
                         [&]() -> LRESULT { return gfWinRowApiDispatch(report, window, message, wParam, lParam); });
    case GFM_ISSELECTED:
    case GFM_SETROWINDICATOR:
      return gfWinRowApiDispatch(report, window, message, wParam, lParam);
    case GFM_GETCLICKEDCOLUMN:
      return clickedColumn(report);
    case GFM_GETCLICKEDROW:
      return report->clickedRow;
    case GFM_ACCEPTTEXT:
    case GFM_CLOSEDROPDOWN:
      return gfWinEventsDispatch(report, window, message, wParam, lParam);
    case GFM_GETSYSCHAR:
      return report->pendingSysChar;
    case GFM_MNEMONIC:
      return mnemonic(report, window, wParam, lParam);
    case GFM_RESETTRANSOBJECT:
      return resetTransaction(report, window, lParam);
    case GFM_PRINTCANCEL:
      return gfWinPrintDispatch(report, window, message, wParam, lParam);
    case GFM_OLESAVEITEM:
    case GFM_OLEDEACTIVATE:
      // The dispatcher's result is dropped, so the sender gets 0 whether or not there was anything
      // to deactivate.
      gfWinOleDispatch(report, window, message, wParam, lParam);
      return 0;
    case GFM_ISDDGFANCESTOR:
      return gfWinCompositeDispatch(report, window, message, wParam, lParam);
    case GFM_TABCOUNT:
      return report->table != nullptr ? report->table->currentCellColumnCount : 0;
    case GFM_NESTEDROWCOUNT:
      return report->table != nullptr ? report->table->primary.nestedRowCounter : 0;
    case GFM_GETBUTTONEVENT:
      return buttonEvent(report, wParam, lParam);
    case GFM_ISNOACTIVATE:
      return (report->windowStyle & GFCS_DROPDOWN_CHILD) != 0 ? 1 : 0;
    default:
      // A message that is neither a navigation nor listed above gets the default window handling.
      return DefWindowProc(window, message, wParam, lParam);
  }
}
