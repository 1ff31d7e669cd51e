// The dispatch points of the control's other parts. Where a part's handler
// is not there yet a case calls the least form the engine has, or gives the
// answer the message has when nothing handles it.
#include "control/window/part_dispatch.h"

#include "composite/nested_rows.h"
#include "control/band_regions.h"
#include "control/current_row.h"
#include "control/edit_accept.h"
#include "control/row_delete_least.h"
#include "control/row_indicator_least.h"
#include "control/row_view.h"
#include "control/scroll_message.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "render/print/print_report.h"

LRESULT gfWinEventsDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      SetWindowLong(window, 0, 0);
      return gfCtlDestroyObject(report);
    case WM_SIZE:
      gfLayoutForClientSize(report, static_cast<int32_t>(lParam));
      gfVisibleRows(report);
      if ((report->controlFlags & CTLFLAG_HEADLESS) == 0) gfUpdateScrollBars(report);
      return 0;
    case GFM_ACCEPTTEXT: return gfEditAcceptPending(report);
    case GFM_CLOSEDROPDOWN: return 0;
    case WM_SETREDRAW: return 0;
    case WM_ENABLE: return 0;
    case WM_CTLCOLOR: return 0;
    case WM_QUERYNEWPALETTE: return 0;
    case WM_PALETTECHANGED: return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT gfWinInputDispatch(ReportObject*, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCHAR: return 0;
    case GFM_MNEMONIC: return 0;
    case WM_RBUTTONDBLCLK: return 0;
    case WM_COMMAND: return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT gfWinHelpersDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GFM_GETROW: return gfApiGetRow(report);
    case GFM_GETSQLSELECT:
      if (lParam != 0) *reinterpret_cast<char**>(lParam) = nullptr;
      return -1;
    case WM_SETCURSOR: return DefWindowProc(window, message, wParam, lParam);
    default: return 0;
  }
}

void gfWinHelpersResolveSparse(ReportObject*) {}

void gfWinHelpersBuildTabOrder(ReportObject*) {}

LRESULT gfWinScrollDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case 0: gfUpdateScrollBars(report); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

void gfWinRowViewVisibleRows(ReportObject* report) { gfVisibleRows(report); }

void gfWinRowViewSortTabOrder(ReportObject*) {}

void gfWinNavigate(ReportObject* report, int code, int32_t row) {
  if (code == GF_NAV_TO_ROW) gfScrollMessage(report, 0, row - 1, GF_SCROLL_TO_ROW);
}

void gfWinSetCurrentCell(ReportObject* report, int32_t row, int16_t column) { gfSetCurrentCell(report, row, column, 0); }

LRESULT gfWinColumnApiDispatch(ReportObject*, HWND, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case GFM_GETBORDERSTYLE: return -2;
    case GFM_SETBORDERSTYLE: return -2;
    default: return -1;
  }
}

LRESULT gfWinRowApiDispatch(ReportObject* report, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GFM_SETROWINDICATOR: return gfWinSetRowIndicator(report, wParam, lParam);
    case GFM_ISSELECTED: return -1;
    case GFM_RESETTRANSOBJECT:
      if (report->table != nullptr) report->table->transaction = nullptr;
      return 0;
    default: return 0;
  }
}

int32_t gfWinDeleteRow(ReportObject* report, int32_t row) { return gfDeleteRow(report, row); }

void gfWinRefreshEdit(ReportObject*) {}

LRESULT gfWinCompositeDispatch(ReportObject*, HWND, UINT, WPARAM, LPARAM) { return 0; }

void gfWinNestedSaveRows(ReportObject* child) { gfNestSaveRowState(child); }

LRESULT gfWinOleDispatch(ReportObject*, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GFM_OLEDEACTIVATE:
      if (LOWORD(lParam) != 0) PostMessage(static_cast<HWND>(LOWORD(lParam)), WM_CLOSE, 0, 0);
      return 0;
    case WM_ACTIVATE: return DefWindowProc(window, message, wParam, lParam);
    default: return 0;
  }
}

void gfWinSetupLabels(ReportObject*) {}

void gfWinSetupPreview(ReportObject*) {}

LRESULT gfWinPrintDispatch(ReportObject* report, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GFM_PRINT: return gfPrintReport(report, static_cast<uint16_t>(wParam), static_cast<HDC>(LOWORD(lParam)));
    case GFM_PRINTCANCEL: return gfPrintCancel(report);
    default: return 0;
  }
}
