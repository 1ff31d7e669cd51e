// The horizontal split of the report area: where the split bar stands, the
// hit test of the split box, the bar drawn while it is dragged and the bar
// painted between the panes.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PaintContext;
struct ReportObject;

// Sets the split bar to client x `x` and lays the control out again. An x
// of 0 or less, or at or beyond the client width, removes the split: the
// right pane goes back to position 0 and the current cell to the left pane.
// Splitting an unsplit control starts the right pane where the left pane
// showed the same content, so the view does not jump.
void gfScrollSetSplit(ReportObject* report, int32_t x);

// Nonzero when client point `point` lies on the split box (one pixel in on
// both sides); always 0 without split scrolling or in print preview.
int16_t gfSplitHitTest(ReportObject* report, POINT point);

// Erases the tracking bar at splitTrackX (when one is drawn) and, unless
// `eraseOnly` is set, draws it at `x` clamped to 0..the client width and
// remembers x; drawn by inverting, so a second draw erases.
void gfSplitTrackBar(ReportObject* report, int32_t x, int eraseOnly);

// Paints the split bar between the panes into the context's DC.
void gfSplitPaintBar(ReportObject* report, PaintContext* paintContext);
