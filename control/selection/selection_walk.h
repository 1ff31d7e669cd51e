// The object walks of cell-range selection: gathering the column and
// compute objects a selection rectangle meets, and their order by x.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;
struct SelRange;

// What gfSelCollectObjectCb gathers into: the range, its rectangle (detail
// strip document pixels) and its rows (from 0).
struct SelCollect {
  SelRange* range;
  RECT rect;
  int32_t firstRow;
  int32_t lastRow;
};

// forEachObject callback (argument: a SelCollect). A column or compute
// object that is visible for the report's evaluation row joins the range
// when its rectangle meets the collect rectangle in any row of the span;
// the evaluation row is left at the last row tried. Always 0: the walk goes
// on.
int gfSelCollectObjectCb(ReportObject* report, ObjectRecord* object, void* argument);

// Heap-sort comparison (data: the report) of two objects by their x for the
// report's evaluation row: negative, 0 or positive. Objects other than
// column and compute objects compare equal to everything.
int gfSelCompareObjectX(void* data, const void* first, const void* second);
