// Scroll maxima, bar ranges and positions, and the bar children's places.
#include "control/view/scroll_bars.h"

#include <algorithm>

#include "control/events/band_regions.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_position.h"
#include "control/view/view_styles.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "render/geometry/object_geometry.h"
#include "render/units.h"

namespace {

// Recomputes scroll limits, positions and bar ranges from the content size and the client area,
// then places the bar child windows. One Update travels by reference through the steps of
// gfUpdateScrollBars: it caches mode, styles and bar handles, and collects two results, whether
// the horizontal range was set in this pass and whether the usable client size changed. The
// horizontal step runs first, then the heights and the right pane, then one of the vertical
// variants, and last the child placement, which needs the vertical bar's final visibility. Limits
// are kept in pixels on the report, while the bars themselves work on a fixed range.
struct Update {
  ReportObject* report;
  bool preview;
  bool hStyle;
  bool vStyle;
  HWND leftBar;
  HWND rightBar;
  bool horizontalRangeSet = false;
  bool relayout = false;
};

int32_t rowCount(const ReportObject* report) { return report->table != nullptr ? report->table->primary.count : 0; }

// A missing band counts as 0 pixels, so callers can add up optional headers, footers, summaries
// and trailers without testing them.
int32_t bandPixels(const ReportObject* report, const BandRecord* band) {
  return band != nullptr ? gfUnitsToPixelsY(report, band->height) : 0;
}

int32_t contentWidth(const Update& u) {
  return u.preview ? u.report->pageWidthPx : gfUnitsToPixelsX(u.report, u.report->reportWidth);
}

void setShown(ReportObject* report, uint8_t bit, bool shown) {
  if (shown) {
    report->viewFlags |= bit;
  } else {
    report->viewFlags &= static_cast<uint8_t>(~bit);
  }
}

void horizontal(Update& u) {
  ReportObject* r = u.report;
  // Both maxima hold the full content width at first. The left pane's width is taken off further
  // down, the right pane's in rightPane, so that step must follow this one.
  r->scrollMaxX = r->scrollMaxX2 = contentWidth(u);
  if (!u.preview) r->previewScrollY = 0;
  // The children stand in for the window's own bars, which stay hidden.
  if (u.hStyle && u.leftBar != 0) SetScrollRange(r->window, SB_HORZ, 0, 0, TRUE);
  if (u.vStyle && gfScrollChild(r, GF_CHILD_VSCROLL) != 0) SetScrollRange(r->window, SB_VERT, 0, 0, TRUE);
  const ScrollBarRef bar = gfScrollBarRef(r, GF_CHILD_HSCROLL_LEFT, SB_HORZ);
  // Content that fits needs no range and goes back to position 0. With a bar child this exit is
  // not taken: the child stays in place, and its maximum simply comes out as 0 below.
  if (r->clientWidth >= r->scrollMaxX && u.leftBar == 0) {
    r->scrollX = r->scrollMaxX = 0;
    if (u.hStyle) gfScrollSetRange(bar, 0, TRUE);
    setShown(r, VIEW_HBAR_SHOWN, false);
    return;
  }
  // Without the style there is no bar to update, but the limit and the clamped position are still
  // kept for scrolling by other means.
  if (!u.hStyle) {
    r->scrollMaxX -= r->clientWidth;
    r->scrollX = std::clamp(r->scrollX, 0, r->scrollMaxX);
    setShown(r, VIEW_HBAR_SHOWN, false);
    return;
  }
  // With a split the left pane ends at splitX. Content of 1000 pixels and a split at 300 give a
  // maximum of 700.
  r->hPaneWidth = r->splitX != 0 ? r->splitX : r->clientWidth;
  r->scrollMaxX = std::max(r->scrollMaxX - r->hPaneWidth, 0);
  r->scrollX = std::min(r->scrollX, r->scrollMaxX);
  // Right-to-left controls are put at the far end on each update, overriding the position clamped
  // above.
  if ((r->windowStyle & GFCS_RIGHT_TO_LEFT) != 0) r->scrollX = r->scrollMaxX;
  // The range is set only when the bar goes from hidden to shown. The flag in `u` then forces the
  // position to be written as well, and tells rightPane to give its bar the same range.
  if ((r->viewFlags & VIEW_HBAR_SHOWN) == 0) {
    gfScrollSetRange(bar, GF_SCROLL_RANGE, FALSE);
    setShown(r, VIEW_HBAR_SHOWN, true);
    u.horizontalRangeSet = true;
  }
  gfScrollSetBarPos(bar, r->scrollX, r->scrollMaxX, u.horizontalRangeSet);
}

// The client height above the control's own horizontal bars, and the
// detail area within it.
void heightsAboveBars(Update& u) {
  ReportObject* r = u.report;
  RECT client{};
  GetClientRect(r->window, &client);
  int32_t height = client.bottom + 1;
  int32_t area = height;
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // If the client is no taller than a bar, the usable height becomes 0 while the detail area keeps
  // the whole height, so the area stays usable as a divisor later on.
  if (height > barHeight) {
    height -= barHeight;
    area -= barHeight;
  } else {
    height = 0;
  }
  int32_t headers = 0;
  for (const BandRecord* header = r->header; header != nullptr; header = header->next) headers += bandPixels(r, header);
  // Headers, and below them the footer, are taken off only when something is left over, so bands
  // taller than the window do not push the area to 0 or below.
  if (area > headers) area -= headers;
  const int32_t footer = bandPixels(r, r->footer);
  if (area > footer) area -= footer;
  const int32_t rowHeight = bandPixels(r, r->detail);
  // Ungrouped rows of one height fill the area in whole rows: an area of 205 with rows of 20
  // shrinks by 205 % 20 = 5 to 200. A row taller than the area is left for tall-row mode.
  if (r->groups == nullptr && !gfRowsVaryInHeight(r) && rowHeight > 0 && area > rowHeight) area -= area % rowHeight;
  r->layout.detailHeightPerPage = area;
  if (height != r->clientHeight) {
    r->clientHeight = static_cast<int16_t>(height);
    u.relayout = true;
  }
}

void rightPane(Update& u) {
  ReportObject* r = u.report;
  if (r->splitX != 0) {
    // A client 800 wide, split at 300 with a split bar of 5, leaves 495 for the right pane. With
    // content of 1000 its maximum is then 505.
    r->hPaneWidth2 = r->clientWidth - gfSplitBarWidth() - r->splitX;
    r->scrollMaxX2 = std::max(r->scrollMaxX2 - r->hPaneWidth2, 0);
    r->scrollX2 = std::clamp(r->scrollX2, 0, r->scrollMaxX2);
  } else {
    // Without a split the second position and maximum are zeroed, which also discards the full
    // content width stored by the horizontal step.
    r->hPaneWidth2 = r->clientWidth;
    r->scrollMaxX2 = r->scrollX2 = 0;
  }
  if ((r->windowStyle & GFCS_RIGHT_TO_LEFT) != 0) r->scrollX2 = r->scrollMaxX2;
  const ScrollBarRef bar{u.rightBar, SB_CTL};
  if (u.horizontalRangeSet) gfScrollSetRange(bar, GF_SCROLL_RANGE, FALSE);
  gfScrollSetBarPos(bar, r->scrollX2, r->scrollMaxX2, u.horizontalRangeSet);
}

// Visits the whole primary buffer, not just the visible rows, so its cost grows with the row
// count. Rows without a layout view are skipped, and no rows give 0.
int32_t tallestRow(const ReportObject* report) {
  int32_t tallest = 0;
  for (int32_t row = 0; row < rowCount(report); ++row) {
    if (const RowViewState* view = gfLayoutRowView(report, row)) tallest = std::max(tallest, view->height);
  }
  return tallest;
}

// The shown flag is cleared even without the scroll style, because layOutChildren reads only the
// flag when it decides whether the bar takes up width.
void hideVertical(Update& u, ScrollBarRef bar) {
  if (u.vStyle) gfScrollSetRange(bar, 0, TRUE);
  setShown(u.report, VIEW_VBAR_SHOWN, false);
}

// Gives the vertical bar its range when it becomes needed; true when the
// range was set now.
bool showVertical(Update& u, ScrollBarRef bar) {
  ReportObject* r = u.report;
  if (!u.vStyle || (r->viewFlags & VIEW_VBAR_SHOWN) != 0) return false;
  gfScrollSetRange(bar, GF_SCROLL_RANGE, FALSE);
  setShown(r, VIEW_VBAR_SHOWN, true);
  if (r->window != 0) InvalidateRect(r->window, nullptr, TRUE);
  return true;
}

// Tall-row mode, and the layout's mark of a row taller than the detail
// area (which the layout reads for rows of any height).
void setTallRows(ReportObject* r, bool mode, bool tallRow) {
  if (mode) {
    r->stateFlags |= STATE_VSCROLL_BY_ROWS;
  } else {
    r->stateFlags &= ~STATE_VSCROLL_BY_ROWS;
  }
  if (tallRow) {
    r->layout.flags |= PAGEFLAG_TALL_ROWS;
  } else {
    r->layout.flags &= static_cast<uint16_t>(~PAGEFLAG_TALL_ROWS);
  }
}

void previewVertical(Update& u, ScrollBarRef bar) {
  ReportObject* r = u.report;
  // In preview the detail area comes from the page and its margins, replacing what
  // heightsAboveBars stored from the window.
  r->layout.detailHeightPerPage = r->pageHeightPx - r->marginTopPx - r->marginBottomPx;
  r->vLineStep = std::max(1, r->clientHeight / 5);
  // Pages are stacked strip after strip, and the product is formed in 64 bits before it is
  // clamped. Pages of 1100 pixels, 2 strips and 3 pages down in a client of 600 give 6600 - 600 =
  // 6000.
  const int64_t stacked = int64_t{r->pageHeightPx} * gfScrollPreviewStrips(r) * gfScrollPreviewPagesDown(r) - r->clientHeight;
  r->scrollMaxY = static_cast<int32_t>(std::clamp<int64_t>(stacked, 0, INT32_MAX));
  // A client that can hold a whole page gets no vertical range, however many pages are stacked.
  if (r->clientHeight >= r->pageHeightPx) {
    r->previewScrollY = r->scrollY = r->scrollMaxY = 0;
    hideVertical(u, bar);
    return;
  }
  if (!u.vStyle) return;
  const bool rangeSet = showVertical(u, bar);
  gfScrollSetBarPos(bar, r->previewScrollY, r->scrollMaxY, rangeSet);
}

// The largest position that still fills the detail area: a view scrolled
// further would show nothing below the rows.
int32_t lastAreaShowing(int64_t total, int32_t area) {
  return static_cast<int32_t>(std::clamp<int64_t>(total - area, 0, INT32_MAX));
}

// The largest position with fixed row heights: the last detail area down to
// the last row's bottom (and a summary with objects); with groups the
// trailers count too and the result is aligned to whole detail areas.
int32_t fixedHeightsMaximum(const ReportObject* r, int32_t rowHeight, int32_t area) {
  const RowViewState* last = gfLayoutRowView(r, rowCount(r) - 1);
  // The last row's top plus one row height is the bottom of the rows, so no walk over them is
  // needed. Without a layout view for the last row the top counts as 0.
  int64_t total = int64_t{last != nullptr ? last->top : 0} + rowHeight;
  if (r->summary != nullptr && r->summary->firstObject != nullptr) total += bandPixels(r, r->summary);
  if (r->groups == nullptr) return lastAreaShowing(total, area);
  // Adds one trailer for each record in the group list, not one for each break in the data.
  for (const GroupRecord* group = r->groups; group != nullptr; group = group->next) {
    total += bandPixels(r, group->trailer);
  }
  // Rounds up to whole areas and steps back one: a total of 1050 with an area of 300 gives 4 areas
  // and a maximum of 900. The caller has already ruled out an area of 0.
  const int64_t areas = (total + area - 1) / area;
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{area} * (areas - 1), 0, INT32_MAX));
}

// The largest position with rows of their own heights: the last detail
// area of the total height, with groups aligned to whole detail areas.
int32_t varyingHeightsMaximum(const ReportObject* r, int32_t area) {
  const int32_t total = r->layout.layoutHeight;
  if (r->groups == nullptr) return lastAreaShowing(total, area);
  if (total % area == 0) return total;
  // A layout no taller than the group headers together has nothing further down to scroll to.
  if (total == gfUnitsToPixelsY(r, r->groupHeaderTotal)) return 0;
  return std::max(total - total % area - area, 0);
}

void rowsVertical(Update& u, ScrollBarRef bar) {
  ReportObject* r = u.report;
  const int32_t area = gfDetailAreaHeight(r);
  const int32_t rowHeight = bandPixels(r, r->detail);
  const bool fixedHeights = !gfRowsVaryInHeight(r);
  const int32_t tallest = tallestRow(r);
  // Applies only to rows of fixed height. Rows of varying height can still mark the layout as
  // having a tall row, which is why setTallRows takes the two conditions separately.
  const bool tallRowMode = fixedHeights && area > 0 && (area < rowHeight || area < tallest);
  setTallRows(r, tallRowMode, tallest > area);
  if (tallRowMode) {
    r->vLineStep = std::max(1, area / 5);
    if (rowCount(r) == 0) {
      r->rowInnerOffset = r->scrollY = r->scrollMaxY = 0;
      hideVertical(u, bar);
      return;
    }
    // In this mode the bar measures the offset inside one row rather than a position in the
    // report. A row of 250 in an area of 100 gives a maximum of 150 and a line step of 20.
    r->scrollMaxY = std::max(tallest, rowHeight) - area;
    r->rowInnerOffset = std::clamp(r->rowInnerOffset, 0, r->scrollMaxY);
    const bool rangeSet = showVertical(u, bar);
    if (u.vStyle) gfScrollSetBarPos(bar, r->rowInnerOffset, r->scrollMaxY, rangeSet);
    return;
  }
  // Outside tall-row mode an offset inside a row has no meaning, so one left from an earlier pass
  // must not survive.
  r->rowInnerOffset = 0;
  // Grouped reports step by a whole detail area, in keeping with their aligned maximum. The
  // fallback of 10 keeps line scrolling moving when the height is 0.
  r->vLineStep = r->groups != nullptr ? area : rowHeight;
  if (r->vLineStep == 0) r->vLineStep = 10;
  if (rowCount(r) == 0 || area <= 0) {
    r->scrollMaxY = 0;
  } else if (!fixedHeights) {
    r->scrollMaxY = varyingHeightsMaximum(r, area);
  } else {
    r->scrollMaxY = fixedHeightsMaximum(r, rowHeight, area);
  }
  if (r->scrollMaxY <= 0) {
    r->scrollMaxY = r->scrollY = 0;
    hideVertical(u, bar);
    return;
  }
  const bool rangeSet = showVertical(u, bar);
  // Content can shrink below the current position, for instance when rows go away. The position is
  // pulled back first and the visible rows, which depend on it, are then worked out again.
  if (r->scrollY > r->scrollMaxY) {
    r->scrollY = r->scrollMaxY;
    gfVisibleRows(r);
  }
  if (u.vStyle) gfScrollSetBarPos(bar, r->scrollY, r->scrollMaxY, rangeSet);
}

// Absent children are ignored, and negative sizes, which a very narrow or low client produces, are
// raised to 0.
void moveChild(HWND child, int x, int y, int width, int height, bool shown) {
  if (child == 0) return;
  MoveWindow(child, x, y, std::max(width, 0), std::max(height, 0), TRUE);
  ShowWindow(child, shown ? SW_SHOW : SW_HIDE);
}

void layOutChildren(Update& u) {
  ReportObject* r = u.report;
  const int B = GetSystemMetrics(SM_CXBORDER);
  const int Y = GetSystemMetrics(SM_CYBORDER);
  const int H = GetSystemMetrics(SM_CYHSCROLL);
  const int V = GetSystemMetrics(SM_CXVSCROLL);
  const int S = gfSplitBarWidth();
  const bool vertical = (r->viewFlags & VIEW_VBAR_SHOWN) != 0;
  RECT client{};
  GetClientRect(r->window, &client);
  // A shown vertical bar takes its width plus one pixel: a client of 800 with a bar of 17 leaves
  // 782.
  const int32_t width = std::max<int32_t>(client.right - (vertical ? V + 1 : 0), 0);
  // Derived again because the vertical bar may just have changed the width. With a split the left
  // pane ends at splitX, so the bar makes no difference to it.
  r->scrollMaxX = std::max(contentWidth(u) - (r->splitX != 0 ? r->splitX : width), 0);
  if (width != r->clientWidth) {
    r->clientWidth = static_cast<int16_t>(width);
    u.relayout = true;
  }
  const int cw = r->clientWidth;
  const int ch = r->clientHeight;
  const int split = r->splitX;
  moveChild(gfScrollChild(r, GF_CHILD_SPLIT_BOX), split, ch, S, H, true);
  if (split != 0) {
    // The bars reach one border width past their places, so their outer borders fall over the
    // edges. With B 1, S 5, split 300 and cw 782, the left bar spans -1 to 301 and the right bar
    // 304 to 783.
    moveChild(u.leftBar, -B, ch, split + 2 * B, H, true);
    moveChild(u.rightBar, split + S - B, ch, cw - S - split + 2 * B, H, true);
  } else {
    // Without a split the split box stands at the left edge, so the left bar starts just after it
    // and runs to the end.
    moveChild(u.leftBar, S - B, ch, cw - S + 2 * B, H, true);
    moveChild(u.rightBar, 0, 0, 0, 0, false);
  }
  moveChild(gfScrollChild(r, GF_CHILD_VSCROLL), cw, -Y, V, ch + 2 * Y, vertical);
  // The size box fills the corner where the two bars meet, so it is shown only together with the
  // vertical one.
  moveChild(gfScrollChild(r, GF_CHILD_SIZE_BOX), cw, ch, V + B, H + B, vertical);
}

}  // namespace

void gfUpdateScrollBars(ReportObject* report) {
  if ((report->windowStyle & GFCS_NESTED_INSTANCE) != 0) return;
  Update u{report,
           (report->stateFlags & STATE_PRINT_PREVIEW) != 0,
           (report->windowStyle & WS_HSCROLL) != 0,
           (report->windowStyle & WS_VSCROLL) != 0,
           gfScrollChild(report, GF_CHILD_HSCROLL_LEFT),
           gfScrollChild(report, GF_CHILD_HSCROLL_RIGHT)};
  horizontal(u);
  // Must precede the vertical step, which reads the client height and the detail area stored here.
  if (u.leftBar != 0) heightsAboveBars(u);
  if (u.rightBar != 0) rightPane(u);
  const ScrollBarRef vertical = gfScrollBarRef(report, GF_CHILD_VSCROLL, SB_VERT);
  if (u.preview) {
    previewVertical(u, vertical);
  } else {
    rowsVertical(u, vertical);
  }
  // Must follow the vertical step, whose shown flag decides how much width is left.
  if (u.leftBar != 0) layOutChildren(u);
  // Deferred to the end so that a change of both height and width costs one layout. The visible
  // rows depend on that layout and come after it.
  if (u.relayout) {
    gfLayoutForClientSize(report, MAKELONG(report->clientWidth, report->clientHeight));
    gfVisibleRows(report);
  }
}
