// Vertical scrolling in pixel, row-snapping and tall-row mode.
#include "control/view/scroll_messages.h"

#include <algorithm>

#include "control/view/row_geometry.h"
#include "control/view/scroll_content.h"
#include "control/view/scroll_position.h"
#include "control/view/scroll_preview.h"
#include "control/view/view_styles.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "data/retrieval.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

int32_t rowCount(const ReportObject* report) { return report->table != nullptr ? report->table->primary.count : 0; }

// Answers 0 for an empty report too, so it serves as an upper limit but does not prove that a row
// exists.
int32_t lastRow(const ReportObject* report) { return std::max(rowCount(report) - 1, 0); }

// The row recorded by the last layout of the visible rows is preferred. When none is recorded the
// row at the scroll position stands in, raised to 0 if there is none.
int32_t firstVisible(const ReportObject* report, int32_t current) {
  const int32_t first = report->table != nullptr ? report->table->firstRowOnPage : -1;
  return first >= 0 ? first : std::max(gfRowAtVirtualY(report, current), 0);
}

// Row-snapping targets: tops of rows that line and page moves land on.
int32_t previousRowTop(const ReportObject* report, int32_t current) {
  // From the middle of a row the move ends at that row's own top, from a top it goes one line
  // further back. With 20-pixel rows, 35 leads to 20 and 20 leads to 0.
  const int32_t first = std::max(gfRowAtVirtualY(report, current), 0);
  const int32_t top = gfRowTop(report, first);
  if (top < current) return top;
  if (first == 0) return 0;
  // The pixel just above this top belongs to the line before, and the lookup answers the first row
  // of that line.
  return gfRowTop(report, gfRowAtVirtualY(report, top - 1));
}

// Advances by a whole line of rows: with three rows side by side row 0 leads to row 3. Near the
// end the last row is the limit.
int32_t nextLineTop(const ReportObject* report, int32_t current) {
  return gfRowTop(report, std::min(firstVisible(report, current) + gfRowsPerLine(report), lastRow(report)));
}

// The row after the last whole visible one becomes the new top: with rows 0 to 2 showing, row 3.
// Where that would not move the view down, a line move is made instead.
int32_t pageDownTop(const ReportObject* report, int32_t current) {
  const int32_t last = report->table != nullptr ? report->table->lastRowOnPage : -1;
  const int32_t top = gfRowTop(report, std::min(std::max(last, 0) + 1, lastRow(report)));
  return top > current ? top : nextLineTop(report, current);
}

// Back over as many rows as the detail area holds: the row after the first
// one that no longer fits, and at least one row back.
int32_t pageUpTop(const ReportObject* report, int32_t current) {
  // The highest position from which everything above the current top still fits. With an area of
  // 60 and a position of 130 this is 70; row 3 starts at 60 and would be cut, so the next line's
  // top, 80, is taken.
  const int32_t y = current - gfDetailAreaHeight(report);
  if (y <= 0) return 0;
  const int32_t row = gfRowAtVirtualY(report, y);
  int32_t top = gfRowTop(report, row);
  if (top < y) top = gfRowTop(report, std::min(row + gfRowsPerLine(report), lastRow(report)));
  // A tall row can push the result back to the current top or beyond; a single line back then
  // keeps the move going upward.
  return top < current ? top : previousRowTop(report, current);
}

}  // namespace

// The three modes share one path: work out a target, clamp it, fetch rows if the end is reached,
// store it and shift the content. They differ in the field that moves and in where line and page
// moves land.
int32_t gfScrollMessage(ReportObject* report, HWND, int32_t position, int code) {
  const VerticalMode mode = gfScrollVerticalMode(report);
  if (mode == VerticalMode::Preview) return gfScrollPreview(report, position, code);
  const bool tall = mode == VerticalMode::TallRow;
  const bool snapping = mode == VerticalMode::RowSnapping;
  const bool live = (report->windowStyle & GFCS_LIVE_SCROLL) != 0;
  // A reference, so the assignment further down writes the field of the active mode. In tall-row
  // mode scrollMaxY is the limit of the inner offset.
  int32_t& current = tall ? report->rowInnerOffset : report->scrollY;
  const int32_t line = report->vLineStep;
  const int32_t page = std::max(gfDetailAreaHeight(report), line);
  int64_t target = current;
  switch (code) {
    case GF_SCROLL_LINE_UP: target = snapping ? previousRowTop(report, current) : int64_t{current} - line; break;
    case GF_SCROLL_LINE_DOWN: target = snapping ? nextLineTop(report, current) : int64_t{current} + line; break;
    case GF_SCROLL_PAGE_UP: target = snapping ? pageUpTop(report, current) : int64_t{current} - page; break;
    case GF_SCROLL_PAGE_DOWN: target = snapping ? pageDownTop(report, current) : int64_t{current} + page; break;
    case GF_SCROLL_THUMB_TRACK:
      // The target then still equals the current position, and the zero delta below ends the call.
      if (!live) break;
      [[fallthrough]];
    case GF_SCROLL_THUMB_POSITION: {
      const int32_t y = gfScrollThumbTarget(report->scrollMaxY, position, false);
      // Outside a tall row the thumb lands on a row top: 5000 of a maximum of 140 is pixel 70, in
      // row 3 of 20-pixel rows, so the view goes to 60.
      target = tall || rowCount(report) == 0 ? y : gfRowTop(report, gfRowAtVirtualY(report, y));
      break;
    }
    case GF_SCROLL_TOP: target = 0; break;
    case GF_SCROLL_BOTTOM: target = report->scrollMaxY; break;
    case GF_SCROLL_TO_POSITION: target = position; break;
    default: break;
  }
  // The maximum may be negative, and std::clamp needs its bounds in order.
  int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(target, 0, std::max(report->scrollMaxY, 0)));
  const TableRecord* table = report->table;
  // Rows retrieved as needed are fetched when a move arrives at the end. A view already standing
  // there does not ask again.
  if (table != nullptr && (table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0 && clamped >= report->scrollMaxY &&
      clamped != current) {
    tblFetchMoreRows(report, 0);
    // The fetch may have raised the maximum, so the original target is clamped afresh: a target of
    // 160 that stopped at 140 can now be reached.
    clamped = static_cast<int32_t>(std::clamp<int64_t>(target, 0, std::max(report->scrollMaxY, 0)));
  }
  const int32_t delta = clamped - current;
  // A released thumb goes on without a move, because the bar must still be set to the position the
  // view really has.
  if (delta == 0 && code != GF_SCROLL_THUMB_POSITION) return 0;
  const int32_t oldFirst = table != nullptr ? table->firstRowOnPage : -1;
  const int32_t oldLast = table != nullptr ? table->lastRowOnPage : -1;
  // Areas waiting to be painted are drawn at the old position before it changes.
  if (report->window != 0) UpdateWindow(report->window);
  current = clamped;
  // While the thumb is being dragged the bar is left alone, so the thumb stays under the pointer.
  if (code != GF_SCROLL_THUMB_TRACK) {
    gfScrollSetBarPos(gfScrollBarRef(report, GF_CHILD_VSCROLL, SB_VERT), current, report->scrollMaxY, false);
  }
  gfScrollContent(report, 0, current, 0, -delta, 0, oldFirst, oldLast);
  return 0;
}
