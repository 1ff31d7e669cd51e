// Resetting the child instances that a report's rows hold for a nested
// report object. States are kept per band and numbered by object, so the
// states of the objects after it in the band go too.
#include "composite/nested_instances.h"

#include "data/nested_rows_release.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/containers/list.h"

void gfObjResetNestedInstances(ReportObject* report, ObjectRecord* object, int) {
  TableRecord* table = report->table;
  if ((report->modeFlags & MODE_HAS_NESTED) == 0 || report->nestedLink == nullptr || table == nullptr) return;
  ShList* collected = shListCreate(report->heap, report->allocTag);
  for (int32_t row = 0; row < table->primary.count; ++row) tblFreeNestedObjectRow(report, object, row, collected);
  tblDestroyCollectedChildren(report, collected);
}
