// Drags that follow the pointer, and the end of one whose button went up
// where the control did not hear it.
#include "control/input/mouse_move.h"

#include "control/drag/object_drag.h"
#include "control/drag/row_resize.h"
#include "control/helpers/mouse_cursor.h"
#include "control/input/input_state.h"
#include "control/input/mouse_notify.h"
#include "control/selection/cell_selection.h"
#include "control/view/row_hit_tests.h"
#include "control/view/split_pane.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_interaction.h"
#include "render/print/print_preview.h"

namespace {

bool captured(const ReportObject* report) { return (report->controlFlags & CTLFLAG_MOUSE_CAPTURE) != 0; }

bool gridDragging(const ReportObject* report) {
  return report->gridColumns != nullptr && report->gridColumns->dragActive != 0;
}

// The drag lost its button: every drag mark is cleared and nothing more is
// applied than a grid column drag's end. The capture goes too, so that the
// mouse reaches other windows again.
void abandonDrag(ReportObject* report) {
  report->controlFlags &= ~(CTLFLAG_MOUSE_CAPTURE | CTLFLAG_RANGE_SELECTING);
  if (report->window != 0 && GetCapture() == report->window) ReleaseCapture();
  if (gridDragging(report)) {
    report->gridColumns->dragActive = 0;
    gfGridEndColumnDrag(report);
  }
  report->viewFlags &= ~VIEW_SPLIT_DRAG;
  report->preview.dragging = 0;
  report->resizeMode = RESIZE_NONE;
  InvalidateRect(report->window, nullptr, FALSE);
  if (report->dragScrollTimer != 0) {
    KillTimer(report->window, report->dragScrollTimer);
    report->dragScrollTimer = 0;
  }
}

// A row-selection drag makes the row under the pointer current while the
// pointer stays within the client height.
void followRowSelection(ReportObject* report, POINT point) {
  if (point.y < 0 || point.y > report->clientHeight) return;
  gfRowClickedAt(report, point.x, point.y);
  if (report->clickedRow > 0) SendMessage(report->window, GFM_SCROLLTOROW, 0, report->clickedRow);
  report->clickedRow = 0;
  report->clickedObject = nullptr;
}

void followDrag(ReportObject* report, POINT point) {
  if (gridDragging(report)) {
    gfGridSelectColumns(report, point.x, 0);
  } else if ((report->viewFlags & VIEW_SPLIT_DRAG) != 0) {
    gfSplitTrackBar(report, point.x, 0);
  } else if ((report->controlFlags & CTLFLAG_RANGE_SELECTING) != 0) {
    gfSelExtendRange(report, point);
  } else if ((report->windowStyle & GFCS_ROW_HIGHLIGHT) != 0 && captured(report)) {
    followRowSelection(report, point);
  } else if (report->preview.dragging != 0) {
    gfPrintPreviewTrackMargin(report, point.x, point.y);
  } else if (report->resizeMode == RESIZE_DETAIL_HEIGHT && captured(report)) {
    gfRowResizeTrack(report, point.x, point.y);
  } else if (report->resizeMode != RESIZE_NONE && report->hotObject != nullptr && captured(report)) {
    gfObjDragTrack(report, point.x, point.y);
  }
}

}  // namespace

int32_t gfWinMouseMove(ReportObject* report, POINT point, WPARAM keyFlags) {
  if ((keyFlags & MK_LBUTTON) == 0 && captured(report)) abandonDrag(report);
  int32_t reply = 0;
  if ((report->eventMask & GFMASK_MOUSEMOVE) != 0) {
    reply = gfWinMouseNotify(report, GFN_MOUSEMOVE, point.x, point.y);
  } else {
    gfInputClearHits(report);
  }
  followDrag(report, point);
  return reply;
}
