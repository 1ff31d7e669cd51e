// The ruling lines of a grid or crosstab report, drawn over its painted
// bands: a border right of every grid column, a line under every row, group
// band and the summary, the frame of the heading area and the separators
// between heading levels. grid.lines says on which devices they are drawn;
// under a value that repeats the row above the row line is left out.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct GroupBandRecord;
struct GroupRecord;
struct PaintContext;
struct ReportObject;

// 1 when the report's lines are drawn now: grid.lines 0 always, 2 only on
// the screen, 3 only while printing or previewing, other values never; 0
// without a grid column table.
int16_t gfGridLinesShown(const ReportObject* report);

// Pixels left of a column's left edge where the horizontal segments of the
// column start: 1 in print preview, 5 while printing, 2 on the screen.
int16_t gfGridLineInset(const ReportObject* report);

// Draws every line of one paint pass into the context's DC. Leaves the DC
// with its previous pen and with the detail band's region of the pane, and
// the context's band set to the detail band. A focus rectangle row indicator
// is drawn again on top of the lines.
void gfGridPaintLines(ReportObject* report, PaintContext* paintContext);

// The line under row `row` (window rectangle `rect`) as one segment per
// shown column whose value is not suppressed in the next row.
void gfGridPaintRowSegments(ReportObject* report, int32_t row, const RECT* rect, PaintContext* paintContext,
                            int32_t leftEdge);

// At window y `y`, the segments under the objects of `group`'s trailer band
// that stand in a suppressed column, in the line colour; stops at the first
// whose right end is not right of the window's left edge.
void gfGridPaintTrailerSegments(ReportObject* report, PaintContext* paintContext, GroupRecord* group, int32_t y,
                                int32_t leftEdge);

// At window y `y`, in `colour`, the segments under the objects in suppressed
// columns of the trailer bands of the groups outside `group`, outward to the
// row's first trailer group (from `groupBreak`) included.
void gfGridEraseTrailerSegments(ReportObject* report, PaintContext* paintContext, GroupRecord* group,
                                COLORREF colour, int32_t y, int32_t leftEdge, const GroupBandRecord* groupBreak);
