// Pressing and releasing the left button: clicks on cells and buttons, and
// the drags a press starts and a release finishes.
#include "control/input/mouse_buttons.h"

#include "control/buttons/button_action.h"
#include "control/cursor/cell_checks.h"
#include "control/cursor/edit_move.h"
#include "control/drag/object_drag.h"
#include "control/drag/row_resize.h"
#include "control/edit_text/accept_text.h"
#include "control/helpers/mouse_cursor.h"
#include "control/input/input_state.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/notify/row_focus.h"
#include "control/selection/cell_selection.h"
#include "control/view/row_hit_tests.h"
#include "control/view/split_pane.h"
#include "control/window/control_style.h"
#include "expr/eval/attribute_eval.h"
#include "format/edit_style/drop_down_click.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/in_place.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/geometry/hit_test.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_interaction.h"
#include "render/grid/grid_lines.h"
#include "render/print/print_preview.h"

namespace {

constexpr UINT kDragScrollTimerId = 2;
constexpr UINT kDragScrollPeriod = 100;

// What the band layout holds under a point.
struct LayoutHit {
  ObjectRecord* object = nullptr;
  int32_t row = -1;  // 0-based, -1 none
};

LayoutHit layoutHit(ReportObject* report, POINT point) {
  LayoutHit hit;
  BandRecord* band = nullptr;
  int16_t bandTop = 0;
  gfLayoutHitTest(report, point, &hit.object, &hit.row, &band, &bandTop);
  return hit;
}

bool captured(const ReportObject* report) { return (report->controlFlags & CTLFLAG_MOUSE_CAPTURE) != 0; }

bool gridDragging(const ReportObject* report) {
  return report->gridColumns != nullptr && report->gridColumns->dragActive != 0;
}

void repaintNow(ReportObject* report) {
  InvalidateRect(report->window, nullptr, FALSE);
  UpdateWindow(report->window);
}

// Holds the mouse for a drag: the capture bit and the window's capture.
void capture(ReportObject* report) {
  report->controlFlags |= CTLFLAG_MOUSE_CAPTURE;
  SetCapture(report->window);
}

// A click on an enterable column: the current cell moves to the cell under
// the point unless it is protected or the pending text is refused; the
// focus goes to the edit (or the control) and the click acts on the edit
// style.
void clickColumn(ReportObject* report, POINT point) {
  TableRecord* table = report->table;
  int32_t row = 0;
  int16_t tab = 0;
  const int16_t found = gfRowTabAtPoint(report, point, &row, &tab);
  report->clickedRow = -1;
  const bool rightPane = report->splitX > 0 && point.x > report->splitX;
  const bool samePane = rightPane == ((report->viewFlags & VIEW_RIGHT_PANE) != 0);
  const bool sameCell = row == table->currentRow && tab == table->currentColumn && samePane;
  if (found != 0 && !sameCell) {
    auto* column = objectAs<ColumnObject>(gfCursorColumnAt(table, tab));
    report->evalRow = row + (column != nullptr ? column->rowInDetail : 0);
    const bool isProtected = column != nullptr && column->protect != nullptr &&
                             gfEvalInteger(report, column->protect) != 0;
    if (!isProtected && gfAcceptText(report, nullptr) != 0) {
      RECT old{};
      if (!samePane && gfInputCurrentCellRect(report, &old) != 0) InvalidateRect(report->window, &old, FALSE);
      if (rightPane) {
        report->viewFlags |= VIEW_RIGHT_PANE;
      } else {
        report->viewFlags &= ~VIEW_RIGHT_PANE;
      }
      gfEditMoveToCell(report, row, tab);
    }
  }
  const bool toEdit = report->editWindow != 0 && IsWindow(report->editWindow) != FALSE;
  SetFocus(toEdit ? report->editWindow : report->window);
  gfInputEditStyleClick(report, point);
}

// Any other click: an open drop-down closes, a row without a current
// column becomes current, and the drag the point arms begins.
void clickElsewhere(ReportObject* report, POINT point, int32_t hitRow) {
  TableRecord* table = report->table;
  if (gfInputCurrentColumn(report) != nullptr) {
    if (gfInputCurrentDropsDown(report)) gfEditStyleDropDownClick(report, POINT{-1, -1});
  } else if (table != nullptr && hitRow > 0 && hitRow <= gfInputRowCount(report) &&
             (hitRow - 1 != table->currentRow || (report->windowStyle & GFCS_DROPDOWN_CHILD) != 0)) {
    gfRowChangeCurrent(report, hitRow - 1, table->currentRow);
  }
  gfInputClearHits(report);
  gfCtlSetMouseCursor(report, point);
  bool started = true;
  GridColumnTable* grid = report->gridColumns;
  if (grid != nullptr && gfGridLinesShown(report) != 0 && grid->dragColumn >= 0) {
    grid->dragActive = 1;
    report->controlFlags |= CTLFLAG_MOUSE_CAPTURE;
    gfGridSelectColumns(report, point.x, 0);
  } else if (gfSplitHitTest(report, point) != 0) {
    report->controlFlags |= CTLFLAG_MOUSE_CAPTURE;
    report->viewFlags |= VIEW_SPLIT_DRAG;
    gfSplitTrackBar(report, point.x, 0);
  } else if ((report->stateFlags & STATE_SELECTED_MOUSE) != 0 && report->resizeMode == RESIZE_NONE &&
             gfSelMouseDown(report, point) != 0) {
    report->controlFlags |= CTLFLAG_MOUSE_CAPTURE | CTLFLAG_RANGE_SELECTING;
  } else {
    started = false;
  }
  if (!started) return;
  SetCapture(report->window);
  gfInputSuspendEdit(report);
}

// The drags a press starts when none is running yet: a row selection in
// row-highlight style, a row-height drag, a preview margin drag, or moving
// or resizing the hot object.
void beginPressDrag(ReportObject* report, POINT point, int32_t hitRow) {
  if (captured(report)) return;
  const int16_t mode = report->resizeMode;
  if ((report->windowStyle & GFCS_ROW_HIGHLIGHT) != 0) {
    capture(report);
    report->dragScrollTimer =
        static_cast<uint16_t>(SetTimer(report->window, kDragScrollTimerId, kDragScrollPeriod, nullptr));
  } else if (mode == RESIZE_DETAIL_HEIGHT) {
    capture(report);
    gfInputSuspendEdit(report);
    gfRowResizeBegin(report, point, hitRow);
  } else if (mode >= RESIZE_MARGIN_LEFT && mode <= RESIZE_MARGIN_BOTTOM) {
    capture(report);
    gfPrintPreviewBeginMarginDrag(report, point);
  } else if (mode != RESIZE_NONE && report->hotObject != nullptr) {
    capture(report);
    gfInputSuspendEdit(report);
    gfObjDragBegin(report, point, hitRow);
  }
}

// The first drag that is marked is finished at `point`. True for a split
// drag, after which nothing more happens.
bool finishDrag(ReportObject* report, POINT point) {
  if (gridDragging(report)) {
    report->gridColumns->dragActive = 0;
    gfGridSelectColumns(report, point.x, 1);
    gfGridEndColumnDrag(report);
  } else if ((report->viewFlags & VIEW_SPLIT_DRAG) != 0) {
    report->viewFlags &= ~VIEW_SPLIT_DRAG;
    gfSplitTrackBar(report, point.x, 1);
    gfScrollSetSplit(report, point.x);
    return true;
  } else if ((report->controlFlags & CTLFLAG_RANGE_SELECTING) != 0) {
    report->controlFlags &= ~CTLFLAG_RANGE_SELECTING;
    gfSelMouseUp(report);
  } else if (report->preview.dragging != 0) {
    gfPrintPreviewApplyMargin(report, point);
  } else if (report->resizeMode == RESIZE_DETAIL_HEIGHT) {
    gfRowResizeEnd(report, point.x, point.y);
  } else if (report->resizeMode != RESIZE_NONE && report->hotObject != nullptr) {
    gfObjDragEnd(report);
  }
  return false;
}

// A release over the pressed button runs its action (in print preview only
// when the report shows its buttons there); a release over no button
// forgets the pressed one.
void releaseButton(ReportObject* report, const LayoutHit& hit) {
  if (hit.object != nullptr && hit.object->kind == KIND_BUTTON) {
    if (hit.object != report->buttonEventObject || hit.row != report->buttonEventRow) return;
    if (gfInputInPreview(report) && (report->buttonFlags & BUTTONS_PREVIEW) == 0) return;
    gfButtonAction(report, hit.object);
    repaintNow(report);
    return;
  }
  if (report->buttonEventObject == nullptr) return;
  report->buttonEventObject = nullptr;
  report->clickedRow = -1;
  repaintNow(report);
}

}  // namespace

int16_t gfWinLButtonDown(ReportObject* report, POINT point) {
  report->lastButtonDownTime = GetMessageTime();
  gfRowClickedAt(report, point.x, point.y);
  const int32_t hitRow = report->clickedRow;
  const bool onRow = hitRow > 0 && hitRow <= gfInputRowCount(report);
  const bool notifyClick = (report->eventMask & GFMASK_CLICKED) != 0;
  ObjectRecord* hitObject = report->clickedObject;
  if (hitObject == nullptr) {
    const LayoutHit hit = layoutHit(report, point);
    hitObject = hit.object;
    if (hitObject != nullptr && hitObject->kind == KIND_BUTTON) {
      report->buttonEventObject = hitObject;
      report->buttonEventRow = hit.row;
      repaintNow(report);
    }
  }
  if (notifyClick) {
    gfEventSetArg(report, 1, point.x);
    gfEventSetArg(report, 2, point.y);
    gfEventSetArg(report, 3, onRow ? hitRow : 0);
    gfEventSetArgText(report, 4, gfInputEventName(report, hitObject, onRow));
    if (gfNotifyParent(report, GFN_CLICKED) != 0) return 0;
  }
  // A press on a button only arms it: no cell, selection or drag starts, so
  // that nothing holds the mouse when its action opens a dialog.
  if (hitObject != nullptr && hitObject->kind == KIND_BUTTON) return 0;
  if (report->gridColumns != nullptr && onRow && hitObject == nullptr) {
    hitObject = gfGridColumnAtPoint(report, hitRow - 1, point.x, point.y);
    if (hitObject == nullptr && report->resizeMode != RESIZE_DETAIL_HEIGHT) return 1;
  }
  const auto* column = objectAs<ColumnObject>(hitObject);
  if (column != nullptr && column->tabSequence != GF_NO_TAB_STOP && !gfInputInPreview(report) &&
      report->table != nullptr) {
    clickColumn(report, point);
  } else {
    clickElsewhere(report, point, hitRow);
  }
  if ((report->controlFlags & CTLFLAG_RANGE_SELECTING) == 0 && !gridDragging(report)) gfSelClearRanges(report);
  beginPressDrag(report, point, hitRow);
  return 0;
}

int32_t gfWinLButtonUp(ReportObject* report, POINT point) {
  gfCtlSetMouseCursor(report, point);
  const LayoutHit hit = layoutHit(report, point);
  releaseButton(report, hit);
  int32_t reply = 0;
  if ((report->eventMask & GFMASK_LBUTTONUP) != 0) {
    const bool onRow = hit.object != nullptr && hit.row >= 0 && hit.row < gfInputRowCount(report);
    gfEventSetArg(report, 1, point.x);
    gfEventSetArg(report, 2, point.y);
    gfEventSetArg(report, 3, onRow ? hit.row + 1 : 0);
    gfEventSetArgText(report, 4, gfInputEventName(report, onRow ? hit.object : nullptr, onRow));
    reply = gfNotifyParent(report, GFN_LBUTTONUP);
  }
  if (reply != 0) {
    if (captured(report)) {
      ReleaseCapture();
      report->controlFlags &= ~CTLFLAG_MOUSE_CAPTURE;
    }
    return reply;
  }
  if (!captured(report)) {
    if (ztoleClickOutsideInPlace(report, point)) ztoleDeactivateInPlace(report->window, 0, 0);
    return 0;
  }
  ReleaseCapture();
  report->controlFlags &= ~CTLFLAG_MOUSE_CAPTURE;
  const bool splitDrag = finishDrag(report, point);
  if (report->dragScrollTimer != 0) {
    KillTimer(report->window, report->dragScrollTimer);
    report->dragScrollTimer = 0;
  }
  if ((report->windowStyle & GFCS_ROW_HIGHLIGHT) != 0) gfNotifyParent(report, GFN_ROWMOVED);
  if (splitDrag) return 0;
  if ((report->windowStyle & (GFCS_DROPDOWN_CHILD | GFCS_DROPDOWN_KEEP_OPEN)) == GFCS_DROPDOWN_CHILD) {
    ShowWindow(report->window, SW_HIDE);
  }
  return 0;
}
