// What a rebuilt crosstab takes over from its template report: the groups
// with their grouping expressions, bands and sorts, the header bands and
// the table's sort criteria, each a copy in the report's pool.
#include <cstring>

#include "composite/crosstab/crosstab_headings.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/compile/compiler.h"
#include "expr/tree/tree_utilities.h"
#include "expr/tree/tree_walks.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Replaces a report's groups, header bands and table sort with deep copies of those in
// report->crosstabReport. Each of these steps first checks that a template exists and leaves the
// report as it is if not, then frees the report's old records and copies the template's in chain
// order. Expressions are copied along with the records that hold them, so the report can free its
// records without touching the template's.
CompiledExpr* copyRoot(ReportObject* report, const CompiledExpr* root) {
  if (root == nullptr) return nullptr;
  // The cast back to the root type holds only while head is the first member of CompiledExpr. The
  // null map means that no names are replaced.
  return reinterpret_cast<CompiledExpr*>(gfExprCopyMapped(report, &root->head, nullptr));
}

void freeBand(ReportObject* report, BandRecord* band) {
  if (band == nullptr) return;
  gfFreeExpr(report, band->color);
  gfFreeExpr(report, band->pointer);
  shPoolFree(report->heap, band);
}

// The keys follow the record in one block, so three keys take sizeof(SortKeyList) plus three times
// sizeof(SortKey). Group sorts ask for their aggregates to be linked to the report; the table's
// sort does not.
SortKeyList* copySort(ReportObject* report, const SortKeyList* sort, bool linkAggregates) {
  if (sort == nullptr) return nullptr;
  const uint32_t size = static_cast<uint32_t>(sizeof(SortKeyList) + sizeof(SortKey) * sort->count);
  auto* copy = static_cast<SortKeyList*>(shPoolAlloc(report->heap, size, report->allocTag));
  copy->count = sort->count;
  for (int16_t at = 0; at < sort->count; ++at) {
    copy->keys[at].root = copyRoot(report, sort->keys[at].root);
    copy->keys[at].descending = sort->keys[at].descending;
    if (linkAggregates && copy->keys[at].root != nullptr) gfExprLinkAggregates(report, &copy->keys[at].root->head);
  }
  return copy;
}

// Links `item` after `last` in a chain that starts at `*first`.
template <typename Record>
void appendLinked(Record** first, Record*& last, Record* item) {
  // Only the previous link of the new item is written; its next link must already be null, which
  // the zeroed group and band copies ensure.
  item->previous = last;
  if (last != nullptr)
    last->next = item;
  else
    *first = item;
  last = item;
}

void freeGroups(ReportObject* report) {
  for (GroupRecord* group = report->groups; group != nullptr;) {
    // Read before the group is freed below, as the link lies in the freed record.
    GroupRecord* next = group->next;
    for (int16_t at = 0; at < group->expressionCount; ++at) gfFreeExpr(report, group->expressions[at]);
    exprFreeSortKeys(report->heap, group->sort);
    freeBand(report, group->header);
    freeBand(report, group->trailer);
    shPoolFree(report->heap, group);
    group = next;
  }
  // Chain and count are reset together because gfCrossCopyGroups appends to the one and increments
  // the other.
  report->groups = nullptr;
  report->groupCount = 0;
}

}  // namespace

BandRecord* gfCrossCopyBand(ReportObject* report, const BandRecord* band) {
  auto* copy = static_cast<BandRecord*>(shPoolAlloc(report->heap, sizeof(BandRecord), report->allocTag));
  // Zeroing leaves the chain links and every field not copied below at null or 0. The band passed
  // in must not be null; the callers check this.
  std::memset(static_cast<void*>(copy), 0, sizeof(BandRecord));
  copy->color = copyRoot(report, band->color);
  copy->pointer = copyRoot(report, band->pointer);
  copy->height = band->height;
  copy->level = band->level;
  copy->scrollsVertically = band->scrollsVertically;
  copy->scrollsHorizontally = band->scrollsHorizontally;
  copy->heightAutosize = band->heightAutosize;
  return copy;
}

void gfCrossCopyGroups(ReportObject* report) {
  const ReportObject* design = report->crosstabReport;
  if (design == nullptr) return;
  freeGroups(report);
  GroupRecord* last = nullptr;
  for (const GroupRecord* group = design->groups; group != nullptr; group = group->next) {
    // The record's size depends on its number of grouping expressions, so it is computed for each
    // group.
    const uint32_t size = static_cast<uint32_t>(groupRecordSize(group->expressionCount));
    auto* copy = static_cast<GroupRecord*>(shPoolAlloc(report->heap, size, report->allocTag));
    std::memset(static_cast<void*>(copy), 0, size);
    copy->position = group->position;
    copy->expressionCount = group->expressionCount;
    for (int16_t at = 0; at < group->expressionCount; ++at)
      copy->expressions[at] = copyRoot(report, group->expressions[at]);
    // A group without a header or trailer keeps the null from the zeroed record.
    if (group->header != nullptr) copy->header = gfCrossCopyBand(report, group->header);
    if (group->trailer != nullptr) copy->trailer = gfCrossCopyBand(report, group->trailer);
    copy->newPage = group->newPage;
    copy->resetPageCount = group->resetPageCount;
    copy->sort = copySort(report, group->sort, true);
    // The template keeps its groups in ascending level already.
    appendLinked(&report->groups, last, copy);
    ++report->groupCount;
  }
}

void gfCrossCopyHeaderBands(ReportObject* report) {
  const ReportObject* design = report->crosstabReport;
  if (design == nullptr) return;
  for (BandRecord* band = report->header; band != nullptr;) {
    BandRecord* next = band->next;
    freeBand(report, band);
    band = next;
  }
  // The old bands are gone by now, so the head is cleared before the copies are chained; a
  // template without header bands leaves the report with none.
  report->header = nullptr;
  BandRecord* last = nullptr;
  for (const BandRecord* band = design->header; band != nullptr; band = band->next)
    appendLinked(&report->header, last, gfCrossCopyBand(report, band));
}

void gfCrossCopySort(ReportObject* report) {
  const ReportObject* design = report->crosstabReport;
  TableRecord* table = report->table;
  if (design == nullptr || table == nullptr) return;
  // The old sort goes even when the template has no table or no sort; the report's table then ends
  // up unsorted, with a null sort.
  exprFreeSortKeys(report->heap, table->sort);
  table->sort = design->table != nullptr ? copySort(report, design->table->sort, false) : nullptr;
}
