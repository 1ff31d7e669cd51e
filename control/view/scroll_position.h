// The arithmetic between pixel positions and the 0..10000 scroll bars, the
// bar a call addresses (the control's own child bar or the window's
// standard bar), and the vertical scrolling mode of a control.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// The bar position of pixel `position` on a bar over 0..10000 for a
// maximum of `maximum`: truncated, 0 for a maximum of 0, clamped to the
// range.
int gfScrollBarPosition(int32_t position, int32_t maximum);

// The pixel position a thumb dragged to `thumb` (0..10000) stands for:
// truncated, or in print preview rounded up.
int32_t gfScrollThumbTarget(int32_t maximum, int thumb, bool preview);

// The scroll child `id` of the control (0 when it has none).
HWND gfScrollChild(const ReportObject* report, int id);

// A bar the control drives: its own child bar when it has one, else the
// window's standard bar `standardBar` (SB_HORZ or SB_VERT).
struct ScrollBarRef {
  HWND window;
  int bar;
};
ScrollBarRef gfScrollBarRef(const ReportObject* report, int childId, int standardBar);

// Sets the bar's range (nothing for a control without a window).
void gfScrollSetRange(ScrollBarRef bar, int maximum, BOOL redraw);

// Moves the bar to the position of `position` over `maximum`, redrawing;
// only when `rangeSet` (the range was set in the same call) or the bar
// stands elsewhere.
void gfScrollSetBarPos(ScrollBarRef bar, int32_t position, int32_t maximum, bool rangeSet);

// Print preview stacks its pages: each page is printed in this many
// horizontal strips (the report width over the printable width, rounded
// up; 1 with newspaper columns or for labels), one below the other, and
// there are this many pages down (pages side by side in newspaper columns
// count once).
int32_t gfScrollPreviewStrips(const ReportObject* report);
int32_t gfScrollPreviewPagesDown(const ReportObject* report);

// How vertical scrolling moves the view.
enum class VerticalMode {
  Preview,     // over the stacked pages of print preview (previewScrollY)
  TallRow,     // inside a row taller than the detail area (rowInnerOffset)
  RowSnapping, // line and page moves land on row tops (scrollY)
  Pixel,       // by pixels (scrollY)
};
VerticalMode gfScrollVerticalMode(const ReportObject* report);
