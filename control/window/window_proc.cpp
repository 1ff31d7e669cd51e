// GFWINPROC: the entry of every message of a control, its catch point per
// activation, and the table of standard window messages.
#include "control/window/window_proc.h"

#include <algorithm>
#include <vector>

#include "control/notify/notify_parent.h"
#include "control/window/catch_frames.h"
#include "control/window/control_classes.h"
#include "control/window/control_messages.h"
#include "control/window/control_setup.h"
#include "control/window/control_style.h"
#include "control/window/layout_after_build.h"
#include "control/window/message_wrappers.h"
#include "control/window/part_dispatch.h"
#include "data/recalculation.h"
#include "format/locale.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Receives the messages of a control window and routes them to handlers. GFWINPROC answers size
// limits and creation itself, because neither can count on a record in window long 0; other
// messages reach activate with the record found there. That function installs the catch point in
// the control's pool, lets dispatch separate private messages from standard ones, and restores the
// state only if the window still shows the same record. Creation runs under a catch point of its
// own and lists the record, so that gfWinCreatingCallersRecord can recognise it during teardown.
constexpr LRESULT kNoActivation = 3;
constexpr LRESULT kDialogCodes = 6;  // DLGC_WANTTAB | DLGC_WANTALLKEYS

// The record pointer is only compared, not followed, so this can be asked after a message that may
// have freed the record.
bool stillShows(HWND window, const ReportObject* report) {
  return IsWindow(window) != FALSE && GetWindowLong(window, 0) == reinterpret_cast<LONG_PTR>(report);
}

bool neverActivated(const ReportObject* report) {
  return (report->windowStyle & (GFCS_DROPDOWN_CHILD | GFCS_NESTED_INSTANCE)) != 0;
}

bool printLayoutRuns(const ReportObject* report) { return (report->stateFlags & STATE_PRINTING) != 0; }

// Messages from WM_USER upwards are not held back, so a headless control still handles its private
// messages: WM_PAINT (0x0F) goes to the default, 0x53C does not.
bool headlessPasses(const ReportObject* report, UINT message) {
  return (report->windowStyle & GFCS_HEADLESS) != 0 && message < WM_USER && message != WM_CREATE &&
         message != WM_DESTROY && message != WM_SIZE;
}

LRESULT answerMinMaxInfo(LPARAM lParam) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  info->ptMinTrackSize = POINT{0, 0};
  info->ptMaxTrackSize = POINT{32767, 32767};
  return 0;
}

// The creators' records whose windows are being made, innermost last (a
// control's set-up makes the controls of its drop-down children).
std::vector<const ReportObject*>& recordsInCreation() {
  static std::vector<const ReportObject*> records;
  return records;
}

// A creator's record while its window is made: listed as such, and with
// the creation's catch point, so that a notification that finds the window
// destroyed unwinds the set-up instead of going on with a torn-down record.
class CreationScope {
 public:
  // A null report makes the whole scope a no-op; the destructor tests the same pointer, so each
  // push has its pop.
  CreationScope(ReportObject* report, CATCHBUF* point) : report_(report) {
    if (report_ == nullptr) return;
    recordsInCreation().push_back(report_);
    previous_ = report_->catchBuffer;
    report_->catchBuffer = point;
  }
  // Nested scopes end in reverse order, so the last entry is this scope's own. The record is
  // written here even when its window has been destroyed meanwhile, so it must not be freed during
  // creation.
  ~CreationScope() {
    if (report_ == nullptr) return;
    recordsInCreation().pop_back();
    report_->catchBuffer = previous_;
  }
  CreationScope(const CreationScope&) = delete;
  CreationScope& operator=(const CreationScope&) = delete;

 private:
  ReportObject* report_;
  CATCHBUF* previous_ = nullptr;
};

// A Throw that no outer activation holds ends the creation.
LRESULT createControl(HWND window, LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  CATCHBUF creation{};
  // Declared after the catch buffer and so destroyed before it, which keeps the record from
  // pointing at a dead buffer.
  const CreationScope scope(gfWinAdoptedReport(create), &creation);
  LRESULT result = -1;
  const bool finished = gfCtlRunCaught(&creation, [&] { result = gfOnCreate(window, create); });
  // Both a Throw and a -1 from gfOnCreate give -1, on which Windows abandons the window; any other
  // result becomes 0.
  return finished && result != -1 ? 0 : -1;
}

// A nonzero reply of the parent becomes the message's own result, so for WM_NCHITTEST it is read
// as a hit-test code. A reply of 0 means "not handled" and cannot be passed on as an answer.
LRESULT notifyOrDefault(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        uint16_t code) {
  const int32_t reply = gfNotifyParent(report, code);
  return reply != 0 ? reply : DefWindowProc(window, message, wParam, lParam);
}

LRESULT keyDown(ReportObject* report, HWND window, WPARAM wParam, LPARAM lParam) {
  if ((report->eventMask & GFMASK_KEYDOWN) != 0) {
    // GetKeyState is negative while a key is down. Shift gives 1, Control 2, both 3.
    const int flags = (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0);
    report->eventArgs[0] = static_cast<intptr_t>(wParam);
    report->eventArgs[1] = flags;
    // The arguments must be in place before the notification. A nonzero reply swallows the key,
    // and the input handler never sees it.
    if (gfNotifyParent(report, GFN_KEYDOWN) != 0) return 1;
  }
  const LRESULT result = gfWinInputDispatch(report, window, WM_KEYDOWN, wParam, lParam);
  // Paints at once, since WM_PAINT otherwise waits until the queue is empty and a held key would
  // delay it.
  UpdateWindow(window);
  return result;
}

LRESULT sysChar(ReportObject* report, HWND window, WPARAM wParam, LPARAM lParam) {
  if (const LRESULT taken = gfWinInputDispatch(report, window, WM_SYSCHAR, wParam, lParam)) return taken;
  // The character is held in the record only while the parent is notified and the default handling
  // runs; it is cleared before returning.
  report->pendingSysChar = static_cast<uint16_t>(wParam);
  LRESULT result = 0;
  if (gfNotifyParent(report, GFN_SYSCHAR) != 0) {
    // A one-shot mark: the next WM_SYSCOMMAND clears it and is dropped.
    report->controlFlags |= CTLFLAG_EAT_SYSCOMMAND;
  } else {
    result = DefWindowProc(window, WM_SYSCHAR, wParam, lParam);
  }
  report->pendingSysChar = 0;
  return result;
}

LRESULT setCursor(ReportObject* report, HWND window, WPARAM wParam, LPARAM lParam) {
  // The low word of lParam is the hit-test code. Over borders and scroll bars the default chooses
  // the cursor, unless the control has the mouse captured.
  if ((report->controlFlags & CTLFLAG_MOUSE_CAPTURE) != 0 || LOWORD(lParam) == HTCLIENT) {
    gfWinHelpersDispatch(report, window, WM_SETCURSOR, wParam, lParam);
    return 1;
  }
  return DefWindowProc(window, WM_SETCURSOR, wParam, lParam);
}

LRESULT palette(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = gfWinEventsDispatch(report, window, message, wParam, lParam);
  // Windows does not send palette messages to child windows, so they are passed on here. The
  // children's answers do not affect the result.
  if ((report->modeFlags & MODE_HAS_OLE) != 0) gfWinBroadcastToChildren(window, message, wParam, lParam);
  return result;
}

// WM_CLOSE and WM_QUERYENDSESSION while no print layout runs: an in-place
// active OLE object is deactivated first.
LRESULT closeRequest(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT otherwise) {
  if (report->inPlaceOle != nullptr) return gfWinOleDispatch(report, window, message, wParam, lParam);
  return otherwise;
}

LRESULT standardMessage(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The record is not used after this call; the default handling needs only the window.
      gfWinEventsDispatch(report, window, message, wParam, lParam);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_MOVE:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETREDRAW:
      return gfWinEventsDispatch(report, window, message, wParam, lParam);
    case WM_ENABLE:
      gfWinEventsDispatch(report, window, message, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      if (neverActivated(report)) return kNoActivation;
      if (report->inPlaceOle != nullptr) return gfWinOleDispatch(report, window, message, wParam, lParam);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT:
      // Only a refresh put off while redraw was off or the window hidden:
      // the refresh scrolls, and a scroll paints.
      if ((report->stateFlags & STATE_AGGREGATES_STALE) != 0) tblRefreshAndRedraw(report);
      // DefWindowProc validates the window without drawing content, so the paint request does not
      // keep coming back.
      if (report->processing == PROCESSING_RICH_TEXT) return DefWindowProc(window, message, wParam, lParam);
      return gfWinEventsDispatch(report, window, message, wParam, lParam);
    case WM_CLOSE:
      if (printLayoutRuns(report)) return 1;
      // With no in-place object the answer is 0 without DefWindowProc, which would destroy the
      // window on WM_CLOSE.
      return closeRequest(report, window, message, wParam, lParam, 0);
    case WM_QUERYENDSESSION:
      // Here 0 refuses the end of the session while the layout is printing; the 1 passed below
      // agrees to it.
      if (printLayoutRuns(report)) return 0;
      return closeRequest(report, window, message, wParam, lParam, 1);
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is done, so painting has to cover it itself.
      return 1;
    case WM_SHOWWINDOW:
      gfWinEventsDispatch(report, window, message, wParam, lParam);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_CTLCOLOR:
      if (const LRESULT brush = gfWinEventsDispatch(report, window, message, wParam, lParam)) return brush;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_WININICHANGE:
      gfCtlDeleteSharedBrush();
      fmtLoadLocale();
      return DefWindowProc(window, message, wParam, lParam);
    case WM_CANCELMODE:
      // The control's own flag decides, so a capture it did not record is left alone.
      if ((report->controlFlags & CTLFLAG_MOUSE_CAPTURE) != 0) {
        ReleaseCapture();
        report->controlFlags &= ~CTLFLAG_MOUSE_CAPTURE;
      }
      return 0;
    case WM_SETCURSOR:
      return setCursor(report, window, wParam, lParam);
    case WM_MOUSEACTIVATE:
      // The click is still delivered; only activation and the focus change are skipped.
      if (neverActivated(report)) return MA_NOACTIVATE;
      SetFocus(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_NCHITTEST:
      return notifyOrDefault(report, window, message, wParam, lParam, GFN_NCHITTEST);
    case WM_NCLBUTTONDOWN:
      return notifyOrDefault(report, window, message, wParam, lParam, GFN_NCLBUTTONDOWN);
    case WM_NCLBUTTONDBLCLK:
      return notifyOrDefault(report, window, message, wParam, lParam, GFN_NCLBUTTONDBLCLK);
    case WM_NCRBUTTONDOWN:
      return notifyOrDefault(report, window, message, wParam, lParam, GFN_NCRBUTTONDOWN);
    case WM_GETDLGCODE:
      // Makes a dialog hand Tab and all other keys to the control instead of using them for
      // navigation.
      return kDialogCodes;
    case WM_KEYDOWN:
      return keyDown(report, window, wParam, lParam);
    case WM_CHAR:
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
      return gfWinInputDispatch(report, window, message, wParam, lParam);
    case WM_SYSCHAR:
      return sysChar(report, window, wParam, lParam);
    case WM_SYSCOMMAND:
      if ((report->controlFlags & CTLFLAG_EAT_SYSCOMMAND) != 0) {
        report->controlFlags &= ~CTLFLAG_EAT_SYSCOMMAND;
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_TIMER:
      if (printLayoutRuns(report)) return DefWindowProc(window, message, wParam, lParam);
      return gfWinEventsDispatch(report, window, message, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
      return gfWinScrollDispatch(report, window, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      // Set before the dispatch so that the input handler already sees the button as down.
      report->controlFlags |= CTLFLAG_LBUTTON_DOWN;
      const LRESULT result = gfWinInputDispatch(report, window, message, wParam, lParam);
      UpdateWindow(window);
      return result;
    }
    case WM_LBUTTONUP:
      report->controlFlags &= ~CTLFLAG_LBUTTON_DOWN;
      return gfWinInputDispatch(report, window, message, wParam, lParam);
    case WM_RBUTTONDOWN:
      gfWinContextMenu(report, window);
      return 0;
    case WM_RBUTTONUP:
      // Swallowed because DefWindowProc would turn it into a WM_CONTEXTMENU, and the menu was
      // already shown on button down.
      return 0;
    case WM_RBUTTONDBLCLK:
      if ((report->eventMask & GFMASK_RBUTTONDBLCLK) != 0) {
        return gfWinInputDispatch(report, window, message, wParam, lParam);
      }
      // Forgets the previous click, so its row and object are not taken for this one.
      report->clickedRow = -1;
      report->clickedObject = nullptr;
      return 0;
    case WM_QUERYNEWPALETTE:
      return palette(report, window, message, wParam, lParam);
    case WM_PALETTECHANGED:
      // wParam is the window that changed the palette. Reacting to its own change could make the
      // control realize its palette again without end.
      if (static_cast<HWND>(wParam) == window) return 0;
      return palette(report, window, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT dispatch(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (headlessPasses(report, message)) return DefWindowProc(window, message, wParam, lParam);
  if (message == GFM_REBUILD) {
    gfLayoutAfterBuild(report);
    // Message 0 is WM_NULL, so the scroll handler is called without a real scroll message.
    gfWinScrollDispatch(report, window, 0, 0, 0);
    return 0;
  }
  if (message >= GFM_FIRST && message <= GFM_LAST) return gfWinPrivateMessage(report, window, message, wParam, lParam);
  return standardMessage(report, window, message, wParam, lParam);
}

// One activation: the catch point is set for the message and given back
// afterwards while the control still lives; a destroyed control's record is
// never touched again.
LRESULT activate(ReportObject* report, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CATCHBUF* point = gfCtlCatchBuffer(report);
  PoolHeap* heap = report->heap;
  // The pool's former catch point is kept because activations nest, for example when UpdateWindow
  // sends WM_PAINT inside a key message; the inner one must give back the outer one's.
  CATCHBUF* poolCatch = shPoolSetCatch(heap, point);
  LRESULT result = -1;
  const bool finished = gfCtlRunCaught(point, [&] { result = dispatch(report, window, message, wParam, lParam); });
  // Reached after a Throw as well as after a normal end. If the control is gone, its heap is left
  // alone too.
  if (stillShows(window, report)) {
    report->catchBuffer = point;
    shPoolSetCatch(heap, poolCatch);
  }
  return finished ? result : -1;
}

}  // namespace

LRESULT GFWINPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETMINMAXINFO) return answerMinMaxInfo(lParam);
  if (message == WM_CREATE) return createControl(window, lParam);
  auto* report = reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
  // Covers messages that arrive before WM_CREATE, such as WM_NCCREATE.
  if (report == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return activate(report, window, message, wParam, lParam);
}

bool gfWinCreatingCallersRecord(const ReportObject* report) {
  const std::vector<const ReportObject*>& records = recordsInCreation();
  // Searches the whole list, since an outer creator's window can be destroyed while a child's is
  // being made.
  return std::find(records.begin(), records.end(), report) != records.end();
}

void gfWinContextMenu(ReportObject* report, HWND window) {
  const bool graphMenu = report->processing == PROCESSING_AVAILABLE_WIDTH || report->processing == PROCESSING_STYLE_6;
  HMENU menu = LoadMenu(gfCtlInstance(), MAKEINTRESOURCE(graphMenu ? GF_MENU_CONTEXT_GRAPH : GF_MENU_CONTEXT));
  if (menu == 0) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // Both the cursor position and the menu position are in screen coordinates. The call returns
  // once the menu has closed, so it can be destroyed next, and its submenu goes with it.
  TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr);
  DestroyMenu(menu);
}
