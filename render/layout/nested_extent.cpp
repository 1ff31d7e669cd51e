// The place of a nested child in its parent row, read from the states the
// nested-report code keeps per parent row, for the slide and row-height
// passes of the parent.
#include "render/layout/nested_extent.h"

#include "expr/eval/attribute_eval.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/nested_calls.h"
#include "render/nested_row_state.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

// Tells the parent's layout where a nested child sits in a given row and how far it reaches. The
// child is entered for the row, its position and size are read from its link, and it is left
// again; values must be taken in between, while the link describes that row. A row state marked
// for reload means the link cannot be relied on: gfLayoutNestedExtent then reports failure, while
// gfLayoutNestedRowY has the child laid out first. In print preview the screen position and zoomed
// sizes replace the plain ones.
bool previewing(const ReportObject* report) { return (report->stateFlags & STATE_PRINT_PREVIEW) != 0; }

// The cast holds for nested report objects alone, so callers must know the kind. Number 1 gives
// index 0.
int16_t indexOf(ObjectRecord* object) {
  return static_cast<int16_t>(reinterpret_cast<NestedReportObject*>(object)->number - 1);
}

// The y the object has without its child: slid when it slides up.
int32_t ownY(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  if ((object->flags & (OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE)) != 0) {
    return gfLayoutObjectY(report, object, pc, attrs.y, row);
  }
  return gfEvalInteger(report, attrs.y);
}

}  // namespace

int32_t gfLayoutPreviewScaled(const ReportObject* report, const ReportObject* child, int32_t value) {
  return previewing(report) ? gfUnitsPrinterToPreviewY(child, value) : value;
}

bool gfLayoutNestedRecompute(const ReportObject* report) {
  // The walk starts at the report itself and climbs through the parent links; a report that is not
  // a child ends it.
  for (const ReportObject* level = report; level != nullptr;
       level = gfNestIsChild(level) ? level->nestedLink->parent : nullptr) {
    if (level->nestedLink != nullptr && (level->nestedLink->layoutMarks & NESTMARK_RECOMPUTE) != 0) return true;
  }
  return false;
}

// `extent` is written when the result is true and left untouched otherwise.
bool gfLayoutNestedExtent(ReportObject* report, ObjectRecord* object, int32_t row, NestedExtent* extent) {
  if (object->kind != KIND_REPORT) return false;
  ReportObject* child = renderNestedCalls().enterRow(report, indexOf(object), row, object->band, object);
  if (child == nullptr) return false;
  const NestedRowState* state = renderNestedCalls().rowState(report, indexOf(object), row, object->band);
  const bool current = state != nullptr && (state->flags & NESTSTATE_RELOAD) == 0;
  if (current) {
    const NestedLink* link = child->nestedLink;
    // The child's x counts from the top control; the parent's own origin
    // is taken off to give the parent's x.
    const int32_t x = link->x - (gfNestIsChild(report) ? report->nestedLink->x : 0);
    // With a link x of 300, a parent origin of 100 and a child 150 pixels wide, x is 200 and the
    // right edge 350.
    extent->right = x + gfUnitsToPixelsX(child, child->reportWidth);
    extent->bottom =
        (previewing(report) ? link->screenY : link->y) + gfLayoutPreviewScaled(report, child, link->accumulatedHeight);
  }
  renderNestedCalls().leaveRow(child);
  return current;
}

int32_t gfLayoutNestedRowY(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  const int32_t savedRow = report->evalRow;
  // The y attribute is evaluated without a row argument, so the row is set on the report here and
  // the caller's row put back before returning.
  report->evalRow = row;
  const int16_t index = indexOf(object);
  ReportObject* child = renderNestedCalls().enterRow(report, index, row, object->band, object);
  NestedRowState* state = child != nullptr ? renderNestedCalls().rowState(report, index, row, object->band) : nullptr;
  const bool reposition =
      report->nestedLink != nullptr && (report->nestedLink->layoutMarks & NESTMARK_REPOSITION) != 0;
  // A missing child leaves the state null, so this test covers that case as well.
  if (state == nullptr || (state->flags & NESTSTATE_RELOAD) != 0 || reposition) {
    // The child is left before the layout call and entered again after it, which keeps the calls
    // paired and also picks up a child that did not exist before.
    if (child != nullptr) renderNestedCalls().leaveRow(child);
    renderNestedCalls().childHeight(report, child, object, row, pc != nullptr ? pc->hdc : 0);
    child = renderNestedCalls().enterRow(report, index, row, object->band, object);
    state = child != nullptr ? renderNestedCalls().rowState(report, index, row, object->band) : nullptr;
  }
  int32_t y = 0;
  if (child != nullptr) {
    y = previewing(report) ? child->nestedLink->screenY : child->nestedLink->y;
    renderNestedCalls().leaveRow(child);
    // The placement is now current, so later calls can read it without another layout.
    if (state != nullptr) state->flags &= static_cast<uint16_t>(~NESTSTATE_RELOAD);
  } else {
    y = ownY(report, object, pc, row);
  }
  report->evalRow = savedRow;
  return y;
}
