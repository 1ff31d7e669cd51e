// Passing new rows, replaced buffers and changed values on to the controls
// that share them.
#include "data/sharing/data_sharing.h"

#include "control/api/api_lookup.h"
#include "control/cursor/current_cell.h"
#include "control/edit/edit_load.h"
#include "control/edit_text/accept_text.h"
#include "control/edit_text/current_item.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "control/window/control_style.h"
#include "data/graph_layer.h"
#include "data/groups/group_breaks.h"
#include "data/query/query_mode_aside.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/layout_recalc.h"
#include "render/units.h"
#include "runtime/containers/list.h"

namespace {

// The window property of a drop-down child naming the control it serves.
constexpr const char* kDropDownOwnerProperty = "gfprop";

// The count, capacity and row array of `from`; a secondary keeps its own
// nested row counter.
void mirrorBuffer(RowBuffer* to, const RowBuffer& from) {
  // Only the pointer is copied, so both tables stand on one row array. A copy is out of date as
  // soon as the source's count or array changes, until it is mirrored again.
  to->count = from.count;
  to->capacity = from.capacity;
  to->rows = from.rows;
}

void mirrorBuffers(TableRecord* to, const TableRecord& from) {
  mirrorBuffer(&to->primary, from.primary);
  mirrorBuffer(&to->filtered, from.filtered);
  mirrorBuffer(&to->deleted, from.deleted);
}

// Calls visit(secondary) for the control of every window of the share list.
template <typename Visit>
void forEachSecondary(TableRecord* table, Visit visit) {
  ShList* list = table->shareList;
  // The list has one cursor, which the walk moves. It is put back at the end, so a caller that is
  // itself in the middle of walking this list carries on where it was.
  ShListNode* cursor = shListGetCursor(list);
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    ReportObject* secondary = gfApiControlFromHwnd(gfShareListWindow(item));
    if (secondary != nullptr && secondary->table != nullptr) {
      // A visit may walk the same list and move the cursor, so the place is kept and set again
      // before shListNext. For the same reason a visit must not take entries out of the list.
      ShListNode* at = shListGetCursor(list);
      visit(secondary);
      shListSetCursor(list, at);
    }
  }
  shListSetCursor(list, cursor);
}

// A drop-down child repaints, in the control it serves, the detail column
// whose drop-down report it is.
void repaintDropDownOwner(ReportObject* child) {
  if ((child->windowStyle & GFCS_DROPDOWN_CHILD) == 0 || child->window == 0) return;
  const auto owner = static_cast<HWND>(GetProp(child->window, kDropDownOwnerProperty));
  ReportObject* parent = gfApiControlFromHwnd(owner);
  if (parent == nullptr || parent->detail == nullptr) return;
  for (ObjectRecord* object = parent->detail->firstObject; object != nullptr; object = object->next) {
    const auto* column = objectAs<ColumnObject>(object);
    // Only the edit style is tested, so a parent with several columns of this style has each of
    // them repainted. The changed row number counts the child's rows and means nothing in the
    // parent, so -1 is passed in its place.
    if (column != nullptr && (column->editStyle & EDITSTYLE_CODE_MASK) == EDITSTYLE_DDGF) {
      gfExprInvalidateObject(parent, object, -1, 1);
    }
  }
}

// An autosized detail row may have changed height: lay out again and
// repaint from the row's new top down.
void relayoutFromRow(ReportObject* control, const ObjectRecord* object, int32_t row) {
  BandRecord* detail = control->detail;
  if (object->band != detail || detail->heightAutosize == 0 || (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) == 0) return;
  // The layout has to run before the row's top is read below, or the repaint could start from an
  // outdated position.
  gfLayoutRecalc(control, 0);
  const TableRecord* table = control->table;
  // A row at or beyond the count has no view state; the repaint then starts from top 0.
  const RowViewState* state = row < table->primary.count ? table->primary.rows[row]->status->views[table->viewIndex]
                                                         : nullptr;
  const int32_t top = gfUnitsDocToWindowY(control, detail, state != nullptr ? state->top : 0, 1);
  const RECT below{0, top, control->clientWidth, control->clientHeight};
  if (control->window != 0 && (control->stateFlags & STATE_REDRAW_OFF) == 0) InvalidateRect(control->window, &below, TRUE);
  gfVisibleRows(control);
}

void notifyOne(ReportObject* control, int32_t row, int16_t column) {
  TableRecord* table = control->table;
  repaintDropDownOwner(control);
  // Value columns count from 1, so with a slotCount of 3 only 1 and 2 pass. The drop-down's parent
  // has been repainted by now, even when the column is refused here.
  if (column < 1 || column >= table->slotCount) return;
  // The in-place edit of the changed cell shows the new value, and an old
  // typed text no longer counts as pending.
  if (gfCurItemIs(control, row, column)) gfEditRefresh(control);
  ObjectRecord* object = table->columns[column].object;
  gfExprInvalidateObject(control, object, row, 1);
  tblRefreshAndRedraw(control);
  gfInvalidateDependents(control, table->columns[column].dependents, row);
  // Whether the next row suppresses a repeated value depends on this row's value, so that row has
  // to be repainted too.
  if (control->sparseObjectCount > 0) gfRowInvalidateWithNext(control, row);
  if (object != nullptr) relayoutFromRow(control, object, row);
}

}  // namespace

// Expects the row to stand in the primary's buffer already, with a view array that has room for
// each secondary's view index: the loop writes into that array and does not grow it.
void gfShareAddRow(ReportObject* primary, int32_t row) {
  TableRecord* table = primary->table;
  if (table->shareList == nullptr) return;
  // Criteria rows being made are no data rows.
  if ((primary->stateFlags & STATE_QUERY_BUILDING) != 0) return;
  const QueryModeAside aside(primary);
  RowBuffer* buffer = &table->primary;
  forEachSecondary(table, [&](ReportObject* secondary) {
    // The append may have moved the array, so the secondary takes the new one before its row
    // position is worked out.
    mirrorBuffer(&secondary->table->primary, *buffer);
    const int view = secondary->table->viewIndex;
    RowViewState* state = tblNewViewState(primary, secondary);
    state->top = tblRowTopAfterPrevious(secondary, buffer->rows, row, view, state->height);
    buffer->rows[row]->status->views[view] = state;
  });
}

// Takes nothing but the three buffers from `primary`, which lets detachOne pass a table with its
// buffers emptied for the moment to make a control show no rows. The buffers are mirrored first,
// as the aggregates, groups and layout that follow are worked out from them.
void gfShareRefreshView(HWND window, TableRecord* primary) {
  ReportObject* control = gfApiControlFromHwnd(window);
  if (control == nullptr || control->table == nullptr) return;
  mirrorBuffers(control->table, *primary);
  gfRefreshComputed(control);
  gfRecomputeGroups(control);
  gfLayoutRecalc(control, 0);
  gfVisibleRows(control);
  gfUpdateScrollBars(control);
  // Without rows the current row becomes -1; the current column is kept either way.
  gfSetCurrentCell(control, control->table->primary.count > 0 ? 0 : -1, control->table->currentColumn, 0);
  gfResetReportGraphs(control);
  if ((control->modeFlags & MODE_HAS_OLE) != 0) ztoleRefreshReportObjects(window, 0);
  SendMessage(window, WM_VSCROLL, SB_TOP, 0);
  InvalidateRect(window, nullptr, TRUE);
}

void gfShareRefreshViews(ReportObject* control) {
  TableRecord* table = control->table;
  if (table == nullptr || table->shareList == nullptr) return;
  // Query mode is left first, so that the secondaries receive the data rows and not the criteria
  // rows.
  const QueryModeAside aside(control);
  forEachSecondary(table, [&](ReportObject* secondary) { gfShareRefreshView(secondary->window, table); });
}

void gfSharePushBuffers(ReportObject* primary) {
  TableRecord* table = primary->table;
  if (table == nullptr || table->shareList == nullptr) return;
  forEachSecondary(table, [&](ReportObject* secondary) {
    mirrorBuffers(secondary->table, *table);
    gfVisibleRows(secondary);
    gfUpdateScrollBars(secondary);
  });
}

// Leaves each secondary's visible rows and scroll bars as they were, so they may not fit the new
// buffers until a later step recomputes them.
void gfSharePushBuffersQuiet(ReportObject* primary) {
  TableRecord* table = primary->table;
  if (table == nullptr || table->shareList == nullptr) return;
  const QueryModeAside aside(primary);
  forEachSecondary(table, [&](ReportObject* secondary) { mirrorBuffers(secondary->table, *table); });
}

// `window` may belong to the owner or to a secondary, as the owner is looked up first and the
// whole group is told from there. The control that made the change is told too unless it is
// `skip`: a change through secondary A with `skip` naming B reaches the owner and A.
void gfShareNotifyChange(HWND window, HWND skip, int32_t row, int16_t column) {
  ReportObject* changed = gfApiControlFromHwnd(window);
  if (changed == nullptr || changed->table == nullptr) return;
  ReportObject* owner = gfShareDataControl(changed);
  if (owner == nullptr) return;
  if (skip == 0 || owner->window != skip) notifyOne(owner, row, column);
  if (owner->table->shareList == nullptr) return;
  forEachSecondary(owner->table, [&](ReportObject* secondary) {
    if (skip == 0 || secondary->window != skip) notifyOne(secondary, row, column);
  });
}

int gfShareAcceptAll(ReportObject* primary) {
  TableRecord* table = primary->table;
  if (table == nullptr || table->shareList == nullptr) return 1;
  bool refused = false;
  forEachSecondary(table, [&](ReportObject* secondary) {
    // forEachSecondary cannot be stopped early, so the remaining visits return here without
    // asking. Texts accepted before the refusal stay accepted.
    if (refused) return;
    if (gfAcceptText(secondary, nullptr) == 0) {
      refused = true;
      return;
    }
    // Paints at once what accepting the text has invalidated, instead of leaving it to a later
    // WM_PAINT.
    if (secondary->window != 0) UpdateWindow(secondary->window);
  });
  return refused ? 0 : 1;
}
