// One grid-line pass: the row, group and summary lines, the column borders
// with the separators of spanning headings, and the frame of the heading
// area, in the window pixels of the pane being painted.
#include "render/grid/grid_lines.h"

#include <algorithm>

#include "model/records/nested_link.h"
#include "data/groups/group_band_record.h"
#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/kernel/ansi_text.h"
#include "platform/gdi/gdi.h"
#include "render/band_lookup.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_line_pass.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint/paint_state.h"
#include "render/paint_context.h"
#include "render/paint_helpers/line_helpers.h"
#include "render/suppress/suppress_repeats.h"
#include "render/units.h"
#include "render/view_calls.h"

namespace {

// Tested by eraseColour in the evaluated detail colour; when the bit is set, the report's own
// colour is used instead.
constexpr uint32_t kTransparent = 0x20000000;

// The values one pass shares, with positions in window pixels. gfGridPaintLines fills it by
// position, so the order of the fields must match its initialiser; findEndX then sets endX and
// lastInStrip, and the drawing steps take it as const.
struct LinePass {
  ReportObject* report;
  PaintContext* pc;
  COLORREF colour;
  int32_t topY;
  int32_t leftEdge;
  int32_t endX;
  int16_t lastInStrip;  // the last column starting inside the strip, -1 none
  bool printing;
  bool previewing;
  bool onPaper;
  bool crosstab;
};

int32_t px(const ReportObject* report, const BandRecord* band) { return gfUnitsToPixelsY(report, band->height); }

void hline(const LinePass& pass, int32_t x1, int32_t x2, int32_t y) {
  gfGridLineIfVisible(pass.report, pass.pc, x1, y, x2, y, pass.colour, pass.pc->usePatternRect);
}

void vline(const LinePass& pass, int32_t x, int32_t y1, int32_t y2) {
  gfGridLineIfVisible(pass.report, pass.pc, x, y1, x, y2, pass.colour, pass.pc->usePatternRect);
}

// Only the left edge goes through the document-to-window mapping. columnRight adds the width
// afterwards, so the width has to be in window pixels already.
int32_t columnLeft(const LinePass& pass, ObjectRecord* column) {
  return gfUnitsDocToWindowX(pass.report, pass.pc->rightPane, gfGridColumnX(pass.report, column), 1);
}

int32_t columnRight(const LinePass& pass, ObjectRecord* column) {
  return columnLeft(pass, column) + gfGridColumnWidth(pass.report, column);
}

// Callers add row positions and band heights in 64 bits. Clamping before the narrowing makes an
// oversized sum stop at the limit instead of wrapping to the other end: 2147483700 becomes
// 2147483647.
int32_t detailY(const LinePass& pass, int64_t y) {
  const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
  return gfUnitsDocToWindowY(pass.report, pass.report->detail, clamped, 1);
}

GroupRecord* innermostGroup(ReportObject* report) {
  GroupRecord* group = report->groups;
  while (group != nullptr && group->next != nullptr) group = group->next;
  return group;
}

// Where the horizontal lines end; false when a strip holds no column.
bool findEndX(LinePass* pass) {
  ReportObject* report = pass->report;
  const GridColumnTable* table = report->gridColumns;
  // Needs at least one shown column, which gfGridPaintLines checks before it builds the pass.
  int32_t right = columnRight(*pass, table->columns[table->shownCount - 1].column);
  if (pass->onPaper) {
    // The document x at which the next strip begins. In preview, a page of 800 with margins of 50
    // and an origin offset of 700 gives 1400: a column starting at 1390 still belongs to this
    // strip, one starting at 1400 does not.
    const int32_t limit = pass->previewing
                              ? report->pageWidthPx - report->marginLeftPx - report->marginRightPx + report->originOffsetX
                              : report->clientWidth + report->scrollX;
    // Going from the right, the first column that starts before the limit is the last of the
    // strip, even if its right edge runs past the limit.
    for (int16_t i = table->shownCount - 1; i >= 0; --i) {
      if (gfGridColumnX(report, table->columns[i].column) < limit) {
        pass->lastInStrip = i;
        right = columnRight(*pass, table->columns[i].column);
        // Even the strip's last column ends left of the window, so there is nothing to rule and
        // the whole pass is dropped.
        if (right < 0) return false;
        break;
      }
    }
  } else if (right < 0) {
    // On the screen the pass goes on when all columns are scrolled out to the left; the horizontal
    // lines then run across the client area.
    right = report->clientWidth;
  }
  pass->endX = std::min<int32_t>(right, report->clientWidth);
  return true;
}

// The background that hides a piece of line. On the screen the detail colour can be an expression,
// so it is evaluated at each call, while rowLines has evalRow set to the row being drawn.
COLORREF eraseColour(const LinePass& pass) {
  if (pass.onPaper) return RGB(255, 255, 255);
  ReportObject* report = pass.report;
  const BandRecord* detail = report->detail;
  if (detail->color != nullptr) {
    const auto value = static_cast<uint32_t>(gfEvalInteger(report, detail->color));
    if ((value & kTransparent) == 0) return gfModelColorToRGB(value);
  }
  return gfModelColorToRGB(report->color);
}

// The lines under the group headers standing above `row`.
void headerLines(const LinePass& pass, const RowViewState* view, bool firstVisible) {
  ReportObject* report = pass.report;
  GroupRecord* group = nullptr;
  int64_t y = 0;
  if (firstVisible) {
    group = report->groups;
    // Starting above the row by the height of all headers makes the loop end exactly at the row's
    // top. With the top at 100 and headers of 20 and 30, y starts at 50 and the headers end at 70
    // and 100.
    y = int64_t{view->top} - gfLayoutGroupBandsHeight(report, report->groups, 1);
  } else if (view->groupBands != nullptr && view->groupBands->firstHeader != nullptr) {
    group = view->groupBands->firstHeader;
    y = gfLayoutGroupHeaderY(view);
  }
  for (; group != nullptr; group = group->next) {
    if (group->header == nullptr) continue;
    const int32_t height = px(report, group->header);
    y += height;
    // A header of one pixel or less gets no line but still counts in y. Above the first visible
    // row the outermost header's line is left out as well.
    if (height > 1 && !(firstVisible && group == report->groups)) {
      hline(pass, pass.leftEdge, pass.endX, detailY(pass, y) - 1);
    }
  }
}

// Walks from the innermost group outward, the order in which trailers stand below a row, up to the
// first trailer group. In a crosstab each line is drawn whole, then cut under suppressed columns,
// and partly restored when the next group out is reached.
void trailerLines(const LinePass& pass, const RowViewState* view, int32_t row, int32_t lastVisible,
                  int32_t rowBottom) {
  ReportObject* report = pass.report;
  const GroupBandRecord* breaks = view->groupBands;
  if (breaks == nullptr || breaks->firstTrailer == nullptr) return;
  const bool suppressing = report->sparseObjectCount != 0;
  const int32_t rowCount = report->table->primary.count;
  int64_t y = gfLayoutGroupTrailerY(view);
  // Negative means that no trailer line has been drawn yet, so there is nothing to restore.
  int32_t previousY = -1;
  bool first = true;
  for (GroupRecord* group = innermostGroup(report); group != nullptr; group = group->previous) {
    if (group->trailer != nullptr) {
      const int32_t height = px(report, group->trailer);
      y += height;
      const int32_t lineY = detailY(pass, y) - 1;
      if (height > 1) {
        hline(pass, pass.leftEdge, pass.endX, lineY);
        // The innermost trailer also cuts the line directly under the row, which rowLines has
        // drawn just before.
        if (pass.crosstab && first) {
          gfGridEraseTrailerSegments(report, pass.pc, group, eraseColour(pass), rowBottom - 1, pass.leftEdge, breaks);
        }
        // With 20 rows and row 9 the last visible one, this is true: the lines of the first
        // trailer group and of the outermost group then stay whole at the end of the visible rows.
        const bool lastButNotEnd = row == lastVisible && row != rowCount - 1;
        const bool edgeGroup = group == breaks->firstTrailer || group == report->groups;
        if (pass.crosstab && suppressing && row != 0 && !(lastButNotEnd && edgeGroup)) {
          gfGridEraseTrailerSegments(report, pass.pc, group, eraseColour(pass), lineY, pass.leftEdge, breaks);
        }
        // The cut on the inner line removed the pieces under the objects of all trailers further
        // out, up to the first trailer group; this puts back those under the present group's
        // objects. If the inner line is at 119 and this trailer's at 139, the pieces are drawn at
        // 119. It has to come after the cut made in the earlier round.
        if (previousY >= 0) gfGridPaintTrailerSegments(report, pass.pc, group, previousY, pass.leftEdge);
        previousY = lineY;
      }
      first = false;
    }
    // Stands outside the trailer test so that a group without a trailer band can end the walk too.
    if (group == breaks->firstTrailer) return;
  }
}

// The document y below a row and its trailers, and below the summary after
// the buffer's last row.
int64_t rowEnd(ReportObject* report, int32_t row, const RowViewState* view) {
  // A row at 500 with height 20 ends at 520. Trailers starting there with 30 pixels in total move
  // the end to 550, and a summary of 25 after the buffer's last row moves it to 575.
  int64_t bottom = int64_t{view->top} + view->height;
  if (view->groupBands != nullptr && view->groupBands->firstTrailer != nullptr) {
    bottom = int64_t{gfLayoutGroupTrailerY(view)} +
             gfLayoutGroupBandsHeight(report, view->groupBands->firstTrailer, 0);
  }
  if (row == report->table->primary.count - 1 && report->summary != nullptr &&
      report->summary->firstObject != nullptr) {
    bottom += px(report, report->summary);
  }
  return bottom;
}

// The rows, their group bands and the summary; the bottom of the last
// visible row (document y) or -1 when none is visible.
int64_t rowLines(const LinePass& pass) {
  ReportObject* report = pass.report;
  PaintContext* pc = pass.pc;
  TableRecord* table = report->table;
  pc->band = report->detail;
  pc->clipRgn = pc->rightPane == 1 ? report->detail->clipRegionRight : report->detail->clipRegion;
  if (!gfPaintToMetafile(report)) SelectClipRgn(pc->hdc, pc->clipRgn);
  // With -1 the caller still draws the borders and frame of the heading area, but nothing below
  // it.
  if (table == nullptr || table->primary.count == 0 || table->lastRowOnPage < 0) return -1;
  // The page's row range is limited to the buffer: -1 to 12 with ten rows becomes 0 to 9.
  const int32_t first = std::max(table->firstRowOnPage, 0);
  const int32_t last = std::min(table->lastRowOnPage, table->primary.count - 1);
  const bool suppressing = report->sparseObjectCount != 0;
  int64_t end = -1;
  for (int32_t row = first; row <= last; ++row) {
    const RowViewState* view = gfLayoutRowView(report, row);
    if (view == nullptr) continue;
    report->evalRow = row;
    headerLines(pass, view, row == first);
    RECT rect{};
    if (renderViewCalls().rowObjectRect(report, &rect, row, nullptr, pc->rightPane) != 0) {
      // The last visible row has no next row on display to repeat its values, so it gets an
      // unbroken line.
      if (suppressing && row != last) {
        tblSuppressRepeats(report, row + 1);
        // Set again after working on the next row, because the trailer lines and the erase colour
        // below belong to this one.
        report->evalRow = row;
        gfGridPaintRowSegments(report, row, &rect, pc, pass.leftEdge);
      } else {
        hline(pass, pass.leftEdge, pass.endX, rect.bottom - 1);
      }
    }
    trailerLines(pass, view, row, last, rect.bottom);
    end = rowEnd(report, row, view);
  }
  // rowEnd has already added the summary's height for this row, so the line falls on the summary's
  // last pixel row.
  if (last == table->primary.count - 1 && report->summary != nullptr && report->summary->firstObject != nullptr) {
    hline(pass, pass.leftEdge, pass.endX, detailY(pass, end) - 1);
  }
  return end;
}

BandRecord* lastLevel(ReportObject* report) {
  BandRecord* level = report->header;
  while (level != nullptr && level->next != nullptr) level = level->next;
  return level;
}

bool computedField(const ObjectRecord* object) { return object != nullptr && object->kind == KIND_COMPUTE; }

// The crosstab's row columns: the table columns before its first generated
// column, which its build gives a value index; 0 for a crosstab without its
// definition object or without generated columns.
int16_t crosstabRowColumns(ReportObject* report) {
  const TableRecord* table = report->table;
  if (table == nullptr || gfLayoutFindCrosstabObject(report) == nullptr) return 0;
  // Slot 0 is not a column, so counting starts at 1. If slot 3 is the first with a value index,
  // the result is 2, and columnBorders treats shown columns 0 and 1 as row columns.
  for (int16_t column = 1; column < table->slotCount; ++column) {
    if (table->columns[column].crossValueIndex != 0) return static_cast<int16_t>(column - 1);
  }
  return 0;
}

// The heading text of header level `level` (0 the outermost) that the build
// stored for the generated crosstab column `object` shows, or null.
const char* crosstabHeading(const ReportObject* report, const ObjectRecord* object, int16_t level) {
  const ColumnObject* column = objectAs<ColumnObject>(object);
  const TableRecord* table = report->table;
  // Ids are valid from 1 to slotCount - 1; anything else has no stored headings and must not index
  // the table.
  if (column == nullptr || table == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return nullptr;
  const CrosstabHeadings* headings = table->columns[column->columnId].crossHeadings;
  return headings != nullptr && level < headings->count ? headings->texts[level] : nullptr;
}

// A spanning heading of level `level` ends after `column` when the column
// object after it in its band shows another heading text at that level.
bool headingChangesAfter(const ReportObject* report, const ObjectRecord* column, int16_t level) {
  const char* here = crosstabHeading(report, column, level);
  const char* next = crosstabHeading(report, column->next, level);
  // A missing text on either side counts as no change, so a column without generated headings does
  // not bring about a separator here.
  return here != nullptr && next != nullptr && lstrcmp(here, next) != 0;
}

// The clip region of the column borders, or 0 to keep the update region.
HRGN borderClip(const LinePass& pass, RECT* box) {
  ReportObject* report = pass.report;
  PaintContext* pc = pass.pc;
  *box = RECT{0, 0, report->clientWidth, report->clientHeight};
  // The box is filled even when no region is returned, since columnBorders compares border
  // positions with it while printing.
  if (pc->updateRgn != 0) GetRgnBox(pc->updateRgn, box);
  if (gfPaintNestedChild(report) && !pass.onPaper) {
    // A child's lines stay inside its object in the parent.
    const NestedLink* link = report->nestedLink;
    *box = RECT{std::max<LONG>(link->objectRect.left, report->marginLeftPx), link->objectRect.top,
                std::min<LONG>(link->objectRect.right, report->clientWidth - report->marginRightPx),
                link->objectRect.bottom};
    // The caller owns the region returned here and deletes it when the borders are done.
    return CreateRectRgnIndirect(box);
  }
  if (!pass.onPaper) return 0;
  if (pass.previewing) {
    box->left = report->marginLeftPx - report->scrollX;
    box->right = std::min<int32_t>(box->right, report->pageWidthPx - report->scrollX - report->marginRightPx);
  } else {
    box->left = report->marginLeftPx;
    box->right = std::min<int32_t>(box->right, report->clientWidth);
  }
  // With several heading levels the clip reaches up to the window's top, so that an update box
  // starting lower does not cut the separators of the upper levels.
  if (report->header != nullptr && report->header->next != nullptr) box->top = 0;
  return CreateRectRgnIndirect(box);
}

// Each border is drawn at a column's right edge. An ordinary one runs from the last heading level
// down, with separate pieces for the levels above, so that a spanning heading is not cut through.
void columnBorders(const LinePass& pass, int64_t end) {
  ReportObject* report = pass.report;
  const GridColumnTable* table = report->gridColumns;
  BandRecord* last = lastLevel(report);
  const int32_t yHead = pass.topY + gfLayoutBandsHeightBefore(report, report->header, last) + 1;
  // Without visible rows the borders end with the last heading level.
  const int32_t yBottom =
      end < 0 ? yHead + (last != nullptr ? px(report, last) : 0) : detailY(pass, end);
  RECT box{};
  HRGN clip = borderClip(pass, &box);
  if (!gfPaintToMetafile(report)) SelectClipRgn(pass.pc->hdc, clip != 0 ? clip : pass.pc->updateRgn);
  const int16_t rowColumns = pass.crosstab ? crosstabRowColumns(report) : int16_t{0};
  for (int16_t i = 0; i < table->shownCount; ++i) {
    ObjectRecord* column = table->columns[i].column;
    if (gfGridColumnWidth(report, column) <= 0) continue;
    const int32_t x = columnRight(pass, column);
    const bool lastShown = i == table->shownCount - 1;
    // A border beyond endX lies outside the strip being previewed.
    if (pass.previewing && x > pass.endX) continue;
    // The printer needs one free pixel on both sides of the border inside the clip box, except on
    // the right of the last column. With a box from 50 to 750, borders at 51 to 749 are drawn and
    // one at 750 only for the last shown column.
    if (pass.printing && !pass.previewing && (box.left > x - 1 || (box.right < x + 1 && !lastShown))) continue;
    // The last column and the crosstab's row columns have no spanning heading to respect, so one
    // line runs through all levels.
    if (lastShown || (pass.crosstab && i < rowColumns)) {
      vline(pass, x, pass.topY, yBottom);
      continue;
    }
    vline(pass, x, yHead, yBottom);
    int32_t top = pass.topY;
    int16_t k = 0;
    for (BandRecord* level = report->header; level != nullptr && level != last; level = level->next, ++k) {
      // Ends one pixel past the start of the next piece, so neighbouring pieces overlap without a
      // gap. With height 20 and top 0, this piece covers pixels 0 to 21 and the next starts at 21.
      const int32_t bottom = top + px(report, level) + 2;
      const bool fitsLast = pass.onPaper && i == pass.lastInStrip;
      const bool spanEnds = pass.crosstab && headingChangesAfter(report, column, k);
      // The outermost level is separated at each column that gets this far. Further in, a piece
      // needs a computed field on either side, the end of a paper strip or a change of heading
      // text.
      if (level == report->header || computedField(column) || computedField(column->next) || fitsLast || spanEnds) {
        vline(pass, x, top, bottom);
      }
      top += px(report, level) + 1;
    }
  }
  // SelectClipRgn works on a copy, so deleting the region leaves the clipping in force for
  // headingFrame.
  if (clip != 0) DeleteObject(clip);
}

void headingFrame(const LinePass& pass, int32_t yBottom) {
  ReportObject* report = pass.report;
  const GridColumnTable* table = report->gridColumns;
  if (pass.onPaper) {
    // columnBorders draws right edges only, so paper needs this left border. The scroll offset
    // applies in preview but not on the printer.
    vline(pass, report->marginLeftPx - (pass.printing ? 0 : report->scrollX), pass.topY, yBottom);
  }
  hline(pass, pass.leftEdge, pass.endX, pass.topY + gfLayoutBandListHeight(report, report->header) - 1);
  const bool levels = report->header != nullptr && report->header->next != nullptr;
  if (pass.onPaper || levels) hline(pass, pass.leftEdge, pass.endX, pass.topY);
  if (report->header == nullptr) return;
  const int32_t inset = gfGridLineInset(report);
  // The outermost level is skipped because its upper edge is the line at topY.
  for (BandRecord* level = report->header->next; level != nullptr; level = level->next) {
    const int32_t y = pass.topY + gfLayoutBandsHeightBefore(report, report->header, level) + 1;
    for (int16_t i = 0; i < table->shownCount; ++i) {
      ObjectRecord* column = table->columns[i].column;
      // A computed column gets a separator only above the level numbered 1. As columnBorders rules
      // its side at each level, its heading can look like one tall cell.
      if (gfGridColumnWidth(report, column) <= 0 || (computedField(column) && level->level != 1)) continue;
      const int32_t left = columnLeft(pass, column);
      hline(pass, std::max(left - inset, pass.leftEdge), std::min(columnRight(pass, column), pass.endX), y);
    }
  }
}

// The ruling lines can cross the focus rectangle, so it is redrawn after them, but only for a
// focused, editable top-level control on the screen whose current row is visible.
bool redrawsFocus(const LinePass& pass) {
  const ReportObject* report = pass.report;
  const TableRecord* table = report->table;
  if (gfPaintNestedChild(report) || pass.onPaper || gfPaintToMetafile(report) || table == nullptr) return false;
  if ((report->stateFlags & STATE_READONLY) != 0 || report->hasInputFocus == 0) return false;
  if (report->indicatorType != 1) return false;
  return table->currentRow >= table->firstRowOnPage && table->currentRow <= table->lastRowOnPage;
}

}  // namespace

void gfGridLineIfVisible(ReportObject* report, PaintContext* paintContext, int32_t x1, int32_t y1, int32_t x2,
                         int32_t y2, COLORREF colour, int16_t usePattern) {
  // Orientation is decided by equal y values; any other line is taken as vertical at x1. A
  // horizontal line at y 50 from 10 to 90 is tested as rows 49 to 51, so an update touching its
  // neighbour also redraws it.
  const RECT around = y1 == y2 ? RECT{x1, y1 - 1, x2, y1 + 2} : RECT{x1 - 1, y1, x1 + 2, y2};
  if (!gfPaintMeetsUpdate(report, paintContext, around)) return;
  gfDrawGridLine(report, paintContext->hdc, x1, y1, x2, y2, colour, usePattern);
}

void gfGridPaintLines(ReportObject* report, PaintContext* paintContext) {
  const GridColumnTable* table = report->gridColumns;
  // The later steps rely on these checks: findEndX indexes the last shown column, and rowLines
  // uses the detail band without testing it.
  if (table == nullptr || table->shownCount == 0 || gfGridLinesShown(report) == 0 || report->detail == nullptr) {
    return;
  }
  LinePass pass{report, paintContext, gfGridLineColour(report), 0, 0, 0, -1, gfPaintForPrinter(report),
                gfPaintPreviewing(report), false, report->processing == PROCESSING_CROSSTAB};
  pass.onPaper = pass.printing || pass.previewing;
  // The results are not used; the calls are made for their effect on the bands, before the pass
  // positions anything.
  if (pass.previewing && !gfPaintNestedChild(report)) {
    for (BandRecord* level = report->header; level != nullptr; level = level->next) {
      gfLayoutBandRect(report, BANDKIND_HEADER, level);
    }
    gfLayoutBandRect(report, BANDKIND_FOOTER, report->footer);
    gfLayoutBandRect(report, BANDKIND_DETAIL, report->detail);
  }
  const bool focus = redrawsFocus(pass);
  if (pass.onPaper) pass.topY = report->marginTopPx - report->previewScrollY;
  if (gfPaintNestedChild(report) && !pass.onPaper) pass.topY = report->nestedLink->firstHeaderY;
  // With a left margin of 40 and a scroll of 100 this gives -60 in preview, 40 on the printer and
  // -100 on the screen.
  pass.leftEdge = (pass.onPaper ? report->marginLeftPx : 0) - (pass.printing ? 0 : report->scrollX);
  // Leaving here is possible without any restoring, because neither the DC nor evalRow has been
  // touched yet.
  if (!findEndX(&pass)) return;

  HDC hdc = paintContext->hdc;
  HGDIOBJ previousPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  const int32_t savedRow = report->evalRow;
  // The order matters: rowLines supplies the end the other two steps need, and columnBorders
  // replaces the detail clipping that would otherwise cut off the heading lines of headingFrame.
  const int64_t end = rowLines(pass);
  columnBorders(pass, end);
  const int32_t yBottom = end < 0 ? pass.topY + gfLayoutBandListHeight(report, report->header) : detailY(pass, end);
  headingFrame(pass, yBottom);
  report->evalRow = savedRow;

  SelectObject(hdc, previousPen);
  paintContext->band = report->detail;
  paintContext->clipRgn = paintContext->rightPane == 1 ? report->detail->clipRegionRight : report->detail->clipRegion;
  if (!gfPaintToMetafile(report)) SelectClipRgn(hdc, paintContext->clipRgn);
  // Comes last, when the detail region is selected again and no further line can cross the
  // rectangle.
  if (focus) gfPaintRowFocus(report, paintContext);
}
