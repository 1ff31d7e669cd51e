// Which axis of a graph is drawn along which edge of the plot box, which
// axes walk continuous values, and where a 3D graph's view flips the
// horizontal axis to the top or the vertical axis to the right.
#pragma once

#include <cstdint>

class BgrAxis;
class BgrGraph;

// The axis along the bottom (or flipped top) edge: the values axis of the
// bar family, the category axis of the others; null for pies.
BgrAxis* bgrHorizontalAxis(const BgrGraph* graph);

// The axis along the left (or flipped right) edge: the category axis of the
// bar family, the values axis of the others; null for pies.
BgrAxis* bgrVerticalAxis(const BgrGraph* graph);

// The axis whose tick lines cross this one: the values axis for the
// category axis and the other way round; null for the series axis.
BgrAxis* bgrOtherAxis(const BgrAxis* axis);

// Whether the axis walks values rather than slots: the values axis, and
// every axis of a scatter graph.
bool bgrAxisIsContinuous(const BgrAxis* axis);

// Whether the axis draws its tick labels from the category list: the
// category axis of every family but scatter.
bool bgrAxisIsDiscreteCategory(const BgrAxis* axis);

// Whether a 3D graph's view looks at the plot box from below with a
// negative elevation, so that the horizontal axis runs along the top; false
// for 2D graphs. Needs the 3D view built for the current layout.
bool bgrHorizontalAxisFlipped(BgrGraph* graph);

// Whether a 3D graph's view turns the box's right side to the front with a
// positive rotation, so that the vertical axis runs along the right; false
// for 2D graphs.
bool bgrVerticalAxisFlipped(BgrGraph* graph);
