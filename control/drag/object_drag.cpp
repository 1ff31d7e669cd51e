// Object drags: the frame that follows the pointer and the place it leaves.
#include "control/drag/object_drag.h"

#include <cstring>

#include "control/drag/drag_positions.h"
#include "control/helpers/mouse_cursor.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/object_geometry.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Follows a mouse drag from press to release. The press stores the start point and the window
// rectangle of the object in a DragTrack; every pointer move derives the edge amounts from that
// start, and if the frame is accepted stores them and redraws the frame; the release hands the
// last stored amounts over to be written into the object. The hot object and the resize mode live
// in the report and must stay set until the release, which clears them. Without a track, moves do
// nothing.
constexpr COLORREF kFrameColour = RGB(0xC1, 0xC1, 0xC1);

// DragTrack keeps 16-bit coordinates; a value outside -32768 to 32767 would wrap.
int16_t narrow(int32_t value) { return static_cast<int16_t>(value); }

// The amounts each edge moves by in `mode` for a pointer moved by
// (startX - x, startY - y).
DragEdgeAmounts edgeAmounts(int16_t mode, int32_t dx, int32_t dy) {
  // Edges that the mode does not move get 0, so subtracting the amounts leaves them in place. In
  // RESIZE_RIGHT a pointer going from 100 to 130 gives dx -30, and the right edge moves 30 to the
  // right.
  switch (mode) {
    case RESIZE_TOP: return {0, dy, 0, 0};
    case RESIZE_TOP_LEFT: return {dx, dy, 0, 0};
    case RESIZE_TOP_RIGHT: return {0, dy, dx, 0};
    case RESIZE_LEFT: return {dx, 0, 0, 0};
    case RESIZE_RIGHT: return {0, 0, dx, 0};
    case RESIZE_BOTTOM: return {0, 0, 0, dy};
    case RESIZE_BOTTOM_LEFT: return {dx, 0, 0, dy};
    case RESIZE_BOTTOM_RIGHT: return {0, 0, dx, dy};
    case RESIZE_MOVE: return {dx, dy, dx, dy};
    default: return {0, 0, 0, 0};
  }
}

bool frameAccepted(const DragTrack& track, const RECT& frame, bool line) {
  const bool empty = line ? frame.left > frame.right || frame.top > frame.bottom
                          : frame.left >= frame.right || frame.top >= frame.bottom;
  if (empty) return false;
  // An object may already start partly outside the window. With a start at -10 a frame at -5 is
  // accepted and one at -12 refused.
  if (frame.left < 0 && frame.left < track.left) return false;
  return !(frame.top < 0 && frame.top < track.top);
}

}  // namespace

void gfObjDragBegin(ReportObject* report, POINT point, int32_t row) {
  ObjectRecord* object = report->hotObject;
  if (object == nullptr) return;
  // A track left from a drag that was never ended is released before a new one is made.
  if (report->dragTrack != nullptr) shPoolFree(report->heap, report->dragTrack);
  auto* track = static_cast<DragTrack*>(shPoolAlloc(report->heap, sizeof(DragTrack), report->allocTag));
  report->dragTrack = track;
  if (track == nullptr) return;
  // Zero amounts mean that a press and release without a move write nothing, and drawn at 0 keeps
  // the first move from erasing a frame that was never drawn. An object without a band keeps top
  // and bottom at 0.
  std::memset(track, 0, sizeof(DragTrack));
  // Row 3 from the hit test is stored as 2.
  track->row = row >= 1 ? row - 1 : report->evalRow;
  report->evalRow = track->row;
  track->startX = narrow(point.x);
  track->startY = narrow(point.y);
  // Pane 1 begins at the split position; a splitX of 0 means that there is no split.
  const int pane = report->splitX != 0 && point.x >= report->splitX ? 1 : 0;
  RECT rect{};
  gfLayoutObjectRect(report, object, &rect, 0);
  track->left = narrow(gfUnitsDocToWindowX(report, pane, rect.left, 1));
  track->right = narrow(gfUnitsDocToWindowX(report, pane, rect.right, 1));
  if (object->band != nullptr) {
    track->top = narrow(gfUnitsDocToWindowY(report, object->band, rect.top, 1));
    track->bottom = narrow(gfUnitsDocToWindowY(report, object->band, rect.bottom, 1));
  }
}

void gfObjDragTrack(ReportObject* report, int x, int y) {
  DragTrack* track = report->dragTrack;
  if (track == nullptr) return;
  // Measured from the press and not from the previous move, so refused positions leave no error
  // behind.
  const DragEdgeAmounts amounts = edgeAmounts(report->resizeMode, track->startX - x, track->startY - y);
  const RECT frame{track->left - amounts.left, track->top - amounts.top, track->right - amounts.right,
                   track->bottom - amounts.bottom};
  const bool line = report->hotObject != nullptr && report->hotObject->kind == KIND_LINE;
  if (!frameAccepted(*track, frame, line)) return;
  // Stored before a device context is asked for, so the drag still counts when nothing can be
  // drawn.
  track->dLeft = narrow(amounts.left);
  track->dTop = narrow(amounts.top);
  track->dRight = narrow(amounts.right);
  track->dBottom = narrow(amounts.bottom);
  HDC dc = report->window != 0 ? GetDC(report->window) : 0;
  if (dc == 0) return;
  // In this mode, drawing the same frame a second time restores the pixels below it. The old frame
  // is therefore erased by drawing it again at exactly its last place, before the new one is
  // drawn.
  const int oldMode = SetROP2(dc, R2_NOTXORPEN);
  if (track->drawn != 0) {
    gfObjDragDrawFrame(report, dc, track->lastLeft, track->lastTop, track->lastRight, track->lastBottom);
  }
  gfObjDragDrawFrame(report, dc, frame.left, frame.top, frame.right, frame.bottom);
  track->lastLeft = narrow(frame.left);
  track->lastTop = narrow(frame.top);
  track->lastRight = narrow(frame.right);
  track->lastBottom = narrow(frame.bottom);
  track->drawn = 1;
  SetROP2(dc, oldMode);
  ReleaseDC(report->window, dc);
}

void gfObjDragDrawFrame(ReportObject*, HDC dc, int left, int top, int right, int bottom) {
  const int frameX = GetSystemMetrics(SM_CXFRAME);
  const int frameY = GetSystemMetrics(SM_CYFRAME);
  HPEN pen = CreatePen(PS_INSIDEFRAME, frameX - GetSystemMetrics(SM_CXBORDER), kFrameColour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, left - frameX, top - frameY, right + frameX, bottom + frameY);
  // The pen has to be out of the device context before it can be deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void gfObjDragEnd(ReportObject* report) {
  DragTrack* track = report->dragTrack;
  if (track != nullptr && report->hotObject != nullptr &&
      (track->dLeft != 0 || track->dTop != 0 || track->dRight != 0 || track->dBottom != 0)) {
    report->stateFlags |= STATE_SYNTAX_MODIFIED;
    // The evaluation row may have changed since the press; the attributes must be evaluated for
    // the row in which the drag began.
    report->evalRow = track->row;
    gfObjDragApplyEdges(report, report->hotObject, {track->dLeft, track->dTop, track->dRight, track->dBottom});
  }
  if (track != nullptr) shPoolFree(report->heap, track);
  report->dragTrack = nullptr;
  report->hotObject = nullptr;
  report->resizeMode = RESIZE_NONE;
  if (report->window == 0) return;
  // The last frame is still on the screen and is not drawn a second time; this repaint removes it.
  InvalidateRect(report->window, nullptr, FALSE);
  UpdateWindow(report->window);
}
