// The in-place edit's subclass procedure. The control may be destroyed by
// its host inside any notification sent from here, so the record is looked
// up again through the parent window before it is touched afterwards.
#include "control/edit/edit_proc.h"

#include "control/api/api_lookup.h"
#include "control/child_windows/static_window.h"
#include "control/edit/edit_current.h"
#include "control/edit/edit_keys.h"
#include "control/edit/edit_slot.h"
#include "control/events/focus.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_classes.h"
#include "control/window/control_messages.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// passOn tells these two windows from the slots' edits by their window id, as they are handled by
// other procedures.
constexpr WORD kSortRowFieldId = 7;
constexpr WORD kQueryEditId = 9;
constexpr uint32_t kWindowColorFlag = 0x20000000;
constexpr char kSystemEditClass[] = "edit";

// GetKeyState sets the high bit of its 16-bit result while the key is down, which makes it
// negative.
bool down(int key) { return GetKeyState(key) < 0; }

// The procedure of the class `window` was registered with.
WNDPROC classProcedure(HWND window) {
  char name[32] = "";
  GetClassName(window, name, sizeof name);
  WNDCLASS windowClass{};
  // The control's own classes are looked up first, then the system's. When neither knows the name,
  // null makes toClass fall back to DefWindowProc.
  if (GetClassInfo(gfCtlInstance(), name, &windowClass) == FALSE && GetClassInfo(0, name, &windowClass) == FALSE) {
    return nullptr;
  }
  return windowClass.lpfnWndProc;
}

LRESULT toClass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = classProcedure(window);
  return procedure != nullptr ? CallWindowProc(procedure, window, message, wParam, lParam)
                              : DefWindowProc(window, message, wParam, lParam);
}

// The last message of the edit, or any message while its control is gone:
// the class procedure handles it, and the edit's private text heap goes.
LRESULT withoutControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NCDESTROY) return toClass(window, message, wParam, lParam);
  RemoveProp(window, kEditSlotProperty);
  // The handle is read while the window still exists, but freed only after the class procedure has
  // run, which may still use the heap for its last work. The control's own instance in this word
  // means there is no private heap, and it must not be freed.
  const auto heap = static_cast<HGLOBAL>(GetWindowWord(window, GWW_HINSTANCE));
  const LRESULT result = toClass(window, message, wParam, lParam);
  if (heap != 0 && heap != gfCtlInstance()) GlobalFree(heap);
  return result;
}

// One message for an edit whose control is alive at the start.
class EditMessage {
 public:
  EditMessage(HWND window, ReportObject* report, UINT message, WPARAM wParam, LPARAM lParam)
      : window_(window), parent_(GetParent(window)), report_(report), message_(message), wParam_(wParam),
        lParam_(lParam) {}

  LRESULT handle();

 private:
  // The record's address is only compared, not read, so the test can be made after the record has
  // been freed. It has to be repeated after each call that may run the host's code.
  bool alive() const { return gfApiControlFromHwnd(parent_) == report_; }
  LRESULT toControl() const { return SendMessage(parent_, message_, wParam_, lParam_); }
  LRESULT passOn(UINT message, WPARAM wParam, LPARAM lParam) const;
  LRESULT passOn() const { return passOn(message_, wParam_, lParam_); }
  LPARAM pointInControl() const;
  LRESULT eraseBackground();
  LRESULT keyDown();
  void notifyKey();
  LRESULT insertSeparator();
  LRESULT upOrDown();
  LRESULT keyUp();
  LRESULT character();
  LRESULT sysChar();
  LRESULT mouse();

  HWND window_;
  HWND parent_;
  ReportObject* report_;
  UINT message_;
  WPARAM wParam_;
  LPARAM lParam_;
};

LRESULT EditMessage::passOn(UINT message, WPARAM wParam, LPARAM lParam) const {
  const WORD id = GetWindowWord(window_, GWW_ID);
  // The sort row's field is recognised by its window alone and needs no record, so it comes before
  // the test for a live control; the slot lookup below reads the record and must come after it.
  if (id == kSortRowFieldId) return CallWindowProc(GFWINPROCSTATIC, window_, message, wParam, lParam);
  if (!alive()) return DefWindowProc(window_, message, wParam, lParam);
  if (id == kQueryEditId) {
    WNDCLASS windowClass{};
    if (GetClassInfo(0, kSystemEditClass, &windowClass) != FALSE) {
      return CallWindowProc(windowClass.lpfnWndProc, window_, message, wParam, lParam);
    }
  }
  const EditSlot* slot = gfEditSlotAt(report_, static_cast<int16_t>(GetProp(window_, kEditSlotProperty)));
  // The slot number comes from a window property, so the slot must still hold this very window
  // before its saved procedure is used. Otherwise the message goes to the window's class.
  if (slot != nullptr && slot->edit == window_ && slot->savedProc != nullptr) {
    return CallWindowProc(slot->savedProc, window_, message, wParam, lParam);
  }
  return toClass(window_, message, wParam, lParam);
}

LPARAM EditMessage::pointInControl() const {
  // The words are widened as signed numbers, so a point left of or above the edit stays negative.
  // With the edit's client area starting at (100, 40) in the control, (5, 3) becomes (105, 43).
  POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam_))),
              static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam_)))};
  MapWindowPoints(window_, parent_, &point, 1);
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// The cell's own background colour fills the edit, so that the edit looks
// like the cell it covers.
LRESULT EditMessage::eraseBackground() {
  TableRecord* table = report_->table;
  ColumnObject* column = gfEditCurrentColumn(report_);
  // Without a current column, or with a current row outside the primary rows, there is no cell
  // whose colour could be evaluated, and the edit erases itself.
  if (column == nullptr || table->currentRow < 0 || table->currentRow >= table->primary.count) return passOn();
  const int32_t savedRow = report_->evalRow;
  report_->evalRow = table->currentRow + column->rowInDetail;
  const auto color = static_cast<uint32_t>(gfEvalInteger(report_, column->background.color));
  report_->evalRow = savedRow;
  // A column without a colour expression, or a colour with this flag, leaves the background to the
  // edit's own procedure.
  if (column->background.color == nullptr || (color & kWindowColorFlag) != 0) return passOn();
  const auto dc = static_cast<HDC>(wParam_);
  RECT client{};
  GetClientRect(window_, &client);
  HBRUSH brush = CreateSolidBrush(gfModelColorToRGB(color));
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top, PATCOPY);
  // The old brush goes back first, because a brush must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(brush);
  // Nonzero tells Windows that the background has been erased.
  return 1;
}

void EditMessage::notifyKey() {
  // The arguments are filled and the host is told only if it asked for key events. The second
  // argument adds 1 for Shift and 2 for Ctrl, so both together give 3.
  if ((report_->eventMask & GFMASK_KEYDOWN) == 0) return;
  report_->eventArgs[0] = static_cast<intptr_t>(wParam_);
  report_->eventArgs[1] = (down(VK_SHIFT) ? 1 : 0) | (down(VK_CONTROL) ? 2 : 0);
  gfNotifyParent(report_, GFN_KEYDOWN);
}

// The locale's separator typed in place of the keypad's ".", the caret
// after it.
LRESULT EditMessage::insertSeparator() {
  // The selection is read before the character replaces it. With characters 2 to 4 selected, the
  // separator lands at 2 and the caret goes to 3. The character is sent through passOn, so it does
  // not come back through character().
  const auto selection = static_cast<DWORD>(passOn(EM_GETSEL, 0, 0));
  passOn(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(report_->decimalSeparator)), 0);
  const WORD caret = static_cast<WORD>(LOWORD(selection) + 1);
  passOn(EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(caret, caret)));
  return 0;
}

LRESULT EditMessage::upOrDown() {
  // Opening or closing comes first, then a step in the list. A step that returns 0 has used the
  // key, so the edit does not see it.
  if (gfEditToggleDropDown(report_, wParam_) != 0 || gfEditDropDownStep(report_, wParam_) == 0) return 0;
  if (!alive()) return 0;
  const auto line = static_cast<int>(passOn(EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
  const bool leaves = wParam_ == VK_UP ? line == 0 : line + 1 == static_cast<int>(passOn(EM_GETLINECOUNT, 0, 0));
  if (leaves) return toControl();
  notifyKey();
  return alive() ? passOn() : 0;
}

LRESULT EditMessage::keyDown() {
  switch (wParam_) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT: return toControl();
    case VK_RETURN:
      // The question may be put to the host, which can destroy the control, so the key is passed
      // to the control only if it is still there.
      if (gfEditEnterIsNewline(report_) == 0) return alive() ? toControl() : 0;
      break;
    case VK_HOME:
    case VK_END:
      if (down(VK_CONTROL)) return toControl();
      break;
    case VK_UP:
    case VK_DOWN: return upOrDown();
    case VK_F4: {
      // The host hears of F4 whether or not the list moved, but the edit gets the key only when
      // nothing was opened or closed.
      const bool acted = gfEditToggleDropDown(report_, wParam_) != 0;
      if (alive()) notifyKey();
      return acted || !alive() ? 0 : passOn();
    }
    case VK_DECIMAL:
      if (report_->decimalSeparator != '.' && report_->decimalSeparator != '\0') return insertSeparator();
      break;
    default: break;
  }
  // Enter as a new line arrives here after the host has been asked, so the record is tested before
  // notifyKey reads it.
  if (!alive()) return 0;
  notifyKey();
  return alive() ? passOn() : 0;
}

// The release of a key is treated like its press: where keyDown gave the key to the control, the
// edit does not see the release either.
LRESULT EditMessage::keyUp() {
  switch (wParam_) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT: return 0;
    case VK_RETURN:
      if (gfEditEnterIsNewline(report_) == 0) return 0;
      break;
    case VK_HOME:
    case VK_END:
      if (down(VK_CONTROL)) return 0;
      break;
    default: break;
  }
  return alive() ? passOn() : 0;
}

LRESULT EditMessage::character() {
  switch (wParam_) {
    // keyDown has already sent Tab and Escape to the control, so their characters are dropped and
    // do not reach the text.
    case '\t':
    case 0x1B: return 0;
    case '\r':
      if (gfEditEnterIsNewline(report_) == 0) return 0;
      break;
    case '.':
      // For a separator such as ',' keyDown has already typed it, so the '.' that the same keypad
      // key produces with Num Lock on must not follow it.
      if (report_->decimalSeparator != '.' && down(VK_DECIMAL) && (GetKeyState(VK_NUMLOCK) & 1) != 0) return 0;
      break;
    default: break;
  }
  return alive() ? passOn() : 0;
}

LRESULT EditMessage::sysChar() {
  // The control gets the first chance at the character as a mnemonic; a nonzero reply means it was
  // taken, and the host is not asked.
  if (const LRESULT taken = SendMessage(parent_, GFM_MNEMONIC, wParam_, 0)) return taken;
  if (!alive()) return DefWindowProc(window_, message_, wParam_, lParam_);
  report_->pendingSysChar = static_cast<uint16_t>(wParam_);
  const int32_t reply = gfNotifyParent(report_, GFN_SYSCHAR);
  if (!alive()) return 0;
  LRESULT result = 0;
  if (reply != 0) {
    // With a nonzero reply from the host the character skips default handling, and the flag stays
    // set until a WM_SYSCOMMAND reaches the edit and clears it.
    report_->controlFlags |= CTLFLAG_EAT_SYSCOMMAND;
  } else {
    result = DefWindowProc(window_, message_, wParam_, lParam_);
  }
  // Default handling can run other code as well, so the control is looked up once more before the
  // pending character is cleared.
  if (alive()) report_->pendingSysChar = 0;
  return result;
}

// Mouse messages go to the control first, at its coordinates; a quick
// second click after the click that activated the cell is a double click.
LRESULT EditMessage::mouse() {
  bool doubleClick = false;
  if (message_ == WM_LBUTTONDOWN && report_->lastButtonDownTime != 0) {
    // With a first click at 1000 ms, a second at 1200 and a double-click time of 500, 200 ms make
    // a double click. The stored time is used once and then zeroed. An elapsed time of 0 does not
    // count, so a click carrying the stored time itself is not doubled.
    const DWORD elapsed = GetMessageTime() - report_->lastButtonDownTime;
    report_->lastButtonDownTime = 0;
    doubleClick = elapsed > 0 && elapsed <= GetDoubleClickTime();
  }
  const LPARAM point = pointInControl();
  if (message_ != WM_LBUTTONDBLCLK) {
    // A nonzero reply means the control keeps the message, and the edit does not get it. A real
    // double click skips this step: the edit has it first and the control afterwards.
    if (const LRESULT kept = SendMessage(parent_, message_, wParam_, point)) return kept;
    if (!alive()) return 0;
  }
  const LRESULT passed = passOn();
  if (message_ != WM_LBUTTONDBLCLK && !doubleClick) return passed;
  if (!alive()) return passed;
  // The edit has just been given a button press, so it gets the release before the double click,
  // as in the order Windows sends them.
  if (doubleClick) passOn(WM_LBUTTONUP, wParam_, lParam_);
  const LRESULT reply = SendMessage(parent_, WM_LBUTTONDBLCLK, wParam_, point);
  if (doubleClick && alive()) passOn(WM_LBUTTONDBLCLK, wParam_, lParam_);
  return reply;
}

LRESULT EditMessage::handle() {
  switch (message_) {
    case WM_SETFOCUS:
      // The control is told only when it does not have the focus yet, so focus arriving at the
      // edit counts as the control gaining it once.
      if (report_->hasInputFocus == 0) gfWinSetFocus(report_, static_cast<HWND>(wParam_));
      return passOn();
    case WM_KILLFOCUS:
      gfWinKillFocus(report_, static_cast<HWND>(wParam_));
      return passOn();
    case WM_ERASEBKGND: return eraseBackground();
    case WM_KEYDOWN: return keyDown();
    case WM_KEYUP: return keyUp();
    case WM_CHAR: return character();
    case WM_SYSKEYDOWN:
      // The reply is not looked at: the key goes on to the edit's procedure even when it has
      // opened or closed the list.
      gfEditToggleDropDown(report_, wParam_);
      return passOn();
    case WM_SYSCHAR: return sysChar();
    case WM_SYSCOMMAND:
      report_->controlFlags &= ~CTLFLAG_EAT_SYSCOMMAND;
      return DefWindowProc(window_, message_, wParam_, lParam_);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return mouse();
    default: return passOn();
  }
}

}  // namespace

LRESULT GFWINPROCEDIT(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ReportObject* report = gfApiControlFromHwnd(GetParent(window));
  // WM_NCDESTROY goes this way even while the control is alive, because the slot property and the
  // private heap have to be released with the window.
  if (report == nullptr || message == WM_NCDESTROY) return withoutControl(window, message, wParam, lParam);
  return EditMessage(window, report, message, wParam, lParam).handle();
}
