// Making, moving and freeing the criteria block, the criteria arrays of its
// columns and the entries of each criterion.
#include "data/query/query_criteria.h"

#include <cstddef>
#include <cstring>

#include "data/direct_access/data_access.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

// Zero-filling matters to the callers: a null column array or a null criterion is how this code
// recognises an empty one, and a zero count marks a criterion without entries. Returns null when
// the pool gives no memory.
void* zeroedPiece(ReportObject* control, std::size_t size) {
  void* piece = shPoolAlloc(control->heap, static_cast<uint32_t>(size), control->allocTag);
  if (piece != nullptr) std::memset(piece, 0, size);
  return piece;
}

// The entries follow the counters in the same allocation, so the size is the offset of the first
// entry plus the room for `capacity` of them.
std::size_t criterionSize(uint16_t capacity) {
  return offsetof(QueryCriterion, entries) + sizeof(QueryEntry) * capacity;
}

void freeColumn(ReportObject* control, QueryColumnCriteria criteria) {
  // All 75 slots are visited, not just the 24 rows a user fills, because the sort row moves
  // criteria down. Texts go first, then the criterion that points to them, then the array.
  for (int row = 0; row < kQueryCriteriaSlots; ++row) {
    if (criteria[row] == nullptr) continue;
    gfQueryFreeEntries(control, criteria[row]);
    shPoolFree(control->heap, criteria[row]);
  }
  shPoolFree(control->heap, criteria);
}

}  // namespace

QueryCriteriaBlock* gfQueryNewCriteria(ReportObject* control, const TableRecord* table) {
  // One entry per slot, slot 0 included, lets a column number index `columns` directly.
  std::size_t size = offsetof(QueryCriteriaBlock, columns) + sizeof(QueryColumnCriteria) * table->slotCount;
  return static_cast<QueryCriteriaBlock*>(zeroedPiece(control, size));
}

void gfQueryMoveCriteria(ReportObject* /*control*/, QueryCriteriaBlock* oldBlock, QueryCriteriaBlock* newBlock,
                         int16_t oldColumn, int16_t newColumn) {
  // Only the pointer moves; no criterion is copied. The target slot must be empty, since its old
  // pointer is overwritten. Clearing the old slot keeps a later freeing of the old block away from
  // the moved array.
  newBlock->columns[newColumn] = oldBlock->columns[oldColumn];
  oldBlock->columns[oldColumn] = nullptr;
}

void gfQueryFreeColumns(ReportObject* control, QueryCriteriaBlock* block, int slotCount) {
  // `slotCount` must not exceed the count the block was made with, or the loop would read past
  // `columns`. Cleared slots let gfQueryColumnArray make fresh arrays in a block that is kept.
  for (int column = 1; column < slotCount; ++column) {
    if (block->columns[column] == nullptr) continue;
    freeColumn(control, block->columns[column]);
    block->columns[column] = nullptr;
  }
}

void gfQueryFreeCriteria(ReportObject* control, QueryCriteriaBlock* block, int slotCount) {
  if (block == nullptr) return;
  gfQueryFreeColumns(control, block, slotCount);
  // Out of query mode the saved rows are the criteria rows.
  if ((control->stateFlags & STATE_QUERY_MODE) == 0 && block->savedRows != nullptr) {
    // The rows are freed before the array that lists them, and the block that holds the array's
    // address goes last.
    gfDataFreeRows(control, block->savedRows, block->savedCount);
    shPoolFree(control->heap, block->savedRows);
  }
  shPoolFree(control->heap, block);
}

QueryColumnCriteria gfQueryColumnArray(ReportObject* control, QueryCriteriaBlock* block, int16_t column) {
  if (block->columns[column] == nullptr) {
    block->columns[column] =
        static_cast<QueryColumnCriteria>(zeroedPiece(control, sizeof(QueryCriterion*) * kQueryCriteriaSlots));
  }
  return block->columns[column];
}

QueryCriterion* gfQueryCriterionAt(const QueryCriteriaBlock* block, int16_t column, int32_t row) {
  // Just the row is checked against its range; the column must be a valid slot of the block. A
  // missing block, a row out of range, a missing array and an empty cell all give null, so callers
  // need a single test.
  if (block == nullptr || row < 0 || row >= kQueryCriteriaSlots) return nullptr;
  QueryColumnCriteria criteria = block->columns[column];
  return criteria != nullptr ? criteria[row] : nullptr;
}

QueryCriterion* gfQueryNewCriterion(ReportObject* control) {
  auto* criterion = static_cast<QueryCriterion*>(zeroedPiece(control, criterionSize(kQueryEntryGrowth)));
  // The count is already 0 from the zero-filled piece, so the capacity is all that needs setting.
  criterion->capacity = kQueryEntryGrowth;
  return criterion;
}

void gfQueryAddEntry(ReportObject* control, QueryCriterion** criterion, int16_t kind, const char* text,
                     int16_t implicit) {
  QueryCriterion* target = *criterion;
  // With 25 of 25 entries used, the next one first raises the capacity to 50. The block may move
  // in doing so, which is why the caller passes the address of its pointer and gets it updated.
  if (target->count == target->capacity) {
    uint16_t capacity = static_cast<uint16_t>(target->capacity + kQueryEntryGrowth);
    target = static_cast<QueryCriterion*>(
        shPoolRealloc(control->heap, target, static_cast<uint32_t>(criterionSize(capacity)), control->allocTag));
    target->capacity = capacity;
    *criterion = target;
  }
  target->entries[target->count++] = {kind, shStrDup(control->heap, text, control->allocTag), implicit};
}

void gfQueryFreeEntries(ReportObject* control, QueryCriterion* criterion) {
  if (criterion == nullptr) return;
  for (uint16_t i = 0; i < criterion->count; ++i) shPoolFree(control->heap, criterion->entries[i].text);
  // The criterion and its capacity stay, so it can be filled again without a new allocation.
  criterion->count = 0;
}

int gfQueryHasEarlier(const ReportObject* control, int16_t column, int32_t row) {
  const QueryCriteriaBlock* block = control->table->queryCriteria;
  if (block == nullptr) return 0;
  // The sort row holds sort directions, no criteria.
  for (int32_t r = gfQueryFirstCriteriaRow(control); r <= row; ++r) {
    // Rows above are scanned through their last column, the row itself up to but without `column`.
    // For column 3 of row 2 that means all columns of the earlier rows and columns 1 and 2 of row
    // 2.
    int16_t end = r < row ? control->table->slotCount : column;
    for (int16_t c = 1; c < end; ++c) {
      const QueryCriterion* criterion = gfQueryCriterionAt(block, c, r);
      if (criterion != nullptr && criterion->count > 0) return 1;
    }
  }
  return 0;
}

int32_t gfQueryFirstCriteriaRow(const ReportObject* control) {
  return (control->modeFlags & MODE_QUERY_SORT) != 0 ? 1 : 0;
}

int32_t gfQueryLastCriteriaRow(const ReportObject* control) {
  return gfQueryFirstCriteriaRow(control) + kQueryCriteriaRows - 1;
}

std::string gfQueryMessageText(ReportObject* control, unsigned number) {
  char* text = shFormatResMessage(control->heap, 0, number);
  // The text is copied out so that the pool string can be freed here and the caller has nothing to
  // release. A message that cannot be had gives an empty string.
  std::string copy = text != nullptr ? text : "";
  shPoolFree(control->heap, text);
  return copy;
}

char* gfQueryPoolText(ReportObject* control, const std::string& text) {
  return shStrDup(control->heap, text.c_str(), control->allocTag);
}
