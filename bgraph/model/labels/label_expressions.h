// The display items of a graph (1 title, 2 to 4 the series, category and
// values axis titles, 5 to 7 their values, 8 legend, 9 pie labels), the
// text part each lives in, and the label expressions they start with.
#pragma once

#include <cstdint>

class BgrGraph;
class BgrTextPart;

constexpr int16_t BGR_DISPLAY_ITEMS = 9;

// The text part of display item 1..9; null for other items or a part the
// graph lacks.
BgrTextPart* bgrDisplayItemPart(int16_t item, const BgrGraph* graph);

// Gives every display item its default label expression (string 3500 +
// item; a missing string gives the empty expression). Run by the graph's
// defaults. 0.
int16_t bgrSetDefaultLabelExpressions(BgrGraph* graph);

// Gives the items whose label expression is empty their default, the
// legend of a pie graph string 3510. 0.
int16_t bgrFillDefaultLabelExpressions(BgrGraph* graph);
