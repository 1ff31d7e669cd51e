// The page bands' places in the control window: the client-size layout
// that stacks the header levels, puts the footer at the bottom and gives
// the detail area what is left, and the per-pane clip regions painting
// clips each page band to.
#pragma once

#include <cstdint>

struct ReportObject;

// Lays the bands out for a client size packed as a window message carries
// it (width in the low word, a negative width counting as 0; height in the
// high word): stores clientWidth and clientHeight, sets the horizontal line
// step to 10, stacks the header levels from the top (each level one pixel
// below the one before) from the left print margin in page-layout mode (0
// otherwise), puts the footer at the bottom, gives the detail band the
// height between them as the detail space per page (rounded down to whole
// rows when every row has the band's height), records how many detail
// heights a summary with objects takes, spreads the background and
// foreground layers over the client area, and relays out so that the page
// table and row tops follow the new detail space.
void gfLayoutForClientSize(ReportObject* report, int32_t clientSize);

// Makes, after deleting the old ones, the left- and right-pane clip regions
// of every header level, the footer, the detail band and the two layers
// from their window rectangles: from one pixel above the band to its bottom
// (both moved down by the top print margin in page-layout mode), the left
// pane to the split (the client width without one), the right pane, only
// with a split, from the split bar to the client width.
void gfWinMakeBandRegions(ReportObject* report);

// Deletes the regions gfWinMakeBandRegions made and clears them.
void gfWinFreeBandRegions(ReportObject* report);
