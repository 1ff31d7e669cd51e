// Dialog boxes: building a dialog and its controls from a template,
// WM_INITDIALOG, the modal loop (with the responder standing in for the
// person), EndDialog and the default dialog procedure.
#include "platform/user/dialogs/dialog.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/kernel/mul_div.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/rect.h"
#include "platform/user/windows/resource_name.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Dialog units: a quarter of the font's average letter width across, an
// eighth of its height down.
struct BaseUnits {
  // Pixels for four horizontal dialog units; toPixels multiplies by this and divides by 4.
  int x = 0;
  // Pixels for eight vertical dialog units.
  int y = 0;
};

// The base units of a font as the dialog manager measures them: the
// extent of the 52 letters over 26, halved and rounded up, and the height
// of the character cell.
BaseUnits baseUnitsOf(HFONT font) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC screen = CreateCompatibleDC(0);
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  int extent = LOWORD(GetTextExtent(screen, kLetters, 52));
  // The font is taken out of the DC before the DC is deleted, so its owner can delete it later.
  SelectObject(screen, previous);
  DeleteDC(screen);
  // An extent of 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8. The lower bound of 1 keeps a
  // failed measurement from shrinking every dialog dimension to zero.
  return {std::max(1, (extent / 26 + 1) / 2), std::max(1, static_cast<int>(metrics.tmHeight))};
}

BaseUnits systemBaseUnits() { return baseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))); }

// Per-dialog state, owned by the window's data once createDialog has stored it there. Code that
// may have run a dialog procedure looks it up again with dialogState and takes null to mean that
// the dialog is gone.
struct DialogState : WindowData {
  ~DialogState() override {
    if (font) DeleteObject(font);
  }
  HFONT font = 0;    // the template's DS_SETFONT font, owned by the dialog
  BaseUnits units;   // from that font, else from the system font
  bool modal = false;
  // Set by EndDialog, which does not destroy the window; runModalLoop sees the flag and leaves.
  bool ended = false;
  int result = 0;
  // The button that Enter presses. createControls replaces IDOK when the template holds a default
  // push button, and DM_SETDEFID changes it later.
  int defaultId = IDOK;
  HWND owner = 0;
  HWND focusControl = 0;  // the control to give the focus back to
};

std::map<std::pair<HINSTANCE, std::string>, DialogTemplate>& dialogResources() {
  // Created on first use, so a registration made during static initialisation finds the map ready.
  static std::map<std::pair<HINSTANCE, std::string>, DialogTemplate> resources;
  return resources;
}

const DialogTemplate* findDialogResource(HINSTANCE instance, LPCSTR name) {
  auto& resources = dialogResources();
  auto found = resources.find(std::make_pair(instance, nameKey(name)));
  // The pointer stays valid as more resources are added, since map nodes do not move; registering
  // the same key again changes the template it points to.
  return found == resources.end() ? nullptr : &found->second;
}

RECT toPixels(const BaseUnits& units, int x, int y, int cx, int cy) {
  // The far edges are scaled from x + cx, not from a scaled width, so neighbouring controls meet
  // exactly. With units.x = 7, x = 2 and cx = 1 the edges are 3.5 and 5.25, rounded to 4 and 5; a
  // control starting at 3 also begins at 5.
  return RECT{MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(x + cx, units.x, 4), MulDiv(y + cy, units.y, 8)};
}

// The font a template asks for with DS_SETFONT, at its point size on the
// screen; 0 when it asks for none.
HFONT templateFont(const DialogTemplate& dialog) {
  if (!(dialog.style & DS_SETFONT) || dialog.fontName.empty()) return 0;
  HDC screen = CreateCompatibleDC(0);
  // A negative height asks for the character height without internal leading. Points are 72 to the
  // inch: 8 points at 96 pixels per inch give 10.67, rounded to -11.
  int height = -MulDiv(dialog.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
  DeleteDC(screen);
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, dialog.fontName.c_str());
}

DialogState* dialogState(HWND hwnd) { return windowData<DialogState>(hwnd); }

// Messages whose answer a dialog procedure returns itself rather than in
// DWL_MSGRESULT.
bool answersDirectly(UINT message) {
  // WM_INITDIALOG belongs here because createDialog uses the procedure's own answer to decide
  // about the focus.
  return message == WM_CTLCOLOR || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || message == WM_QUERYDRAGICON || message == WM_INITDIALOG;
}

RECT dialogWindowRect(const DialogTemplate& dialog, const BaseUnits& units, HWND owner, DWORD style, DWORD exStyle) {
  // The template's size is that of the client area, so the frame is added around it on all four
  // sides.
  RECT rect = toPixels(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
  RECT insets = frameInsets(style, exStyle, false);
  rect.left -= insets.left;
  rect.top -= insets.top;
  rect.right += insets.right;
  rect.bottom += insets.bottom;
  // Template positions count from the owner's client area, so they are moved to screen
  // coordinates. A child is already placed relative to its parent, and DS_ABSALIGN asks for screen
  // positions.
  if (owner && !(dialog.style & DS_ABSALIGN) && !(style & WS_CHILD)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    OffsetRect(&rect, origin.x, origin.y);
  }
  return rect;
}

bool createControls(HWND hwnd, HINSTANCE instance, const DialogTemplate& dialog, DialogState& state) {
  // Controls are created in template order, which is also the order in which Tab visits them.
  for (const DialogItemTemplate& item : dialog.items) {
    RECT rect = toPixels(state.units, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                                  item.style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, hwnd, static_cast<HMENU>(item.id), instance, nullptr);
    // Controls made so far are not removed here; createDialog destroys the dialog, and they go
    // with it.
    if (!control) return false;
    if (state.font) SendMessage(control, WM_SETFONT, state.font, FALSE);
    // Class names ignore case. The button type is a number in the low style bits, not a flag, so
    // it is masked and compared. If several buttons are default, the last one counts.
    if (upperCased(item.className) == "BUTTON" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) state.defaultId = item.id;
  }
  return true;
}

// Gives the focus to a control as the dialog manager does: an edit gets its
// whole text selected.
void focusControl(HWND control) {
  SetFocus(control);
  // An end of 0xFFFF is -1 in 16 bits and selects to the end of the text. Only controls that say
  // they understand EM_SETSEL are sent it.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void restoreFocus(HWND hwnd, DialogState& state) {
  HWND target = state.focusControl;
  // The remembered control may be unset, destroyed or no longer inside this dialog; the first tab
  // stop then takes its place.
  if (!IsWindow(target) || !IsChild(hwnd, target)) target = GetNextDlgTabItem(hwnd, 0, FALSE);
  if (target) focusControl(target);
}

void setDefaultId(HWND hwnd, DialogState& state, int id) {
  HWND oldButton = GetDlgItem(hwnd, state.defaultId);
  // The old button loses its default look before the new one gains it, so two are not shown as
  // default at once. Asking for the dialog code first leaves controls that are not push buttons
  // unchanged.
  if (oldButton && (SendMessage(oldButton, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessage(oldButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  state.defaultId = id;
  HWND newButton = GetDlgItem(hwnd, id);
  if (newButton && (SendMessage(newButton, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(newButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

HWND createDialog(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  if (!dialog) return 0;
  // The window starts hidden, so it does not appear before its controls exist and WM_INITDIALOG
  // has been handled.
  DWORD style = dialog->style & ~WS_VISIBLE;
  DWORD exStyle = (dialog->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  // A modal dialog's owner is disabled, and a child of a disabled window gets no input, so the
  // dialog becomes a popup.
  if (modal) style = (style & ~WS_CHILD) | WS_POPUP;
  auto state = std::make_unique<DialogState>();
  // The font has to come first, since the base units, and through them every size in the dialog,
  // are measured from it.
  state->font = templateFont(*dialog);
  state->units = state->font ? baseUnitsOf(state->font) : systemBaseUnits();
  RECT rect = dialogWindowRect(*dialog, state->units, owner, style, exStyle);
  const char* className = dialog->className.empty() ? "#32770" : dialog->className.c_str();
  HWND hwnd = CreateWindowEx(exStyle, className, dialog->caption.c_str(), style, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, owner, 0, instance, nullptr);
  if (!hwnd) return 0;
  Window* window = findWindow(hwnd);
  state->modal = modal;
  state->owner = owner;
  DialogState* made = state.get();
  // Only ownership moves, so `made` still points to the same object. The state is stored before
  // the dialog procedure is set, so the procedure finds it from its first message on; messages
  // during CreateWindowEx come before both.
  window->data = std::move(state);
  SetWindowLong(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (made->font) SendMessage(hwnd, WM_SETFONT, made->font, FALSE);
  if (!createControls(hwnd, instance, *dialog, *made)) {
    DestroyWindow(hwnd);
    return 0;
  }
  HWND first = GetNextDlgTabItem(hwnd, 0, FALSE);
  // A nonzero answer asks for the default focus on the first tab stop; zero means that the
  // procedure chose the focus itself. It may also have destroyed the control or the whole dialog,
  // hence the checks.
  if (SendMessage(hwnd, WM_INITDIALOG, first, param) && IsWindow(first)) focusControl(first);
  if (!IsWindow(hwnd)) return 0;
  // A modal dialog is shown by DialogBoxIndirectParam instead, and only if it was not ended during
  // WM_INITDIALOG.
  if ((dialog->style & WS_VISIBLE) && !modal) ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) ? hwnd : 0;
}

// The person did not answer: cancel as the Escape key would, and end the
// dialog if even that leaves it open.
void cancelUnanswered(HWND hwnd) {
  char caption[128] = {};
  GetWindowText(hwnd, caption, sizeof caption);
  std::fprintf(stderr, "[dialog] %s: no answer -> Cancel\n", caption);
  // Sent as a click on Cancel, so the dialog procedure runs its own cancelling code. That code may
  // destroy the window, so the state is fetched afresh afterwards.
  SendMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hwnd, IDCANCEL), BN_CLICKED));
  DialogState* state = dialogState(hwnd);
  if (state && !state->ended) EndDialog(hwnd, IDCANCEL);
}

int runModalLoop(HWND hwnd) {
  bool asked = false;
  for (;;) {
    // Looked up in every round, because any dispatched message may have ended or destroyed the
    // dialog.
    DialogState* state = dialogState(hwnd);
    if (!state || state->ended) break;
    MSG msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit message is put back with its exit code, so the loop outside this one sees it
        // too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!IsDialogMessage(hwnd, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      continue;
    }
    // Reached only when the queue is empty. The responder is asked once, and whatever it posted is
    // handled in the following rounds; if the queue runs dry again with the dialog still open, it
    // is cancelled, so the loop cannot wait for ever.
    if (!asked) {
      asked = true;
      currentResponder().dialog(hwnd);
      continue;
    }
    cancelUnanswered(hwnd);
  }
  DialogState* state = dialogState(hwnd);
  // A dialog destroyed without EndDialog, or left because of WM_QUIT, gives -1.
  return (state && state->ended) ? state->result : -1;
}

}  // namespace

bool isDialogWindow(HWND hwnd) { return dialogState(hwnd) != nullptr; }

void registerDialogResource(HINSTANCE instance, LPCSTR name, const DialogTemplate& dialog) {
  dialogResources()[std::make_pair(instance, nameKey(name))] = dialog;
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param) {
  if (!dialog) return -1;
  // The owner may be given as a control; its top-level window is the one to disable.
  owner = topLevelOf(owner);
  bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  HWND hwnd = createDialog(instance, dialog, owner, proc, param, true);
  if (!hwnd) {
    if (disabledOwner) EnableWindow(owner, TRUE);
    return -1;
  }
  DialogState* state = dialogState(hwnd);
  // A procedure that calls EndDialog in WM_INITDIALOG is never shown, and the loop below returns
  // its result at once.
  if (state && !state->ended) ShowWindow(hwnd, SW_SHOW);
  int result = runModalLoop(hwnd);
  // Covers the ways out that bypass EndDialog. The owner is enabled before the dialog is
  // destroyed, so the activation can return to it.
  if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  return result;
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParam(instance, findDialogResource(instance, name), owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc,
                               LPARAM param) {
  return createDialog(instance, dialog, owner, proc, param, false);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return createDialog(instance, findDialogResource(instance, name), owner, proc, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
  DialogState* state = dialogState(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  // Enabled before the dialog is hidden, since a disabled window could not take over the
  // activation. Modeless dialogs did not disable their owner, and for them this function only
  // hides the window.
  if (state->modal && state->owner && IsWindow(state->owner)) EnableWindow(state->owner, TRUE);
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLong(dialog, DWL_DLGPROC));
  // Cleared before each call, so a procedure that handles a message without setting a result
  // answers 0, not the value left by an earlier message.
  SetWindowLong(dialog, DWL_MSGRESULT, 0);
  BOOL handled = proc ? proc(dialog, message, wParam, lParam) : FALSE;
  // The procedure may have destroyed the dialog, in which case nothing below may use the window.
  if (!IsWindow(dialog)) return handled;
  if (handled) return answersDirectly(message) ? handled : GetWindowLong(dialog, DWL_MSGRESULT);
  DialogState* state = dialogState(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      auto hdc = static_cast<HDC>(wParam);
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(hdc, &client, controlColors(dialog, dialog, hdc, CTLCOLOR_DLG));
      return 1;
    }
    case WM_ACTIVATE:
      if (!state) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // The control is remembered only if it belongs to this dialog; the focus may already have
        // moved to another window.
        if (IsChild(dialog, focus)) state->focusControl = focus;
        return 0;
      }
      restoreFocus(dialog, *state);
      return 0;
    case WM_SETFOCUS:
      if (state) restoreFocus(dialog, *state);
      return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // A disabled Cancel button blocks closing, while a dialog without one still gets IDCANCEL.
      // The command is posted, so it is handled after WM_CLOSE has returned.
      if (!cancel || IsWindowEnabled(cancel)) PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case WM_GETFONT:
      return state ? state->font : 0;
    case DM_GETDEFID:
      // The id is in the low word and DC_HASDEFID in the high word, so a caller can tell an id
      // from the plain 0 that means none.
      return state && state->defaultId ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID)) : 0;
    case DM_SETDEFID:
      if (state) setDefaultId(dialog, *state, static_cast<int>(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lParam makes wParam the control itself; otherwise wParam chooses the
      // previous (nonzero) or next (zero) tab stop.
      HWND target = LOWORD(static_cast<DWORD>(lParam)) ? static_cast<HWND>(wParam)
                                                       : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) focusControl(target);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

void MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return;
  DialogState* state = dialogState(dialog);
  // A window that is not a dialog is measured with the system font's units.
  BaseUnits units = state ? state->units : systemBaseUnits();
  *rect = toPixels(units, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

LONG GetDialogBaseUnits() {
  BaseUnits units = systemBaseUnits();
  // Horizontal units are in the low word and vertical ones in the high word. They describe the
  // system font, so a dialog with its own font needs MapDialogRect.
  return static_cast<LONG>(MAKELONG(units.x, units.y));
}
