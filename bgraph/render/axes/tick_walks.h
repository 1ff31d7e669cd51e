// The walks along an axis: the minor tick positions between two major
// ticks (evenly spread, or spread inside each decade of a common-log axis),
// and the label walks of discrete and continuous axes, which hand each tick's
// pixel, label number and label text to a visitor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/values/value.h"

class BgrAxis;

// A label text with one owner at a time: the walk hands it to the visitor,
// which gives it on to a text element or lets it go.
struct BgrValueDeleter {
  void operator()(BgrValue* value) const { bgrDeleteObject(value); }
};
using BgrOwnedValue = std::unique_ptr<BgrValue, BgrValueDeleter>;

// Where the minor marks between two major ticks go.
enum class BgrMinorRun {
  kTicksRightward,  // horizontal ticks: decade ends included, every mark up to the limit
  kGridRightward,   // horizontal grid lines: multipliers 2..9, every line up to the limit
  kUpward,          // vertical ticks and grid lines: multipliers 2..9, no limit inside a division
};

// The minor positions after the major tick at `major`, `step` pixels before
// the next one, into `out` (cleared first): minorDivisions even divisions,
// each cut at the multipliers of a decade on a common-log axis. Rightward
// runs stop at the first division that starts beyond `limit`; upward runs
// at the first division whose end lies above `limit`.
void bgrMinorPositions(int32_t major, double step, int32_t limit, BgrMinorRun run, const BgrAxis* axis,
                       std::vector<int32_t>* out);

// What a label walk does at each tick: p is the tick's pixel, `index` the
// label number the walk gave it (from 1), `text` its label text, now the
// visitor's.
class BgrTickVisitor {
 public:
  virtual ~BgrTickVisitor() = default;
  virtual void tick(int32_t p, int32_t index, BgrOwnedValue text) = 0;
};

// Walks the series or category labels from the first, the first at
// `first` and each next one `step` further (negative: upward on the
// screen). The number of ticks visited.
int32_t bgrWalkDiscreteTicks(BgrAxis* axis, double first, double step, BgrTickVisitor* visitor);

// Walks a continuous axis from its first label at `start` (the origin, or
// the end where the walk begins): upward adding `step` per label, then from
// the origin downward subtracting it; an axis whose maximum is below 0
// walks only downward. The number of ticks visited.
int32_t bgrWalkContinuousTicks(BgrAxis* axis, double start, double step, BgrTickVisitor* visitor);
