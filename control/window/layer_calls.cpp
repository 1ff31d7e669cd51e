// Fills in the painting layer's tables with the control's view geometry,
// notices and cell state, and the report files' table with the control's
// window lookup, text acceptance, edit slots and item texts, and the
// property interface's table with scrolling, tab order, edit children, code
// tables, progress and the selection's data.
#include "control/api/code_table_api.h"
#include "control/api/tab_order_api.h"
#include "control/edit/edit_children.h"
#include "control/edit/edit_lists.h"
#include "control/edit/edit_place.h"
#include "control/edit/edit_style_bits.h"
#include "control/notify/progress_notify.h"
#include "control/view/scroll_messages.h"
#include "control/view/scroll_position.h"
#include "control/view/split_pane.h"
#include "control/view/view_styles.h"
#include "control/window/control_create.h"
#include "control/window/control_style.h"
#include "control/window/layer_calls.h"
#include "control/window/scroll_children.h"
#include "props/control_calls.h"

#include "control/api/api_lookup.h"
#include "control/api/item_getters.h"
#include "control/cursor/current_cell.h"
#include "control/edit/edit_focus.h"
#include "control/edit/edit_slot.h"
#include "control/edit_text/accept_text.h"
#include "control/edit_text/edit_convert.h"
#include "control/events/band_regions.h"
#include "control/helpers/control_resources.h"
#include "control/helpers/edit_style_flags.h"
#include "control/helpers/tab_order.h"
#include "control/notify/notify_codes.h"
#include "control/notify/notify_parent.h"
#include "control/selection/cell_selection.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "control/view/tab_order.h"
#include "files/control_calls.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/dialog.h"
#include "render/view_calls.h"

namespace {

// Translates the painting layer's notices into the control's notification codes, so that the layer
// needs no knowledge of those codes. A value outside the four cases gives 0. A new notice needs
// its own case here, or the parent is notified with code 0.
uint16_t noticeCode(RenderNotice notice) {
  switch (notice) {
    case RenderNotice::PrintStart: return GFN_PRINTSTART;
    case RenderNotice::PrintPage: return GFN_PRINTPAGE;
    case RenderNotice::PrintEnd: return GFN_PRINTEND;
    case RenderNotice::PrintMarginChanged: return GFN_PRINTMARGINCHANGED;
  }
  return 0;
}

}  // namespace

// Each accessor returns a reference to its layer's table, so the assignments take effect in place.
// The layers reach the control only through these entries, so this must run before they are used.
// A second call just stores the same entries again. Functions that fit an entry are assigned
// directly, while lambdas adapt arguments or results and capture nothing, so they hold no state of
// a particular control.
void gfCtlInstallLayerCalls() {
  RenderViewCalls& view = renderViewCalls();
  view.rowObjectRect = gfRowObjectRect;
  view.layoutForClientSize = gfLayoutForClientSize;
  view.makeBandRegions = gfWinMakeBandRegions;
  view.freeBandRegions = gfWinFreeBandRegions;
  view.updateScrollBars = gfUpdateScrollBars;
  view.visibleRows = gfVisibleRows;
  view.scrolledPage = gfRowPageRecord;
  view.notifyParent = [](ReportObject* report, RenderNotice notice) {
    return gfNotifyParent(report, noticeCode(notice));
  };
  view.libraryCursor = [](RenderCursor cursor) {
    // There are only two outcomes: any cursor other than ColumnResize gets the row cursor.
    const bool columns = cursor == RenderCursor::ColumnResize;
    return gfCtlLoadLibraryCursor(columns ? GF_CURSOR_COLUMN_RESIZE : GF_CURSOR_ROW_RESIZE);
  };

  RenderCellCalls& cells = renderCellCalls();
  cells.setCurrentCell = gfSetCurrentCell;
  cells.selectionColors = gfSelCellColors;
  cells.selectedText = selectedText;
  cells.setSelection = gfSelSetRanges;
  cells.buildTabOrder = gfCtlBuildTabOrder;
  cells.resetTabOrder = gfCtlResetTabOrder;
  cells.paintEditCell = gfEditCellInRegion;
  cells.columnEditWindow = [](const ReportObject* report, const ColumnObject* column) -> HWND {
    // An edit child is found by its control id, which is the column's slot index plus kEditIdBase:
    // slot 2 has id kEditIdBase + 2. The children must be created with the same base, or this
    // lookup misses them.
    const int16_t slot = gfColumnSlotIndex(column);
    // A report without a window has no children to search, and a negative index means that the
    // column has no slot. GetDlgItem itself gives 0 when no child has the id.
    if (report->window == 0 || slot < 0) return 0;
    return GetDlgItem(report->window, slot + kEditIdBase);
  };

  FilesControlCalls& files = filesControlCalls();
  files.reportOfWindow = gfApiControlFromHwnd;
  files.acceptText = gfAcceptText;
  files.convertText = gfEditConvertText;
  files.editSlotFlags = gfEditSlotFlags;
  files.editDropDown = [](ReportObject* report, const ObjectRecord* object) {
    const EditSlot* slot = gfEditSlotOf(report, object);
    // The caller gets a copy of the two fields, not the slot, so later changes to the slot do not
    // show in it. An object without a slot gives an empty value.
    return slot != nullptr ? FilesEditDropDown{slot->dropDown, slot->styleFlags} : FilesEditDropDown{};
  };
  files.itemText = [](ReportObject* report, int32_t row, int16_t column, char* buffer, int size) {
    // A report with a window is read through the handle-based call. One that never got a window
    // has no handle to pass, so its text is taken from the record directly.
    if (report->window != 0) return gfApiGetItemString(report->window, row, column, buffer, size);
    return gfReportItemString(report, row, column, buffer, size);
  };

  PropsControlCalls& props = propsControlCalls();
  props.scrollTo = [](ReportObject* report, int32_t position) {
    // The bar argument is 0 here because the request comes from the property interface and not
    // from a scroll bar window.
    gfScrollMessage(report, 0, position, GF_SCROLL_TO_POSITION);
  };
  props.scrollHorizontalTo = [](ReportObject* report, bool rightPane, int32_t position) {
    // The bar's handle tells gfScrollHorizontal which pane to move: the right pane is named by its
    // own scroll bar child, the left one by 0.
    const HWND bar = rightPane ? gfScrollChild(report, GF_CHILD_HSCROLL_RIGHT) : 0;
    gfScrollHorizontal(report, bar, position, GF_SCROLL_TO_POSITION);
  };
  props.setSplit = [](ReportObject* report, int32_t x) {
    // Only a control whose scroll bars are child windows has panes to split. For others the
    // request is dropped without a result.
    if ((report->windowStyle & GFCS_SCROLL_CHILDREN) != 0) gfScrollSetSplit(report, x);
  };
  props.rowTop = gfRowTop;
  props.editSlot = [](ReportObject* report, const ObjectRecord* object) {
    const EditSlot* slot = gfEditSlotOf(report, object);
    if (slot == nullptr) return PropsEditSlot{};
    // The spin flag is masked out of styleFlags and turned into a bool. The last field tells
    // whether this slot is the one being edited now. The handles are copied, so they hold only
    // until the edit children are made again.
    return PropsEditSlot{slot->edit, slot->dropDown, (slot->styleFlags & EDITFLAG_MASK_SPIN) != 0,
                         slot == gfEditCurrentSlot(report)};
  };
  props.setDropDownWidth = [](ReportObject* report, const ObjectRecord* object, int16_t percent) {
    // Only the stored percentage changes here, and an object without an edit slot is passed over.
    if (EditSlot* slot = gfEditSlotOf(report, object)) slot->dropDownWidth = percent;
  };
  props.setEditLimit = gfEditSetLimit;
  props.fillList = [](ReportObject* report, const CodeTable* table, HWND list) {
    // The entry has no fourth argument, so 0 is always passed for it.
    gfEditFillList(report, table, list, 0);
  };
  props.notifyProgress = gfLayoutNotifyProgress;
  props.recreateEditChildren = [](ReportObject* report, ObjectRecord* object) {
    gfCreateEditChildren(report, object, 1);
  };
  // The wrapper drops whatever the call returns, so a caller in the property layer cannot tell
  // from this entry whether the table was cleared.
  props.clearCodeTable = [](HWND window, int16_t column) { gfApiClearCodeTable(window, column); };
  props.leaveTabOrder = [](HWND window, int16_t column, ObjectRecord* object) {
    // A column leaves the tab order by being given the tab value 0.
    gfApiSetTabOrder(window, column, 0, object);
  };
  props.setTabSequence = gfColumnSetTabSequence;
  props.sortTabOrder = gfRowSortTabOrder;
  props.forgetSelected = gfSelForgetObject;
  props.selectedData = selectedData;
  // The result is dropped. The call frees the pool that holds the record, so the caller must not
  // use its pointer afterwards, and it is meant for reports that have no window.
  props.destroyReport = [](ReportObject* report) { gfCtlDestroyObject(report); };
}
