// The space bands take on a page: whether the bands fit the page, the
// heights of a group chain's header or trailer bands, the room a nested
// child has in its parent's band, and the report width nested children
// widen.
#include <algorithm>

#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "render/band_lookup.h"
#include "render/geometry/object_geometry.h"
#include "render/nested_row_state.h"
#include "render/page_layout/page_layout.h"
#include "render/page_layout/pass_flags.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/containers/list.h"
#include "runtime/values/int32_range.h"

namespace {

// A band the report lacks takes no space, so callers can add up optional bands without testing
// them.
int32_t bandPixels(const ReportObject* report, const BandRecord* band) {
  return band != nullptr ? gfUnitsToPixelsY(report, band->height) : 0;
}

// Bands are matched by address, not by kind, against both ends of every group in the chain.
bool isGroupBand(const ReportObject* report, const BandRecord* band) {
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    if (group->header == band || group->trailer == band) return true;
  }
  return false;
}

bool isHeaderBand(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    if (header == band) return true;
  }
  return false;
}

// Looks only at the detail band; a nested report in a header or footer does not count.
bool detailHoldsNestedReport(const ReportObject* report) {
  if (report->detail == nullptr) return false;
  for (const ObjectRecord* object = report->detail->firstObject; object != nullptr; object = object->next) {
    if (object->kind == KIND_REPORT) return true;
  }
  return false;
}

// The space of the parent's band `band` that its nested child takes, with
// the parent measuring as it does when printing when `preview` is set.
int32_t parentBandSpace(ReportObject* parent, const ReportObject* child, const BandRecord* band, int preview) {
  if (band == parent->detail) {
    if (preview != 0) return gfUnitsFromPixelsY(parent, parent->layout.printableHeight);
    // Outside preview the height of the parent's own detail band plays no part: the child's detail
    // band gives the space.
    return bandPixels(child, child->detail);
  }
  // Header bands count as one block: a child in any of them gets the height of the whole header
  // list.
  if (isHeaderBand(parent, band)) return gfLayoutBandListHeight(parent, parent->header);
  if (band == parent->footer || band == parent->background || band == parent->foreground ||
      band == parent->summary || isGroupBand(parent, band)) {
    return bandPixels(parent, band);
  }
  return 0;
}

}  // namespace

// Only ever raises bandsExceedPage. layOutRows clears it before the first row, so one row that
// does not fit marks the whole pass.
void gfLayoutCheckBandsFit(ReportObject* report, int32_t pageHeight, int32_t rowHeight) {
  const int32_t footer = bandPixels(report, report->footer);
  // A row lower than the detail band still counts with the band's height. The footer stands on
  // both sides and cancels out. With page 800, one header of 50, footer 30, row 700, group headers
  // 60 and summary 40, both sides are 880, which still fits.
  const int64_t need = int64_t{std::max(bandPixels(report, report->detail), rowHeight)} +
                       gfUnitsToPixelsY(report, report->groupHeaderTotal) + footer +
                       bandPixels(report, report->header) + bandPixels(report, report->summary);
  const int64_t available = int64_t{pageHeight} + gfLayoutBandListHeight(report, report->header) + footer;
  if (need > available) report->bandsExceedPage = 1;
}

// Sums from the given group to the end of the chain, so passing the outermost breaking group
// covers it and those inside it. Units are added first and converted once, which avoids a rounding
// per band. A null group adds nothing.
int32_t gfLayoutGroupBandsHeight(ReportObject* report, GroupRecord* group, int headers) {
  int64_t units = 0;
  for (; group != nullptr; group = group->next) {
    const BandRecord* band = headers != 0 ? group->header : group->trailer;
    if (band != nullptr) units += band->height;
  }
  return gfUnitsToPixelsY(report, static_cast<int32_t>(std::clamp<int64_t>(units, INT32_MIN, INT32_MAX)));
}

// Gives 0 for a report that is not linked to a parent and object. Otherwise the result can be
// negative: a band space of 40 less a child header of 30 and footer of 20 leaves -10.
int32_t gfLayoutNestedSpace(ReportObject* report, int preview) {
  const NestedLink* link = report->nestedLink;
  if (link == nullptr || link->parent == nullptr || link->object == nullptr) return 0;
  ReportObject* parent = link->parent;
  const BandRecord* band = link->object->band;
  int32_t space;
  if (preview != 0) {
    // The parent's flags are swapped just for this block, so the measurement sees a printing
    // parent.
    ReportFlagsSwap measureAsPrinted(parent, STATE_PRINTING, STATE_PRINT_PREVIEW);
    space = parentBandSpace(parent, report, band, preview);
  } else {
    space = parentBandSpace(parent, report, band, preview);
  }
  // Outside the parent's detail band, the child's own headers and footer come out of the space
  // first; in the detail band the space is returned whole.
  if (band != parent->detail) {
    space -= gfLayoutBandListHeight(report, report->header) + bandPixels(report, report->footer);
  }
  return space;
}

// Makes the report as wide as the furthest right edge among its direct children. Without a nested
// report in the detail band, or without a link, the width stays as it was.
void gfLayoutReportWidth(ReportObject* report, PaintContext* paintContext) {
  const NestedLink* link = report->nestedLink;
  if (!detailHoldsNestedReport(report) || link == nullptr) return;
  // The top control keeps the list of every child and has no top of its own.
  const ReportObject* top = link->top != nullptr ? link->top : report;
  ShList* children = top->nestedLink != nullptr ? top->nestedLink->childList : nullptr;
  if (children == nullptr) return;
  const int32_t saved = report->reportWidth;
  // Starting from 0 lets the width shrink as well as grow; the saved width returns if no child
  // contributes.
  report->reportWidth = 0;
  constexpr uint32_t kDeviceFlags = STATE_PRINTING | STATE_PRINT_PREVIEW;
  for (void* item = shListFirst(children); item != nullptr; item = shListNext(children)) {
    // The list holds the states that own a child instance, not the children.
    ReportObject* child = static_cast<NestedRowState*>(item)->child;
    if (child == nullptr) continue;
    const NestedLink* childLink = child->nestedLink;
    // The list is shared by the whole tree, so children of other parents must be passed over here.
    if (childLink == nullptr || childLink->parent != report || childLink->object == nullptr) continue;
    // An available-width child gets its width from the page or window in fitWidthToPage, so it
    // must not widen its parent in turn.
    if (child->processing == PROCESSING_AVAILABLE_WIDTH || child->processing == PROCESSING_STYLE_6) continue;
    // The child takes over the parent's printing and preview bits before it is measured, and keeps
    // them afterwards.
    child->stateFlags = (child->stateFlags & ~kDeviceFlags) | (report->stateFlags & kDeviceFlags);
    const int32_t x = gfUnitsFromPixelsX(
        report, gfLayoutObjectRowX(report, childLink->object, paintContext, report->evalRow));
    renderCellCalls().resetTabOrder(child);
    int32_t width = child->reportWidth;
    // Differing units are converted by way of pixels, so that x and width add up in the parent's
    // units.
    if (child->units != report->units) width = gfUnitsFromPixelsX(report, gfUnitsToPixelsX(child, width));
    // Children at x 100 with width 300 and at x 250 with width 200 end at 400 and 450, so the
    // report becomes 450 wide.
    report->reportWidth = std::max(report->reportWidth, shAddClamped(x, width));
  }
  if (report->reportWidth == 0) report->reportWidth = saved;
}
