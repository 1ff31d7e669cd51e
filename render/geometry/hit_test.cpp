// The hit test over header bands, the footer, the detail rows with the group
// headers and trailers between them and the summary, then the objects of the
// foreground layer, of the band found (nested reports as their children were
// laid out) and of the background layer.
#include "render/geometry/hit_test.h"

#include <algorithm>
#include <cstdlib>

#include "data/groups/group_band_record.h"
#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/nested_extent.h"
#include "render/layout/object_layout.h"
#include "render/nested_calls.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

// Finds what lies under a window point by filling one HitState in two stages, first the band and
// row, then the object. gfLayoutHitTest tries headers, footer and detail in turn, and searchDetail
// hands points below a row to searchBelowRow. The row found is stored in evalRow before any object
// is tested, because object positions are evaluated for that row. Two coordinates advance together
// through stacked bands: a window bottom to compare with the point, and docY to place the band's
// objects.
constexpr int NARROW_LINE_BOX = 8;
constexpr int NARROW_LINE_GROWTH = 4;

// A missing band counts as height 0, so callers can pass an absent footer or detail.
int32_t px(const ReportObject* report, const BandRecord* band) {
  return band != nullptr ? gfUnitsToPixelsY(report, band->height) : 0;
}

bool isVisible(ReportObject* report, ObjectRecord* object) { return gfLayoutObjectVisible(report, object); }

bool inside(POINT p, int left, int top, int right, int bottom) {
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

// Tests the line's bounding box first, then the distance to the line itself, measured both across
// and down. For a line from (0,0) to (100,100), the point (50,45) is 5 pixels off either way and
// hits; (50,40) is 10 off and misses.
bool hitsLine(ReportObject* report, ObjectRecord* object, const BandRecord* band, POINT p, int pane, int32_t docY) {
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  const int x1 = gfUnitsDocToWindowX(report, pane, gfEvalInteger(report, attrs.x), 1);
  const int x2 = gfUnitsDocToWindowX(report, pane, gfEvalInteger(report, attrs.x2), 1);
  const int y1 = gfUnitsDocToWindowY(report, band, docY + gfEvalInteger(report, attrs.y), 1);
  const int y2 = gfUnitsDocToWindowY(report, band, docY + gfEvalInteger(report, attrs.y2), 1);
  int left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
  // A vertical or horizontal line has an empty box, which the half-open test in inside() could not
  // hit. At x 50 the box becomes 49 to 51, and the narrow-line growth below then makes it 45 to
  // 55.
  if (left == right) --left, ++right;
  if (top == bottom) --top, ++bottom;
  if (right - left < NARROW_LINE_BOX) left = std::max(0, left - NARROW_LINE_GROWTH), right += NARROW_LINE_GROWTH;
  if (bottom - top < NARROW_LINE_BOX) top = std::max(0, top - NARROW_LINE_GROWTH), bottom += NARROW_LINE_GROWTH;
  if (!inside(p, left, top, right, bottom)) return false;
  // The substitute 1 avoids dividing by zero for horizontal and vertical lines. The two
  // differences are taken in opposite order on purpose, matching the signs in the formulas below,
  // and 64 bits keep the products from overflowing.
  const int64_t dy = y1 - y2 != 0 ? y1 - y2 : 1;
  const int64_t dx = x2 - x1 != 0 ? x2 - x1 : 1;
  const int64_t lineX = x1 + dx * (y1 - p.y) / dy;
  const int64_t lineY = y1 + dy * (x1 - p.x) / dx;
  // Either distance is enough: a steep line is caught by the horizontal one, a flat line by the
  // vertical one.
  return std::llabs(lineX - p.x) <= HIT_LINE_SLACK || std::llabs(lineY - p.y) <= HIT_LINE_SLACK;
}

// Grows a resizeable object's rectangle by the frame, so that its edges
// can be grabbed from just outside.
void growResizeable(const ObjectRecord* object, int& left, int& top, int& right, int& bottom) {
  if ((object->flags & OBJFLAG_RESIZEABLE) == 0) return;
  left -= GetSystemMetrics(SM_CXFRAME);
  right += GetSystemMetrics(SM_CXFRAME);
  top -= GetSystemMetrics(SM_CYFRAME);
  bottom += GetSystemMetrics(SM_CYFRAME);
}

// Only the origin goes through the document-to-window conversion; width and height are added to it
// as evaluated. The object's border does not count as part of the box, but the resize frame does.
bool hitsBox(ReportObject* report, ObjectRecord* object, const BandRecord* band, POINT p, int pane, int32_t docY) {
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  int left = gfUnitsDocToWindowX(report, pane, gfEvalInteger(report, attrs.x), 1);
  int right = left + gfEvalInteger(report, attrs.width);
  int top = gfUnitsDocToWindowY(report, band, docY + gfEvalInteger(report, attrs.y), 1);
  int bottom = top + gfEvalInteger(report, attrs.height);
  growResizeable(object, left, top, right, bottom);
  return inside(p, left, top, right, bottom);
}

// What a nested report object means to the search: it ends the search
// (its child cannot be measured for the row), or it is hit or not as the
// rectangle its child was laid out to for the row.
enum class NestedHit { EndsSearch, Hit, Missed };

NestedHit hitsNested(ReportObject* report, ObjectRecord* object, const BandRecord* band, POINT p, int pane,
                     int32_t docY, int32_t row) {
  if ((object->flags & OBJFLAG_HEIGHT_AUTOSIZE) == 0) return NestedHit::EndsSearch;
  // The object's number counts from 1, the index passed to the nested calls from 0.
  const auto index = static_cast<int16_t>(reinterpret_cast<NestedReportObject*>(object)->number - 1);
  if (renderNestedCalls().rowState(report, index, row, object->band) == nullptr) return NestedHit::EndsSearch;
  ReportObject* child = renderNestedCalls().enterRow(report, index, row, object->band, object);
  if (child == nullptr) return NestedHit::EndsSearch;
  // The height is read between enterRow and leaveRow, while the child is set to this row. Keep
  // early returns out of this stretch, or the child would stay entered.
  const int32_t height = gfLayoutPreviewScaled(report, child, child->nestedLink->accumulatedHeight);
  renderNestedCalls().leaveRow(child);
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  int left = gfUnitsDocToWindowX(report, pane, gfEvalInteger(report, attrs.x), 1);
  int right = left + gfEvalInteger(report, attrs.width);
  int top = gfUnitsDocToWindowY(report, band, docY + gfEvalInteger(report, attrs.y), 1);
  int bottom = top + height;
  growResizeable(object, left, top, right, bottom);
  return inside(p, left, top, right, bottom) ? NestedHit::Hit : NestedHit::Missed;
}

// The result as it builds up. Row -1 means no row. docY is the document position of the band
// found, and bandTop is a window position that stackedBandHit sets for group bands and the
// summary; for other bands it stays 0.
struct HitState {
  ObjectRecord* object = nullptr;
  BandRecord* band = nullptr;
  int32_t row = -1;
  int16_t bandTop = 0;
  int32_t docY = 0;
  bool rowEdge = false;
};

// One group band stacked below `hit.docY` and the window bottom `running`:
// true and the band hit when the point lies above its bottom; else the
// band's height is passed.
bool stackedBandHit(ReportObject* report, HitState& hit, BandRecord* band, int32_t& running, int y) {
  if (band == nullptr) return false;
  const int32_t height = px(report, band);
  running += height;
  // The bottom pixel still belongs to the band: with running at 100 and a height of 20, y 120 hits
  // and bandTop becomes 100.
  if (running >= y) {
    hit.band = band;
    hit.bandTop = static_cast<int16_t>(running - height);
    return true;
  }
  hit.docY += height;
  return false;
}

// The header bands of the groups from `first` to the innermost, outermost
// first.
bool searchHeadersFrom(ReportObject* report, HitState& hit, GroupRecord* first, int32_t& running, int y) {
  for (GroupRecord* group = first; group != nullptr; group = group->next) {
    if (stackedBandHit(report, hit, group->header, running, y)) return true;
  }
  return false;
}

// The trailer bands of the groups that end after a row, innermost first
// back to `firstBreaking`.
bool searchTrailersTo(ReportObject* report, HitState& hit, GroupRecord* firstBreaking, int32_t& running, int y) {
  // The list runs from outermost to innermost, so the walk starts at its end and goes back through
  // `previous`.
  GroupRecord* group = report->groups;
  while (group != nullptr && group->next != nullptr) group = group->next;
  for (; group != nullptr; group = group->previous) {
    if (stackedBandHit(report, hit, group->trailer, running, y)) return true;
    // Checked after the band test, so the trailer of firstBreaking itself is still searched.
    if (group == firstBreaking) return false;
  }
  return false;
}

// Below shown row `r` (window bottom `wBottom`): its group trailers, the
// headers of the groups that begin at the next row, and after the last row
// of the buffer the summary.
void searchBelowRow(ReportObject* report, HitState& hit, const RowViewState* state, int32_t r, int32_t wBottom,
                    int y) {
  TableRecord* table = report->table;
  // Trailers come first and keep row r, which the caller has already stored in hit.row.
  hit.docY = gfLayoutGroupTrailerY(state);
  int32_t running = wBottom;
  if (report->groups != nullptr && state->groupBands != nullptr && state->groupBands->firstTrailer != nullptr &&
      searchTrailersTo(report, hit, state->groupBands->firstTrailer, running, y)) {
    return;
  }
  // Past the trailers the point belongs to the next row, whose group headers come next. `running`
  // and docY carry on from where the trailers ended.
  hit.row = r + 1;
  if (r + 1 <= table->lastRowOnPage) {
    const RowViewState* next = gfLayoutRowView(report, r + 1);
    if (report->groups != nullptr && next != nullptr && next->groupBands != nullptr &&
        searchHeadersFrom(report, hit, next->groupBands->firstHeader, running, y)) {
      return;
    }
  }
  // The summary follows the last row of the buffer, so it is searched only when the page reaches
  // that row.
  if (table->lastRowOnPage != table->primary.count - 1) return;
  // r + 1 may lie past the end here; the summary is evaluated for the last row that exists.
  hit.row = table->primary.count - 1;
  stackedBandHit(report, hit, report->summary, running, y);
}

void searchDetail(ReportObject* report, HitState& hit, POINT p, int32_t running) {
  TableRecord* table = report->table;
  const int32_t first = table->firstRowOnPage;
  const int32_t last = table->lastRowOnPage;
  // Covers a page that shows no rows.
  if (first < 0 || last < first) return;
  const bool ownHeights = gfLayoutRowsVaryInHeight(report);
  // Going from the bottom up, the first row whose top is above the point either contains it or is
  // the nearest row above it, so the search can stop there.
  for (int32_t r = last; r >= first; --r) {
    const RowViewState* state = gfLayoutRowView(report, r);
    if (state == nullptr) continue;
    const int32_t rowHeight = ownHeights ? state->height : px(report, report->detail);
    const int wTop = gfUnitsDocToWindowY(report, report->detail, state->top, 1);
    const int wBottom = gfUnitsDocToWindowY(report, report->detail, state->top + rowHeight, 1);
    // A point exactly on a row's top pixel goes to whatever is above, matching the inclusive
    // bottom below. With rows at 100 and 120, each 20 high, y 120 belongs to the first.
    if (wTop >= p.y) continue;
    hit.band = report->detail;
    hit.row = r;
    if (p.y <= wBottom) {
      hit.docY = state->top;
      // The edge is a strip one frame high at the row's bottom: with a frame of 4 and a bottom of
      // 120, it covers y 116 to 120.
      hit.rowEdge = report->rowResize != 0 && p.y + GetSystemMetrics(SM_CYFRAME) >= wBottom;
      return;
    }
    searchBelowRow(report, hit, state, r, wBottom, p.y);
    return;
  }
  // Above the first row stand the headers of the groups that break at it,
  // as the layout placed and the painter drew them.
  hit.band = report->detail;
  // If no header is hit below, the result stays the detail band at the first row.
  hit.row = first;
  const RowViewState* view = gfLayoutRowView(report, first);
  GroupRecord* headers = view != nullptr && view->groupBands != nullptr ? view->groupBands->firstHeader : nullptr;
  hit.docY = headers != nullptr ? gfLayoutGroupHeaderY(view) : gfLayoutRowTop(report, first);
  searchHeadersFrom(report, hit, headers, running, p.y);
}

// Tells page bands, placed through their own band at docY 0, from group bands and the summary,
// which lie in the detail strip and are placed through the detail band at hit.docY.
bool isPageBand(const ReportObject* report, const BandRecord* band) {
  if (band == report->footer) return true;
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    if (header == band) return true;
  }
  return false;
}

}  // namespace

int32_t gfLayoutNupRow(int32_t row, int32_t rowOffset, int32_t rowsPerLine, int32_t rowCount) {
  // c is the number of rows missing to fill the line, so row - rowsPerLine + c + 1 is the line's
  // first row. With 3 rows a line, row 4 gives c 1 and first row 3; offset 2 then shows row 5, or
  // -1 if there are just 5 rows. rowsPerLine must not be 0.
  int32_t c = (row + 1) % rowsPerLine;
  if (c != 0) c = rowsPerLine - c;
  const int32_t shown = row + rowOffset - rowsPerLine + c + 1;
  return shown < rowCount ? shown : -1;
}

// Walks the chain backwards twice. Group boxes wait for the second pass, so a box cannot hide the
// objects inside it, whatever their order in the chain.
ObjectRecord* gfLayoutHitTestBand(ReportObject* report, const BandRecord* coordinateBand, ObjectRecord* lastObject,
                                  POINT point, int rightPane, int32_t docY, int32_t row) {
  const int pane = rightPane ? 1 : 0;
  for (ObjectRecord* object = lastObject; object != nullptr; object = object->previous) {
    if (object->kind == KIND_CROSSTAB || object->kind == KIND_GROUPBOX || !isVisible(report, object)) continue;
    // Such an object fills the client area, so it is hit without looking at the point.
    if (object->flags & OBJFLAG_SIZETODISPLAY) return object;
    if (object->kind == KIND_REPORT) {
      const NestedHit nested = hitsNested(report, object, coordinateBand, point, pane, docY, row);
      // This also skips the group box pass: nothing further in this band is tried.
      if (nested == NestedHit::EndsSearch) return nullptr;
      if (nested == NestedHit::Hit) return object;
      continue;
    }
    const bool hit = object->kind == KIND_LINE ? hitsLine(report, object, coordinateBand, point, pane, docY)
                                               : hitsBox(report, object, coordinateBand, point, pane, docY);
    if (hit) return object;
  }
  for (ObjectRecord* object = lastObject; object != nullptr; object = object->previous) {
    if (object->kind != KIND_GROUPBOX || !isVisible(report, object)) continue;
    if (hitsBox(report, object, coordinateBand, point, pane, docY)) return object;
  }
  return nullptr;
}

int16_t gfLayoutHitTest(ReportObject* report, POINT point, ObjectRecord** object, int32_t* row, BandRecord** band,
                        int16_t* bandTop) {
  HitState hit;
  // splitX 0 means there is no split; a point exactly on the split counts as left.
  const int rightPane = report->splitX != 0 && report->splitX < point.x ? 1 : 0;
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  if (preview) gfLayoutPreviewBandRects(report);
  // Scrolling can move the headers above the window: a margin of 96 scrolled by 200 gives -104.
  const int32_t headerTop = preview ? report->marginTopPx - report->previewScrollY : 0;
  const int32_t footerTop =
      preview ? static_cast<int16_t>(report->pageHeightPx) - report->previewScrollY - report->marginBottomPx -
                    px(report, report->footer)
              : report->clientHeight - px(report, report->footer);
  TableRecord* table = report->table;
  int32_t running = headerTop;
  // The loop goes on after a hit, but the null check lets the first matching header win. When none
  // matches, `running` ends at the bottom of all headers, where searchDetail starts.
  for (BandRecord* header = report->header; header != nullptr; header = header->next) {
    running += px(report, header);
    if (hit.band == nullptr && running >= point.y) {
      hit.band = header;
      hit.row = table != nullptr ? table->firstRowOnPage : -1;
    }
  }
  const bool outside =
      point.x < 0 || point.y < 0 || point.x > report->clientWidth || point.y > report->clientHeight;
  if (!outside && hit.band == nullptr && report->footer != nullptr && point.y > footerTop) {
    hit.band = report->footer;
    hit.row = table != nullptr ? table->lastRowOnPage : -1;
  }
  if (!outside && hit.band == nullptr && table != nullptr && table->primary.count > 0 && report->detail != nullptr) {
    searchDetail(report, hit, point, running);
  }
  // Must come before the object tests below, whose attributes are evaluated for this row.
  report->evalRow = hit.row;

  if (report->foreground != nullptr) {
    hit.object = gfLayoutHitTestBand(report, report->foreground, report->foreground->lastObject, point, rightPane, 0,
                                     hit.row);
    // A foreground hit replaces the band found by position but keeps its row.
    if (hit.object != nullptr) hit.band = report->foreground, hit.bandTop = 0;
  }
  if (hit.object == nullptr && hit.band != nullptr) {
    // Group bands and the summary are converted like the detail band, since their docY counts in
    // the detail strip.
    const BandRecord* coordinates = isPageBand(report, hit.band) ? hit.band : report->detail;
    const int32_t docY = isPageBand(report, hit.band) ? 0 : hit.docY;
    hit.object = gfLayoutHitTestBand(report, coordinates, hit.band->lastObject, point, rightPane, docY, hit.row);
  }
  // The background comes last, so it is hit only where no other object is. Without a hit there,
  // the band found by position is kept.
  if (hit.object == nullptr && report->background != nullptr) {
    hit.object = gfLayoutHitTestBand(report, report->background, report->background->lastObject, point, rightPane, 0,
                                     hit.row);
    if (hit.object != nullptr) hit.band = report->background, hit.bandTop = 0;
  }

  // Done last because the search itself needs the row found by position; evalRow keeps that one
  // and not the converted row.
  if (hit.object != nullptr && report->rowsPerDetail > 1 && table != nullptr && hit.row >= 0) {
    if (const ColumnObject* column = objectAs<ColumnObject>(hit.object)) {
      hit.row = gfLayoutNupRow(hit.row, column->rowInDetail, report->rowsPerDetail, table->primary.count);
    }
  }
  *object = hit.object;
  *row = hit.row;
  *band = hit.band;
  *bandTop = hit.bandTop;
  // An object takes precedence over the resize edge, so -1 is returned only for an empty spot
  // there.
  if (hit.object != nullptr) return 1;
  return hit.rowEdge ? -1 : 0;
}
