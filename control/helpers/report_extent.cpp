// Report width and the horizontal extent of the control.
#include "control/helpers/report_extent.h"

#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/units.h"
#include "runtime/values/int32_range.h"

namespace {

// Measures the report in two steps that share its stored width. The first walks the objects, keeps
// the largest right edge in pixels and stores it in report units. The second turns the stored
// width back into pixels and derives the page figures, without measuring again, so the width has
// to be computed before the extent is asked for.
bool isVisible(ReportObject* report, ObjectRecord* object) { return gfLayoutObjectVisible(report, object); }

// Widens *argument (pixels) to the object's right edge.
int widenToObject(ReportObject* report, ObjectRecord* object, void* argument) {
  if ((object->flags & OBJFLAG_SIZETODISPLAY) != 0 || !isVisible(report, object)) return 0;
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  if (!attrs.known) return 0;
  const int32_t x = gfEvalInteger(report, attrs.x);
  // A line from x 80 to 20 counts as 80; another object at 20 with width 50 counts as 70.
  const int32_t right = attrs.isLine ? std::max(x, gfEvalInteger(report, attrs.x2))
                                     : shAddClamped(x, gfEvalInteger(report, attrs.width));
  auto* widest = static_cast<int32_t*>(argument);
  *widest = std::max(*widest, right);
  return 0;
}

}  // namespace

void gfCtlComputeReportWidth(ReportObject* report) {
  report->reportWidth = 0;
  // Starting at 0 keeps the width from going negative when objects lie left of the origin.
  int32_t widest = 0;
  forEachObject(report, &widest, widenToObject, 0);
  report->reportWidth = gfUnitsFromPixelsX(report, widest);
}

void gfCtlScrollExtent(ReportObject* report, int32_t* outWidth, int32_t* outPageWidth, int16_t* outPagesAcross) {
  if (report->nestedLink != nullptr && report->nestedLink->parent != nullptr) report = report->nestedLink->parent;
  const int32_t width = gfUnitsToPixelsX(report, report->reportWidth);
  const int32_t pageWidth = report->pageWidthPx - report->marginLeftPx - report->marginRightPx;
  int16_t pagesAcross = 1;
  if (pageWidth > 0 && report->processing != PROCESSING_LABEL) {
    // Adding pageWidth - 1 rounds up: 1000 over 400 is 1399 / 400 = 3, while a width of 0 gives 0
    // pages. The 64-bit sum cannot overflow.
    pagesAcross = static_cast<int16_t>(std::clamp<int64_t>((int64_t{width} + pageWidth - 1) / pageWidth, 0, INT16_MAX));
  }
  if (outWidth != nullptr) *outWidth = width;
  if (outPageWidth != nullptr) *outPageWidth = pageWidth;
  if (outPagesAcross != nullptr) *outPagesAcross = pagesAcross;
}
