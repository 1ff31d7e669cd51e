// Band geometry and painting of nested children.
#include "composite/nested/nested_paint.h"

#include <algorithm>

#include "composite/nested/nested_layout.h"
#include "composite/nested/nested_rows.h"
#include "control/events/band_regions.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/page_layout_fields.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "render/band_lookup.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

constexpr int32_t kCoordinateLimit = 32767;

int32_t clamp16(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -kCoordinateLimit, kCoordinateLimit)); }

bool unboundedWidth(int16_t style) { return style == PROCESSING_AVAILABLE_WIDTH || style == PROCESSING_STYLE_6; }

int32_t bandPixels(const ReportObject* child, const BandRecord* band) {
  return band != nullptr ? gfUnitsToPixelsY(child, band->height) : 0;
}

int32_t headersHeight(const ReportObject* child, const BandRecord* upTo) {
  int32_t total = 0;
  for (const BandRecord* level = child->header; level != nullptr && level != upTo; level = level->next) {
    total += bandPixels(child, level) + 1;
  }
  return total;
}

// The box of the parent band's clip region, or `fallback` when it has none.
RECT clipBox(const PaintContext* pc, const RECT& fallback) {
  RECT box{};
  if (pc->clipRgn != 0 && GetRgnBox(pc->clipRgn, &box) != NULLREGION) return box;
  return fallback;
}

// `inParentDetail` tells whether the nested object lies in the parent's
// detail band; outside it, the detail band's clip reaches up over the
// child's group header bands too.
void bandRect(ReportObject* child, int bandType, const RECT* objectRect, PaintContext* pc, BandRecord* band,
              bool inParentDetail) {
  if (band == nullptr) return;
  NestedLink* link = child->nestedLink;
  const RECT box = clipBox(pc, *objectRect);
  int64_t left = objectRect->left;
  int64_t right = objectRect->right;
  if (!unboundedWidth(child->processing)) {
    left = std::max<int64_t>(left, box.left);
    right = std::min<int64_t>(right, box.right);
  }
  const ReportObject* parent = link->parent;
  if (parent != nullptr && parent->nestedLink != nullptr && parent->nestedLink->parent != nullptr &&
      parent->processing != PROCESSING_COMPOSITE) {
    left = std::max<int64_t>(left, parent->nestedLink->objectRect.left);
    right = std::min<int64_t>(right, parent->nestedLink->objectRect.right);
  }
  const int64_t footerHeight = bandPixels(child, child->footer);
  int64_t top = objectRect->top;
  int64_t bottom = objectRect->bottom;
  switch (bandType) {
    case NESTRECT_HEADER:
      top = int64_t{objectRect->top} + headersHeight(child, band);
      bottom = top + bandPixels(child, band);
      if (band == child->header) link->firstHeaderY = static_cast<int16_t>(clamp16(top));
      break;
    case NESTRECT_FOOTER:
      bottom = objectRect->bottom;
      top = bottom - footerHeight;
      link->footerBottom = static_cast<int16_t>(clamp16(bottom));
      break;
    case NESTRECT_DETAIL:
      top = int64_t{objectRect->top} + headersHeight(child, nullptr) + gfUnitsToPixelsY(child, child->groupHeaderTotal);
      bottom = int64_t{objectRect->bottom} - footerHeight - 1;
      break;
    default: break;
  }
  left = std::max<int64_t>(clamp16(left), box.left);
  right = std::min<int64_t>(clamp16(right), box.right);
  top = std::max<int64_t>(clamp16(top), box.top);
  bottom = std::min<int64_t>(clamp16(bottom), box.bottom);
  if (bottom < top) bottom = top;
  if (right < left) right = left;
  int64_t clipTop = top - 1;
  if (bandType == NESTRECT_DETAIL && !inParentDetail) clipTop -= gfUnitsToPixelsY(child, child->groupHeaderTotal);
  if (band->clipRegion != 0) DeleteObject(band->clipRegion);
  band->clipRegion = CreateRectRgn(static_cast<int>(left), static_cast<int>(clamp16(clipTop)), static_cast<int>(right),
                                   static_cast<int>(bottom));
  band->rect = Rect16{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                      static_cast<int16_t>(bottom)};
  band->topY = static_cast<int16_t>(clamp16(top - child->marginTopPx));
}

void layOutBands(ReportObject* child, const RECT* objectRect, ObjectRecord* object, int32_t row, int32_t page,
                 PaintContext* pc, bool preview) {
  auto place = preview ? gfNestBandRectPreview : gfNestBandRectScreen;
  for (BandRecord* level = child->header; level != nullptr; level = level->next) {
    place(child, NESTRECT_HEADER, objectRect, object, row, page, pc, level);
  }
  place(child, NESTRECT_FOOTER, objectRect, object, row, page, pc, child->footer);
  place(child, NESTRECT_DETAIL, objectRect, object, row, page, pc, child->detail);
  place(child, NESTRECT_BACKGROUND, objectRect, object, row, page, pc, child->background);
  place(child, NESTRECT_FOREGROUND, objectRect, object, row, page, pc, child->foreground);
}

// The child's scroll and preview offsets, zero while it paints inside its
// parent, where the parent's own offsets already placed R.
class PaintPlacement {
 public:
  explicit PaintPlacement(ReportObject* child)
      : child_(child),
        scrollX_(child->scrollX),
        scrollY_(child->scrollY),
        inner_(child->rowInnerOffset),
        column_(child->columnOffsetY),
        preview_(child->previewScrollY),
        inPage_(child->previewInPageOffset),
        origin_(child->originOffsetX),
        x_(child->nestedLink->x),
        y_(child->nestedLink->y),
        first_(child->table->firstRowOnPage),
        last_(child->table->lastRowOnPage),
        newspaper_(child->layout.newspaperColumn) {
    child->scrollX = child->scrollY = child->rowInnerOffset = child->columnOffsetY = 0;
    child->previewScrollY = child->previewInPageOffset = child->originOffsetX = 0;
  }
  ~PaintPlacement() {
    child_->scrollX = scrollX_;
    child_->scrollY = scrollY_;
    child_->rowInnerOffset = inner_;
    child_->columnOffsetY = column_;
    child_->previewScrollY = preview_;
    child_->previewInPageOffset = inPage_;
    child_->originOffsetX = origin_;
    child_->nestedLink->x = x_;
    child_->nestedLink->y = y_;
    child_->table->firstRowOnPage = first_;
    child_->table->lastRowOnPage = last_;
    child_->layout.newspaperColumn = newspaper_;
  }
  PaintPlacement(const PaintPlacement&) = delete;
  PaintPlacement& operator=(const PaintPlacement&) = delete;

 private:
  ReportObject* child_;
  int32_t scrollX_, scrollY_, inner_, column_, preview_, inPage_, origin_, x_, y_, first_, last_;
  int16_t newspaper_;
};

// The page of the child's page table that the top's sheet being printed or
// previewed shows: the last one starting at or above the top's vertical
// position (in preview the shown strip's, in preview pixels). 0 on the
// screen, where the child shows its pages from the first.
int32_t shownPage(const ReportObject* child, const ReportObject* top) {
  if (child->pageTable == nullptr) return 0;
  const PageRecord* page = nullptr;
  if ((top->stateFlags & STATE_PRINTING) != 0) {
    page = gfLayoutPageAtY(child, top->scrollY + top->columnOffsetY + top->rowInnerOffset);
  } else if ((top->stateFlags & STATE_PRINT_PREVIEW) != 0) {
    page = gfLayoutPageAtPreviewY(child, top->scrollY + top->previewInPageOffset);
  }
  if (page == nullptr) return 0;
  // The newspaper columns of one sheet start at the same y: the first of
  // them is shown first.
  while (page > child->pageTable && (page - 1)->topY == page->topY) --page;
  return static_cast<int32_t>(page - child->pageTable);
}

// The child's rows are laid out in its top's layout space from `origin`,
// the y of its object in the parent row; a row at layout y lands at
// y + the returned offset in the window, with the first row's line below
// the header bands placed at the object's top.
int32_t rowOffset(const ReportObject* child, const RECT& place, int64_t origin) {
  const int64_t offset =
      int64_t{place.top} + gfUnitsToPixelsY(child, child->groupHeaderTotal) - child->marginTopPx - origin;
  return static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

// The object's rectangle moved so that the child's header bands stand right
// above the first row of page `page`, which a later sheet starts with.
RECT pagePlace(const ReportObject* child, const RECT& place, int32_t page, int32_t offset) {
  RECT moved = place;
  if (child->pageTable == nullptr || page <= 0 || page > child->layout.pageTableLast) return moved;
  const int32_t first = child->pageTable[page].firstRow;
  const RowViewState* view = first >= 0 && first < child->table->primary.count
                                 ? tblOwnViewState(child->table, child->table->primary.rows[first])
                                 : nullptr;
  if (view == nullptr) return moved;
  const int64_t line = int64_t{view->top} - gfUnitsToPixelsY(child, child->groupHeaderTotal) + offset +
                       child->marginTopPx;
  moved.top = clamp16(line - gfLayoutBandListHeight(child, child->header));
  return moved;
}

// Shows the rows of page `page` of the child (every row when it has no
// page table); false when no such page is left.
bool showPage(ReportObject* child, int32_t page) {
  TableRecord* table = child->table;
  if (child->pageTable == nullptr) {
    if (page > 0) return false;
    table->firstRowOnPage = 0;
    table->lastRowOnPage = table->primary.count - 1;
    return true;
  }
  if (page > child->layout.pageTableLast) return false;
  table->firstRowOnPage = child->pageTable[page].firstRow;
  table->lastRowOnPage = child->pageTable[page].lastRow;
  return true;
}

// The band code of the parent band that nested `object` lies in; an
// object without a known parent counts as one in the detail band.
int16_t parentBandCode(const ReportObject* child, const ObjectRecord* object) {
  const ReportObject* parent = child->nestedLink != nullptr ? child->nestedLink->parent : nullptr;
  if (parent == nullptr || object == nullptr) return NESTBAND_DETAIL;
  return gfNestBandCode(parent, object->band);
}

using BandRectFn = void (*)(ReportObject*, int, const RECT*, ObjectRecord*, int32_t, int32_t, PaintContext*,
                            BandRecord*);

// The variants of one of the screen and the preview for objects outside the
// parent's detail band.
struct BandRectVariants {
  BandRectFn header;
  BandRectFn footer;
  BandRectFn other;
};

// Places the band itself for an object in the parent's detail band, and
// hands it to the variant of the parent band otherwise.
void dispatchBandRect(const BandRectVariants& variants, ReportObject* child, int bandType, const RECT* objectRect,
                      ObjectRecord* object, int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band) {
  const int16_t code = parentBandCode(child, object);
  if (code == NESTBAND_DETAIL) {
    bandRect(child, bandType, objectRect, paintContext, band, true);
    return;
  }
  const BandRectFn variant =
      code == NESTBAND_HEADER ? variants.header : code == NESTBAND_FOOTER ? variants.footer : variants.other;
  variant(child, bandType, objectRect, object, row, page, paintContext, band);
}

}  // namespace

void gfNestBandRectScreen(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                          int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band) {
  dispatchBandRect({gfNestBandRectScreenHeader, gfNestBandRectScreenFooter, gfNestBandRectScreenOther}, child,
                   bandType, objectRect, object, row, page, paintContext, band);
}

void gfNestBandRectPreview(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                           int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band) {
  dispatchBandRect({gfNestBandRectPreviewHeader, gfNestBandRectPreviewFooter, gfNestBandRectPreviewOther}, child,
                   bandType, objectRect, object, row, page, paintContext, band);
}

// The parent's header, footer, summary and group bands share one geometry,
// on the screen and in preview alike.
void gfNestBandRectScreenHeader(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord*, int32_t,
                                int32_t, PaintContext* paintContext, BandRecord* band) {
  bandRect(child, bandType, objectRect, paintContext, band, false);
}

void gfNestBandRectScreenFooter(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord*, int32_t,
                                int32_t, PaintContext* paintContext, BandRecord* band) {
  bandRect(child, bandType, objectRect, paintContext, band, false);
}

void gfNestBandRectScreenOther(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord*, int32_t,
                               int32_t, PaintContext* paintContext, BandRecord* band) {
  bandRect(child, bandType, objectRect, paintContext, band, false);
}

void gfNestBandRectPreviewHeader(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord*, int32_t,
                                 int32_t, PaintContext* paintContext, BandRecord* band) {
  bandRect(child, bandType, objectRect, paintContext, band, false);
}

void gfNestBandRectPreviewFooter(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord*, int32_t,
                                 int32_t, PaintContext* paintContext, BandRecord* band) {
  bandRect(child, bandType, objectRect, paintContext, band, false);
}

void gfNestBandRectPreviewOther(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord*, int32_t,
                                int32_t, PaintContext* paintContext, BandRecord* band) {
  bandRect(child, bandType, objectRect, paintContext, band, false);
}

int gfNestPaintChild(ReportObject* report, ObjectRecord* objectRecord, int32_t parentRow, const RECT* rect,
                     PaintContext* paintContext) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  if (object == nullptr) return 0;
  ReportObject* child =
      gfEnterNestedRow(report, static_cast<int16_t>(object->number - 1), parentRow, objectRecord->band, objectRecord);
  if (child == nullptr) return 0;
  NestedLink* link = child->nestedLink;
  TableRecord* table = child->table;
  if (table == nullptr) {
    gfLeaveNestedRow(child);
    return 0;
  }
  const ReportObject* top = link->top != nullptr ? link->top : report;
  const bool preview = (top->stateFlags & STATE_PRINT_PREVIEW) != 0;
  if (preview) gfNestAdoptPreviewLayout(child);
  if ((top->stateFlags & STATE_PRINTING) != 0) gfNestAdoptPrintLayout(child);

  int32_t width = rect->right - rect->left;
  const int32_t own = gfUnitsToPixelsX(child, child->reportWidth);
  if (child->processing == PROCESSING_CROSSTAB) {
    width = own;
  } else if (!unboundedWidth(child->processing) && own > 0 && own < width) {
    width = own;
  }
  width = std::min<int32_t>(width, kCoordinateLimit - std::max<int32_t>(rect->left, 0));
  const int32_t rangeEnd = preview ? top->pageWidthPx : top->clientWidth;
  if (rect->left >= rangeEnd || rect->left + width <= 0) {
    gfLeaveNestedRow(child);
    return 0;
  }
  if (rect->left >= 0) {
    link->flags |= NESTLINK_LEFT_VISIBLE;
  } else {
    link->flags &= static_cast<uint8_t>(~NESTLINK_LEFT_VISIBLE);
  }
  child->clientWidth = top->clientWidth;
  child->clientHeight = top->clientHeight;
  RECT place = *rect;
  place.right = std::max<LONG>(place.right, place.left + width);
  if (child->processing == PROCESSING_CROSSTAB) place.right = place.left + width;
  if (!unboundedWidth(child->processing) && child->processing != PROCESSING_CROSSTAB)
    place.right = std::min<LONG>(place.right, place.left + width);
  link->objectRect = Rect16{static_cast<int16_t>(clamp16(place.left)), static_cast<int16_t>(clamp16(place.top)),
                            static_cast<int16_t>(clamp16(place.right)), static_cast<int16_t>(clamp16(place.bottom))};

  {
    PaintPlacement placement(child);
    PaintContext childContext = *paintContext;
    childContext.font = nullptr;
    childContext.brush = nullptr;
    childContext.pen = nullptr;
    childContext.bkColor = -1;
    childContext.textColor = -1;
    childContext.bkMode = -1;
    const int16_t columns = child->printColumns > 1 && (child->modeFlags & MODE_HAS_NESTED) == 0 ? child->printColumns : 1;
    const int32_t columnWidth = gfUnitsToPixelsX(child, child->printColumnsWidth);
    const NestedRowState* state = gfNestRowState(report, static_cast<int16_t>(object->number - 1), parentRow,
                                                 objectRecord->band);
    int64_t origin = state != nullptr ? int64_t{state->y} + state->parentPageRef : 0;
    // The child's rows were laid out in printer pixels and their tops kept
    // in the preview's: the origin goes the same way.
    if (preview) {
      origin = gfUnitsPrinterToPreviewY(child, static_cast<int32_t>(std::clamp<int64_t>(origin, INT32_MIN, INT32_MAX)));
    }
    const int32_t offset = rowOffset(child, place, origin);
    const int32_t firstPage = shownPage(child, top);
    for (int16_t column = 0; column < columns && showPage(child, firstPage + column); ++column) {
      if (columns > 1) child->layout.newspaperColumn = static_cast<int16_t>(column + 1);
      RECT columnPlace = pagePlace(child, place, firstPage + column, offset);
      columnPlace.left += column * columnWidth;
      columnPlace.right = columnPlace.left + (columns > 1 ? columnWidth : place.right - place.left);
      layOutBands(child, &columnPlace, objectRecord, parentRow, firstPage + column, paintContext, preview);
      link->x = columnPlace.left - child->marginLeftPx;
      link->y = offset;
      gfPaintReport(child, &childContext);
    }
  }
  SelectClipRgn(paintContext->hdc, paintContext->clipRgn);
  paintContext->font = nullptr;
  paintContext->brush = nullptr;
  paintContext->pen = nullptr;
  gfWinFreeBandRegions(child);
  gfLeaveNestedRow(child);
  return 1;
}
