// The start and the end of a nested child's layout pass.
#include "render/page_layout/nested_pass.h"

#include <algorithm>
#include <cmath>

#include "expr/eval/attribute_eval.h"
#include "expr/eval/evaluation_row.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "render/band_lookup.h"
#include "render/layout/object_layout.h"
#include "render/nested_calls.h"
#include "render/page_layout/page_layout.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

// Places a nested child's first row in the top control's layout space, then turns the y its rows
// reached back into a height in the parent row. gfLayoutNestedStart fills a NestedPassStart from
// the parent's link, the object's y and the bands. gfLayoutNestedFinish needs that same struct,
// because it subtracts the offsets the start added. Heights are summed in 64 bits and narrowed at
// the end.
int32_t bandPixels(const ReportObject* report, const BandRecord* band) {
  return band != nullptr ? gfUnitsToPixelsY(report, band->height) : 0;
}

// C++ gives the remainder the sign of the dividend, so a negative y needs the correction: -30 with
// modulus 100 gives 70. The modulus must be positive.
int64_t floorMod(int64_t value, int32_t modulus) {
  const int64_t rest = value % modulus;
  return rest < 0 ? rest + modulus : rest;
}

// The nested object's stacked top in its parent row (never above its own
// y unless it slides up), taken back from the parent's preview scale and
// rounded up to a whole page.
int64_t newPageTop(ReportObject* parent, ObjectRecord* object, int32_t row, HDC dc, bool preview, int32_t pageSpace,
                   int32_t startY) {
  PaintContext pc = gfPaintNewContext(dc);
  double top = gfLayoutNestedStackTop(parent, object, &pc, row);
  if ((object->flags & (OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE)) == 0) {
    top = std::max<double>(top, startY);
  }
  if (preview && parent->printerDpiY > 0 && parent->screenDpiY > 0) {
    top = top * parent->screenDpiY / parent->printerDpiY;
    if (parent->previewZoom != 0 && parent->previewZoom != 100) top = top * 100.0 / parent->previewZoom;
  }
  const auto whole = static_cast<int64_t>(std::ceil(top));
  // A top already on a page boundary stays there: with pageSpace 100, 100 stays 100 and 101
  // becomes 200.
  return (whole + pageSpace - 1) / pageSpace * pageSpace;
}

}  // namespace

void gfLayoutNestedStart(ReportObject* child, HDC dc, bool preview, int32_t pageSpace, int32_t rowHeight,
                         NestedPassStart* start) {
  NestedLink* link = child->nestedLink;
  ReportObject* parent = link->parent;
  ObjectRecord* objectRecord = link->object;
  auto* object = objectAs<NestedReportObject>(objectRecord);
  const NestedLink* parentLink = parent->nestedLink;
  const ReportObject* top = link->top != nullptr ? link->top : parent;
  const int previewArg = preview ? 1 : 0;

  NestedPassStart s{};
  // At least 1, since the space is used as a divisor and a modulus below.
  s.pageSpace = std::max(1, pageSpace);
  s.firstTop = -1;
  s.startY = link->y;
  s.parentY = parentLink != nullptr ? parentLink->pageValue : 0;
  const int32_t parentP = parentLink != nullptr ? parentLink->pageValue2 : 0;
  s.headers = gfLayoutBandListHeight(child, child->header);
  s.footer = bandPixels(child, child->footer);
  // Stops at the first level that is no nested child, so the top control's own bands are not in
  // these sums.
  for (ReportObject* level = parent; level != nullptr && gfNestIsChild(level); level = level->nestedLink->parent) {
    s.ancestorHeaders += gfLayoutBandListHeight(level, level->header);
    s.ancestorFooters += bandPixels(level, level->footer);
  }
  s.earlierAtDepth = renderNestedCalls().hasEarlierAtDepth(child) != 0;

  int32_t rows = gfLayoutNestedSpace(child, previewArg);
  // A fixed object height, evaluated for the parent row, caps the room, and so does a fixed detail
  // height. With 500 available, an object height of 300 and a fixed row of 40, the result is 40.
  if (object != nullptr && (objectRecord->flags & OBJFLAG_HEIGHT_AUTOSIZE) == 0) {
    EvaluationRow evalRow(parent, link->parentRow);
    rows = std::min(rows, gfEvalInteger(parent, object->height));
  }
  if (child->detail != nullptr && child->detail->heightAutosize == 0) rows = std::min(rows, rowHeight);
  s.rowHeight = rows > 0 ? rows : rowHeight;
  // Outside the detail band the page is the room in that band, so this must be settled before C is
  // taken for the modulo steps.
  if (objectRecord != nullptr && objectRecord->band != parent->detail) {
    s.pageSpace = std::max<int32_t>(1, gfLayoutNestedSpace(child, previewArg) + parentP + s.headers);
  }
  const int32_t C = s.pageSpace;

  // The headers are added after the modulo: startY 130, parentP 20, C 100 and headers 10 give 50 +
  // 10 = 60.
  s.p = static_cast<int32_t>(floorMod(int64_t{s.startY} + parentP, C)) + s.headers;
  const bool printingNested = top->nestedLink != nullptr && (top->nestedLink->flags & NESTLINK_NESTED_PRINTING) != 0;
  int64_t threshold = printingNested && s.earlierAtDepth ? s.headers : int64_t{s.startY} + s.headers;
  threshold += parent->processing == PROCESSING_COMPOSITE && gfNestIsChild(parent) ? s.p : s.ancestorHeaders;
  s.top = static_cast<int32_t>(floorMod(threshold, C));
  s.y = int64_t{s.startY} + s.parentY + s.headers;

  const bool newPage = object != nullptr && (object->flags & NESTFLAG_NEWPAGE) != 0;
  // Only a later instance directly under a composite top moves to a new page; the first one stays
  // where it is.
  if (top->processing == PROCESSING_COMPOSITE && newPage && !(parent != nullptr && gfNestIsChild(parent)) && s.earlierAtDepth) {
    s.firstTop = newPageTop(parent, objectRecord, link->parentRow, dc, preview, C, s.startY);
    s.y = s.firstTop + s.headers;
    // With p equal to top, the first row passes the p <= top test and counts as first on its page.
    s.p = s.headers;
    s.top = s.headers;
  }
  // Taken last because the new-page case replaces y.
  s.sheetOffset = static_cast<int32_t>(s.y / C);
  *start = s;
}

int32_t gfLayoutNestedFinish(ReportObject* child, const NestedPassStart& start, int64_t y, int32_t p,
                             int32_t summary) {
  NestedLink* link = child->nestedLink;
  const ReportObject* parent = link->parent;
  const ReportObject* top = link->top != nullptr ? link->top : parent;
  const auto* object = objectAs<NestedReportObject>(link->object);
  const bool trailFooter = object != nullptr && (object->flags & NESTFLAG_TRAIL_FOOTER) != 0;
  if (top->processing != PROCESSING_COMPOSITE || trailFooter || (parent != nullptr && gfNestIsChild(parent))) {
    y += start.footer + summary;
  } else if (p < start.pageSpace - start.ancestorFooters) {
    // The footer stands at the foot of the page.
    y += start.pageSpace - start.ancestorFooters - p;
  }
  y -= start.parentY;
  // The child's headers stay in the height because y started below them. With parentY 200, startY
  // 30 and headers 10, y starts at 240; 80 of rows and a footer of 20 make 340, so the height is
  // 340 - 200 - 30 = 110. In the firstTop case parentY cancels out.
  const int64_t height = start.firstTop >= 0 ? y - (start.firstTop - start.parentY) : y - start.startY;
  link->laidOutHeight = static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX));
  return link->laidOutHeight;
}
