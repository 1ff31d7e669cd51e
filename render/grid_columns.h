// The grid column table of a grid or crosstab report: the objects of the
// detail band that show values (columns and computed fields), in the order
// of their x positions, as the grid presentation lays out its cells.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

struct GridColumnTable {
  int16_t count;
  ObjectRecord* objects[];  // ordered by x, then by their order in the band
};

// Builds the report's grid column table in its heap, replacing (and freeing)
// the one it had. The x of an object is its x value's default.
void gfGridBuildColumnTable(ReportObject* report);
