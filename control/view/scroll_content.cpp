// ScrollDC band by band, the repaints a move needs, and the scroll
// notifications.
#include "control/view/scroll_content.h"

#include <algorithm>

#include "control/notify/notify_parent.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "render/geometry/borders.h"
#include "render/layout/object_layout.h"
#include "render/units.h"

namespace {

// Moves what is already on screen after a scroll and repaints only what copying cannot get right.
// gfScrollContent refreshes the visible rows, passes the bands to gfScrollBand, invalidates rows
// and objects whose look depends on their place, paints at once and then notifies the host.
// gfScrollBand picks the rectangle and axes for a band, clips out layer objects, copies with
// ScrollDC and invalidates the uncovered part. The scroll position must already be updated on
// entry, because rectangles and visible rows are computed from it.
constexpr uint16_t kFollowsScroll = 0x0400;

bool gridLike(const ReportObject* report) {
  return report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB;
}

bool preview(const ReportObject* report) { return (report->stateFlags & STATE_PRINT_PREVIEW) != 0; }

bool sparse(const ReportObject* report) { return report->sparseObjectCount > 0; }

RECT bandRect(const BandRecord* band) { return RECT{band->rect.left, band->rect.top, band->rect.right, band->rect.bottom}; }

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
bool overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Empty or inverted rectangles are dropped. The background is not erased, which spares the
// scrolled area a flicker before it is painted.
void invalidate(ReportObject* report, RECT rect) {
  if (rect.left < rect.right && rect.top < rect.bottom) InvalidateRect(report->window, &rect, FALSE);
}

// Repaints the four edges as strips one pixel thick, leaving the copied interior alone.
void invalidateFrame(ReportObject* report, const RECT& r) {
  invalidate(report, RECT{r.left, r.top, r.right, r.top + 1});
  invalidate(report, RECT{r.left, r.bottom - 1, r.right, r.bottom});
  invalidate(report, RECT{r.left, r.top, r.left + 1, r.bottom});
  invalidate(report, RECT{r.right - 1, r.top, r.right, r.bottom});
}

template <typename Visit>
void forEachLayerObject(ReportObject* report, Visit visit) {
  for (BandRecord* band : {report->foreground, report->background}) {
    if (band == nullptr) continue;
    for (ObjectRecord* object = band->firstObject; object != nullptr; object = object->next) visit(object);
  }
}

// Layer objects stay where they are while the band moves: their pixels were
// copied along with the band's, so they are repainted at both places.
void invalidateLayersMoved(ReportObject* report, const RECT& band, int32_t dx, int32_t dy) {
  forEachLayerObject(report, [&](ObjectRecord* object) {
    RECT rect{};
    gfLayerObjectRect(report, object, &rect);
    gfLayoutBorderRect(report, object, &rect);
    // The test uses the object's resting place. Its shifted copy is invalidated too, even where
    // that reaches outside the band.
    if (!overlaps(rect, band)) return;
    invalidate(report, rect);
    OffsetRect(&rect, dx, dy);
    invalidate(report, rect);
  });
}

void scrollAndInvalidate(ReportObject* report, HDC dc, const RECT& rect, int32_t dx, int32_t dy, bool growDown) {
  RECT uncovered{};
  // The same rectangle serves as source and clip, so no pixels are drawn outside it. `uncovered`
  // receives the bounds of what the copy could not fill.
  ScrollDC(dc, dx, dy, &rect, &rect, 0, &uncovered);
  // One extra pixel on each side also repaints lines lying right at the seam.
  InflateRect(&uncovered, 1, 1);
  // Adds one line step below the uncovered strip, so the row that was at the top before the move
  // is redrawn as well.
  if (growDown) uncovered.bottom += report->vLineStep;
  invalidate(report, uncovered);
}

int32_t firstVisibleRow(const ReportObject* report) {
  return report->table != nullptr ? report->table->firstRowOnPage : -1;
}

}  // namespace

int16_t gfScrollClipLayersY(ReportObject* report, HDC dc, int32_t row, const RECT* rect) {
  HRGN region = CreateRectRgnIndirect(rect);
  bool removed = false;
  const int32_t savedRow = report->evalRow;
  // Visibility may differ from row to row, so it is evaluated for the given row. The previous row
  // is put back before returning, since other code shares this field.
  report->evalRow = row;
  forEachLayerObject(report, [&](ObjectRecord* object) {
    if (!gfLayoutObjectVisible(report, object)) return;
    RECT layer{};
    gfLayerObjectRect(report, object, &layer);
    gfLayoutBorderRect(report, object, &layer);
    if (!overlaps(layer, *rect)) return;
    HRGN cut = CreateRectRgnIndirect(&layer);
    // Cutting the object out keeps the copy from dragging its pixels along. Overlapping objects
    // can be subtracted one after another without harm.
    CombineRgn(region, region, cut, RGN_DIFF);
    DeleteObject(cut);
    removed = true;
  });
  report->evalRow = savedRow;
  // The device context keeps its own copy of the region, so the handle can be deleted right away.
  // After a nonzero result the caller has to reset the clip.
  if (removed) SelectClipRgn(dc, region);
  DeleteObject(region);
  return removed ? 1 : 0;
}

int16_t gfScrollClipLayersX(ReportObject* report, HDC dc, const RECT*) {
  bool follows = false;
  // One object with the flag, in either layer, is enough to give up copying for the band.
  forEachLayerObject(report, [&](ObjectRecord* object) { follows = follows || (object->flags & kFollowsScroll) != 0; });
  if (!follows) return 0;
  // With an empty clip region ScrollDC can copy nothing.
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  SelectClipRgn(dc, empty);
  DeleteObject(empty);
  return 1;
}

void gfScrollBand(ReportObject* report, HDC dc, BandRecord* band, int32_t dx, int32_t dy, int pane) {
  if (band == nullptr) return;
  RECT rect = bandRect(band);
  const bool split = report->splitX != 0;
  // Only a horizontal move is confined to a pane; vertical moves take both panes along. With a
  // split at 300 and a bar of 5, the left pane ends at 300 and the right one starts at 305.
  if (split && dx != 0) {
    if (pane == 0) {
      rect.right = report->splitX;
    } else {
      rect.left = report->splitX + gfSplitBarWidth();
    }
  }
  // The preview ignores both the band's rectangle and the split, so one call moves the whole
  // client area.
  if (preview(report)) {
    rect = RECT{0, 0, report->clientWidth, report->clientHeight};
    scrollAndInvalidate(report, dc, rect, dx, dy, false);
    return;
  }
  const bool vertical = band->scrollsVertically != 0;
  const bool horizontal = band->scrollsHorizontally != 0;
  const bool movesDown = vertical && dy > 0;
  const TableRecord* table = report->table;
  const bool lastRowShown = table != nullptr && table->lastRowOnPage == table->primary.count - 1;
  // Extra repainting below is needed only when content moves down: for reports with sparse
  // objects, and for grids and crosstabs whose last row is on screen.
  const bool growDown = movesDown && (sparse(report) || (gridLike(report) && lastRowShown));
  const int32_t row = firstVisibleRow(report);
  if (vertical && horizontal && dx != 0 && dy != 0) {
    gfScrollClipLayersY(report, dc, row, &rect);
    scrollAndInvalidate(report, dc, rect, dx, dy, growDown);
    invalidateFrame(report, rect);
    if (split) {
      // In a diagonal move the other pane keeps its horizontal position, so it is scrolled
      // separately by dy alone.
      RECT other = bandRect(band);
      if (pane == 0) {
        other.left = report->splitX + gfSplitBarWidth();
      } else {
        other.right = report->splitX;
      }
      scrollAndInvalidate(report, dc, other, 0, dy, movesDown && sparse(report));
    }
    SelectClipRgn(dc, 0);
  } else if (vertical && dy != 0 && dx == 0) {
    const bool clipped = gfScrollClipLayersY(report, dc, row, &rect) != 0;
    scrollAndInvalidate(report, dc, rect, 0, dy, growDown);
    if (clipped) SelectClipRgn(dc, 0);
  } else if (horizontal && dx != 0 && dy == 0) {
    // The detail band is cut to the height that holds rows, so a sideways move does not copy what
    // lies below it.
    if (band == report->detail) rect.bottom = std::min<int32_t>(rect.bottom, rect.top + report->layout.detailHeightPerPage);
    gfScrollClipLayersX(report, dc, &rect);
    scrollAndInvalidate(report, dc, rect, dx, 0, false);
    SelectClipRgn(dc, 0);
    invalidateFrame(report, rect);
  } else {
    // The band does not scroll along this axis, so it stays put and the layer repaint below is
    // skipped. Crosstabs repaint it anyway.
    if (report->processing == PROCESSING_CROSSTAB) invalidate(report, rect);
    return;
  }
  invalidateLayersMoved(report, rect, dx, dy);
  // Moving the content up brings a different row to the top, and with sparse objects that row is
  // repainted whole rather than trusted to the copied pixels.
  if (vertical && dy < 0 && sparse(report) && row >= 0) {
    RECT first{};
    if (gfRowObjectRect(report, &first, row, nullptr, pane) != 0) invalidate(report, first);
  }
}

void gfScrollInvalidateObject(ReportObject* report, ObjectRecord* object, int currentObject) {
  if (report->table == nullptr) return;
  // An object with one of these flags can change the place or size of its neighbours, so
  // repainting its own rectangle would not be enough.
  constexpr uint16_t moves = OBJFLAG_SLIDELEFT | OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE |
                             OBJFLAG_HEIGHT_AUTOSIZE | OBJFLAG_WIDTH_AUTOSIZE;
  if ((object->flags & moves) != 0) {
    InvalidateRect(report->window, nullptr, TRUE);
    return;
  }
  gfExprInvalidateObject(report, object, report->table->currentRow, currentObject != 0 ? 1 : 0);
}

void gfScrollContent(ReportObject* report, int32_t newHPos, int32_t newVPos, int32_t dx, int32_t dy, int pane,
                     int32_t oldFirstRow, int32_t oldLastRow) {
  // Comes before the painting, since gfScrollBand and the comparison with the old rows both read
  // the first and last visible row from the table.
  if (dy != 0) gfVisibleRows(report);
  if (dx != 0) gfRowLayoutHook(report);
  const TableRecord* table = report->table;
  // Skips only the painting. The visible rows above and the notification below are handled even
  // while redraw is off.
  if ((report->stateFlags & STATE_REDRAW_OFF) == 0 && report->window != 0) {
    HDC dc = GetDC(report->window);
    if (preview(report)) {
      gfScrollBand(report, dc, report->header, dx, dy, pane);
    } else {
      for (BandRecord* header = report->header; header != nullptr; header = header->next) {
        gfScrollBand(report, dc, header, dx, dy, pane);
      }
      gfScrollBand(report, dc, report->detail, dx, dy, pane);
      gfScrollBand(report, dc, report->footer, dx, dy, pane);
    }
    ReleaseDC(report->window, dc);
    RECT focus{};
    // Repaints the current row where it now stands, if it is visible.
    if (table != nullptr && gfRowObjectRect(report, &focus, table->currentRow, nullptr, pane) != 0) {
      invalidate(report, focus);
    }
    const bool rowsMoved = dy != 0 && table != nullptr &&
                           (table->firstRowOnPage != oldFirstRow || table->lastRowOnPage != oldLastRow);
    // Sparse grids and crosstabs are repainted completely. Otherwise the detail band is repainted
    // when the visible rows changed and rows vary in height or share a line.
    if (gridLike(report) && sparse(report)) {
      InvalidateRect(report->window, nullptr, FALSE);
    } else if (rowsMoved && (gfRowsVaryInHeight(report) || gfRowsPerLine(report) > 1) && report->detail != nullptr) {
      invalidate(report, bandRect(report->detail));
    }
    // With a single row on the page, the detail objects of a grid are invalidated one by one.
    if (report->processing == PROCESSING_GRID && table != nullptr && table->firstRowOnPage == table->lastRowOnPage &&
        report->detail != nullptr) {
      for (ObjectRecord* object = report->detail->firstObject; object != nullptr; object = object->next) {
        gfScrollInvalidateObject(report, object, 0);
      }
    }
    if (dy != 0) gfInvalidateDependents(report, report->bandRowsDependents, -1);
    // Paints synchronously, so the host is notified only after the window shows the new position.
    UpdateWindow(report->window);
  }
  // At most one notification goes out per call, and a horizontal move takes precedence. The
  // position is converted to report units, and the pane is counted from 1.
  if (dx != 0 && report->notifyHScroll != 0) {
    report->eventArgs[0] = gfUnitsFromPixelsX(report, newHPos);
    report->eventArgs[1] = pane + 1;
    gfNotifyParent(report, GFN_HSCROLL);
  } else if (dy != 0 && report->notifyVScroll != 0) {
    report->eventArgs[0] = gfUnitsFromPixelsY(report, newVPos);
    gfNotifyParent(report, GFN_VSCROLL);
  }
}
