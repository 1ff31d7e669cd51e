// The group-break pass over the primary rows, and the row comparison of
// break expressions it runs on.
#include "data/groups/group_breaks.h"

#include <cstring>
#include <vector>

#include "data/groups/group_band_record.h"
#include "data/groups/group_sort.h"
#include "data/key_compare.h"
#include "data/row_buffers.h"
#include "expr/aggregates/aggregate_compute.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The band record of primary row `row`, made zeroed when missing; null when
// the row has no view state.
GroupBandRecord* bandRecordOf(ReportObject* report, int32_t row) {
  RowViewState* state = tblOwnViewState(report->table, report->table->primary.rows[row]);
  if (state == nullptr) return nullptr;
  if (state->groupBands == nullptr) {
    state->groupBands = static_cast<GroupBandRecord*>(shPoolAlloc(report->heap, sizeof(GroupBandRecord),
                                                                  report->allocTag));
    std::memset(state->groupBands, 0, sizeof(GroupBandRecord));
  }
  return state->groupBands;
}

void freeBandRecord(ReportObject* report, int32_t row) {
  RowViewState* state = tblOwnViewState(report->table, report->table->primary.rows[row]);
  if (state == nullptr || state->groupBands == nullptr) return;
  shPoolFree(report->heap, state->groupBands);
  state->groupBands = nullptr;
}

// The first group at which row `row` breaks from the row before, or null.
GroupRecord* breakingGroup(ReportObject* report, const EvalContext* ctx, int32_t row) {
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    for (int16_t i = 0; i < group->expressionCount; ++i) {
      if (gfExprCompareRows(ctx, row, row - 1, group->expressions[i]) != 0) return group;
    }
  }
  return nullptr;
}

std::size_t groupLevels(const ReportObject* report) {
  std::size_t levels = 0;
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) ++levels;
  return levels;
}

bool anyGroupSorted(const ReportObject* report) {
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    if (group->sort != nullptr && group->sort->count > 0) return true;
  }
  return false;
}

}  // namespace

int gfExprCompareRows(const EvalContext* ctx, int32_t a, int32_t b, const CompiledExpr* expression) {
  if (expression == nullptr) return -1;
  const uint16_t root = expression->head.type;
  if (root == ROOT_BOOLEAN || root == ROOT_INTEGER) return 0;
  // Date and time roots compare as values, like datetime ones; booleans are
  // taken above, so every string kind here is a string or format root.
  const int16_t kind = gfKeyKindOfRoot(root);
  if (kind < 0) return -1;
  EvalContext at = *ctx;
  at.row = a;
  RowKeyValue x = gfKeyValueAt(&expression->head, kind, &at);
  at.row = b;
  RowKeyValue y = gfKeyValueAt(&expression->head, kind, &at);
  const int result = gfKeyCompareValues(x, y).result;
  gfKeyValueRelease(ctx->instance->heap, &x);
  gfKeyValueRelease(ctx->instance->heap, &y);
  return result;
}

void tblComputeGroupBreaks(ReportObject* report, int groupSortFlag) {
  TableRecord* table = report->table;
  if (table == nullptr || table->primary.count <= 0 || report->groups == nullptr) return;
  if (report->symbols == nullptr) gfExprBuildSymbols(report);
  const int32_t count = table->primary.count;
  if (GroupBandRecord* first = bandRecordOf(report, 0)) *first = GroupBandRecord{report->groups, nullptr};
  const bool sortGroups = groupSortFlag != 0 && anyGroupSorted(report);
  std::vector<int32_t> startRows(groupLevels(report), 0);
  const EvalContext ctx{report, 0, table};
  for (int32_t row = 1; row < count; ++row) {
    freeBandRecord(report, row);
    GroupRecord* group = breakingGroup(report, &ctx, row);
    if (group == nullptr) continue;
    if (GroupBandRecord* before = bandRecordOf(report, row - 1)) before->firstTrailer = group;
    gfAggComputeGroups(report, group, row, startRows.data());
    if (GroupBandRecord* here = bandRecordOf(report, row)) here->firstHeader = group;
    for (GroupRecord* inner = group; inner != nullptr; inner = inner->next) startRows[inner->position] = row;
  }
  if (GroupBandRecord* last = bandRecordOf(report, count - 1)) last->firstTrailer = report->groups;
  gfAggComputeGroups(report, report->groups, count, startRows.data());
  if (sortGroups) tblGroupSort(report);
}

void gfRecomputeGroups(ReportObject* report) { tblComputeGroupBreaks(report, 1); }
