// The group-break pass over the primary rows, and the row comparison of
// break expressions it runs on.
#include "data/groups/group_breaks.h"

#include <cstring>
#include <vector>

#include "data/groups/group_band_record.h"
#include "data/groups/group_sort.h"
#include "data/key_compare.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/sort/sort_compare.h"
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

// How one break expression is compared between neighbouring rows: a plain
// reference to a number, char, long, real or ulong column compares the
// stored values in place, giving the evaluated comparison's answer without
// making the values; every other expression is evaluated.
struct BreakRead {
  const CompiledExpr* expression;
  SortKeyAccess access;
  int16_t column;
};

bool comparesStored(SortKeyAccess access) {
  switch (access) {
    case SORT_DIRECT_NUMBER:
    case SORT_DIRECT_STRING:
    case SORT_DIRECT_LONG:
    case SORT_DIRECT_REAL:
    case SORT_DIRECT_ULONG: return true;
    default: return false;
  }
}

// The break reads of every group, indexed by the group's position.
std::vector<std::vector<BreakRead>> planBreaks(const ReportObject* report) {
  std::vector<std::vector<BreakRead>> plans;
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    std::vector<BreakRead> reads;
    for (int16_t i = 0; i < group->expressionCount; ++i) {
      BreakRead read{group->expressions[i], SORT_EVALUATED, 0};
      const SortKeyAccess access = gfSortKeyAccess(report->table, read.expression, &read.column);
      if (comparesStored(access)) read.access = access;
      reads.push_back(read);
    }
    if (plans.size() <= static_cast<std::size_t>(group->position)) plans.resize(group->position + 1u);
    plans[group->position] = std::move(reads);
  }
  return plans;
}

// Whether the expression of `read` differs between row `row` and the row
// before. Texts with the same bytes are equal to lstrcmp, so only texts
// that differ in their bytes are compared.
bool differsFromRowBefore(const BreakRead& read, const EvalContext* ctx, int32_t row) {
  if (read.access == SORT_EVALUATED) return gfExprCompareRows(ctx, row, row - 1, read.expression) != 0;
  RowRecord* const* rows = ctx->table->primary.rows;
  const void* here = rowSlot(rows[row], read.column);
  const void* before = rowSlot(rows[row - 1], read.column);
  if (read.access == SORT_DIRECT_STRING && here != nullptr && before != nullptr &&
      std::strcmp(static_cast<const char*>(here), static_cast<const char*>(before)) == 0) {
    return false;
  }
  return gfSortCompareStored(read.access, here, before).result != 0;
}

// The first group at which row `row` breaks from the row before, or null.
GroupRecord* breakingGroup(ReportObject* report, const std::vector<std::vector<BreakRead>>& plans,
                           const EvalContext* ctx, int32_t row) {
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    for (const BreakRead& read : plans[group->position]) {
      if (differsFromRowBefore(read, ctx, row)) return group;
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
  const std::vector<std::vector<BreakRead>> plans = planBreaks(report);
  for (int32_t row = 1; row < count; ++row) {
    freeBandRecord(report, row);
    GroupRecord* group = breakingGroup(report, plans, &ctx, row);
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
