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
