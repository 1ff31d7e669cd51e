// Writing a dragged object's new place into its position attributes: each
// attribute becomes a constant in report units (its text the "%ld" of the
// units), whatever expression it held, so that Describe and the source
// writer answer the new place. The edges move by the unit value of the
// pixels dragged, so an edge that was not dragged keeps its exact value.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// How far each edge of the object moved, in pixels, as amounts subtracted
// from the edge (a positive amount moves it left or up).
struct DragEdgeAmounts {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Moves the edges of `object` as evaluated for the report's evaluation row
// by `amounts`. A bitmap or button drops its cached picture first; a nested
// report whose height follows its rows keeps its y and height; any other
// nested report lays the report out again. A line moves its end points as
// object_drag.h says; a crosstab definition and kinds without a place are
// left alone.
void gfObjDragApplyEdges(ReportObject* report, ObjectRecord* object, const DragEdgeAmounts& amounts);
