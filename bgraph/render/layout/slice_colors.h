// The colours of a pie slice, one rule for the wedges and the legend boxes
// that stand for them: a point that kept its series' colour takes the
// default colour of its number, a point given a colour of its own keeps it.
#pragma once

#include <cstdint>

class BgrSeries;

// The foreground colour of point n of `series` as a slice shows it, into
// *colour (resolved): in a pie graph, default colour n when the point's
// foreground equals its series' foreground, else the point's own. 0; -1
// without point n.
int16_t bgrPointForeColor(int32_t n, uint32_t* colour, const BgrSeries* series);

// The shade that goes with it: under the same condition default colour n
// with each colour byte halved, else the point's shade colour. 0; -1
// without point n.
int16_t bgrPointShadeColor(int32_t n, uint32_t* colour, const BgrSeries* series);
