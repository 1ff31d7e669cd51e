// Where the current cell's edit windows come from.
#include "control/edit/edit_current.h"

#include "control/edit/edit_slot.h"
#include "control/helpers/edit_style_flags.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// Resolves the windows and style flags that serve the current cell, so that callers need not know
// whether they come from a slot, the query edit or the sort row. gfEditCurrent fills one
// CurrentEdit by trying these sources in a fixed order, and gfEditCommandId turns the result into
// a command id.
constexpr WPARAM kSortRowId = 7;

bool inQueryMode(const ReportObject* report) { return (report->stateFlags & STATE_QUERY_MODE) != 0; }

bool onSortRow(const ReportObject* report) {
  return inQueryMode(report) && (report->modeFlags & MODE_QUERY_SORT) != 0 && report->table != nullptr &&
         report->table->currentRow == 0;
}

}  // namespace

CurrentEdit gfEditCurrent(ReportObject* report) {
  CurrentEdit current{nullptr, -1, 0, 0, 0, false, false};
  current.column = gfEditCurrentColumn(report);
  if (current.column == nullptr) return current;
  current.slotIndex = gfColumnSlotIndex(current.column);
  // Tested before the general query case, because the sort row is in query mode too and has its
  // own field and list.
  if (onSortRow(report)) {
    current.sortRow = current.queryEdit = true;
    current.edit = report->queryField;
    current.dropDown = report->listWindow;
    current.flags = GF_QUERY_SORT_STYLE;
    return current;
  }
  if (inQueryMode(report) && gfEditUsesQueryEdit(report, &current.column->head)) {
    current.queryEdit = true;
    current.edit = report->queryEdit;
    current.flags = gfEditColumnStyle(report, &current.column->head);
    return current;
  }
  const EditSlot* slot = gfEditSlotOf(report, &current.column->head);
  // Without a slot there are no windows, but the flags are still worked out so the cell's style
  // stays known.
  if (slot == nullptr) {
    current.slotIndex = -1;
    current.flags = gfEditColumnFlags(report, current.column);
    return current;
  }
  current.edit = slot->edit;
  current.dropDown = slot->dropDown;
  current.flags = inQueryMode(report) ? gfEditColumnStyle(report, &current.column->head) : slot->styleFlags;
  return current;
}

WPARAM gfEditCommandId(const CurrentEdit& current) {
  // Slot 2 gives 12; the sort row ignores its slot index.
  return current.sortRow ? kSortRowId : static_cast<WPARAM>(current.slotIndex + kEditIdBase);
}
