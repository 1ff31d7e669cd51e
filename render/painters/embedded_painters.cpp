// The painters of embedded content: table blobs, graphs, OLE objects and
// nested reports, each drawn by its own subsystem inside the rectangle and
// border the painter gives it. Graph and OLE objects carry an in-progress
// mark while they draw.
#include "data/graph_layer.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/graph_object.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/object_painting.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/borders.h"
#include "render/layout/object_layout.h"
#include "render/nested_calls.h"
#include "render/paint_context.h"
#include "render/painters/draw_marks.h"
#include "render/painters/painter_shared.h"
#include "render/painters/painters.h"
#include "render/units.h"

namespace {

// The rectangle of a graph or OLE object: its own geometry, or with
// sizetodisplay the child's place in its parent, the printable area of a
// previewed page, or the shown pane.
RECT embeddedRect(ReportObject* report, PaintContext* pc, ObjectRecord* object, const PaintPlacement& at) {
  if ((object->flags & OBJFLAG_SIZETODISPLAY) == 0) {
    return gfPaintObjectRect(report, pc, object, at, report->evalRow, report->evalRow, false);
  }
  // Tested before the preview and pane cases, so a sizetodisplay object in a nested report fills
  // the child's place in its parent and not the whole page or window.
  if (gfNestIsChild(report)) {
    const Rect16& place = report->nestedLink->objectRect;
    return RECT{place.left, place.top, place.right, place.bottom};
  }
  RECT rect{};
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) {
    // The page's corner comes from document position 0, 0, and its size is the page less its
    // margins: a page 800 pixels wide with margins of 50 on both sides gives a rectangle 700 wide.
    rect.left = gfUnitsDocToWindowX(report, pc->rightPane, 0, 1);
    rect.top = gfUnitsDocToWindowY(report, pc->band, 0, 1);
    rect.right = rect.left + report->pageWidthPx - report->marginLeftPx - report->marginRightPx;
    rect.bottom = rect.top + report->pageHeightPx - report->marginTopPx - report->marginBottomPx;
    return rect;
  }
  rect.top = report->marginTopPx;
  rect.bottom = report->marginTopPx + report->clientHeight;
  if (report->splitX == 0) {
    rect.left = report->marginLeftPx;
    rect.right = report->marginLeftPx + report->clientWidth;
  } else if (pc->rightPane == 0) {
    rect.left = report->marginLeftPx;
    rect.right = report->marginLeftPx + report->splitX;
  } else {
    // The right pane starts beyond the split bar, whose width is derived from the window frame.
    // With a frame of 4, splitX 200 and a left margin of 10, left is 4 * 5 / 4 + 200 + 10 - 1 =
    // 214. The multiplication comes first so that the integer division loses as little as
    // possible.
    rect.left = GetSystemMetrics(SM_CXFRAME) * 5 / 4 + report->splitX + report->marginLeftPx - 1;
    rect.right = report->clientWidth;
  }
  return rect;
}

}  // namespace

void gfPaintTableBlobObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* blob = objectAs<TableBlobObject>(object);
  if (blob == nullptr) return;
  PaintRestore<int32_t> keepRow(report->evalRow);
  // In a label report evalRow moves on to the row of this label copy: with evalRow 4 and labelCopy
  // 2 the blob of row 6 is painted. The border is evaluated afterwards, so it follows that row
  // too.
  if (report->processing == PROCESSING_LABEL && object->layout != nullptr) report->evalRow += object->layout->labelCopy;
  RECT rect = gfPaintObjectRect(report, pc, object, {blob->x, blob->y, blob->width, blob->height}, report->evalRow,
                                report->evalRow, false);
  const int16_t kind = static_cast<int16_t>(gfEvalInteger(report, blob->border));
  if (!gfPaintBorderedNeedsPaint(report, pc, kind, &rect)) return;
  gfDrawBorder(report, pc, object, &rect, kind, nullptr);
  // A second test, now for the rectangle without its border: when only the border needed painting,
  // the blob itself is not drawn.
  if (!gfPaintRectNeedsPaint(pc, &rect)) return;
  ztolePaintColumnItem(report, pc, report->evalRow, object);
}

namespace {

// Builds and paints the graph of `object` under its drawing mark; false when
// nothing was built (the control may be gone then, so nothing of it is
// touched again).
bool paintObjectGraph(ReportObject* report, PaintContext* pc, ObjectRecord* object, const RECT& rect, int16_t range) {
  const GfGraphLayer& graphs = gfGraphLayer();
  // The mark uses the object's address only as a key and never reads through it, so it can still
  // be cleared when the build has failed and the object may be gone.
  ObjectDrawMark mark(object);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  void* built = graphs.build(report, object, report->evalRow, width, height, pc->hdc);
  if (built == nullptr) return false;
  const bool metafile = gfPaintIsMetafile(pc->hdc);
  if (gfPaintPrinting(report) || metafile) {
    // For a metafile the context's measuring DC serves as the reference when there is one;
    // otherwise the target DC is its own reference.
    HDC reference = metafile && pc->measureDC != 0 ? pc->measureDC : pc->hdc;
    graphs.paintDirect(built, pc->hdc, reference, rect.left, rect.top, width, height);
  } else {
    graphs.paintCached(built, pc->hdc, rect.left, rect.top, width, height);
  }
  if (range != 0) {
    // A graph with a range is freed after each paint instead of being kept. The mark comes off
    // first, so the object no longer counts as drawing while it is freed.
    mark.clear();
    graphs.free(report, object);
  }
  return true;
}

}  // namespace

void gfPaintGraphObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* graph = objectAs<GraphObject>(object);
  if (graph == nullptr) return;
  const RECT rect = embeddedRect(report, pc, object, {graph->x, graph->y, graph->width, graph->height});
  const int16_t kind = static_cast<int16_t>(gfEvalInteger(report, graph->border));
  if (!gfPaintBorderedNeedsPaint(report, pc, kind, &rect)) return;
  if ((object->flags & OBJFLAG_SIZETODISPLAY) == 0) gfDrawBorder(report, pc, object, &rect, kind, nullptr);
  if (!gfPaintRectNeedsPaint(pc, &rect)) return;
  const GfGraphLayer& graphs = gfGraphLayer();
  // Both tests come after the border: without a build function the object still shows its border,
  // and a repaint that arrives during the graph's own drawing ends here instead of building it
  // again.
  if (graphs.build == nullptr || gfPaintObjectDrawing(object)) return;
  // In a nested report the graph is freed before each build, so that one left from an earlier
  // paint is not used again for this one.
  if (gfNestIsChild(report)) graphs.free(report, object);
  // The report is told of the paint only when a graph was built, as after a failed build neither
  // the report nor the object may be touched. By then the drawing mark is off again.
  if (paintObjectGraph(report, pc, object, rect, graph->range)) graphs.painted(report, object);
}

void gfPaintOleObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* ole = objectAs<OleObject>(object);
  if (ole == nullptr) return;
  RECT rect = embeddedRect(report, pc, object, {ole->x, ole->y, ole->width, ole->height});
  // With sizetodisplay the object fills its area without a border, and the border attribute is not
  // even evaluated.
  if ((object->flags & OBJFLAG_SIZETODISPLAY) == 0) {
    const int16_t kind = static_cast<int16_t>(gfEvalInteger(report, ole->border));
    if (!gfPaintBorderedNeedsPaint(report, pc, kind, &rect)) return;
    gfDrawBorder(report, pc, object, &rect, kind, nullptr);
  }
  if (!gfPaintRectNeedsPaint(pc, &rect)) return;
  // Must come before the mark below is set, or the object would find its own mark and never be
  // drawn.
  if (gfPaintObjectDrawing(object) || ztoleObjectReleasing(object)) return;

  ObjectDrawMark mark(object);
  OleSite* site = ztolePaintObject(report, object, report->evalRow, &rect);
  // The site can be missing or hold no object; then nothing is drawn, but the release below is
  // still reached.
  if (site != nullptr && site->hasObject()) site->draw(OleDrawRecord{pc->hdc, rect, report->window, report->window});
  // Runs while the mark is still set, as that lasts to the end of the function, so a repaint
  // caused by the release does not draw the object again.
  if (ole->range != 0 && ole->target != nullptr) ztoleReleaseObjectInstances(report, object, 1, 0);
}

void gfPaintNestedReportObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* nested = objectAs<NestedReportObject>(object);
  if (nested == nullptr || report->table == nullptr || report->table->primary.count == 0) return;
  // Nested reports are numbered from 1 and indexed from 0, so number 1 is index 0.
  const int16_t index = static_cast<int16_t>(nested->number - 1);
  ReportObject* child = renderNestedCalls().enterRow(report, index, report->evalRow, pc->band, object);
  if (child == nullptr) return;
  // Summed in 64 bits so that large scroll positions cannot overflow. The child's link is read
  // only between enterRow and leaveRow, which must be paired on each path.
  const int64_t left = int64_t{child->nestedLink->x} + report->marginLeftPx - report->scrollX - report->originOffsetX;
  renderNestedCalls().leaveRow(child);
  // A child that starts beyond the largest 16-bit coordinate is not painted. The row has already
  // been left, so nothing needs undoing here.
  if (left > 32767) return;

  RECT rect = gfPaintObjectRect(report, pc, object, {nested->x, nested->y, nested->width, nested->height},
                                report->evalRow, report->evalRow, true);
  const int32_t width = rect.right - rect.left;
  // The left edge comes from the child's link while the width stays the object's: a rectangle from
  // 100 to 300 with a left of 120 becomes 120 to 320.
  rect.left = static_cast<int32_t>(left);
  rect.right = rect.left + width;
  if (renderNestedCalls().paintChild(report, object, report->evalRow, &rect, pc) == 0) return;
  const int16_t kind = static_cast<int16_t>(gfEvalInteger(report, nested->border));
  if (kind == BORDER_NONE) return;

  // The row is entered again because the border goes around the place recorded in the child's
  // link, read here after the child has been painted, and not around the rectangle passed to it.
  child = renderNestedCalls().enterRow(report, index, report->evalRow, pc->band, object);
  if (child == nullptr) return;
  const Rect16& place = child->nestedLink->objectRect;
  const RECT occupied{place.left, place.top, place.right, place.bottom};
  RECT outer{};
  gfDrawBorderOuterRect(report, kind, &occupied, &outer);
  HRGN region = CreateRectRgnIndirect(&outer);
  const bool metafile = gfPaintIsMetafile(pc->hdc);
  // Drawing is limited to the border's outer rectangle and the context's own clip region is put
  // back afterwards. A metafile skips both steps, so its clipping stays untouched.
  if (!metafile) SelectClipRgn(pc->hdc, region);
  gfDrawBorder(report, pc, object, &occupied, kind, nullptr);
  if (!metafile) SelectClipRgn(pc->hdc, pc->clipRgn);
  // SelectClipRgn works with a copy of the region, so this one still belongs to the painter and
  // has to be deleted here.
  DeleteObject(region);
  renderNestedCalls().leaveRow(child);
}
