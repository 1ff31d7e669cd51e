// Settling row flags and the delete buffer after an update.
#include "data/update/update_reset.h"

#include <functional>

#include "control/api/api_lookup.h"
#include "data/row_release.h"
#include "data/sharing/data_sharing.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The sent flag is left out on purpose of the mask's use: settling a row must not remove the mark
// by which releaseDeletedRows is told to free it.
constexpr uint16_t kSettledFlags = ROWFLAG_NEW | ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED;

// Releases the rows of the delete buffer that `release` picks and closes
// the gaps; an emptied buffer gives up its array.
void releaseDeletedRows(ReportObject* control, const std::function<bool(RowRecord*)>& release) {
  RowBuffer& deleted = control->table->deleted;
  // Compacts in place, with kept as the next slot to fill. For rows A B C D with B and C released,
  // D moves to slot 1, slots 1 to 3 are nulled as they are passed, and the result is A D with a
  // count of 2.
  int32_t kept = 0;
  for (int32_t r = 0; r < deleted.count; ++r) {
    RowRecord* row = deleted.rows[r];
    if (release(row)) {
      tblFreeRow(control, deleted.rows, r);
    } else {
      deleted.rows[kept++] = row;
    }
    // A row that stayed in its own slot has r equal to kept - 1 here and is not touched; otherwise
    // the slot holds a freed or moved row.
    if (r >= kept) deleted.rows[r] = nullptr;
  }
  deleted.count = kept;
  if (kept == 0) {
    shPoolFree(control->heap, deleted.rows);
    deleted.rows = nullptr;
    deleted.capacity = 0;
  }
}

// Frees a row's originals and, when it was modified, clears its new,
// modified and key-changed flags.
void settleRow(ReportObject* control, RowStatus* status) {
  tblFreeRowOriginals(control, status);
  // A new row that was never modified keeps its new flag, so a later edit still leads to an
  // INSERT.
  if ((status->flags & ROWFLAG_MODIFIED) != 0) status->flags = static_cast<uint16_t>(status->flags & ~kSettledFlags);
}

void settleBuffer(ReportObject* control, RowBuffer& buffer) {
  for (int32_t r = 0; r < buffer.count; ++r) settleRow(control, buffer.rows[r]->status);
}

void finish(ReportObject* owner) {
  if (owner->table->shareList != nullptr) gfSharePushBuffersQuiet(owner);
}

bool isNew(const RowRecord* row) { return (row->status->flags & ROWFLAG_NEW) != 0; }
bool wasSent(const RowRecord* row) { return (row->status->flags & ROWFLAG_SENT) != 0; }

}  // namespace

int32_t gfResetUpdate(HWND window) {
  ReportObject* control = gfApiControlFromHwnd(window);
  if (control == nullptr || control->table == nullptr) return -5;
  gfResetUpdateControl(control);
  return 0;
}

void gfResetUpdateControl(ReportObject* control) {
  ReportObject* owner = gfShareDataControl(control);
  if (owner == nullptr || owner->table == nullptr) return;
  const RowBuffer& deleted = owner->table->deleted;
  // Looked up before anything is released, because the test reads the rows themselves. With X
  // sent, Y unsent and N new, X and N go and Y stays; with none sent, all three go.
  bool anySent = false;
  for (int32_t r = 0; r < deleted.count && !anySent; ++r) anySent = wasSent(deleted.rows[r]);
  releaseDeletedRows(owner, [anySent](RowRecord* row) { return !anySent || wasSent(row) || isNew(row); });
  settleBuffer(owner, owner->table->primary);
  settleBuffer(owner, owner->table->filtered);
  finish(owner);
}

void gfUpdateSettleRows(ReportObject* control, const std::vector<RowRecord*>& sent) {
  ReportObject* owner = gfShareDataControl(control);
  if (owner == nullptr || owner->table == nullptr) return;
  // Settling comes before the release: the list can hold rows of the delete buffer, whose status
  // is gone once they are freed.
  for (RowRecord* row : sent) settleRow(owner, row->status);
  releaseDeletedRows(owner, [](RowRecord* row) { return wasSent(row) || isNew(row); });
  finish(owner);
}
