// When grid lines are drawn, their colour and inset, and the per-column
// segments that leave a gap under values repeating the row above.
#include <algorithm>

#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "data/groups/group_band_record.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_line_pass.h"
#include "render/grid/grid_lines.h"
#include "render/paint_context.h"
#include "render/paint_helpers/line_helpers.h"
#include "render/suppress/suppress_repeats.h"
#include "render/units.h"

namespace {

// Either bit counts as paper here, so a preview is treated like the printer when gridLines is 2 or
// 3, although gfGridLineColour gives it the screen's grey.
bool onPaper(const ReportObject* report) { return (report->stateFlags & (STATE_PRINTING | STATE_PRINT_PREVIEW)) != 0; }

// The shown grid column whose x is `x`, or null.
ObjectRecord* columnAtX(ReportObject* report, int32_t x) {
  const GridColumnTable* table = report->gridColumns;
  for (int16_t i = 0; i < table->shownCount; ++i) {
    ObjectRecord* column = table->columns[i].column;
    // The match is exact and the first shown column wins. An object that is even one pixel off
    // belongs to no column.
    if (gfGridColumnX(report, column) == x) return column;
  }
  return nullptr;
}

// A trailer object is tied to a column by its x alone. The suppression flag is read from that
// column, not from the object, and an object that matches no column counts as not suppressed.
bool suppressedColumnAt(ReportObject* report, ObjectRecord* object) {
  const ObjectRecord* column = columnAtX(report, gfGridColumnX(report, object));
  return column != nullptr && (column->flags & OBJFLAG_SUPPRESSED) != 0;
}

}  // namespace

int16_t gfGridLinesShown(const ReportObject* report) {
  if (report->gridColumns == nullptr) return 0;
  switch (report->gridLines) {
    case 0: return 1;
    case 2: return onPaper(report) ? 0 : 1;
    case 3: return onPaper(report) ? 1 : 0;
    default: return 0;
  }
}

int16_t gfGridLineInset(const ReportObject* report) {
  // Preview is tested first, so it decides the inset when both state bits are set.
  // gfGridLineColour gives preview the same precedence.
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) return 1;
  return (report->stateFlags & STATE_PRINTING) != 0 ? 5 : 2;
}

COLORREF gfGridLineColour(const ReportObject* report) {
  const bool paper = (report->stateFlags & STATE_PRINTING) != 0 && (report->stateFlags & STATE_PRINT_PREVIEW) == 0;
  return paper ? RGB(0, 0, 0) : RGB(128, 128, 128);
}

// Reads OBJFLAG_SUPPRESSED as it currently stands. rowLines therefore runs tblSuppressRepeats for
// the following row just before this call, and the gaps fall above values that repeat.
void gfGridPaintRowSegments(ReportObject* report, int32_t, const RECT* rect, PaintContext* paintContext,
                            int32_t leftEdge) {
  const GridColumnTable* table = report->gridColumns;
  // A RECT excludes its bottom, so this is the last pixel row inside the row.
  const int32_t y = rect->bottom - 1;
  const int32_t inset = gfGridLineInset(report);
  const COLORREF colour = gfGridLineColour(report);
  for (int16_t i = 0; i < table->shownCount; ++i) {
    ObjectRecord* column = table->columns[i].column;
    if ((column->flags & OBJFLAG_SUPPRESSED) != 0) continue;
    const int32_t left = gfUnitsDocToWindowX(report, paintContext->rightPane, gfGridColumnX(report, column), 1);
    const int32_t right = left + gfGridColumnWidth(report, column);
    // Columns without width, or wholly left of the window, are passed over one by one because
    // later columns may still be visible.
    if (right <= left || right <= 0) continue;
    // The segment starts inset pixels before the column, but not left of leftEdge. With inset 2,
    // leftEdge 0 and a column from 100 to 160 it covers pixels 98 to 159; a column at 1 would
    // start at 0, not -1.
    gfGridLineIfVisible(report, paintContext, std::max(left - inset, leftEdge), y, right, y, colour,
                        paintContext->usePatternRect);
  }
}

void gfGridPaintTrailerSegments(ReportObject* report, PaintContext* paintContext, GroupRecord* group, int32_t y,
                                int32_t leftEdge) {
  if (group == nullptr || group->trailer == nullptr) return;
  const int32_t inset = gfGridLineInset(report);
  const COLORREF colour = gfGridLineColour(report);
  for (ObjectRecord* object = group->trailer->firstObject; object != nullptr; object = object->next) {
    // The reverse of the row segments: here the suppressed columns are the ones that get a line.
    // trailerLines uses this to put back pieces that gfGridEraseTrailerSegments removed from the
    // line above.
    if (!suppressedColumnAt(report, object)) continue;
    const int32_t left = gfUnitsDocToWindowX(report, paintContext->rightPane, gfGridColumnX(report, object), 1);
    const int32_t right = left + gfGridColumnWidth(report, object);
    if (right <= 0) return;
    gfGridLineIfVisible(report, paintContext, std::max(left - inset, leftEdge), y, right, y, colour, 0);
  }
}

void gfGridEraseTrailerSegments(ReportObject* report, PaintContext* paintContext, GroupRecord* group,
                                COLORREF colour, int32_t y, int32_t leftEdge, const GroupBandRecord* groupBreak) {
  if (group == nullptr || groupBreak == nullptr) return;
  const int32_t inset = gfGridLineInset(report);
  // Starts one group further out, so the objects of the trailer whose line is being cut do not
  // count themselves.
  for (GroupRecord* outer = group->previous; outer != nullptr; outer = outer->previous) {
    for (ObjectRecord* object = outer->trailer != nullptr ? outer->trailer->firstObject : nullptr; object != nullptr;
         object = object->next) {
      if (!suppressedColumnAt(report, object)) continue;
      const int32_t left = gfUnitsDocToWindowX(report, paintContext->rightPane, gfGridColumnX(report, object), 1);
      const int32_t right = left + gfGridColumnWidth(report, object);
      // Erasing means drawing over the line in the background colour, so the full line has to be
      // on the device before this runs. The pattern flag is 0 whatever the context says.
      if (right > 0) gfGridLineIfVisible(report, paintContext, std::max(left - inset, leftEdge), y, right, y, colour, 0);
    }
    // Tested after the objects, so this group's own trailer is still handled, and also for a group
    // that has no trailer band.
    if (outer == groupBreak->firstTrailer) return;
  }
}
