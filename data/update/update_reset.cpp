// Settling row flags and the delete buffer after an update.
#include "data/update/update_reset.h"

#include <functional>

#include "control/control_lookup.h"
#include "data/row_release.h"
#include "data/sharing/data_sharing.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/pool_heap.h"

namespace {

constexpr uint16_t kSettledFlags = ROWFLAG_NEW | ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED;

// Releases the rows of the delete buffer that `release` picks and closes
// the gaps; an emptied buffer gives up its array.
void releaseDeletedRows(ReportObject* control, const std::function<bool(RowRecord*)>& release) {
  RowBuffer& deleted = control->table->deleted;
  int32_t kept = 0;
  for (int32_t r = 0; r < deleted.count; ++r) {
    RowRecord* row = deleted.rows[r];
    if (release(row)) {
      tblFreeRow(control, deleted.rows, r);
    } else {
      deleted.rows[kept++] = row;
    }
    if (r >= kept) deleted.rows[r] = nullptr;
  }
  deleted.count = kept;
  if (kept == 0) {
    shPoolFree(control->heap, deleted.rows);
    deleted.rows = nullptr;
    deleted.capacity = 0;
  }
}

// Frees the originals of the rows of `buffer` that `settle` picks, and
// clears the flags of those that were modified.
void settleBuffer(ReportObject* control, RowBuffer& buffer, const std::function<bool(RowRecord*)>& settle) {
  for (int32_t r = 0; r < buffer.count; ++r) {
    RowStatus* status = buffer.rows[r]->status;
    if (!settle(buffer.rows[r])) continue;
    tblFreeRowOriginals(control, status);
    if ((status->flags & ROWFLAG_MODIFIED) != 0) status->flags = static_cast<uint16_t>(status->flags & ~kSettledFlags);
  }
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
  bool anySent = false;
  for (int32_t r = 0; r < deleted.count && !anySent; ++r) anySent = wasSent(deleted.rows[r]);
  releaseDeletedRows(owner, [anySent](RowRecord* row) { return !anySent || wasSent(row) || isNew(row); });
  auto every = [](RowRecord*) { return true; };
  settleBuffer(owner, owner->table->primary, every);
  settleBuffer(owner, owner->table->filtered, every);
  finish(owner);
}

void gfUpdateSettleRows(ReportObject* control, const std::unordered_set<RowRecord*>& sent) {
  ReportObject* owner = gfShareDataControl(control);
  if (owner == nullptr || owner->table == nullptr) return;
  auto inSent = [&sent](RowRecord* row) { return sent.count(row) != 0; };
  releaseDeletedRows(owner, [&inSent](RowRecord* row) { return inSent(row) || isNew(row); });
  settleBuffer(owner, owner->table->primary, inSent);
  settleBuffer(owner, owner->table->filtered, inSent);
  finish(owner);
}
