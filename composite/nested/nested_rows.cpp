// Nested child states per parent row: the band slots of a row's block,
// entering and leaving a child instance for one parent row, and copying what
// a writer changed back into the row's state.
#include "composite/nested/nested_rows.h"

#include <cstring>

#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/user/controls/controls.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/page_layout/page_layout.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Compares pointers along the header chain, so only a band record that belongs to this very report
// matches.
bool isHeaderLevel(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* level = report->header; level != nullptr; level = level->next) {
    if (level == band) return true;
  }
  return false;
}

// The block slot of each band code 1..8.
int slotOfCode(int16_t code) {
  // Indexed by the band code itself: code 4 gives slot 7 and code 8 gives slot 5. Entry 0 is no
  // slot at all, so callers must rule out code 0 before they index a block with the result.
  static constexpr int kSlots[] = {-1, 0, 1, 2, 7, 3, 4, 6, 5};
  return kSlots[code];
}

// The view state of `report` for primary row `row`, or null.
RowViewState* rowViewState(ReportObject* report, int32_t row) {
  TableRecord* table = report->table;
  if (table == nullptr || row < 0 || row >= table->primary.count || table->primary.rows == nullptr) return nullptr;
  // A row's status holds one state per view, and the table's `viewIndex` picks the one that
  // belongs to this report.
  return table->primary.rows[row]->status->views[table->viewIndex];
}

NestedRowBlock* rowBlock(ReportObject* report, int32_t row, bool allocate) {
  RowViewState* state = rowViewState(report, row);
  if (state == nullptr) return nullptr;
  // A block is made only when a writer asks for it, so lookups leave rows without nested children
  // as they are.
  if (state->nestedRows == nullptr && allocate) {
    state->nestedRows =
        static_cast<NestedRowBlock*>(shPoolAlloc(report->heap, sizeof(NestedRowBlock), report->allocTag));
    // The zeroed slots read as null lists, which the lookups take as no children in that band.
    std::memset(state->nestedRows, 0, sizeof(NestedRowBlock));
  }
  return state->nestedRows;
}

// Goes from row to block to band list to object, and gives null as soon as one step is missing. It
// never allocates, and the entry found may itself be null.
NestedRowState* stateAt(ReportObject* report, int16_t objectIndex, int32_t row, int16_t code) {
  NestedRowBlock* block = code != 0 ? rowBlock(report, row, false) : nullptr;
  NestedChildList* list = block != nullptr ? block->lists[slotOfCode(code)] : nullptr;
  if (list == nullptr || objectIndex < 0 || objectIndex >= list->count) return nullptr;
  return list->states[objectIndex];
}

// The state of parent row `row` that `child` shows for its nested object.
NestedRowState* stateOfRow(ReportObject* child, int32_t row) {
  const NestedLink* link = child->nestedLink;
  const auto* object = objectAs<NestedReportObject>(link != nullptr ? link->object : nullptr);
  // The state is kept in the parent's rows, so without a parent there is nowhere to look it up.
  // Object numbers start at 1 while the list index starts at 0, hence the subtraction below.
  if (object == nullptr || link->parent == nullptr) return nullptr;
  return stateAt(link->parent, static_cast<int16_t>(object->number - 1), row,
                 gfNestBandCode(link->parent, object->head.band));
}

void copyBack(NestedRowState* state, const TableRecord* table, const NestedLink* link) {
  state->primary = table->primary;
  // Must test the same flag as gfEnterNestedRow and gfLeaveNestedRow. With own buffers, the
  // deleted and filtered rows stay in the child's table and do not change with the parent row.
  if ((link->flags & NESTLINK_OWN_BUFFERS) == 0) {
    state->deleted = table->deleted;
    state->filtered = table->filtered;
  }
}

// The top control's view follows rows that changed in one of its children.
void refreshTop(ReportObject* child) {
  const NestedLink* link = child->nestedLink;
  ReportObject* top = link->top != nullptr ? link->top : link->parent;
  if (top == nullptr) return;
  // The children are marked before the layout is recalculated, so that the recalculation already
  // finds the reload flags set.
  gfObjMarkNestedDirty(top);
  gfLayoutRecalc(top, 0);
  gfVisibleRows(top);
  gfUpdateScrollBars(top);
  // A handle can outlive its window, so a non-zero value alone is not enough. SendMessage returns
  // only after the scroll to the top has been handled; then the whole client area is invalidated.
  if (top->window != 0 && IsWindow(top->window)) {
    SendMessage(top->window, WM_VSCROLL, SB_TOP, 0);
    InvalidateRect(top->window, nullptr, TRUE);
  }
}

}  // namespace

int16_t gfNestBandCode(const ReportObject* report, const BandRecord* band) {
  // A report's band pointers may be null, so a null band has to be turned away first or it would
  // match one of them.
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

// Returns 1 only when a list is stored. Without a block `*list` is left untouched; with one it is
// written, possibly as null. `allocate` creates the block but not the list, so a fresh block still
// returns 0.
int gfNestedRowSlot(ReportObject* report, const BandRecord* band, int32_t row, NestedChildList** list,
                    int allocate) {
  int16_t code = gfNestBandCode(report, band);
  NestedRowBlock* block = code != 0 ? rowBlock(report, row, allocate != 0) : nullptr;
  if (block == nullptr) return 0;
  *list = block->lists[slotOfCode(code)];
  return *list != nullptr;
}

// Returns the band code as the sign of success, or 0 when the band is unknown or the row has no
// view state. A list already in the slot is replaced without being freed.
int16_t gfNestSetRowSlot(ReportObject* report, const BandRecord* band, int32_t row, NestedChildList* list) {
  int16_t code = gfNestBandCode(report, band);
  NestedRowBlock* block = code != 0 ? rowBlock(report, row, true) : nullptr;
  if (block == nullptr) return 0;
  block->lists[slotOfCode(code)] = list;
  return code;
}

NestedRowState* gfNestRowState(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band) {
  if (row == -1) return nullptr;
  return stateAt(report, objectIndex, row, gfNestBandCode(report, band));
}

// Loads the row's state into the child, whose table holds the buffers of one parent row at a time.
// Each non-null result must be matched by one gfLeaveNestedRow.
ReportObject* gfEnterNestedRow(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band,
                               ObjectRecord* /*object*/) {
  NestedRowState* state = gfNestRowState(report, objectIndex, row, band);
  ReportObject* child = state != nullptr ? state->child : nullptr;
  if (child == nullptr || child->nestedLink == nullptr || child->table == nullptr) return nullptr;
  NestedLink* link = child->nestedLink;
  // Entering again is allowed only for the row already loaded. After two entries for row 4, an
  // entry for row 5 returns null until both have been left.
  if (link->nestCount > 0 && link->parentRow != row) return nullptr;
  // Only the outermost entry loads the state; an inner one would otherwise overwrite what has
  // changed in the table since.
  if (link->nestCount == 0) {
    TableRecord* table = child->table;
    table->primary = state->primary;
    if ((link->flags & NESTLINK_OWN_BUFFERS) == 0) {
      table->deleted = state->deleted;
      table->filtered = state->filtered;
    }
    child->pageTable = state->pageTable;
    child->layout.pageTableLast = state->lastPage;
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
  // Only the last leave detaches the buffers, since outer users of the same row still need them.
  if (--link->nestCount > 0) return;
  TableRecord* table = child->table;
  // Nothing is written back to the row's state here. A changed buffer has to be saved with
  // gfNestSaveRowState while the row is still entered.
  table->primary = RowBuffer{};
  if ((link->flags & NESTLINK_OWN_BUFFERS) == 0) {
    table->deleted = RowBuffer{};
    table->filtered = RowBuffer{};
  }
  child->pageTable = nullptr;
  child->layout.pageTableLast = 0;
}

// Walks from `control` up to the first control without a parent and undoes one entry at each
// level. A child entered twice therefore stays entered once.
void gfNestLeaveAll(ReportObject* control) {
  for (ReportObject* child = control; child != nullptr;) {
    NestedLink* link = child->nestedLink;
    if (link == nullptr || link->parent == nullptr) return;
    if (link->nestCount > 0) gfLeaveNestedRow(child);
    child = link->parent;
  }
}

// Enters the member for row 0 of its parent. On 0 the member stays entered and the caller has to
// leave it; on -5 no entry is left open.
int16_t gfNestEnterComposite(ReportObject* member) {
  NestedLink* link = member->nestedLink;
  auto* object = objectAs<NestedReportObject>(link != nullptr ? link->object : nullptr);
  if (object == nullptr || link->parent == nullptr) return -5;
  ReportObject* entered = gfEnterNestedRow(link->parent, static_cast<int16_t>(object->number - 1), 0,
                                           object->head.band, &object->head);
  if (entered == nullptr) return -5;
  // The row's state may show another child instance. That one has just been entered, so its count
  // is taken back before failing.
  if (entered != member) {
    gfLeaveNestedRow(entered);
    return -5;
  }
  return 0;
}

void gfNestResetRowState(ReportObject* child) {
  if (child->nestedLink == nullptr) return;
  // `parentRow` keeps its value after the last leave, so this also reaches the state of the row
  // entered last.
  NestedRowState* state = stateOfRow(child, child->nestedLink->parentRow);
  if (state == nullptr) return;
  // Only the row's state is reset. A child that is entered keeps its own page table pointer until
  // it is left.
  state->pageTable = nullptr;
  state->pageCount = 0;
  state->lastPage = 0;
  state->accumulatedHeight = 0;
}

void gfNestSaveRowState(ReportObject* child) {
  NestedLink* link = child->nestedLink;
  // Outside an entry the table's buffers are empty, and saving them would wipe the rows kept in
  // the state.
  if (link == nullptr || link->nestCount == 0 || child->table == nullptr) return;
  NestedRowState* state = stateOfRow(child, link->parentRow);
  if (state == nullptr) return;
  copyBack(state, child->table, link);
  refreshTop(child);
}

// Table and row are passed in, so the child need not be entered. Its link still decides which
// buffers are copied.
void gfNestSaveRowStateAt(ReportObject* child, TableRecord* table, int32_t parentRow) {
  NestedLink* link = child->nestedLink;
  if (link == nullptr || table == nullptr) return;
  NestedRowState* state = stateOfRow(child, parentRow);
  if (state == nullptr) return;
  copyBack(state, table, link);
  refreshTop(child);
}

// Flags the direct children in the detail band only; other bands and deeper levels are not
// visited.
void gfObjMarkNestedDirty(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr || report->detail == nullptr) return;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    NestedChildList* list = nullptr;
    // Passing 0 for `allocate` keeps this scan from creating blocks. A non-zero result also
    // guarantees that `list` is not null.
    if (!gfNestedRowSlot(report, report->detail, row, &list, 0)) continue;
    for (int32_t index = 0; index < list->count; ++index) {
      NestedRowState* state = list->states[index];
      if (state != nullptr && state->child != nullptr) state->flags |= NESTSTATE_RELOAD;
    }
  }
}
