// Minor tick positions and the label walks. A walk takes each label text
// out of the axis before stepping on, because the axis' next step replaces
// it: the text then belongs to the visitor alone.
#include "bgraph/render/axes/tick_walks.h"

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/scale/value_positions.h"

namespace {

constexpr int16_t kCommonLog = 1;

using Step = int16_t (*)(BgrAxis*);

// Visits the current label at `position` after stepping the axis on with
// `step`; the step's result.
int16_t visitAndStep(BgrAxis* axis, double position, Step step, BgrTickVisitor* visitor) {
  const int32_t index = axis->labelIndex;
  BgrValue* text = axis->labelText;
  const int16_t result = step(axis);
  if (axis->labelText == text) axis->labelText = nullptr;
  visitor->tick(bgrTruncate(position + 0.5), index, BgrOwnedValue(text));
  return result;
}

// Positions the axis on its first label; false when there is none. A
// failed first step leaves no text of its own, and any text the axis still
// names was handed on by an earlier walk.
bool firstLabel(BgrAxis* axis) {
  if (bgrAxisFirstLabel(axis) == 0) return true;
  axis->labelText = nullptr;
  return false;
}

// Visits labels from the current one while the axis steps on, moving by
// `move` per label; the number visited.
int32_t walkFrom(BgrAxis* axis, double position, double move, Step step, BgrTickVisitor* visitor) {
  int32_t visited = 0;
  int16_t result = 0;
  while (result == 0) {
    result = visitAndStep(axis, position, step, visitor);
    ++visited;
    position += move;
  }
  return visited;
}

}  // namespace

void bgrMinorPositions(int32_t major, double step, int32_t limit, BgrMinorRun run, const BgrAxis* axis,
                       std::vector<int32_t>* out) {
  out->clear();
  const int16_t n = axis->minorDivisions;
  if (n < 1) return;
  const bool log = axis->scaleType == kCommonLog;
  const double d = step / n;
  const int32_t back = bgrTruncate(d + 0.5);
  if (run == BgrMinorRun::kUpward) {
    double t = major - d;
    for (int16_t i = 1; i <= n; ++i, t -= d) {
      const int32_t yi = bgrTruncate(t + 0.5);
      if (yi < limit) return;
      for (int32_t m = 2; log && m <= 9; ++m) out->push_back(bgrLogMinorTickPos(yi + back, yi, m, axis));
      if (i < n) out->push_back(yi);
    }
    return;
  }
  const int32_t firstMultiplier = run == BgrMinorRun::kTicksRightward ? 1 : 2;
  const int32_t lastMultiplier = run == BgrMinorRun::kTicksRightward ? 10 : 9;
  double t = major + d;
  for (int16_t i = 1; i <= n; ++i, t += d) {
    const int32_t xi = bgrTruncate(t + 0.5);
    if (xi - back > limit) return;
    for (int32_t m = firstMultiplier; log && m <= lastMultiplier; ++m) {
      const int32_t p = bgrLogMinorTickPos(xi - back, xi, m, axis);
      if (p > limit) break;
      out->push_back(p);
    }
    if (i < n && xi <= limit) out->push_back(xi);
  }
}

int32_t bgrWalkDiscreteTicks(BgrAxis* axis, double first, double step, BgrTickVisitor* visitor) {
  if (!firstLabel(axis)) return 0;
  return walkFrom(axis, first, step, bgrAxisNextLabel, visitor);
}

int32_t bgrWalkContinuousTicks(BgrAxis* axis, double start, double step, BgrTickVisitor* visitor) {
  if (!firstLabel(axis)) return 0;
  if (axis->maximum < 0) return walkFrom(axis, start, -step, bgrAxisPrevLabel, visitor);
  int32_t visited = walkFrom(axis, start, step, bgrAxisNextLabel, visitor);
  // Back to the first label, which was shown already, and on downward.
  if (!firstLabel(axis)) return visited;
  const BgrOwnedValue shown(axis->labelText);
  const int16_t below = bgrAxisPrevLabel(axis);
  if (axis->labelText == shown.get()) axis->labelText = nullptr;
  if (below != 0) return visited;
  visited += walkFrom(axis, start - step, -step, bgrAxisPrevLabel, visitor);
  return visited;
}
