// The grid column table, ordered by a stable sort on x so that objects at
// the same x keep their order in the band.
#include "render/grid_columns.h"

#include <algorithm>
#include <vector>

#include "expr/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "runtime/pool_heap.h"

namespace {

// Gathers the columns and computed fields of the detail band, sorts them by x and stores their
// pointers as a counted array in the report's heap. The sort key is the default stored in x, so an
// x that an expression works out per row does not affect the order. The new table is filled before
// the old one is freed and replaced, so a failed allocation leaves the report with its previous
// table.
struct GridCell {
  ObjectRecord* object;
  int32_t x;
};

int32_t defaultOf(const CompiledExpr* value) {
  const auto* integer = exprRootAs<IntegerRoot>(value);
  return integer != nullptr ? integer->defaultValue : 0;
}

bool cellOf(ObjectRecord* object, GridCell* cell) {
  if (const auto* column = objectAs<ColumnObject>(object)) {
    *cell = GridCell{object, defaultOf(column->x)};
    return true;
  }
  if (const auto* compute = objectAs<ComputeObject>(object)) {
    *cell = GridCell{object, defaultOf(compute->x)};
    return true;
  }
  return false;
}

}  // namespace

void gfGridBuildColumnTable(ReportObject* report) {
  std::vector<GridCell> cells;
  for (ObjectRecord* object = report->detail != nullptr ? report->detail->firstObject : nullptr; object != nullptr;
       object = object->next) {
    GridCell cell{};
    if (cellOf(object, &cell)) cells.push_back(cell);
  }
  std::stable_sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) { return a.x < b.x; });
  // The table ends in a flexible array, so one block holds the count and the pointers.
  const std::size_t size = sizeof(GridColumnTable) + cells.size() * sizeof(ObjectRecord*);
  auto* table = static_cast<GridColumnTable*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (table == nullptr) return;
  table->count = static_cast<int16_t>(cells.size());
  for (std::size_t index = 0; index < cells.size(); ++index) table->objects[index] = cells[index].object;
  if (report->gridColumns != nullptr) shPoolFree(report->heap, report->gridColumns);
  report->gridColumns = table;
}
