// Nested child states per parent row: the band slots of a row's block, and
// entering and leaving a child instance for one parent row.
#include "composite/nested_rows.h"

#include <cstring>

#include "composite/nested_link.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

bool isHeaderLevel(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* level = report->header; level != nullptr; level = level->next) {
    if (level == band) return true;
  }
  return false;
}

// The band code of `band` in `report`, 0 for a band that is none of the
// eight kinds.
int16_t bandCode(const ReportObject* report, const BandRecord* band) {
  if (band == nullptr) return 0;
  if (band == report->detail) return NESTBAND_DETAIL;
  if (isHeaderLevel(report, band)) return NESTBAND_HEADER;
  if (band == report->footer) return NESTBAND_FOOTER;
  if (band == report->summary) return NESTBAND_SUMMARY;
  if (band == report->background) return NESTBAND_BACKGROUND;
  if (band == report->foreground) return NESTBAND_FOREGROUND;
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    if (band == group->header) return NESTBAND_GROUP_HEADER;
    if (band == group->trailer) return NESTBAND_GROUP_TRAILER;
  }
  return 0;
}

// The block slot of each band code 1..8.
int slotOfCode(int16_t code) {
  static constexpr int kSlots[] = {-1, 0, 1, 2, 7, 3, 4, 6, 5};
  return kSlots[code];
}

// The view state of `report` for primary row `row`, or null.
RowViewState* rowViewState(ReportObject* report, int32_t row) {
  TableRecord* table = report->table;
  if (table == nullptr || row < 0 || row >= table->primary.count) return nullptr;
  return table->primary.rows[row]->status->views[table->viewIndex];
}

NestedRowBlock* rowBlock(ReportObject* report, int32_t row, bool allocate) {
  RowViewState* state = rowViewState(report, row);
  if (state == nullptr) return nullptr;
  if (state->nestedRows == nullptr && allocate) {
    state->nestedRows =
        static_cast<NestedRowBlock*>(shPoolAlloc(report->heap, sizeof(NestedRowBlock), report->allocTag));
    std::memset(state->nestedRows, 0, sizeof(NestedRowBlock));
  }
  return state->nestedRows;
}

NestedRowState* stateAt(ReportObject* report, int16_t objectIndex, int32_t row, int16_t code) {
  NestedRowBlock* block = code != 0 ? rowBlock(report, row, false) : nullptr;
  NestedChildList* list = block != nullptr ? block->lists[slotOfCode(code)] : nullptr;
  if (list == nullptr || objectIndex < 0 || objectIndex >= list->count) return nullptr;
  return list->states[objectIndex];
}

// The state the entered child `child` shows: that of its parent row.
NestedRowState* currentState(ReportObject* child) {
  const NestedLink* link = child->nestedLink;
  const auto* object = objectAs<NestedReportObject>(link != nullptr ? link->object : nullptr);
  if (object == nullptr || link->parent == nullptr) return nullptr;
  return stateAt(link->parent, static_cast<int16_t>(object->number - 1), link->parentRow, link->bandCode);
}

}  // namespace

int gfNestedRowSlot(ReportObject* report, const BandRecord* band, int32_t row, NestedChildList** list,
                    int allocate) {
  int16_t code = bandCode(report, band);
  NestedRowBlock* block = code != 0 ? rowBlock(report, row, allocate != 0) : nullptr;
  if (block == nullptr) return 0;
  *list = block->lists[slotOfCode(code)];
  return *list != nullptr;
}

int16_t gfNestSetRowSlot(ReportObject* report, const BandRecord* band, int32_t row, NestedChildList* list) {
  int16_t code = bandCode(report, band);
  NestedRowBlock* block = code != 0 ? rowBlock(report, row, true) : nullptr;
  if (block == nullptr) return 0;
  block->lists[slotOfCode(code)] = list;
  return code;
}

ReportObject* gfEnterNestedRow(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band,
                               ObjectRecord* /*object*/) {
  NestedRowState* state = stateAt(report, objectIndex, row, bandCode(report, band));
  ReportObject* child = state != nullptr ? state->child : nullptr;
  if (child == nullptr || child->nestedLink == nullptr || child->table == nullptr) return nullptr;
  NestedLink* link = child->nestedLink;
  if (link->nestCount > 0 && link->parentRow != row) return nullptr;
  if (link->nestCount == 0) {
    TableRecord* table = child->table;
    table->primary = state->primary;
    table->deleted = state->deleted;
    table->filtered = state->filtered;
    child->pageTable = state->pageTable;
    link->parentRow = row;
    link->accumulatedHeight = state->accumulatedHeight;
    link->x = state->x;
    link->screenY = state->screenY;
    link->y = state->y;
    link->bandCode = state->bandCode;
  }
  ++link->nestCount;
  return child;
}

void gfLeaveNestedRow(ReportObject* child) {
  NestedLink* link = child->nestedLink;
  if (link == nullptr || link->nestCount == 0) return;
  if (--link->nestCount > 0) return;
  TableRecord* table = child->table;
  table->primary = RowBuffer{};
  table->deleted = RowBuffer{};
  table->filtered = RowBuffer{};
  child->pageTable = nullptr;
}

void gfNestResetRowState(ReportObject* child) {
  NestedRowState* state = currentState(child);
  if (state == nullptr) return;
  state->pageTable = nullptr;
  state->pageCount = 0;
  state->lastPage = 0;
  state->accumulatedHeight = 0;
}

void gfNestSaveRowState(ReportObject* child) {
  if (child->nestedLink == nullptr || child->nestedLink->nestCount == 0 || child->table == nullptr) return;
  NestedRowState* state = currentState(child);
  if (state == nullptr) return;
  state->primary = child->table->primary;
  state->deleted = child->table->deleted;
  state->filtered = child->table->filtered;
}

// Only controls that are no nested child reach these so far: their paths are
// the text they were given.
char* gfNestObjectPath(ReportObject*, char* text, ReportObject*) { return text; }

char* gfNestRowPath(ReportObject*, char* text, ReportObject*) { return text; }
