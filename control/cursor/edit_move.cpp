// The usual move of the current cell.
#include "control/cursor/edit_move.h"

#include "control/cursor/current_cell.h"
#include "control/edit/edit_focus.h"
#include "control/edit/edit_place.h"
#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "control/edit_text/accept_text.h"
#include "control/view/row_rects.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"

// Moves the cell in an order that keeps typed text: the target is measured, the pending text
// accepted, the cell stored, and then the edit and the repaint are settled by where the target
// lay. The focus frame is invalidated before and after, at the old and the new current cell.
void gfEditMoveToCell(ReportObject* report, int32_t row, int16_t tab) {
  TableRecord* table = report->table;
  if (table != nullptr) gfEditInvalidateFocusFrame(report, table->currentRow, table->currentColumn);
  // A right edge below the left marks a target without a rectangle, which the repaint below tests
  // for.
  RECT target{0, 0, -1, -1};
  const int32_t savedEvalRow = report->evalRow;
  if (gfRowCellRect(report, &target, row, tab) == 0) target = RECT{0, 0, -1, -1};
  report->evalRow = savedEvalRow;
  // gfSetCurrentCell loads the new cell's value into the edit and clears the changed mark, so
  // pending text must be taken before it.
  gfAcceptText(report, nullptr);
  gfSetCurrentCell(report, row, tab, 1);
  const RECT client{0, 0, report->clientWidth, report->clientHeight};
  RECT shown{};
  if ((report->editMarks & EDITMARK_HIDDEN) == 0 && IntersectRect(&shown, &target, &client) == FALSE) {
    gfEditTakeOff(report);
  }
  const EditSlot* slot = gfEditCurrentSlot(report);
  const uint32_t code = slot != nullptr ? gfEditStyleCode(slot->styleFlags) : 0;
  const bool drawnInPlace = code == EDITSTYLE_CHECKBOX || code == EDITSTYLE_RADIOBUTTONS || code == EDITSTYLE_EDITMASK;
  if (target.right >= target.left && !drawnInPlace) gfModelInvalidate(report, &target);
  if (table != nullptr) gfEditInvalidateFocusFrame(report, table->currentRow, table->currentColumn);
}
