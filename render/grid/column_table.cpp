// Building, sorting and filling the grid column table, member assignment,
// and the column position readers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "platform/user/paint/paint.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_positions.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Only these two kinds of report have a column table; the functions that build, sort or fill it do
// nothing for others.
bool gridStyle(const ReportObject* report) {
  return report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB;
}

// Table and entries are one block from the report's heap, with room for one entry beyond the
// capacity. Zeroing leaves the counts at 0 and the lists null; the drag column needs -1 for none,
// since 0 is a valid index.
GridColumnTable* allocTable(ReportObject* report, int16_t capacity) {
  const uint32_t size = static_cast<uint32_t>(sizeof(GridColumnTable) + sizeof(GridColumnEntry) * (capacity + 1));
  auto* table = static_cast<GridColumnTable*>(shPoolAlloc(report->heap, size, report->allocTag));
  std::memset(table, 0, size);
  table->dragColumn = -1;
  table->feedbackX = -1;
  table->capacity = capacity;
  return table;
}

// Hidden columns after shown ones, then by x; equal columns keep their
// order, so that the grid order never depends on the sort's whims.
void sortEntries(ReportObject* report, GridColumnEntry* first, GridColumnEntry* last) {
  // The keys are evaluated once per column before sorting, so comparisons need no expression
  // evaluation. Columns at x 50, 10 (hidden) and 30 come out as 30, 50, 10.
  struct Key {
    bool hidden;
    int32_t x;
  };
  std::vector<std::pair<Key, GridColumnEntry>> keyed;
  for (GridColumnEntry* e = first; e != last; ++e) {
    keyed.push_back({Key{gfGridIsStaticallyHidden(report, e->column), gfGridColumnX(report, e->column)}, *e});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.hidden != b.first.hidden) return b.first.hidden;
    return a.first.x < b.first.x;
  });
  // Whole entries are copied back, so a column's member list moves with it.
  for (std::size_t i = 0; i < keyed.size(); ++i) first[i] = keyed[i].second;
}

bool isHeaderLevel(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* level = report->header; level != nullptr; level = level->next) {
    if (level == band) return true;
  }
  return false;
}

int headerLevels(const ReportObject* report) {
  int count = 0;
  for (const BandRecord* level = report->header; level != nullptr; level = level->next) ++count;
  return count;
}

// Index 0 is both the first column and the answer when nothing matches, so the search can stop at
// 1.
int16_t findOwnEntry(GridColumnTable* table, ObjectRecord* object) {
  for (int16_t i = static_cast<int16_t>(table->totalCount - 1); i >= 1; --i) {
    if (table->columns[i].column == object) return i;
  }
  return 0;
}

// The column an object of another band belongs to by its place.
int16_t columnByPlace(ReportObject* report, GridColumnTable* table, ObjectRecord* object) {
  // The caller makes sure there is at least one column, so both fallbacks below are valid indexes.
  const int16_t n = table->totalCount;
  if (isHeaderLevel(report, object->band) && headerLevels(report) > 1) {
    const int32_t x = gfGridAttrUnits(gfLayoutGeometryAttrs(object).x);
    const int32_t w = gfGridAttrUnits(gfLayoutGeometryAttrs(object).width);
    const int32_t half = w > 0 ? w / 2 : 0;
    for (int16_t i = 0; i < n - 1; ++i) {
      ObjectRecord* column = table->columns[i].column;
      const int32_t cx = gfGridColumnXUnits(report, column);
      const int32_t cw = gfGridColumnWidthUnits(report, column);
      // A column 0 wide takes no room, so after a layout it stands at the x
      // of the column after it: a heading with a width is that column's.
      if (w > 0 && cw <= 0) continue;
      // An object matches if its left edge is not past the column's right edge and its middle is
      // not before the column's left edge. This search runs from the left, so a heading over
      // several columns goes to the first of them; with no match it goes to the last.
      if (x <= cx + cw && x + half >= cx) return i;
    }
    return static_cast<int16_t>(n - 1);
  }
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  const int32_t x = gfEvalInteger(report, attrs.x);
  const int32_t w = gfEvalInteger(report, attrs.width);
  const int32_t half = w > 0 ? w / 2 : 0;
  // This search runs from the right. With columns at 2 to 52 and 54 to 84, an object at 40 that is
  // 40 wide has its middle at 60 and goes to the second column, although it starts over the first.
  for (int16_t i = static_cast<int16_t>(n - 1); i >= 1; --i) {
    ObjectRecord* column = table->columns[i].column;
    const int32_t cx = gfGridColumnX(report, column);
    const int32_t cw = gfGridColumnWidth(report, column);
    if (x > cx + cw || x + half < cx) continue;
    // Objects with a width go to columns with a width, and those without to columns without,
    // because a column 0 wide may share its x with its neighbour.
    if ((half > 0 && cw > 0) || (half == 0 && cw <= 0)) return i;
  }
  return 0;
}

// Optional bands may be null. Without columns there is no list to append to, so the objects are
// left unassigned.
void assignMembers(ReportObject* report, BandRecord* band) {
  GridColumnTable* table = report->gridColumns;
  if (band == nullptr || table->totalCount == 0) return;
  for (ObjectRecord* object = band->firstObject; object != nullptr; object = object->next) {
    if (object->kind == KIND_CROSSTAB) continue;
    // Done before the object joins a list, since packing later writes x and width through the
    // members' attributes.
    gfGridUnsharePositions(report, object);
    // A detail column is found by identity, not by place, and becomes a member of its own entry.
    // Packing relies on that: it moves a column only as one of its members.
    const bool ownColumn = band == report->detail && (object->kind == KIND_COLUMN || object->kind == KIND_COMPUTE);
    const int16_t index = ownColumn ? findOwnEntry(table, object) : columnByPlace(report, table, object);
    shListAppend(table->columns[index].members, object);
  }
}

}  // namespace

// The lists go first because the table holds the pointers to them. Clearing the report's pointer
// lets a later build run.
void gfGridFreeColumnTable(ReportObject* report) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr) return;
  for (int16_t i = 0; i < table->totalCount; ++i) shListDestroy(table->columns[i].members);
  shPoolFree(report->heap, table);
  report->gridColumns = nullptr;
}

// Only a constant counts. A visibility with an expression tree may change from row to row, so such
// a column keeps its place among the shown ones.
bool gfGridIsStaticallyHidden(ReportObject* report, ObjectRecord* column) {
  CompiledExpr* visible = column->visible;
  return visible != nullptr && visible->tree == nullptr && gfEvalInteger(report, visible) == 0;
}

int32_t gfGridColumnX(ReportObject* report, ObjectRecord* column) {
  return gfEvalInteger(report, gfLayoutGeometryAttrs(column).x);
}

// This is the width that packing compares with the strips, cut to 16 bits.
int16_t gfGridColumnWidth(ReportObject* report, ObjectRecord* column) {
  return static_cast<int16_t>(gfEvalInteger(report, gfLayoutGeometryAttrs(column).width));
}

// Reads the position in report units straight from the attribute; the report is not needed for
// that.
int32_t gfGridColumnXUnits(ReportObject*, ObjectRecord* column) {
  return gfGridAttrUnits(gfLayoutGeometryAttrs(column).x);
}

int32_t gfGridColumnWidthUnits(ReportObject*, ObjectRecord* column) {
  return gfGridAttrUnits(gfLayoutGeometryAttrs(column).width);
}

// Does nothing if a table exists, so a rebuild has to free it first. The order matters: columns
// are sorted before members are assigned, because finding a column by place depends on the order,
// and packing comes after that because it moves members.
void gfGridBuildColumnTable(ReportObject* report) {
  if (!gridStyle(report) || report->gridColumns != nullptr) return;
  // Packing writes position attributes, which must not make the report look edited, so the flag is
  // put back at the end as it was.
  const uint32_t modified = report->stateFlags & STATE_SYNTAX_MODIFIED;
  std::vector<ObjectRecord*> collected;
  for (ObjectRecord* o = report->detail != nullptr ? report->detail->firstObject : nullptr; o != nullptr;
       o = o->next) {
    if (o->kind == KIND_COLUMN || o->kind == KIND_COMPUTE) collected.push_back(o);
  }
  // Leaves two places for columns added later: three columns give a capacity of 5.
  const int16_t capacity = static_cast<int16_t>(collected.size() + 2);
  GridColumnTable* table = allocTable(report, capacity);
  report->gridColumns = table;
  for (ObjectRecord* column : collected) {
    table->columns[table->totalCount].column = column;
    table->columns[table->totalCount].members = shListCreate(report->heap, report->allocTag);
    ++table->totalCount;
  }
  // Positions and visibility are evaluated at the first row; the evaluation row stays there
  // afterwards.
  report->evalRow = 0;
  sortEntries(report, table->columns, table->columns + table->totalCount);
  // Packing covers only the shown columns, so for now all are counted and hidden ones get a
  // position too, to the right of the rest. The real count follows after the layout.
  table->shownCount = table->totalCount;
  for (BandRecord* level = report->header; level != nullptr; level = level->next) assignMembers(report, level);
  assignMembers(report, report->detail);
  assignMembers(report, report->footer);
  assignMembers(report, report->summary);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    assignMembers(report, group->header);
    assignMembers(report, group->trailer);
  }
  gfGridLayoutColumns(report, 2);
  gfGridCountShown(report);
  report->stateFlags = (report->stateFlags & ~STATE_SYNTAX_MODIFIED) | modified;
}

void gfGridRebuildColumnTable(ReportObject* report) {
  if (!gridStyle(report)) return;
  gfGridFreeColumnTable(report);
  gfGridBuildColumnTable(report);
  // A crosstab being regenerated repaints once it is done.
  if (report->window != 0 && (report->crosstabFlags & CROSSFLAG_BUILDING) == 0) {
    // The whole client area is repainted without erasing its background first.
    InvalidateRect(report->window, nullptr, FALSE);
  }
}

// Members stay with their columns; only the order and the positions change. Unlike the build, this
// does not restore the modified flag.
void gfGridSortColumnTable(ReportObject* report) {
  GridColumnTable* table = report->gridColumns;
  if (!gridStyle(report) || table == nullptr) return;
  report->evalRow = 0;
  sortEntries(report, table->columns, table->columns + table->totalCount);
  gfGridLayoutColumns(report, 2);
  gfGridCountShown(report);
}

// Counts back from the end and stops at the first column that is not hidden, which relies on the
// sort having put hidden ones last. In the order shown, hidden, shown, hidden the count is 3.
void gfGridCountShown(ReportObject* report) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr) return;
  table->shownCount = table->totalCount;
  while (table->shownCount > 0 && gfGridIsStaticallyHidden(report, table->columns[table->shownCount - 1].column)) {
    --table->shownCount;
  }
}

// Starts an empty table to be filled with gfGridAddColumn and gfGridAddColumnObject. A table
// already there must be freed first, as its pointer is overwritten.
void gfGridAllocColumnTable(ReportObject* report, int16_t n) {
  if (!gridStyle(report)) return;
  report->gridColumns = allocTable(report, n);
}

// The column goes to the end without sorting, and a full table ignores it. Its list starts empty,
// so the column itself must also be added as an object for packing to move it. It counts as shown
// until gfGridCountShown runs.
void gfGridAddColumn(ReportObject* report, ObjectRecord* column) {
  GridColumnTable* table = report->gridColumns;
  if (!gridStyle(report) || table == nullptr || table->totalCount >= table->capacity) return;
  table->columns[table->totalCount] = GridColumnEntry{column, shListCreate(report->heap, report->allocTag)};
  ++table->totalCount;
  ++table->shownCount;
}

// The caller names the column, so no search by place is made. An index outside the filled entries
// is ignored.
void gfGridAddColumnObject(ReportObject* report, int16_t index, ObjectRecord* object) {
  GridColumnTable* table = report->gridColumns;
  if (!gridStyle(report) || table == nullptr || index < 0 || index >= table->totalCount) return;
  shListAppend(table->columns[index].members, object);
}
