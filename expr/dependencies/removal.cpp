// Taking an object out of every dependency list before it changes or goes.
#include "expr/dependencies/dependencies.h"

#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Unlinks and frees an object's nodes: gfExprRemoveDependencies passes removeFrom the head of each
// column, row count, band, clock and current row list in turn, and a list without the object stays
// as it was.
void removeFrom(ReportObject* report, ExprDependency** list, const ObjectRecord* object) {
  ExprDependency* node = *list;
  while (node != nullptr) {
    // Read before the node goes back to the pool, because the walk goes on after a match and
    // removes repeated nodes too.
    ExprDependency* next = node->next;
    if (node->object == object) {
      if (node->previous != nullptr) {
        node->previous->next = next;
      } else {
        *list = next;
      }
      if (next != nullptr) next->previous = node->previous;
      shPoolFree(report->heap, node);
    }
    node = next;
  }
}

}  // namespace

void gfExprRemoveDependencies(ReportObject* instance, ObjectRecord* object) {
  if (object == nullptr) return;
  if (TableRecord* table = instance->table) {
    for (int16_t column = 0; column < table->slotCount; ++column) {
      removeFrom(instance, &table->columns[column].dependents, object);
    }
    removeFrom(instance, &table->rowCountDependents, object);
  }
  removeFrom(instance, &instance->bandRowsDependents, object);
  removeFrom(instance, &instance->clockDependents, object);
  removeFrom(instance, &instance->currentRowDependents, object);
}
