// Nested grid layout: the child's origin in its parent row and the widths
// it gives its composite ancestors.
#include "render/grid/grid_nested_layout.h"

#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "platform/user/paint/system_metrics.h"
#include "render/grid/grid_column_table.h"
#include "render/nested_calls.h"
#include "render/nested_row_state.h"
#include "render/units.h"

namespace {

constexpr int16_t kColumnGap = 2;

ReportObject* topOf(ReportObject* report) {
  return gfNestIsChild(report) && report->nestedLink->top != nullptr ? report->nestedLink->top : report;
}

int32_t borderAllowance(int32_t kind) {
  switch (kind) {
    case 1: return 8;
    case 3: return 2 * GetSystemMetrics(SM_CXFRAME);
    case 5:
    case 6: return 4;
    default: return 2;
  }
}

// The strips of the top control a nested grid child breaks onto, on the
// screen as well: its printable page width in preview, else its client
// width past the left margin, with the margins passed between strips while
// it prints.
GridStrips topStrips(ReportObject* report) {
  const ReportObject* top = topOf(report);
  if ((top->stateFlags & STATE_PRINT_PREVIEW) != 0) {
    return {top->pageWidthPx - top->marginLeftPx - top->marginRightPx, 0, 0};
  }
  const int32_t margins = (top->stateFlags & STATE_PRINTING) != 0 ? top->marginLeftPx + top->marginRightPx : 0;
  return {top->clientWidth - top->marginLeftPx, margins, 0};
}

// Raises the report width of every composite ancestor of `child` to hold
// it: its x plus its width, in each ancestor's units.
void widenAncestors(ReportObject* child, int32_t x) {
  const int32_t right = x + gfUnitsToPixelsX(child, child->reportWidth);
  for (ReportObject* level = child->nestedLink->parent; level != nullptr;
       level = gfNestIsChild(level) ? level->nestedLink->parent : nullptr) {
    if (level->processing != PROCESSING_COMPOSITE) continue;
    level->reportWidth = std::max(level->reportWidth, gfUnitsFromPixelsX(level, right));
  }
}

}  // namespace

int32_t gfGridNestedLayout(ReportObject* report, ObjectRecord* nestedObject, int32_t offset) {
  auto* object = objectAs<NestedReportObject>(nestedObject);
  if (object == nullptr) return 0;
  const auto index = static_cast<int16_t>(object->number - 1);
  const int32_t row = report->evalRow;
  ReportObject* child = renderNestedCalls().enterRow(report, index, row, nestedObject->band, nestedObject);
  NestedRowState* state = child != nullptr ? renderNestedCalls().rowState(report, index, row, nestedObject->band) : nullptr;
  if (state == nullptr) {
    if (child != nullptr) renderNestedCalls().leaveRow(child);
    return 0;
  }
  int32_t x = gfEvalInteger(report, object->x);
  if (gfNestIsChild(report)) x += report->nestedLink->x;
  x = std::max(x, offset);
  const int32_t allowance = borderAllowance(gfEvalInteger(report, object->border));
  const bool grid = child->processing == PROCESSING_GRID || child->processing == PROCESSING_CROSSTAB;
  GridStrips strips = topStrips(report);
  // A strip without width (a hidden or unsized control) takes no columns.
  if (grid && state->y != 0 && child->gridColumns != nullptr && strips.width > 0) {
    // The child starts part-way into its strip: its first strip is shorter.
    strips.firstRoom = strips.width - x % strips.width;
    child->reportWidth = 0;
    x += gfGridPackColumns(child, kColumnGap, strips);
    child->reportWidth += gfUnitsFromPixelsX(child, allowance);
  }
  state->x = x;
  child->nestedLink->x = x;
  if (grid || (child->processing != PROCESSING_AVAILABLE_WIDTH && child->processing != PROCESSING_STYLE_6)) {
    widenAncestors(child, x);
  }
  renderNestedCalls().leaveRow(child);
  return x;
}
