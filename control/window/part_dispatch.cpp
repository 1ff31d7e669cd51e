// The dispatch points of the control's other parts. Where a part's handler
// is not there yet a case calls the least form the engine has, or gives the
// answer the message has when nothing handles it.
#include "control/window/part_dispatch.h"

#include "composite/ddgf_children.h"
#include "composite/nested/nested_rows.h"
#include "control/api/column_attrs.h"
#include "control/api/host/transaction_api.h"
#include "control/api/rows/row_indicator.h"
#include "control/api/rows/row_selection.h"
#include "control/api/tab_order_api.h"
#include "control/cursor/current_cell.h"
#include "control/cursor/move_cursor.h"
#include "control/edit/edit_load.h"
#include "control/events/edit_glue.h"
#include "control/events/focus.h"
#include "control/events/palettes.h"
#include "control/events/window_destroy.h"
#include "control/events/window_paint.h"
#include "control/events/window_size.h"
#include "control/events/window_state.h"
#include "control/events/window_timer.h"
#include "control/helpers/message_readers.h"
#include "control/helpers/mouse_cursor.h"
#include "control/helpers/object_readers.h"
#include "control/helpers/sparse_columns.h"
#include "control/helpers/tab_order.h"
#include "control/input/char_replay.h"
#include "control/input/child_commands.h"
#include "control/input/double_click.h"
#include "control/input/key_down.h"
#include "control/input/mnemonics.h"
#include "control/input/mouse_buttons.h"
#include "control/input/mouse_move.h"
#include "control/input/mouse_notify.h"
#include "control/rows/row_delete.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_messages.h"
#include "control/view/tab_order.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/labels/label_layout.h"
#include "render/print/print_dialog.h"
#include "render/print/print_preview.h"
#include "render/print/print_report.h"

// Routes window and control messages to their handlers, unpacking wParam and lParam into the typed
// arguments each handler takes. The parameters follow the 16-bit Windows layout, in which window
// and device-context handles fit in one word and can share lParam with another value. Each
// dispatcher covers one group of messages and has its own answer for a message it does not list,
// either DefWindowProc's or a fixed value, so a message must be sent to the right group. The small
// forwarding functions between them give the window code fixed entry points for set-up, navigation
// and nested rows.
LRESULT gfWinEventsDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: gfWinDestroy(report); return 0;
    case WM_MOVE: return gfWinMove(report);
    // lParam packs the client width in its low word and the height in its high word, and wParam is
    // the kind of sizing; the handler takes the packed size first.
    case WM_SIZE: return gfWinSize(report, static_cast<int32_t>(lParam), static_cast<int32_t>(wParam));
    case WM_SETFOCUS: return gfWinSetFocus(report, static_cast<HWND>(wParam));
    case WM_KILLFOCUS: return gfWinKillFocus(report, static_cast<HWND>(wParam));
    case WM_ENABLE: return gfWinEnable(report, static_cast<BOOL>(wParam));
    case WM_SETREDRAW: return gfWinSetRedraw(report, static_cast<BOOL>(wParam));
    case WM_PAINT: return gfWinPaint(report, static_cast<HDC>(wParam));
    case WM_SHOWWINDOW: return gfWinShowWindow(report, static_cast<BOOL>(wParam));
    case WM_CTLCOLOR:
      // In the 16-bit layout the low word of lParam is the child window and the high word the type
      // of control, while wParam holds the device context.
      return gfWinCtlColor(report, static_cast<HWND>(LOWORD(lParam)), static_cast<HDC>(wParam), HIWORD(lParam));
    // The three words are regrouped for the handler: wParam 5 with lParam 0x00020003 arrives as 3
    // and 0x00020005.
    case WM_TIMER: return gfWinTimer(report, LOWORD(lParam), MAKELONG(wParam, HIWORD(lParam)));
    case WM_QUERYNEWPALETTE:
    // Both palette messages share one handler, which is given the message so that it can tell them
    // apart.
    case WM_PALETTECHANGED: return gfWinRealizePalettes(report, message);
    case GFM_ACCEPTTEXT: return gfEditAcceptPending(report);
    case GFM_CLOSEDROPDOWN: return gfEditCloseDropDown(report);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT gfWinInputDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to int16_t keep the sign. A captured mouse left of or above the client area gives
  // negative coordinates, and 0xFFFB must be read as -5, not 65531.
  const POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN: return gfWinLButtonDown(report, point);
    case WM_LBUTTONUP: return gfWinLButtonUp(report, point);
    case WM_LBUTTONDBLCLK: return gfWinLButtonDblClk(report, point);
    case WM_MOUSEMOVE: return gfWinMouseMove(report, point, wParam);
    case WM_RBUTTONDBLCLK: return gfWinMouseNotify(report, GFN_RBUTTONDBLCLK, point.x, point.y);
    case WM_KEYDOWN: return gfWinKeyDown(report, static_cast<int>(wParam), lParam);
    case WM_CHAR: return gfWinChar(report, static_cast<char>(wParam), lParam);
    case WM_SYSCHAR:
    // A system character typed in this window and a mnemonic message sent to it take the same
    // path, so both find the same objects.
    case GFM_MNEMONIC: return gfWinMnemonic(report, static_cast<char>(wParam));
    case WM_COMMAND:
      // The 16-bit layout again: the control's identifier is in wParam, its window in the low word
      // of lParam and the notification code in the high word.
      return gfWinCommand(report, static_cast<HWND>(LOWORD(lParam)), static_cast<int>(wParam), HIWORD(lParam));
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT gfWinHelpersDispatch(ReportObject* report, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GFM_GETROW: return gfApiGetRow(report);
    case GFM_GETCOLUMN: return gfApiGetColumn(report, static_cast<int>(wParam));
    case GFM_DELETEDCOUNT: return gfApiDeletedCount(report);
    case GFM_MODIFIEDCOUNT: return gfApiModifiedCount(report);
    case GFM_GETSELECTEDROW: return gfSelNextSelected(report, static_cast<int32_t>(lParam));
    case GFM_GETEDITHWND: return gfApiGetEditHwnd(report);
    case GFM_GETGRAPHOBJECT:
      return reinterpret_cast<LRESULT>(gfApiGetGraphObject(report, reinterpret_cast<const char*>(lParam)));
    case GFM_GETCHILD: return gfApiGetChild(report, reinterpret_cast<const char*>(lParam));
    case GFM_GETSQLSELECT: return gfWinGetSqlSelect(report, reinterpret_cast<char**>(lParam));
    case WM_SETCURSOR: {
      POINT point{};
      // WM_SETCURSOR carries no mouse position, so it is read from the system in screen
      // coordinates and converted to the report window's client area.
      GetCursorPos(&point);
      ScreenToClient(report->window, &point);
      gfCtlSetMouseCursor(report, point);
      // A nonzero answer tells Windows that the cursor has been set and stops further processing
      // of the message.
      return 1;
    }
    // Unlike the event and input groups, this one does not fall back on DefWindowProc; an unlisted
    // message answers 0.
    default: return 0;
  }
}

void gfWinHelpersResolveSparse(ReportObject* report) { gfCtlResolveSparse(report); }

// Must run after the column-object array has been allocated, because the tab-walk list is kept in
// it; gfLayoutAfterBuild sees to that order.
void gfWinHelpersBuildTabOrder(ReportObject* report) { gfCtlBuildTabOrder(report); }

LRESULT gfWinScrollDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // 0 is no scroll message but the internal request to refresh the scroll bars; window, wParam
    // and lParam are ignored for it.
    case 0: gfUpdateScrollBars(report); return 0;
    case WM_HSCROLL:
      // The scroll bar's window is in the high word of lParam, the thumb position in the low word
      // and the scroll code in wParam. The handler takes them in that order, as does the vertical
      // one below.
      return gfScrollHorizontal(report, static_cast<HWND>(HIWORD(lParam)), LOWORD(lParam), static_cast<int>(wParam));
    case WM_VSCROLL:
      return gfScrollMessage(report, static_cast<HWND>(HIWORD(lParam)), LOWORD(lParam), static_cast<int>(wParam));
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

void gfWinRowViewVisibleRows(ReportObject* report) { gfVisibleRows(report); }

void gfWinRowViewSortTabOrder(ReportObject* report) { gfRowSortTabOrder(report); }

// Acts on exactly the report it is given. For a nested child the caller, navigate, has already put
// the parent in its place.
void gfWinNavigate(ReportObject* report, int code, int32_t argument) {
  gfScrollRequest(report, static_cast<int16_t>(code), argument);
}

void gfWinSetCurrentCell(ReportObject* report, int32_t row, int16_t column) { gfSetCurrentCell(report, row, column, 0); }

LRESULT gfWinColumnApiDispatch(ReportObject*, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The three messages carry the column in the low 16 bits of wParam, so it is read once here.
  const auto column = static_cast<int16_t>(wParam);
  switch (message) {
    case GFM_SETTABORDER: return gfApiSetTabOrder(window, column, static_cast<int16_t>(LOWORD(lParam)), nullptr);
    case GFM_GETBORDERSTYLE: return gfApiGetBorderStyle(window, column);
    // The argument order differs from the tab-order call above: here the new value comes before
    // the column.
    case GFM_SETBORDERSTYLE: return gfApiSetBorderStyle(window, static_cast<int16_t>(LOWORD(lParam)), column);
    // An unlisted message answers -1 here, where the row group below answers 0.
    default: return -1;
  }
}

LRESULT gfWinRowApiDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Any nonzero wParam is reduced to 1, so the selection code sees only 0 or 1.
    case GFM_SELECTROW: return gfSelSelectRow(window, static_cast<int32_t>(lParam), wParam != 0 ? 1 : 0, 1);
    case GFM_ISSELECTED: return gfSelIsRowSelected(report, static_cast<int32_t>(lParam));
    case GFM_SETROWINDICATOR:
      return gfWinSetRowIndicator(report, static_cast<int32_t>(lParam), static_cast<uint16_t>(wParam));
    case GFM_RESETTRANSOBJECT:
      // The transaction in lParam is not passed on, so this case resets whatever the report uses.
      // The comparison belongs to the sender: resetObjectInstances and resetTransaction both match
      // the transaction before they dispatch here.
      return gfApiResetTransObjectOf(report);
    default: return 0;
  }
}

int32_t gfWinDeleteRow(ReportObject* report, int32_t row) { return gfDeleteRow(report, row); }

void gfWinRefreshEdit(ReportObject* report) { gfEditRefresh(report); }

LRESULT gfWinCompositeDispatch(ReportObject* report, HWND, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case GFM_ISDDGFANCESTOR: return gfDdgfIsAncestor(report, reinterpret_cast<const char*>(lParam));
    default: return 0;
  }
}

// Called by gfWinLeaveNested just before the child's context is left, and only when the wrapper
// was asked to save rows.
void gfWinNestedSaveRows(ReportObject* child) { gfNestSaveRowState(child); }

LRESULT gfWinOleDispatch(ReportObject*, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GFM_OLEDEACTIVATE:
      // Posting puts the close in the window's queue, so it is handled after this message has
      // returned rather than inside it. A low word of 0 names no window and nothing is posted.
      if (LOWORD(lParam) != 0) PostMessage(static_cast<HWND>(LOWORD(lParam)), WM_CLOSE, 0, 0);
      return 0;
    case WM_ACTIVATE: return DefWindowProc(window, message, wParam, lParam);
    default: return 0;
  }
}

void gfWinSetupLabels(ReportObject* report) { gfLayoutSetupLabels(report); }

void gfWinSetupPreview(ReportObject* report) { gfPrintPreviewSetup(report); }

LRESULT gfWinPrintDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The low word of lParam is the device context to print on. After a confirmed set-up dialog,
    // print sends this message with the parameters the set-up message came with.
    case GFM_PRINT: return gfPrintReport(report, static_cast<uint16_t>(wParam), static_cast<HDC>(LOWORD(lParam)));
    case GFM_PRINTCANCEL: return gfPrintCancel(report);
    // The answer decides what follows: print goes on to GFM_PRINT only when it is exactly 1.
    case GFM_PRINTSETUP: return gfPrintDialog(report, window);
    default: return 0;
  }
}
