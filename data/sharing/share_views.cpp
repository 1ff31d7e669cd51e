// Adding and removing one view in the view-state arrays of shared rows.
#include "data/sharing/share_views.h"

#include <cstring>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

// Widens and narrows the view-state arrays of shared rows, one slot per view. Both functions take
// the array size from the primary's view count, so that count must already include a view being
// added and must still include one being removed. The states live in the primary's pool, whichever
// control they serve.
void gfShareAddView(ReportObject* primary, ReportObject* secondary, RowRecord** rows, int32_t first, int32_t end) {
  const int views = tblViewCount(primary->table);
  const int view = secondary->table->viewIndex;
  const auto bytes = static_cast<uint32_t>(sizeof(RowViewState*) * static_cast<std::size_t>(views));
  for (int32_t row = first; row < end; ++row) {
    RowStatus* status = rows[row]->status;
    auto* states = static_cast<RowViewState**>(shPoolRealloc(primary->heap, status->views, bytes, primary->allocTag));
    if (states == nullptr) continue;
    status->views = states;
    states[view] = tblNewViewState(primary, secondary);
  }
}

void gfShareRemoveView(ReportObject* primary, RowRecord** rows, int32_t count, int view, int freeStates) {
  const int views = tblViewCount(primary->table);
  if (view < 0 || view >= views) return;
  for (int32_t row = 0; row < count; ++row) {
    RowViewState** states = rows[row]->status->views;
    if (states == nullptr) continue;
    RowViewState* state = states[view];
    if (freeStates != 0 && state != nullptr) {
      ReportObject* owner = tblViewStateOwner(primary, view, state);
      // Group values hang on the state, so they go before it. Without an owner they are left
      // alone, while the state itself is still freed from the primary's pool.
      if (owner != nullptr && owner->groups != nullptr) tblFreeRowGroupValues(owner, state);
      shPoolFree(primary->heap, state);
    }
    // With 4 views, removing view 2 moves one entry, 3 to 2, and clears slot 3; removing view 3
    // moves none.
    std::memmove(states + view, states + view + 1, sizeof(RowViewState*) * static_cast<std::size_t>(views - view - 1));
    states[views - 1] = nullptr;
  }
}
