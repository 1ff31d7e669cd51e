// One selected cell range: a span of rows times a list of column and
// compute objects, with the two corners of the drag that made it. The
// report's list of ranges lives in its pool beside the report.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;
struct ShList;

// Corners are document pixels: x of the range's pane, y of the detail
// strip (the coordinates in which a detail object's rectangle stands for
// its row). Rows count from 0.
struct SelRange {
  int32_t anchorX;
  int32_t anchorY;
  int32_t currentX;
  int32_t currentY;
  int32_t anchorRow;
  int32_t currentRow;
  ShList* objects;  // the range's objects, null while it has none
  int16_t pane;     // 1 while the drag runs in the right pane of a split view
};

// The first and last row the range covers, whichever way it was dragged.
int32_t gfSelFirstRow(const SelRange* range);
int32_t gfSelLastRow(const SelRange* range);

// Whether `object` is in the range's list.
bool gfSelRangeHolds(const SelRange* range, const ObjectRecord* object);

// A new zeroed range in the report's pool, or null when memory fails.
SelRange* gfSelNewRange(ReportObject* report);

// Frees the range and its object list (the objects themselves stay).
void gfSelFreeRange(SelRange* range, ReportObject* report);

// Frees every range of `list` and the list.
void gfSelFreeRangeList(ReportObject* report, ShList* list);

// Appends `object` to the range's list, making the list on first need.
void gfSelAddObject(ReportObject* report, SelRange* range, ObjectRecord* object);
