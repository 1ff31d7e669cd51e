// Grouping a report's objects into table columns and band rows by where
// they stand: objects whose extents overlap far enough share a span, so
// that objects side by side in the report come out in one table row and
// objects above one another in one table column. The HTML export and the
// displayed-text export lay their tables out with it.
#pragma once

#include <cstdint>
#include <vector>

struct BandRecord;
struct ObjectRecord;
struct ReportObject;

// One column or row of the grouping: its extent (pixels of the report's
// axis) and the objects it took, in the order they came.
struct LayoutSpan {
  int32_t start;
  int32_t size;
  std::vector<ObjectRecord*> objects;
};

// The objects of one band as a table: `rows` × `columns` cells, row by row,
// null where no object stands.
struct BandMatrix {
  std::vector<ObjectRecord*> cells;
  int32_t rows = 0;
  int16_t columns = 0;
  BandRecord* band = nullptr;

  ObjectRecord* at(int32_t row, int16_t column) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
  }
};

// True for the kinds that stand in a table cell: columns, computed fields,
// texts and buttons.
bool gfLayoutTakesPart(const ObjectRecord* object);

// Puts an object of extent (`start`, `size`) into `spans` (sorted by start):
// the first span, in start order, that begins at or before the object and
// reaches its middle, or that begins at or after it with its own middle at
// or before the object's end, takes it; with `grows` set the second kind
// of span widens to cover both extents. Otherwise a new span is inserted
// before the first span that starts after the object, or appended.
void gfLayoutAddSpan(std::vector<LayoutSpan>* spans, ObjectRecord* object, int32_t start, int32_t size, bool grows);

// Groups the objects of the written bands into columns by x and width: the
// detail band's objects first (their spans may widen), then those of the
// header levels, the group bands, the summary and the footer. Stores each
// object's column number (from 1; 0 for objects that take no part) in its
// layout record and returns the number of columns.
int16_t gfLayoutColumnSpans(ReportObject* report);

// The table of `band` over `columns` columns: its objects grouped into rows
// by y and height, each placed at its row and the column gfLayoutColumnSpans
// gave it (a later object of the band replaces an earlier one in the same
// cell). No rows for a null band, a band without objects that take part, or
// a band 1 unit high or less.
BandMatrix gfLayoutBandMatrix(ReportObject* report, BandRecord* band, int16_t columns);
