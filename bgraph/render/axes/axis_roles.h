// Which axis of a graph is drawn along which edge of the plot box, and
// which axes walk continuous values rather than slots.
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
