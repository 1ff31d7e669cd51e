// The in-place edit's place on the screen. The edit is moved only by
// painting: every change of cell, scroll position or focus invalidates the
// cell, and the next paint puts the edit where the cell now is, leaving an
// edit that is already there alone.
#include "control/edit/edit_place.h"

#include <algorithm>

#include "control/api/api_lookup.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/edit/edit_current.h"
#include "control/edit/edit_font.h"
#include "control/edit/edit_lists.h"
#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "control/selection/cell_selection.h"
#include "control/view/row_rects.h"
#include "control/window/control_messages.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_style/drop_down_click.h"
#include "format/edit_style/drop_down_draw.h"
#include "format/edit_style/drop_down_place.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

constexpr int kMostListEntries = 8;
constexpr int kDefaultChildLines = 8;

bool isDropDown(uint32_t flags) {
  const uint32_t code = gfEditStyleCode(flags);
  return code == EDITSTYLE_DDLB || code == EDITSTYLE_DDGF;
}

bool showsListAlways(uint32_t flags) {
  switch (gfEditStyleCode(flags)) {
    case EDITSTYLE_DDLB: return (flags & EDITFLAG_DDLB_SHOWLIST) != 0;
    case EDITSTYLE_DDGF: return (flags & EDITFLAG_DDGF_SHOWLIST) != 0;
    default: return false;
  }
}

bool usesAsBorder(uint32_t flags) {
  switch (gfEditStyleCode(flags)) {
    case EDITSTYLE_DDLB: return (flags & EDITFLAG_DDLB_USEASBORDER) != 0;
    case EDITSTYLE_DDGF: return (flags & EDITFLAG_DDGF_USEASBORDER) != 0;
    default: return false;
  }
}

// A left edge of -1 stands for no remembered place, which is what clearLastRect writes.
bool hasLastRect(const ReportObject* report) {
  return report->lastEditRect.left != -1 && IsRectEmpty(&report->lastEditRect) == FALSE;
}

void clearLastRect(ReportObject* report) { report->lastEditRect = RECT{-1, -1, -1, -1}; }

void invalidateLastRect(ReportObject* report) {
  if (hasLastRect(report) && report->window != 0) InvalidateRect(report->window, &report->lastEditRect, TRUE);
}

// Whether the control wants an edit over its current cell at all.
bool wantsEdit(const ReportObject* report) {
  // An edit with typed text not yet taken over stays wanted when the focus leaves the control;
  // without typed text it goes with the focus.
  if (report->hasInputFocus == 0 && (report->editMarks & EDITMARK_TEXT_CHANGED) == 0) return false;
  if (report->selectedRanges != nullptr) return false;
  return (report->stateFlags & (STATE_PRINT_PREVIEW | STATE_READONLY)) == 0;
}

// The detail band's clip box in the current cell's pane, as painting clips
// the band: from a pixel above the band to its bottom, the left pane up to
// the split bar, the right one from it.
RECT detailClip(const ReportObject* report) {
  const BandRecord* detail = report->detail;
  if (detail == nullptr) return RECT{0, 0, report->clientWidth, report->clientHeight};
  RECT box{detail->rect.left, detail->rect.top - 1, report->clientWidth, detail->rect.bottom};
  if (report->splitX == 0) return box;
  if ((report->viewFlags & VIEW_RIGHT_PANE) != 0) {
    // The right pane's clip starts on the last pixel of the split bar: a split at 200 with a bar 4
    // wide gives 203.
    box.left = report->splitX + gfSplitBarWidth() - 1;
  } else {
    box.right = report->splitX;
  }
  return box;
}

void hideAway(HWND window) {
  if (window == 0 || !IsWindow(window)) return;
  // The screen coordinates serve only to get the size. A window of 80 by 20 goes to (-80, -20), so
  // that its far corner just touches the client area's origin and none of it lies inside.
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ShowWindow(window, SW_HIDE);
  MoveWindow(window, -width, -height, width, height, FALSE);
}

// Takes the edit off the cell and forgets where it was.
void hideEdit(ReportObject* report) {
  // The mark is what makes showEdit show the window again at the next placement. The place is
  // forgotten last, because gfEditHide still needs it to invalidate the area the edit covered.
  report->editMarks |= EDITMARK_HIDDEN;
  gfEditHide(report);
  clearLastRect(report);
}

int sendLimitTo(HWND edit, uint32_t flags, int limit) {
  const uint32_t code = gfEditStyleCode(flags);
  // Only edits the user can type in take a limit: a plain edit, or a drop-down that allows
  // editing. Edit masks are passed over.
  const bool typing = code == EDITSTYLE_EDIT || (code == EDITSTYLE_DDLB && (flags & EDITFLAG_DDLB_ALLOWEDIT) != 0) ||
                      (code == EDITSTYLE_DDGF && (flags & EDITFLAG_DDGF_ALLOWEDIT) != 0);
  if (!typing || edit == 0) return 0;
  SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  return 1;
}

// Sizes and places the drop-down under `cell` and cuts the arrow from the
// rectangle the edit gets.
void placeDropDown(ReportObject* report, const CurrentEdit& current, const EditFont& font, RECT* cell) {
  if (current.dropDown == 0) return;
  int height = 0;
  if (gfEditStyleCode(current.flags) == EDITSTYLE_DDLB) {
    // The sort row's list always gets three lines, 52 pixels for a font 16 high. For other lists
    // gfEditDropDownCount also hides the list unless it is marked open, so asking for the height
    // is not free of effects.
    height = current.sortRow ? font.height * 3 + 4 : gfEditListHeight(font.height, gfEditDropDownCount(report));
    SendMessage(current.dropDown, WM_SETFONT, font.font, 0);
  } else {
    const EditStyleDropDownReport* definition = current.column->dropDownReport;
    height = gfEditChildHeight(gfApiControlFromHwnd(current.dropDown), definition != nullptr ? definition->lines : 0,
                               font.height);
  }
  // The drop-down is placed against the whole cell, so this comes before the arrow and the
  // one-pixel inset are taken off the rectangle.
  gfEditStylePlaceDropDown(report, &current.column->head, current.dropDown, cell, height, font.height + 2);
  gfEditStyleArrowRect(report, report->table->currentRow, &current.column->head, cell, font.height + 2);
  cell->left += 1;
  cell->top += 1;
  cell->right -= 1;
}

// Shows an edit that was hidden, with a drop-down that shows its list all
// the time; the focus goes to the edit while the control has it.
void showEdit(ReportObject* report, const CurrentEdit& current) {
  const bool listShown = current.dropDown != 0 && showsListAlways(current.flags);
  // An edit already on the screen needs no showing and must not take the focus again; only a list
  // that is always shown is brought along to the new place.
  if ((report->editMarks & EDITMARK_HIDDEN) == 0) {
    if (listShown) gfEditStyleShowDropDown(report, current.dropDown, current.edit, DROPDOWN_SHOW);
    return;
  }
  // While the control itself is invisible the edit stays marked hidden. Forgetting the place keeps
  // placeOver from stopping at its test for an unchanged rectangle, so the next paint tries again.
  if (IsWindowVisible(report->window) == FALSE) {
    clearLastRect(report);
    return;
  }
  ShowWindow(current.edit, SW_SHOW);
  if (listShown) gfEditStyleShowDropDown(report, current.dropDown, current.edit, DROPDOWN_SHOW);
  // The mark goes before SetFocus, since the focus messages are handled inside that call and
  // should find the edit shown.
  report->editMarks &= static_cast<uint8_t>(~EDITMARK_HIDDEN);
  if (report->hasInputFocus != 0) SetFocus(current.edit);
}

int16_t placeOver(ReportObject* report, PaintContext* paintContext, RECT visible) {
  CurrentEdit current = gfEditCurrent(report);
  const uint32_t code = gfEditStyleCode(current.flags);
  // Check boxes and radio buttons are left to the painted cell; no edit is put over them.
  if (code == EDITSTYLE_CHECKBOX || code == EDITSTYLE_RADIOBUTTONS) return 0;
  if (!current.queryEdit && current.slotIndex != report->currentEditSlot) {
    // Switching hides the old edit and forgets its place, so the test for an unchanged rectangle
    // below cannot hold back the new one. The limit must follow the switch, as gfEditSetLimit goes
    // by the slot in use.
    gfEditSwitchSlot(report, current.slotIndex);
    gfEditSetLimit(report, current.column->editLimit);
    current = gfEditCurrent(report);
  }
  if (current.edit == 0 || !IsWindow(current.edit)) return 0;
  const int32_t savedRow = report->evalRow;
  // The font may depend on the row, so it is worked out with evalRow on the current cell's row,
  // and evalRow is put back right after.
  report->evalRow = report->table->currentRow + current.column->rowInDetail;
  const EditFont font = gfEditCellFont(report, current.column);
  report->evalRow = savedRow;
  // Every paint comes through here, so an edit that has not moved is left alone; moving it each
  // time would invalidate and repaint it for nothing. A drop-down is still given the chance to
  // follow.
  if (hasLastRect(report) && EqualRect(&visible, &report->lastEditRect) != FALSE) {
    if (isDropDown(current.flags)) gfEditStyleRepositionDropDown(report, font.height + 2);
    return 0;
  }
  // The old place has to be invalidated before lastEditRect takes the new one, or the cell
  // uncovered there would not be repainted.
  invalidateLastRect(report);
  report->lastEditRect = visible;
  RECT edit = visible;
  // A cell that is partly scrolled away still gets an edit one text line high: 6 visible pixels
  // with a font of 16 give 16. For drop-downs the height is replaced below.
  int height = std::max<int>(visible.bottom - visible.top, font.height);
  if (isDropDown(current.flags)) {
    placeDropDown(report, current, font, &edit);
    // The missing pixel matches the inset from placeDropDown: a rectangle from 10 to 30 comes back
    // with its top at 11, and a height of 18 ends the edit at 29, one pixel above the cell's
    // bottom.
    height = edit.bottom - edit.top - 1;
  }
  gfEditSetRedraw(report, 1);
  MoveWindow(current.edit, edit.left, edit.top, edit.right - edit.left, height, TRUE);
  SendMessage(current.edit, WM_SETFONT, font.font, 0);
  // When the paint context came with its own device context, the edit is painted at once instead
  // of waiting for its own paint message.
  if (paintContext != nullptr && paintContext->dcSupplied != 0) UpdateWindow(current.edit);
  showEdit(report, current);
  if (code == EDITSTYLE_EDITMASK && (current.flags & EDITFLAG_MASK_SPIN) != 0) emSpinWidth(current.edit);
  return 0;
}

}  // namespace

// One pixel is added for each entry and one for the whole. With a font of 16, 3 entries give 52
// pixels; an empty list counts as 1 entry and gives 18, and 20 entries stop at 8 and give 137.
int gfEditListHeight(int fontHeight, int count) {
  const int shown = std::clamp(count, 1, kMostListEntries);
  return (fontHeight + 1) * shown + 1;
}

int gfEditChildHeight(ReportObject* child, int lines, int fontHeight) {
  // The default is as high as a full list of 8 entries: with a font of 16 both come to 137.
  if (lines <= 0 || child == nullptr || child->table == nullptr) return fontHeight * kDefaultChildLines + 9;
  const int32_t rows = std::max<int32_t>(1, std::min<int32_t>(lines, child->table->primary.count));
  const auto bandHeight = [child](const BandRecord* band) {
    return band != nullptr ? gfUnitsToPixelsY(child, band->height) : 0;
  };
  return static_cast<int>(rows * bandHeight(child->detail) + bandHeight(child->header) + bandHeight(child->footer) + 2);
}

int16_t gfEditPlace(ReportObject* report, PaintContext* paintContext) {
  const TableRecord* table = report->table;
  if (table == nullptr || gfEditCurrentColumn(report) == nullptr) return 0;
  RECT cell{};
  if (gfRowCellRect(report, &cell, table->currentRow, table->currentColumn) == 0 || !wantsEdit(report)) {
    // This rectangle is empty, so the intersection below fails and an unwanted edit takes the same
    // way out as one scrolled off the screen.
    cell = RECT{-1, -1, -1, -1};
  }
  // While placement is suspended the edit is neither moved nor hidden.
  if (report->editPlacementSuspended != 0) return 0;
  const RECT clip = detailClip(report);
  RECT visible{};
  if (IntersectRect(&visible, &cell, &clip) != FALSE) return placeOver(report, paintContext, visible);
  // Only the call that really takes the edit away returns -1; the paints after it return 0.
  if ((report->editMarks & EDITMARK_HIDDEN) != 0) return 0;
  hideEdit(report);
  return -1;
}

void gfEditHide(ReportObject* report) {
  if ((report->controlFlags & CTLFLAG_HEADLESS) != 0) return;
  const CurrentEdit current = gfEditCurrent(report);
  // The windows in use may still be those of the cell being left: the new
  // cell is current before its slot is taken, and the old edit must leave
  // the screen all the same.
  const EditSlot* inUse = current.queryEdit ? nullptr : gfEditCurrentSlot(report);
  const HWND dropDown = inUse != nullptr ? inUse->dropDown : current.dropDown;
  const uint32_t flags = inUse != nullptr ? inUse->styleFlags : current.flags;
  if ((current.column != nullptr || inUse != nullptr) && isDropDown(flags)) {
    if (dropDown != 0 && IsWindow(dropDown)) ShowWindow(dropDown, SW_HIDE);
    if (!usesAsBorder(flags)) invalidateLastRect(report);
  }
  // The window in use and the current cell's edit can be two different windows, for instance when
  // a query edit takes over, so both are put away, but one and the same window only once.
  hideAway(report->editWindow);
  if (current.edit != report->editWindow) hideAway(current.edit);
}

void gfEditTakeOff(ReportObject* report) { hideEdit(report); }

void gfEditSwitchSlot(ReportObject* report, int16_t slotIndex) {
  // The old edit is hidden while currentEditSlot and editWindow still name it; after the
  // assignments below gfEditHide could no longer find it.
  hideEdit(report);
  const EditSlot* slot = gfEditSlotAt(report, slotIndex);
  // An index without a slot leaves -1 and no edit window, so that nothing of the old slot stays in
  // use.
  report->currentEditSlot = slot != nullptr ? slotIndex : int16_t{-1};
  report->editWindow = slot != nullptr ? slot->edit : 0;
}

void gfEditSetRedraw(ReportObject* report, int on) {
  HWND edit = report->editWindow;
  if (edit == 0 || !IsWindow(edit)) return;
  SendMessage(edit, WM_SETREDRAW, on != 0 ? TRUE : FALSE, 0);
  if (on != 0) InvalidateRect(edit, nullptr, TRUE);
  // WM_SETREDRAW acts on a single window, so each direct child is switched and repainted as well.
  for (HWND child = GetWindow(edit, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessage(child, WM_SETREDRAW, on != 0 ? TRUE : FALSE, 0);
    if (on != 0) InvalidateRect(child, nullptr, TRUE);
  }
}

void gfEditAutoSelect(ReportObject* report) {
  const CurrentEdit current = gfEditCurrent(report);
  if (current.column == nullptr || current.sortRow || current.edit == 0) return;
  const uint32_t flags = current.flags;
  const uint32_t code = gfEditStyleCode(flags);
  if (code != EDITSTYLE_EDIT && code != EDITSTYLE_DDLB && code != EDITSTYLE_DDGF) return;
  // The static child of a drop-down that may not be typed in reads the
  // number of a selection as the message that gives it its list.
  if (gfEditIsStatic(current.edit)) return;
  const bool all = (code == EDITSTYLE_EDIT && (flags & EDITFLAG_EDIT_AUTOSELECT) != 0) ||
                   (code == EDITSTYLE_DDLB && (flags & EDITFLAG_DDLB_ALLOWEDIT) != 0) ||
                   (code == EDITSTYLE_DDGF && (flags & EDITFLAG_DDGF_ALLOWEDIT) != 0);
  // The range is packed into lParam, the start in the low word and the end in the high word: 0 to
  // 0xFFFF selects everything, 0 to 0 puts the caret at the start.
  SendMessage(current.edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, all ? 0xFFFF : 0)));
}

void gfEditSetLimit(ReportObject* report, int limit) {
  // This goes by the slot in use, not by the current cell, so after a change of cell it must be
  // called only once gfEditSwitchSlot has run.
  const EditSlot* slot = gfEditCurrentSlot(report);
  if (slot != nullptr) sendLimitTo(slot->edit, slot->styleFlags, limit);
}
