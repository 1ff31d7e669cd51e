// Where the window procedure hands messages to the handlers of the control's
// other parts. Each function is the one dispatch point of one part: a case
// per message, each a single call of that part's handler. While a part's
// handler is not there its case calls the least form the engine has, or
// gives the answer the message has when nothing handles it (DefWindowProc's,
// or the "nothing found" result the message documents); a function whose
// part is missing altogether does nothing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Paint, size, focus, timer and destroy handling: WM_DESTROY (the record is
// detached and freed), WM_MOVE, WM_SIZE (the band layout for the client
// size, visible rows, scroll bars), WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE,
// WM_SETREDRAW, WM_PAINT, WM_SHOWWINDOW, WM_CTLCOLOR, WM_TIMER,
// WM_QUERYNEWPALETTE, WM_PALETTECHANGED, GFM_ACCEPTTEXT and
// GFM_CLOSEDROPDOWN.
LRESULT gfWinEventsDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Mouse and keyboard handling: WM_MOUSEMOVE, the left-button messages,
// WM_RBUTTONDBLCLK (its notification), WM_KEYDOWN, WM_CHAR, WM_COMMAND, and
// the mnemonics of WM_SYSCHAR and GFM_MNEMONIC (0 when no object took the
// character).
LRESULT gfWinInputDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The control helpers: WM_SETCURSOR over the client area and the reader
// messages GFM_GETROW, GFM_GETCOLUMN, GFM_DELETEDCOUNT, GFM_MODIFIEDCOUNT,
// GFM_GETSELECTEDROW, GFM_GETSQLSELECT (unshared), GFM_GETEDITHWND,
// GFM_GETGRAPHOBJECT and GFM_GETCHILD.
LRESULT gfWinHelpersDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The helpers' part of the set-up after a build: the sparse object list,
// and the tab-walk list in the column-object array.
void gfWinHelpersResolveSparse(ReportObject* report);
void gfWinHelpersBuildTabOrder(ReportObject* report);

// Scroll bars and split panes: WM_HSCROLL, WM_VSCROLL, and the scroll-bar
// refresh (message 0).
LRESULT gfWinScrollDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Row view geometry: the visible rows, and the tab-walk list sorted by tab
// sequence.
void gfWinRowViewVisibleRows(ReportObject* report);
void gfWinRowViewSortTabOrder(ReportObject* report);

// Current cell and cursor movement: navigation `code` on `report` (with
// `argument` the row from 1 for code 11 and the column number for code
// 12), and making (row, column) current, both 0-based, -1 for none.
void gfWinNavigate(ReportObject* report, int code, int32_t argument);
void gfWinSetCurrentCell(ReportObject* report, int32_t row, int16_t column);

// Window-handle API, columns and objects: GFM_SETTABORDER,
// GFM_GETBORDERSTYLE, GFM_SETBORDERSTYLE.
LRESULT gfWinColumnApiDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window-handle API for rows and host state: GFM_SELECTROW, GFM_ISSELECTED,
// GFM_SETROWINDICATOR, and the transaction reset (GFM_RESETTRANSOBJECT with
// the transaction in lParam) of a control that uses it.
LRESULT gfWinRowApiDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Item edit text and row deletion: the deletion of `row` (from 1, 0 for the
// current row).
int32_t gfWinDeleteRow(ReportObject* report, int32_t row);

// Placing and loading the in-place edit: GFM_REFRESHEDIT.
void gfWinRefreshEdit(ReportObject* report);

// Composite reports: GFM_ISDDGFANCESTOR, and the child's changed rows saved
// into its parent row after a nested message.
LRESULT gfWinCompositeDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void gfWinNestedSaveRows(ReportObject* child);

// The OLE container: WM_ACTIVATE with an in-place active object, WM_CLOSE
// and WM_QUERYENDSESSION's deactivation, GFM_OLESAVEITEM and
// GFM_OLEDEACTIVATE (with nothing to deactivate, the window in the low word
// of lParam is sent WM_CLOSE by post).
LRESULT gfWinOleDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Layout and printing: the label and print-preview set-up at creation,
// GFM_PRINT, GFM_PRINTSETUP's dialog (1 when the person asked to print) and
// GFM_PRINTCANCEL.
void gfWinSetupLabels(ReportObject* report);
void gfWinSetupPreview(ReportObject* report);
LRESULT gfWinPrintDispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
