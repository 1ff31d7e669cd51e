// Choosing the mouse cursor over the control.
#include "control/helpers/mouse_cursor.h"

#include "control/helpers/control_resources.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "render/geometry/hit_test.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_interaction.h"
#include "render/print/print_preview.h"
#include "render/units.h"

namespace {

HCURSOR classCursor(const ReportObject* report) {
  return static_cast<HCURSOR>(GetClassWord(report->window, GCW_HCURSOR));
}

// The cursor is loaded on first use and kept in the report; a failed load leaves 0 there, so the
// next call tries again.
HCURSOR columnResizeCursor(ReportObject* report) {
  if (report->columnDragCursor == 0) report->columnDragCursor = gfCtlLoadLibraryCursor(GF_CURSOR_COLUMN_RESIZE);
  return report->columnDragCursor;
}

HCURSOR rowResizeCursor(ReportObject* report) {
  if (report->rowResizeCursor == 0) report->rowResizeCursor = gfCtlLoadLibraryCursor(GF_CURSOR_ROW_RESIZE);
  return report->rowResizeCursor;
}

// The cursor of a pointer attribute, or 0 when there is none.
HCURSOR pointerCursor(ReportObject* report, CompiledExpr* pointer) {
  return pointer != nullptr ? gfEvalPointer(report, pointer) : 0;
}

// Works from the resizeMode and hotObject that the last hover left in the report and changes
// neither, so the cursor stays the same when the pointer leaves the object during the drag. A move
// consults only the object's own pointer, not the band's or the report's.
HCURSOR dragCursor(ReportObject* report) {
  const int16_t mode = report->resizeMode;
  if (mode == RESIZE_MOVE) {
    HCURSOR cursor = report->hotObject != nullptr ? pointerCursor(report, report->hotObject->pointer) : 0;
    return cursor != 0 ? cursor : classCursor(report);
  }
  return gfCtlResizeCursor(report, mode);
}

// The split box lives with the scroll bars, which answer for it; until
// they do, the area outside the client rectangle shows the class cursor.
HCURSOR splitBoxCursor(ReportObject*, POINT) { return 0; }

bool outsideClient(const ReportObject* report, POINT point) {
  return point.x < 0 || point.y < 0 || point.x >= report->clientWidth || point.y >= report->clientHeight;
}

bool tracksObjects(const ReportObject* report) {
  return (report->stateFlags & STATE_MOUSE_TRACKING) != 0 || report->rowResize != 0;
}

// The object's rectangle for the hit row in window coordinates.
RECT windowRect(ReportObject* report, ObjectRecord* object, POINT point) {
  RECT rect;
  gfLayoutObjectRect(report, object, &rect, 0);
  // Pane 1 starts at splitX itself: with a split at 200, x 199 belongs to pane 0 and x 200 to pane
  // 1. A splitX of 0 means there is no split.
  const int pane = report->splitX != 0 && point.x >= report->splitX ? 1 : 0;
  rect.left = gfUnitsDocToWindowX(report, pane, rect.left, 1);
  rect.right = gfUnitsDocToWindowX(report, pane, rect.right, 1);
  // An object without a band has nothing to convert its vertical position by, so top and bottom
  // stay as the layout gave them.
  if (object->band != nullptr) {
    rect.top = gfUnitsDocToWindowY(report, object->band, rect.top, 1);
    rect.bottom = gfUnitsDocToWindowY(report, object->band, rect.bottom, 1);
  }
  return rect;
}

// A sizing edge wins over the object's pointer, which wins over the band's. Besides choosing the
// cursor this records in the report what a button press would act on, so the order of the steps
// also decides the resize mode.
HCURSOR objectCursor(ReportObject* report, ObjectRecord* object, BandRecord* band, POINT point) {
  HCURSOR cursor = 0;
  if ((object->flags & OBJFLAG_RESIZEABLE) != 0) {
    const RECT rect = windowRect(report, object, point);
    report->resizeMode = gfCtlResizeZone(rect, point, GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE));
    // In the middle of the object the mode is RESIZE_NONE and the cursor 0, which lets the
    // pointers below have their turn.
    cursor = gfCtlResizeCursor(report, report->resizeMode);
  }
  if (cursor == 0) cursor = pointerCursor(report, object->pointer);
  if (cursor == 0 && band != nullptr) cursor = pointerCursor(report, band->pointer);
  report->hotObject = object;
  // Only a point outside the sizing zones starts a move; without the RESIZE_NONE test a movable
  // object could not be resized by its edges. The returned cursor is not changed by this.
  if ((object->flags & OBJFLAG_MOVEABLE) != 0 && report->resizeMode == RESIZE_NONE) report->resizeMode = RESIZE_MOVE;
  return cursor;
}

// A positive hit with an object goes to objectCursor. A negative hit selects the detail height,
// unless PAGEFLAG_OWN_HEIGHTS is set. Everything else falls back to the pointer of the band, if
// one was found.
HCURSOR layoutCursor(ReportObject* report, POINT point) {
  ObjectRecord* object = nullptr;
  int32_t row = -1;
  BandRecord* band = nullptr;
  int16_t bandTop = 0;
  const int16_t hit = gfLayoutHitTest(report, point, &object, &row, &band, &bandTop);
  if (hit > 0 && object != nullptr) return objectCursor(report, object, band, point);
  if (hit < 0 && (report->layout.flags & PAGEFLAG_OWN_HEIGHTS) == 0) {
    report->resizeMode = RESIZE_DETAIL_HEIGHT;
    return rowResizeCursor(report);
  }
  return band != nullptr ? pointerCursor(report, band->pointer) : 0;
}

HCURSOR reportCursor(ReportObject* report) {
  if (report->pointer == nullptr) return 0;
  // evalRow is shared by the report's evaluations, so it is borrowed to evaluate the pointer for
  // the current row and must be put back afterwards.
  const int32_t saved = report->evalRow;
  if (report->table != nullptr) report->evalRow = report->table->currentRow;
  HCURSOR cursor = gfEvalPointer(report, report->pointer);
  report->evalRow = saved;
  return cursor;
}

HCURSOR hoverCursor(ReportObject* report, POINT point) {
  // Both are cleared first because layoutCursor sets them only on a hit; otherwise a press on
  // empty space would find the object and mode of an earlier position.
  report->hotObject = nullptr;
  report->resizeMode = RESIZE_NONE;
  HCURSOR cursor = 0;
  if (report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB) {
    cursor = gfGridHeaderHitTest(report, point);
  }
  if (cursor == 0 && (report->stateFlags & STATE_PRINT_PREVIEW) != 0) cursor = gfPrintPreviewHitTest(report, point);
  // A heading or preview hit ends the search here, before the client-area test and the object and
  // band pointers.
  if (cursor != 0) return cursor;
  // Outside the client area neither the objects nor the report's pointer are asked; the 0 returned
  // makes gfCtlSetMouseCursor show the class cursor.
  if (outsideClient(report, point)) return splitBoxCursor(report, point);
  // Without mouse tracking or row resizing the layout is not searched, so object and band pointers
  // have no effect and no object becomes hot.
  if (tracksObjects(report)) cursor = layoutCursor(report, point);
  if (cursor == 0) cursor = reportCursor(report);
  return cursor;
}

}  // namespace

// In a rectangle from (0,0) to (100,40) with margins of 18, the point (90,5) is right (90 >= 82)
// and top (5 < 18), giving RESIZE_TOP_RIGHT, while (50,20) gives RESIZE_NONE. Where zones overlap
// in a small rectangle, left and top win. Points outside are not rejected: anything left of the
// rectangle counts as its left zone, so the caller must have made sure of the hit.
int16_t gfCtlResizeZone(const RECT& rect, POINT point, int marginX, int marginY) {
  const bool left = point.x < rect.left + marginX;
  const bool right = !left && point.x >= rect.right - marginX;
  const bool top = point.y < rect.top + marginY;
  const bool bottom = !top && point.y >= rect.bottom - marginY;
  if (left) return top ? RESIZE_TOP_LEFT : bottom ? RESIZE_BOTTOM_LEFT : RESIZE_LEFT;
  if (right) return top ? RESIZE_TOP_RIGHT : bottom ? RESIZE_BOTTOM_RIGHT : RESIZE_RIGHT;
  if (top) return RESIZE_TOP;
  if (bottom) return RESIZE_BOTTOM;
  return RESIZE_NONE;
}

// RESIZE_NONE and RESIZE_MOVE both answer 0 here; dragCursor deals with a move before it calls
// this.
HCURSOR gfCtlResizeCursor(ReportObject* report, int16_t mode) {
  switch (mode) {
    case RESIZE_TOP:
    case RESIZE_BOTTOM: return LoadCursor(0, IDC_SIZENS);
    case RESIZE_TOP_LEFT:
    case RESIZE_BOTTOM_RIGHT: return LoadCursor(0, IDC_SIZENWSE);
    case RESIZE_TOP_RIGHT:
    case RESIZE_BOTTOM_LEFT: return LoadCursor(0, IDC_SIZENESW);
    case RESIZE_LEFT:
    case RESIZE_RIGHT: return LoadCursor(0, IDC_SIZEWE);
    case RESIZE_MARGIN_LEFT:
    case RESIZE_MARGIN_RIGHT: return columnResizeCursor(report);
    case RESIZE_DETAIL_HEIGHT:
    case RESIZE_MARGIN_TOP:
    case RESIZE_MARGIN_BOTTOM: return rowResizeCursor(report);
    default: return 0;
  }
}

void gfCtlSetMouseCursor(ReportObject* report, POINT point) {
  // GetCapture answers 0 when no window has the capture, so without the first test a report with
  // no window would seem to hold it.
  const bool dragging = report->window != 0 && GetCapture() == report->window && report->resizeMode != RESIZE_NONE;
  // Hovering recomputes the hot object and mode, so it must not run during a drag: it would
  // replace the mode the drag began with.
  HCURSOR cursor = dragging ? dragCursor(report) : hoverCursor(report, point);
  if (cursor == 0) cursor = classCursor(report);
  SetCursor(cursor);
}
