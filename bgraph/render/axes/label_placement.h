// Where the tick labels of an axis stand: on which side of the axis line,
// aligned how for the label font's rotation, and inside which box (the
// label's clip and hit region), for the horizontal, vertical and depth axes
// in their normal and flipped placements.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// How a label stands at its anchor, in the text elements' codes:
// alignment 0 left of, 1 centred on, 2 right of the anchor; vertical code 0
// below the anchor, 1 above it, 2 centred on it; and how far the anchor
// moves along the axis from the tick.
struct BgrLabelRule {
  int16_t alignment;
  int16_t verticalCode;
  int32_t shift;
};

// The rule for a horizontal axis' labels at escapement E (tenths of a
// degree, 0..3599): normal placement hangs them below the axis, flipped
// stands them above it; maxWidth is the widest label.
BgrLabelRule bgrHorizontalLabelRule(int32_t escapement, bool flipped, int32_t maxWidth);

// The rule for labels beside a vertical axis or the depth axis, whose
// unrotated alignment is `alignment` (2 to the left of the axis, 0 to its
// right); maxHeight is the tallest label.
BgrLabelRule bgrSideLabelRule(int32_t escapement, int16_t alignment, int32_t maxHeight);

// One label's box: the rectangle (left, top, width, height) and, for a
// rotated label, the closed five-point outline whose edge away from the
// axis is sheared by the rotation.
struct BgrLabelBox {
  int32_t left, top, width, height;
  bool outlined;  // the outline applies (escapement not 0)
  POINT outline[5];
};

// Everything about an axis' labels that is the same at every tick.
struct BgrAxisLabels {
  bool vertical;
  bool flipped;
  int32_t axisEdge;  // y of a horizontal axis line, x of a vertical one
  int32_t farEdge;   // the plot box's opposite edge
  int32_t anchor;    // the anchor across the axis: y (horizontal) or x (vertical)
  int32_t boxFrom, boxTo;  // the label area across the axis, low to high
  int16_t direction;       // tick direction: +1 when the plot lies toward smaller coordinates
  int32_t escapement;
  BgrLabelRule rule;
  int32_t boxLength;  // along the axis
  int32_t boxOffset;  // from the tick (vertical axes: from the moved anchor) to the box's low end
  int32_t shear;      // how far the far edge's corners move along the axis
};

// The labels of a horizontal axis over the plot box's bottom yB and top yT:
// tick length L, label area height h6, the widest label maxWidth, the pixel
// distance between neighbouring labels (already scaled by a 3D view's size
// factor) and labelEvery (0 counts as 1).
BgrAxisLabels bgrPlaceHorizontalLabels(int32_t yB, int32_t yT, bool flipped, int32_t tickLength, int32_t areaHeight,
                                       int32_t escapement, int32_t maxWidth, double spacing, int16_t labelEvery);

// The labels of a vertical axis between the plot box's left x1 and right
// x2, with label area width w7 and the tallest label maxHeight.
BgrAxisLabels bgrPlaceVerticalLabels(int32_t x1, int32_t x2, bool flipped, int32_t tickLength, int32_t areaWidth,
                                     int32_t escapement, int32_t maxHeight, double spacing, int16_t labelEvery);

// The box of the label at pixel p along the axis.
BgrLabelBox bgrLabelBoxAt(const BgrAxisLabels& labels, int32_t p);

// The labels of the depth axis beside the plot box's right side (left side
// when the vertical axis is flipped), at the bottom (top when the
// horizontal axis is flipped).
struct BgrDepthLabels {
  int32_t anchorX, anchorY;  // anchorY already moved by the rule
  int32_t tickX, tickY;      // the depth axis line along the floor's edge
  int16_t direction;
  BgrLabelRule rule;
  int32_t boxLeft, boxTop, boxWidth, boxHeight;
};

BgrDepthLabels bgrPlaceDepthLabels(int32_t x1, int32_t x2, int32_t yB, int32_t yT, bool horizontalFlipped,
                                   bool verticalFlipped, int32_t tickLength, int32_t areaWidth, int32_t escapement,
                                   int32_t maxHeight);
