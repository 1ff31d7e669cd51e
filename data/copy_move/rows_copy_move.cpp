// Copying and moving row ranges, and freeing a range of rows.
#include "data/copy_move/rows_copy_move.h"

#include <cstring>

#include "composite/nested/nested_rows.h"
#include "control/api/api_lookup.h"
#include "control/cursor/current_cell.h"
#include "control/edit_text/accept_text.h"
#include "control/notify/row_focus.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "data/sharing/data_sharing.h"
#include "data/sharing/share_access.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/layout_recalc.h"
#include "runtime/memory/pool_heap.h"

namespace {

bool sameColumnType(uint8_t a, uint8_t b) {
  auto datelike = [](uint8_t code) { return code == DATATYPE_DATETIME || code == DATATYPE_DATE; };
  return a == b || (datelike(a) && datelike(b));
}

// Makes room for `n` more rows in `buffer` of `report`.
void reserveRows(ReportObject* report, RowBuffer* buffer, int32_t n) {
  if (buffer->capacity - buffer->count > n) return;
  tblResizeRowArray(report, buffer, buffer->capacity + (n > 100 ? n : 100) + 1);
}

// Opens a gap of `n` zeroed slots at `at`.
void openGap(RowBuffer* buffer, int32_t at, int32_t n) {
  std::memmove(buffer->rows + at + n, buffer->rows + at, sizeof(RowRecord*) * static_cast<std::size_t>(buffer->count - at));
  std::memset(buffer->rows + at, 0, sizeof(RowRecord*) * static_cast<std::size_t>(n));
}

// Closes the `n` slots at `at`, the count dropping by n and the freed slots
// zeroed.
void closeGap(RowBuffer* buffer, int32_t at, int32_t n) {
  std::memmove(buffer->rows + at, buffer->rows + at + n,
               sizeof(RowRecord*) * static_cast<std::size_t>(buffer->count - at - n));
  buffer->count -= n;
  std::memset(buffer->rows + buffer->count, 0, sizeof(RowRecord*) * static_cast<std::size_t>(n));
}

// What follows a change to the primary rows of a control: its groups and
// aggregates, and for a control that is no nested child its layout, view,
// the controls sharing its rows and a repaint.
void refreshControl(ReportObject* report) {
  if (report->groupCount > 0) gfRecomputeGroups(report);
  gfRefreshComputed(report);
  if (gfNestIsChild(report)) return;
  gfLayoutRecalc(report, 0);
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  gfShareRefreshViews(report);
  if (report->window != 0 && IsWindow(report->window)) gfModelInvalidate(report, nullptr);
}

// Where a control's current row goes when rows leave or enter its primary
// buffer, so that it stays on the row it was on.
struct CurrentRowShift {
  ReportObject* control = nullptr;
  int32_t before = -1;
  int32_t after = -1;

  // Takes `report`'s current row once; nothing for a nested child or a
  // control without a current row.
  bool take(ReportObject* report) {
    if (control == report) return true;
    if (control != nullptr || gfNestIsChild(report)) return false;
    const int32_t current = report->table->currentRow;
    if (current < 0 || current >= report->table->primary.count) return false;
    control = report;
    before = after = current;
    return true;
  }

  // Rows first .. last (0-based) move out.
  void leave(ReportObject* report, int32_t first, int32_t last) {
    if (!take(report)) return;
    if (before > last) {
      after -= last - first + 1;
    } else if (before >= first) {
      after = first - 1;
    }
  }

  // n rows enter at `at` (0-based, as the rows stood before the change).
  void enter(ReportObject* report, int32_t at, int32_t n) {
    if (take(report) && at <= before) after += n;
  }

  // Makes the shifted row current again, clamped to the rows there are.
  void apply() const {
    if (control == nullptr) return;
    TableRecord* table = control->table;
    int32_t row = after;
    if (row >= table->primary.count) row = table->primary.count - 1;
    if (row < 0 && table->primary.count > 0) row = 0;
    if (table->currentColumn >= 0) {
      gfSetCurrentCell(control, row, table->currentColumn, 0);
    } else {
      gfRowChangeCurrent(control, row, before);
    }
  }
};

// A nested child's rows are those of its parent control's current parent
// row: the child is entered for that row for the length of a call, and its
// buffers are kept in the row's state, and the top control laid out again,
// before it is left.
class NestedRowEntry {
 public:
  explicit NestedRowEntry(ReportObject* control) : control_(control) {
    if (control == nullptr || !gfNestIsChild(control)) return;
    control_ = nullptr;
    NestedLink* link = control->nestedLink;
    object_ = objectAs<NestedReportObject>(link->object);
    if (object_ == nullptr) return;
    parent_ = link->parent;
    parentRow_ = link->parentRow;
    control_ = gfEnterNestedRow(parent_, objectIndex(), parentRow_, object_->head.band, link->object);
    entered_ = control_ != nullptr;
  }

  ~NestedRowEntry() {
    if (!entered_) return;
    gfNestSaveRowState(control_);
    gfLeaveNestedRow(control_);
  }

  NestedRowEntry(const NestedRowEntry&) = delete;
  NestedRowEntry& operator=(const NestedRowEntry&) = delete;

  // The control to work on: null when a nested child could not be entered.
  ReportObject* control() const { return control_; }

 private:
  int16_t objectIndex() const { return static_cast<int16_t>(object_->number - 1); }

  ReportObject* control_;
  const NestedReportObject* object_ = nullptr;
  ReportObject* parent_ = nullptr;
  int32_t parentRow_ = 0;
  bool entered_ = false;
};

void updateWindow(const ReportObject* report) {
  if (report->window != 0 && IsWindow(report->window)) UpdateWindow(report->window);
}

}  // namespace

void gfApiRowsFreeRange(ReportObject* report, RowRecord** rows, int32_t first, int32_t last) {
  const TableRecord* table = report->table;
  for (int32_t r = first; r <= last; ++r) {
    RowRecord* row = rows[r];
    if (row == nullptr) continue;
    tblFreeRowViews(report, rows, r);
    for (int c = 1; c < table->slotCount; ++c) tblFreeValue(report, static_cast<int16_t>(c), rowSlot(row, c));
    shPoolFree(report->heap, row);
    rows[r] = nullptr;
  }
}

int gfRowsCopyMove(ReportObject* source, int32_t first, int32_t last, int sourceBuffer, ReportObject* target,
                   int32_t targetRow, int targetBuffer, int16_t mode, bool redraw) {
  if (source == nullptr || target == nullptr) return -5;
  // The rows of a control that shares another's are the other's.
  source = gfShareDataControl(source);
  target = gfShareDataControl(target);
  if (source == nullptr || target == nullptr || source->table == nullptr || target->table == nullptr) return -5;
  RowBuffer* from = tblBufferByNumber(source->table, sourceBuffer);
  RowBuffer* to = tblBufferByNumber(target->table, targetBuffer);
  if (from == nullptr || to == nullptr) return -5;
  if (source != target) {
    if (source->table->slotCount != target->table->slotCount) return -2;
    for (int c = 1; c < source->table->slotCount; ++c) {
      if (!sameColumnType(source->table->columns[c].type, target->table->columns[c].type)) return -5;
    }
  }
  if (last > from->count) last = from->count;
  if (last < first) return -5;
  if (targetRow > to->count + 1) targetRow = to->count + 1;
  --first;
  --last;
  --targetRow;
  if (first < 0 || last < 0 || targetRow < 0) return -5;
  if (gfAcceptText(source, nullptr) == 0 || (target != source && gfAcceptText(target, nullptr) == 0)) return -5;

  const bool move = (mode & ROWS_COPY) == 0 || (mode & ROWS_MOVE) != 0;
  const int32_t n = last - first + 1;
  if (move && source == target && from == to && targetRow >= first && targetRow < last) return 0;

  CurrentRowShift sourceShift;
  CurrentRowShift targetShift;
  if (move && sourceBuffer == ROWBUFFER_PRIMARY) sourceShift.leave(source, first, last);
  if (targetBuffer == ROWBUFFER_PRIMARY) {
    (target == source ? sourceShift : targetShift).enter(target, targetRow, n);
  }

  reserveRows(target, to, n);
  ++source->dataGeneration;
  if (target != source) ++target->dataGeneration;

  if (move && source == target) {
    // The records themselves travel; the gap is opened where the range will
    // stand once it has left its place.
    RowRecord** moving = static_cast<RowRecord**>(shPoolAlloc(source->heap, sizeof(RowRecord*) * static_cast<uint32_t>(n), source->allocTag));
    std::memcpy(moving, from->rows + first, sizeof(RowRecord*) * static_cast<std::size_t>(n));
    closeGap(from, first, n);
    int32_t at = targetRow;
    if (from == to && at > first) at -= n;
    if (at > to->count) at = to->count;
    openGap(to, at, n);
    for (int32_t i = 0; i < n; ++i) {
      RowRecord* row = moving[i];
      if (targetBuffer == ROWBUFFER_DELETE && sourceBuffer != ROWBUFFER_DELETE) {
        row->status->flags = static_cast<uint16_t>(row->status->flags | ROWFLAG_BEING_REMOVED);
      } else if (sourceBuffer == ROWBUFFER_DELETE && targetBuffer != ROWBUFFER_DELETE) {
        row->status->flags = static_cast<uint16_t>(row->status->flags & ~ROWFLAG_BEING_REMOVED);
      }
      to->rows[at + i] = row;
    }
    to->count += n;
    shPoolFree(source->heap, moving);
  } else {
    openGap(to, targetRow, n);
    uint16_t flags = ROWFLAG_NEW | ROWFLAG_MODIFIED;
    if (targetBuffer == ROWBUFFER_DELETE) flags = static_cast<uint16_t>(flags | ROWFLAG_BEING_REMOVED);
    for (int32_t i = 0; i < n; ++i) {
      tblNewRowRecord(target, to->rows, targetRow + i);
      // Source rows at or after the gap have moved up by its width.
      int32_t at = first + i;
      if (from == to && at >= targetRow) at += n;
      tblCopyRowValues(target, to->rows, targetRow + i, from->rows, at);
      to->rows[targetRow + i]->status->flags = flags;
    }
    to->count += n;
    if (move) {
      gfApiRowsFreeRange(source, from->rows, first, last);
      closeGap(from, first, n);
    }
  }

  if (redraw) {
    if (targetBuffer == ROWBUFFER_PRIMARY) refreshControl(target);
    if (move && sourceBuffer == ROWBUFFER_PRIMARY && (source != target || targetBuffer != ROWBUFFER_PRIMARY)) {
      refreshControl(source);
    }
  }
  sourceShift.apply();
  targetShift.apply();
  if (redraw) {
    updateWindow(target);
    if (source != target) updateWindow(source);
  }
  return 0;
}

int gfApiRowsCopyMove(HWND sourceWindow, int32_t first, int32_t last, int16_t sourceBuffer, HWND targetWindow,
                      int32_t targetRow, int16_t targetBuffer, int16_t mode) {
  const NestedRowEntry source(sourceWindow != 0 && IsWindow(sourceWindow) ? gfApiControlFromHwnd(sourceWindow) : nullptr);
  const NestedRowEntry target(targetWindow != 0 && IsWindow(targetWindow) ? gfApiControlFromHwnd(targetWindow) : nullptr);
  return gfRowsCopyMove(source.control(), first, last, sourceBuffer, target.control(), targetRow, targetBuffer, mode);
}
