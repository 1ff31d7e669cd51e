// The in-place edit as the window's handlers see it: its drop-down window,
// its pending text and its colours.
#include "control/events/edit_glue.h"

#include "control/edit/edit_lists.h"
#include "control/edit/edit_slot.h"
#include "control/edit_text/accept_text.h"
#include "expr/eval/attribute_eval.h"
#include "format/edit_style/drop_down_draw.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"
#include "platform/user/windows/window.h"

namespace {

constexpr uint32_t kTransparentColor = 0x20000000;
constexpr int32_t kTransparentMode = 1;

// The column of the current cell, or null without one.
ColumnObject* currentColumn(const ReportObject* report) {
  const TableRecord* table = report->table;
  if (table == nullptr || table->displayColumns == nullptr || table->currentColumn < 0 ||
      table->currentColumn >= table->displayColumnCount) {
    return nullptr;
  }
  return objectAs<ColumnObject>(table->displayColumns[table->currentColumn]);
}

// True for a drop-down list or drop-down child report whose list is not
// shown all the time, so that losing the cell closes it.
bool closesOnLeave(uint32_t editStyle) {
  switch (editStyle & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_DDLB:
      return (editStyle & EDITFLAG_DDLB_SHOWLIST) == 0;
    case EDITSTYLE_DDGF:
      return (editStyle & EDITFLAG_DDGF_SHOWLIST) == 0;
    default:
      return false;
  }
}

}  // namespace

int32_t gfEditCloseDropDown(ReportObject* report) {
  if (report->editPlacementSuspended != 0 || report->editWindow == 0) return 0;
  const ColumnObject* column = currentColumn(report);
  if (column == nullptr || !closesOnLeave(column->editStyle)) return 0;
  HWND window = gfEditCurrentDropDown(report);
  if (window != 0 && IsWindow(window)) ShowWindow(window, SW_HIDE);
  return 0;
}

int32_t gfEditAcceptPending(ReportObject* report) {
  const int result = gfAcceptText(report, nullptr);
  return result != 0 ? result : -1;
}

HBRUSH gfWinCtlColor(ReportObject* report, HWND child, HDC dc, int /*type*/) {
  if (child == 0 || child != report->editWindow || report->table == nullptr) return 0;
  ColumnObject* column = currentColumn(report);
  if (column == nullptr) return 0;
  const int32_t savedRow = report->evalRow;
  report->evalRow = report->table->currentRow + column->rowInDetail;
  const uint32_t text = static_cast<uint32_t>(gfEvalInteger(report, column->color));
  const int32_t mode = gfEvalInteger(report, column->background.mode);
  const uint32_t background = static_cast<uint32_t>(gfEvalInteger(report, column->background.color));
  report->evalRow = savedRow;
  const bool transparent = mode == kTransparentMode || (background & kTransparentColor) != 0;
  SetTextColor(dc, gfModelColorToRGB(text));
  SetBkColor(dc, gfModelColorToRGB(transparent ? report->color : background));
  const EditSlot* slot = gfEditCurrentSlot(report);
  return slot != nullptr ? slot->brush : HBRUSH{0};
}
