// The legend's share of a rendering: its font height that follows the
// graph's size, the measuring of its entry texts for the layout, and the
// elements it adds to the display list (the box, one text and one symbol
// per series or, for pies, per category).
#pragma once

#include <cstdint>

class BgrGraph;
class BgrLegend;

// Gives the legend's text part `height` when it is auto-sized. 0.
int16_t bgrSetLegendFontHeight(int32_t height, BgrLegend* legend);

// The widest and the tallest entry text of the graph's legend (one entry
// per category of a pie, per series otherwise), not their sums. 0; 1 with
// (0, 0) when the legend is at position 0 (or the graph has none); -1 when
// an entry text cannot be made.
int16_t bgrMeasureLegend(BgrGraph* graph, int32_t* width, int32_t* height);

// What bgrDrawLegend answers when it adds nothing.
constexpr int16_t BGR_LEGEND_NOT_SHOWN = 1;        // position 0
constexpr int16_t BGR_LEGEND_NO_CATEGORIES = 2;    // a pie without categories
constexpr int16_t BGR_LEGEND_TOO_FEW_SERIES = 3;   // another graph with fewer than two series

// Adds the legend's elements in legend area 1 to the display list: the box
// behind the entries (key 99999, code (8, 8)), filled with the text's
// background colour (the graph's when that is transparent) and outlined
// with its foreground; then per entry its text clipped to the entry and
// its symbol. Pie entries (code (3, 8), point i) show colour boxes in the
// slices' colours; series entries (code (1, 8)) list the overlay series
// first, with a marker (code (1, 1)) or line sample, and the others with
// colour boxes; scatter and 2D line graphs list every series in order with
// markers or line samples. 0, the codes above, or -1 when an entry text
// cannot be made (the elements added so far stay).
int16_t bgrDrawLegend(BgrGraph* graph);
