// Removing computed columns. Computed columns may stand anywhere among the
// table's columns, so the step works from a map of old to new column numbers
// and applies it to every holder of a column number; when the computed
// columns come last the map leaves the other columns where they were.
#include "model/syntax/computed_columns.h"

#include <unordered_set>
#include <vector>

#include "data/row_records.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_children.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_statements.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/util/object_walk.h"
#include "model/util/report_values.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// New column number by old one; 0 for a removed (computed) column.
using ColumnMap = std::vector<int16_t>;

void replaceInBand(ObjectRecord* old, ObjectRecord* replacement) {
  BandRecord* band = old->band;
  if (old->previous != nullptr) {
    old->previous->next = replacement;
  } else if (band != nullptr) {
    band->firstObject = replacement;
  }
  if (old->next != nullptr) {
    old->next->previous = replacement;
  } else if (band != nullptr) {
    band->lastObject = replacement;
  }
}

void replaceName(ReportObject* report, ObjectRecord* old, ObjectRecord* replacement) {
  if (old->name == nullptr || report->objectNames == nullptr) return;
  for (void* item = shHashLookup(report->objectNames, old->name); item != nullptr;
       item = shHashLookupNext(report->objectNames, old->name)) {
    if (item == old) {
      shHashRemoveCurrent(report->objectNames);
      shHashInsert(report->objectNames, replacement);
      return;
    }
  }
}

// A compute object in place of a column object showing a computed column.
// A column's width carries no axis mark and a compute's is horizontal: the
// compute gets the width read as a compute statement would read it, so the
// report is the same before and after its source is written.
CompiledExpr* computeWidth(CompileContext* ctx, CompiledExpr* width) {
  const auto* integer = exprRootAs<IntegerRoot>(width);
  if (integer == nullptr || integer->axis == AXIS_HORIZONTAL || width->text == nullptr) return width;
  CompiledExpr* value = gfSynCompileValue(ctx, width->text, ROOT_INTEGER, 1);
  auto* horizontal = exprRootAs<IntegerRoot>(value);
  if (horizontal == nullptr) return width;
  horizontal->axis = AXIS_HORIZONTAL;
  return gfSynLinkAttrValue(ctx, value);
}

void replaceColumnObject(CompileContext* ctx, ColumnObject* column, CompiledExpr* expression) {
  ReportObject* report = ctx->report;
  auto* compute = static_cast<ComputeObject*>(shPoolAlloc(report->heap, sizeof(ComputeObject), report->allocTag));
  if (compute == nullptr) return;
  *compute = ComputeObject{};
  compute->head = column->head;
  compute->head.kind = KIND_COMPUTE;
  compute->font = column->font;
  compute->background = column->background;
  compute->color = column->color;
  compute->x = column->x;
  compute->y = column->y;
  compute->height = column->height;
  compute->width = computeWidth(ctx, column->width);
  compute->format = column->format;
  compute->expression = expression;
  compute->alignment = column->alignment;
  compute->border = column->border;
  compute->computeNumber = gfSynNextComputeNumber(report);
  replaceInBand(&column->head, &compute->head);
  replaceName(report, &column->head, &compute->head);
  shPoolFree(report->heap, column);
}

struct Conversion {
  TableRecord* table;
  std::vector<ColumnObject*> shown;  // column objects of computed columns, in walk order
};

int collectComputedShown(ReportObject*, ObjectRecord* object, void* argument) {
  auto* conversion = static_cast<Conversion*>(argument);
  if (auto* column = objectAs<ColumnObject>(object)) {
    if (conversion->table->columns[column->columnId].compute != nullptr) conversion->shown.push_back(column);
  }
  return 0;
}

// Closes the table's gaps and returns the map of old to new numbers.
ColumnMap compactColumns(TableRecord* table) {
  ColumnMap map(table->slotCount, 0);
  int16_t next = 1;
  for (int16_t old = 1; old < table->slotCount; ++old) {
    if (table->columns[old].compute != nullptr) continue;
    if (next != old) table->columns[next] = table->columns[old];
    table->columns[next].id = next;
    map[old] = next++;
  }
  for (int16_t stale = next; stale < table->slotCount; ++stale) table->columns[stale] = TableColumn{};
  table->slotCount = next;
  table->slotCountCopy = next;
  table->computedColumnCount = 0;
  return map;
}

int renumberObject(ReportObject*, ObjectRecord* object, void* argument) {
  const auto& map = *static_cast<const ColumnMap*>(argument);
  if (auto* column = objectAs<ColumnObject>(object)) column->columnId = map[column->columnId];
  if (auto* blob = objectAs<TableBlobObject>(object)) blob->columnId = map[blob->columnId];
  return 0;
}

void renumberKeys(KeyColumnList* keys, const ColumnMap& map) {
  if (keys == nullptr) return;
  for (uint16_t i = 0; i < keys->count; ++i) keys->columns[i] = map[keys->columns[i]];
}

// The DATA statement left computed columns' slots empty; the values of the
// other columns move to their new slots.
void renumberDataRows(TableRecord* table, const ColumnMap& map) {
  const auto oldSlots = static_cast<int16_t>(map.size());
  for (int32_t r = 0; r < table->dataRowCount; ++r) {
    RowRecord* row = table->dataRows[r];
    for (int16_t old = 1; old < oldSlots; ++old) {
      if (map[old] != 0 && map[old] != old) rowSlot(row, map[old]) = rowSlot(row, old);
    }
    for (int16_t stale = table->slotCount; stale < oldSlots; ++stale) rowSlot(row, stale) = nullptr;
  }
}

// Shared values, and the argument a PERCENT or CUMPCT form reaches twice
// in one tree, must be renumbered once: the walk remembers what it saw.
struct TreeRenumbering {
  const ColumnMap* map;
  std::unordered_set<const void*> seen;
};

void renumberNode(ExprNode* node, TreeRenumbering& renumbering) {
  const ColumnMap& map = *renumbering.map;
  exprWalkPreorder(node, true, DistinctExpressions::Visit, [&](ExprNode* each) {
    if (!renumbering.seen.insert(each).second) return false;
    auto* reference = exprAs<ColumnRefNode>(each);
    if (reference == nullptr) return true;
    if (reference->column > 0 && reference->column < static_cast<int16_t>(map.size()) && map[reference->column] != 0) {
      reference->column = map[reference->column];
    }
    return false;
  });
}

void renumberValue(CompiledExpr** slot, void* data) {
  if (*slot != nullptr) renumberNode(&(*slot)->head, *static_cast<TreeRenumbering*>(data));
}

bool movesAnyColumn(const ColumnMap& map) {
  for (std::size_t old = 1; old < map.size(); ++old) {
    if (map[old] != 0 && map[old] != static_cast<int16_t>(old)) return true;
  }
  return false;
}

}  // namespace

void gfSynRemoveComputedColumns(CompileContext* ctx) {
  ReportObject* report = ctx->report;
  TableRecord* table = report->table;
  if (table == nullptr || table->computedColumnCount == 0) return;
  Conversion conversion{table, {}};
  forEachObject(report, &conversion, collectComputedShown, 0);
  for (ColumnObject* column : conversion.shown) {
    replaceColumnObject(ctx, column, table->columns[column->columnId].compute);
  }
  const ColumnMap map = compactColumns(table);
  forEachObject(report, const_cast<ColumnMap*>(&map), renumberObject, 0);
  renumberKeys(table->keyColumns, map);
  if (movesAnyColumn(map)) {
    renumberDataRows(table, map);
    TreeRenumbering renumbering{&map, {}};
    gfModelForEachReportValue(report, renumberValue, &renumbering);
  }
  gfSynRebuildExpressionContext(ctx);
}
