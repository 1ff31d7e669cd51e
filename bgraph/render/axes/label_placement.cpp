// Label placement tables and label boxes. Escapements are tenths of a
// degree in 0..3599; a multiple of 900 keeps the box a plain rectangle, any
// other angle shears the box's edge away from the axis along the slant of
// the text.
#include "bgraph/render/axes/label_placement.h"

#include <algorithm>
#include <cmath>

#include "bgraph/model/scale/autoscale.h"

namespace {

// The label area starts half a tick length beyond the tick marks.
int32_t tickAllowance(int32_t tickLength) { return 3 * tickLength / 2; }

bool rightAngle(int32_t escapement) { return escapement % 900 == 0; }

bool upright(int32_t escapement) { return escapement == 900 || escapement == 2700; }

// The slope of a slanted label; 0 for right angles and slopes too small to
// move a corner.
double slant(int32_t escapement) {
  if (rightAngle(escapement)) return 0.0;
  double t = 0.0;
  if (escapement == 450) t = 1.0;
  else if (escapement == 3150) t = -1.0;
  else t = std::tan(escapement * 3.141592 / 1800);
  return t > 0.0001 || t < -0.0001 ? t : 0.0;
}

// The box length along the axis and its offset from the tick.
void sizeBox(BgrAxisLabels* labels, double spacing, int16_t labelEvery, int32_t largest) {
  const int32_t every = labelEvery > 0 ? labelEvery : 1;
  int32_t length = bgrTruncate(spacing + 0.5);
  if (rightAngle(labels->escapement)) length = std::min(length, largest);
  labels->boxLength = length * every;
  const int32_t b = labels->boxLength;
  if (upright(labels->escapement) || labels->rule.alignment == 1) labels->boxOffset = -b / 2;
  else if (labels->vertical) labels->boxOffset = labels->rule.verticalCode == 1 ? -b : 0;
  else labels->boxOffset = labels->rule.alignment == 2 ? 0 : -b;
}

}  // namespace

BgrLabelRule bgrHorizontalLabelRule(int32_t escapement, bool flipped, int32_t maxWidth) {
  const int16_t placed = flipped ? 1 : 0;
  const int16_t toLeft = flipped ? 0 : 2;   // text ends at the anchor
  const int16_t toRight = flipped ? 2 : 0;  // text starts at the anchor
  const int32_t e = escapement;
  if (e == 0) return {1, placed, 0};
  if (e == 900) return {toLeft, 0, -maxWidth / 2};
  if (e == 2700) return {toRight, 0, maxWidth / 2};
  if (e <= 450) return {toLeft, placed, 0};
  if (e <= 1800) return {toLeft, 2, 0};
  if (e < 3150) return {toRight, 2, 0};
  return {toRight, placed, 0};
}

BgrLabelRule bgrSideLabelRule(int32_t escapement, int16_t alignment, int32_t maxHeight) {
  const int32_t e = escapement;
  const bool left = alignment == 2;
  if (e == 0) return {alignment, 0, -maxHeight / 2};
  if (e == 900) return {1, static_cast<int16_t>(left ? 1 : 0), 0};
  if (e == 2700) return {1, static_cast<int16_t>(left ? 0 : 1), 0};
  if (e <= 1800) return {alignment, static_cast<int16_t>(e > 450 ? 2 : (left ? 1 : 0)), 0};
  return {alignment, static_cast<int16_t>(e < 3150 ? 2 : (left ? 0 : 1)), 0};
}

BgrAxisLabels bgrPlaceHorizontalLabels(int32_t yB, int32_t yT, bool flipped, int32_t tickLength, int32_t areaHeight,
                                       int32_t escapement, int32_t maxWidth, double spacing, int16_t labelEvery) {
  BgrAxisLabels labels{};
  labels.vertical = false;
  labels.flipped = flipped;
  labels.escapement = escapement;
  labels.axisEdge = flipped ? yT : yB;
  labels.farEdge = flipped ? yB : yT;
  labels.direction = flipped ? -1 : 1;
  if (flipped) {
    labels.anchor = yT - tickAllowance(tickLength);
    labels.boxFrom = labels.anchor - areaHeight;
    labels.boxTo = labels.anchor;
  } else {
    labels.anchor = yB + tickAllowance(tickLength);
    labels.boxFrom = labels.anchor;
    labels.boxTo = labels.anchor + areaHeight;
  }
  labels.rule = bgrHorizontalLabelRule(escapement, flipped, maxWidth);
  sizeBox(&labels, spacing, labelEvery, maxWidth);
  const int32_t moved = bgrTruncate(areaHeight * slant(escapement));
  labels.shear = flipped ? moved : -moved;
  return labels;
}

BgrAxisLabels bgrPlaceVerticalLabels(int32_t x1, int32_t x2, bool flipped, int32_t tickLength, int32_t areaWidth,
                                     int32_t escapement, int32_t maxHeight, double spacing, int16_t labelEvery) {
  BgrAxisLabels labels{};
  labels.vertical = true;
  labels.flipped = flipped;
  labels.escapement = escapement;
  labels.axisEdge = flipped ? x2 : x1;
  labels.farEdge = flipped ? x1 : x2;
  labels.direction = flipped ? 1 : -1;
  if (flipped) {
    labels.anchor = x2 + tickAllowance(tickLength);
    labels.boxFrom = labels.anchor;
    labels.boxTo = labels.anchor + areaWidth;
  } else {
    labels.anchor = x1 - tickAllowance(tickLength);
    labels.boxFrom = labels.anchor - areaWidth;
    labels.boxTo = labels.anchor;
  }
  labels.rule = bgrSideLabelRule(escapement, static_cast<int16_t>(flipped ? 0 : 2), maxHeight);
  sizeBox(&labels, spacing, labelEvery, maxHeight);
  const int32_t moved = bgrTruncate(areaWidth * slant(escapement));
  labels.shear = flipped ? -moved : moved;
  return labels;
}

BgrLabelBox bgrLabelBoxAt(const BgrAxisLabels& labels, int32_t p) {
  // A vertical axis moves its unrotated labels up by half their height to
  // centre them on the tick; the box moves with them, or it would clip
  // their upper half.
  const int32_t low = p + labels.boxOffset + (labels.vertical ? labels.rule.shift : 0);
  const int32_t high = low + labels.boxLength;
  BgrLabelBox box{};
  box.outlined = labels.escapement != 0;
  // Corners in the order top left, top right, bottom right, bottom left;
  // the far edge is the bottom (horizontal), top (flipped horizontal),
  // left (vertical) or right (flipped vertical) one.
  if (labels.vertical) {
    box.left = labels.boxFrom;
    box.top = low;
    box.width = labels.boxTo - labels.boxFrom;
    box.height = labels.boxLength;
    const int32_t leftShear = labels.flipped ? 0 : labels.shear;
    const int32_t rightShear = labels.flipped ? labels.shear : 0;
    box.outline[0] = {labels.boxFrom, low + leftShear};
    box.outline[1] = {labels.boxTo, low + rightShear};
    box.outline[2] = {labels.boxTo, high + rightShear};
    box.outline[3] = {labels.boxFrom, high + leftShear};
  } else {
    box.left = low;
    box.top = labels.boxFrom;
    box.width = labels.boxLength;
    box.height = labels.boxTo - labels.boxFrom;
    const int32_t topShear = labels.flipped ? labels.shear : 0;
    const int32_t bottomShear = labels.flipped ? 0 : labels.shear;
    box.outline[0] = {low + topShear, labels.boxFrom};
    box.outline[1] = {high + topShear, labels.boxFrom};
    box.outline[2] = {high + bottomShear, labels.boxTo};
    box.outline[3] = {low + bottomShear, labels.boxTo};
  }
  box.outline[4] = box.outline[0];
  return box;
}

BgrDepthLabels bgrPlaceDepthLabels(int32_t x1, int32_t x2, int32_t yB, int32_t yT, bool horizontalFlipped,
                                   bool verticalFlipped, int32_t tickLength, int32_t areaWidth, int32_t escapement,
                                   int32_t maxHeight) {
  BgrDepthLabels labels{};
  const int16_t alignment = verticalFlipped ? 2 : 0;
  labels.rule = bgrSideLabelRule(escapement, alignment, maxHeight);
  if (verticalFlipped) {
    labels.anchorX = x1 - tickAllowance(tickLength);
    labels.boxLeft = labels.anchorX - areaWidth;
    labels.tickX = x1;
    labels.direction = -1;
  } else {
    labels.anchorX = x2 + tickAllowance(tickLength);
    labels.boxLeft = labels.anchorX;
    labels.tickX = x2;
    labels.direction = 1;
  }
  labels.boxWidth = areaWidth;
  labels.tickY = horizontalFlipped ? yT : yB;
  labels.anchorY = labels.tickY + labels.rule.shift;
  labels.boxHeight = maxHeight;
  labels.boxTop = labels.anchorY;
  if (upright(escapement) || labels.rule.alignment == 1) labels.boxTop -= maxHeight / 2;
  else if (labels.rule.verticalCode == 1) labels.boxTop -= maxHeight;
  return labels;
}
