// The tick-label walk of an axis: the ticks in drawing order, each tick
// written into the graph's label report and its label text read back, and
// the measuring of the labels and the axis title for the layout. The label
// report is reached through a label source the graph's label code installs
// at start-up.
#pragma once

#include <cstdint>

class BgrAxis;
class BgrDrawContext;
class BgrGraph;
class BgrTextPart;
class BgrValue;

// What the walk needs of a graph's label report.
class BgrLabelSource {
 public:
  virtual ~BgrLabelSource() = default;
  // Whether the graph's label report is there, made on demand.
  virtual bool ready(BgrGraph* graph) = 0;
  // Writes the whole context of series n (category n), so that label
  // expressions may use its number, sum and percentage. 0.
  virtual int16_t setSeriesContext(int32_t n, BgrGraph* graph) = 0;
  virtual int16_t setCategoryContext(int32_t n, BgrGraph* graph) = 0;
  // Writes `tick` into the context item `item` (nothing when null), then
  // answers a new value, owned by the caller and shown through `holder`,
  // holding the text display item `item` computes; null when none can be
  // made.
  virtual BgrValue* evaluate(BgrGraph* graph, int16_t item, const BgrValue* tick, BgrTextPart* holder) = 0;
};

// Installs the label source (null: none, every walk then finding no label
// report).
void bgrSetLabelSource(BgrLabelSource* source);
BgrLabelSource* bgrLabelSource();

// Positions the walk on the first tick (the origin of a number axis, or
// its lower bound; the first series or category) and fills labelText. 0;
// -1 no first tick or no text; -2 no label report.
int16_t bgrAxisFirstLabel(BgrAxis* axis);

// The next tick upward. 0; -1 at the end (also without labelText, at a
// step the calendar refuses, or once BGR_TICK_CAP labels were given since
// the first); -2 no label report. The labelText handed before is the
// caller's.
int16_t bgrAxisNextLabel(BgrAxis* axis);

// One major step down from the current tick, number axes only. 0; -1 below
// the minimum (or at the cap); -2 no labelText; -3 not a number axis; -4
// the category axis of a non-scatter graph; -5 no label report.
int16_t bgrAxisPrevLabel(BgrAxis* axis);

// Width and height of the axis title as drawn: -1 for a role outside 0..2
// or a title text that cannot be made; else the measuring's result.
int16_t bgrAxisTitleExtent(BgrDrawContext* context, int32_t* width, int32_t* height, BgrAxis* axis);

// The largest label width and height over all ticks of the axis, each
// measured once; 1 with both 0 when the axis line is none, else 0.
int16_t bgrAxisLabelsExtent(BgrDrawContext* context, int32_t* width, int32_t* height, BgrAxis* axis);
