// Freeing a column's code table.
#include "composite/code_table.h"

#include "model/records/report_object.h"
#include "runtime/hash_table.h"
#include "runtime/pool_heap.h"

void gfCodeTableFree(ReportObject* report, CodeTable* table) {
  if (table == nullptr) return;
  for (uint16_t item = 0; item < table->count; ++item) {
    shPoolFree(report->heap, table->entries[item].display);
    shPoolFree(report->heap, table->entries[item].data);
  }
  if (table->byDisplay != nullptr) shHashDestroy(table->byDisplay);
  if (table->byData != nullptr) shHashDestroy(table->byData);
  shPoolFree(report->heap, table);
}
