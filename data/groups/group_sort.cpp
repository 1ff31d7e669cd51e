// The group sort: every row gets a key naming the start row of its group at
// each level, the primary rows are heapsorted with a comparator that orders
// groups by their sort keys, and the group breaks follow the new order.
#include "data/groups/group_sort.h"

#include <vector>

#include "data/groups/group_band_record.h"
#include "data/groups/group_breaks.h"
#include "data/key_compare.h"
#include "data/row_buffers.h"
#include "data/single_row_context.h"
#include "data/sort/sort_compare.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Passed to the heapsort as its untyped data pointer. An index into levels is also an index into a
// key's startRows. The rows pointer stays null until tblGroupSort sets it and is valid only inside
// the block where the SingleRowContext lives.
struct GroupSortContext {
  ReportObject* report;
  std::vector<GroupRecord*> levels;  // outermost first
  SingleRowContext* rows;
};

int sign(int32_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

const GroupSortKey* keyOf(const GroupSortContext& sort, RowRecord* row) {
  const RowViewState* state = tblOwnViewState(sort.report->table, row);
  return state != nullptr ? state->groupSortKey : nullptr;
}

// The order of rows x and y by the sort keys of `group`, or 0 when they tie.
int compareBySortKeys(const GroupSortContext& sort, const GroupRecord* group, RowRecord* x, RowRecord* y) {
  PoolHeap* heap = sort.report->heap;
  for (int16_t k = 0; k < group->sort->count; ++k) {
    const SortKey& key = group->sort->keys[k];
    // A key without a root, or with an integer root, counts as a tie and leaves the decision to
    // the next key.
    if (key.root == nullptr || key.root->head.type == ROOT_INTEGER) continue;
    const int16_t kind = gfKeyKindOfRoot(key.root->head.type);
    if (kind < 0) return -1;
    RowKeyValue left = gfKeyValueAt(&key.root->head, kind, sort.rows->at(x));
    RowKeyValue right = gfKeyValueAt(&key.root->head, kind, sort.rows->at(y));
    const KeyOrder order = gfKeyCompareValues(left, right);
    gfKeyValueRelease(heap, &left);
    gfKeyValueRelease(heap, &right);
    // Descending negates the result unless a NULL decided it, so NULL comes first in both
    // directions: descending 5 against 9 turns -1 into 1 and puts 9 first, while NULL against 5
    // stays -1.
    if (order.result != 0) return key.descending != 0 && !order.decidedByNull ? -order.result : order.result;
  }
  return 0;
}

// The outermost level at which the two rows have different start rows decides. Without sort keys
// there, the groups keep their order by start row.
int compareRows(void* data, const void* a, const void* b) {
  const auto& sort = *static_cast<const GroupSortContext*>(data);
  auto* x = static_cast<RowRecord*>(const_cast<void*>(a));
  auto* y = static_cast<RowRecord*>(const_cast<void*>(b));
  const GroupSortKey* kx = keyOf(sort, x);
  const GroupSortKey* ky = keyOf(sort, y);
  if (kx == nullptr || ky == nullptr) return 0;
  for (std::size_t level = 0; level < sort.levels.size(); ++level) {
    if (kx->startRows[level] == ky->startRows[level]) continue;
    const GroupRecord* group = sort.levels[level];
    if (group->sort == nullptr || group->sort->count == 0) return sign(kx->startRows[level] - ky->startRows[level]);
    const int result = compareBySortKeys(sort, group, x, y);
    return result != 0 ? result : sign(kx->index - ky->index);
  }
  // Heapsort is not stable, so rows of the same innermost group need their old index to keep their
  // order.
  return sign(kx->index - ky->index);
}

// Hangs a GroupSortKey under `mark` on every primary row.
void hangSortKeys(GroupSortContext& sort, uint32_t mark) {
  ReportObject* report = sort.report;
  TableRecord* table = report->table;
  // The current start row of each level, carried from row to row until a header replaces it.
  std::vector<int32_t> working(sort.levels.size(), 0);
  const auto bytes = static_cast<uint32_t>(sizeof(GroupSortKey) + sizeof(int32_t) * sort.levels.size());
  for (int32_t row = 0; row < table->primary.count; ++row) {
    RowViewState* state = tblOwnViewState(table, table->primary.rows[row]);
    if (state == nullptr) continue;
    auto* key = static_cast<GroupSortKey*>(shPoolAlloc(report->heap, bytes, mark));
    key->index = row;
    const GroupRecord* starts = state->groupBands != nullptr ? state->groupBands->firstHeader : nullptr;
    for (std::size_t level = 0; level < sort.levels.size(); ++level) {
      // A header at position p restarts level p and every level inside it. With headers h0, none,
      // h1, h0 on rows 0 to 3, the start rows become {0,0}, {0,0}, {0,2}, {3,3}.
      if (starts != nullptr && starts->position <= static_cast<int16_t>(level)) working[level] = row;
      key->startRows[level] = working[level];
    }
    state->groupSortKey = key;
  }
}

// Only clears the pointers. The keys themselves go with their pool tag, so this must run before
// shPoolFreeTag or rows would point at freed memory.
void unhangSortKeys(ReportObject* report) {
  TableRecord* table = report->table;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    if (RowViewState* state = tblOwnViewState(table, table->primary.rows[row])) state->groupSortKey = nullptr;
  }
}

}  // namespace

void tblGroupSort(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr || table->primary.count <= 0 || report->groups == nullptr) return;
  GroupSortContext sort{report, {}, nullptr};
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) sort.levels.push_back(group);
  const AllocMark mark = shPoolNewTag(report->heap);
  shPoolTraceMark(report->heap, mark, "tblGroupSort");
  hangSortKeys(sort, mark);
  // The context lends the table a one-row array: take the rows first.
  RowRecord** rows = table->primary.rows;
  const int32_t count = table->primary.count;
  {
    // The block ends the single-row context before unhangSortKeys walks the table's rows again.
    SingleRowContext single(report);
    sort.rows = &single;
    tblHeapSortRows(&sort, rows, count, compareRows);
  }
  unhangSortKeys(report);
  shPoolFreeTag(report->heap, mark);
  // Bands and aggregates still describe the old order here. Flag 0 recomputes them without
  // starting another group sort, which would recurse.
  tblComputeGroupBreaks(report, 0);
}
