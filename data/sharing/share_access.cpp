// The data-owner resolution and the pass-through value hooks.
#include "data/sharing/share_access.h"

#include "control/api/api_lookup.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

// Resolves which control holds the rows another one shows, and supplies the value hooks. A
// non-zero owningWindow marks a secondary; gfShareDataControl looks that window up afresh on each
// call, so an owner that has gone yields null instead of a stale pointer. The table lookup, the
// flag and the freeing of values build on that result.
TableRecord* gfShareControlObject(ReportObject* control) { return control->table; }

ReportObject* gfShareDataControl(ReportObject* control) {
  if (control->table == nullptr || control->table->owningWindow == 0) return control;
  ReportObject* owner = gfApiControlFromHwnd(control->table->owningWindow);
  return owner != nullptr && owner->table != nullptr ? owner : nullptr;
}

TableRecord* gfShareDataObject(ReportObject* control) {
  ReportObject* owner = gfShareDataControl(control);
  return owner != nullptr ? owner->table : nullptr;
}

uint16_t gfShareTakeValueFlag(ReportObject* control) {
  TableRecord* table = gfShareDataObject(control);
  if (table == nullptr) return 0;
  const uint16_t hook = table->valueHook;
  // Reading clears the word, so a second call returns 0 until it is set again.
  table->valueHook = 0;
  return hook;
}

void* gfShareValueIn(ReportObject*, int16_t, uint16_t, void* value) { return value; }

int gfShareValueOut(ReportObject*, int16_t, uint16_t, void*) { return 1; }

int gfShareStoreValue(ReportObject*, uint16_t, RowRecord** rows, int32_t row, int16_t column, void* value) {
  // The old pointer is overwritten without being freed; a caller that still needs it must read it
  // first.
  rowSlot(rows[row], column) = value;
  return 1;
}

void gfShareFreeValue(ReportObject* control, int16_t, uint16_t, void* value) {
  if (value == nullptr) return;
  ReportObject* owner = gfShareDataControl(control);
  shPoolFree((owner != nullptr ? owner : control)->heap, value);
}
