// Dialog boxes: templates held as data, modal dialogs with their own
// message loop (DialogBox...), modeless ones (CreateDialog...), EndDialog,
// the default dialog procedure and the dialog manager - control lookup,
// texts and numbers, check and radio buttons, keyboard navigation with tab
// order, groups and the default button. A modal dialog that waits for the
// user is handed to the responder; without an answer it is cancelled.
#pragma once

#include <string>
#include <vector>

#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

// The dialog's window longs and the extra bytes a dialog class needs.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;
constexpr int DLGWINDOWEXTRA = 30;

// Dialog messages and WM_GETDLGCODE answers.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// One control of a template; position and size in dialog units.
struct DialogItemTemplate {
  std::string className;  // "button", "edit", "static", "listbox", "combobox", "scrollbar" or any class
  std::string text;
  int id = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = 0;  // WS_CHILD is added
  DWORD exStyle = 0;
};

// A dialog template: the dialog's style, place and client size in dialog
// units, caption, optional class, and its controls in tab order.
struct DialogTemplate {
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::string caption;
  std::string className;  // empty: the system's dialog class
  std::string fontName;   // with DS_SETFONT
  int pointSize = 0;
  std::vector<DialogItemTemplate> items;
};

// Makes a dialog template of `instance` known by name (text or
// MAKEINTRESOURCE number) to DialogBox and CreateDialog.
void registerDialogResource(HINSTANCE instance, LPCSTR name, const DialogTemplate& dialog);

// Runs a modal dialog: disables the owner (the top-level window holding
// `owner`), creates the dialog (WM_INITDIALOG with `param`), shows it and
// pumps messages until EndDialog. When the dialog waits with an empty queue
// the responder acts on it; if that leaves it open, it gets IDCANCEL as from
// the Escape key, and is ended with IDCANCEL if that does not close it.
// Returns the EndDialog result, or -1 when the template is unknown or the
// dialog could not be made or was destroyed.
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param);
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);

// Creates a modeless dialog and returns it (0 on failure); shown when the
// template has WS_VISIBLE. Its messages go through IsDialogMessage in the
// caller's loop.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc,
                               LPARAM param);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);

// Ends a dialog with `result`: the owner is enabled again and the dialog
// hidden; a modal loop then returns the result and destroys it.
BOOL EndDialog(HWND dialog, int result);

// The window procedure of dialogs: the dialog procedure first, then the
// default handling (focus kept and given back, WM_CLOSE as IDCANCEL, the
// default button).
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// True when `hwnd` is a dialog made by the functions above.
bool isDialogWindow(HWND hwnd);

// The child with control id `id` (0 when none), and the id of a control.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);

// Writes a number as text; reads one back: leading blanks, a sign when
// `isSigned`, decimal digits, nothing after. `translated` (may be nullptr)
// is FALSE and the result 0 when the text is no number or outside the 16-bit
// range (0..65535, or -32768..32767 signed).
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);

// Button states through BM_SETCHECK and BM_GETCHECK.
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// Checks `check` and unchecks the other buttons with ids first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

// Keyboard handling of a dialog for a retrieved message: Tab and Shift+Tab
// move through the tab stops, arrows through the group, Enter presses the
// default button (or the focused push button), Escape presses Cancel; the
// rest is translated and dispatched. FALSE when the message is not for the
// dialog or its controls.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// The next (or previous) visible, enabled control with WS_TABSTOP after
// `control` (0: from the start), wrapping; `control` itself when no other.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// The next (or previous) visible, enabled control of `control`'s group
// (WS_GROUP starts a group), wrapping inside the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units to pixels, and the base units (low word horizontal).
void MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();
