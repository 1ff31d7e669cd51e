// What the child of a nested report object occupies in its parent row, as
// the nested-report code laid it out: its y, its right edge and its bottom.
// Slide-left and slide-up place their objects after and below it.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

struct NestedExtent {
  int32_t right;   // the child's x in the parent plus its laid-out width
  int32_t bottom;  // the child's y in the parent plus its laid-out height
};

// The extent of nested `object`'s child for parent row `row`, in the
// parent's pixels (the previewed screen's while the preview flag is set).
// False when the row has no child, or its state waits to be laid out again
// (what the child holds is another layout's).
bool gfLayoutNestedExtent(ReportObject* report, ObjectRecord* object, int32_t row, NestedExtent* extent);

// The y of nested `object` for `row` as its child reports it: the child is
// laid out first when it has none, its state is stale or the report's link
// asks for a new placement. The y attribute, slid when the object slides
// up, when no child can be had.
int32_t gfLayoutNestedRowY(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row);

// True when `report`'s nested link, or that of one of its enclosing
// parents, asks that nested children be laid out again.
bool gfLayoutNestedRecompute(const ReportObject* report);

// Printer pixels of a previewed child taken to the previewed screen at its
// preview zoom, truncated; `value` unchanged outside preview.
int32_t gfLayoutPreviewScaled(const ReportObject* report, const ReportObject* child, int32_t value);
