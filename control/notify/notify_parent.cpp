// Notifications of a report control to its host, and the unwind when the
// host destroyed the control meanwhile.
#include "control/notify/notify_parent.h"

#include <cstring>

#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/window/catch_frames.h"
#include "model/records/report_object.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr char kOwnerProperty[] = "gfprop";

struct Receiver {
  HWND window = 0;
  WPARAM id = 0;
};

// The event-mask bit that must be set for `code` to be sent: in the 32-bit
// mask, or (`second`) in the second 16-bit mask. Codes without a bit are
// always sent here; the database, print and scroll notifications have
// switches of their own in the record, which their senders test.
struct MaskBit {
  uint16_t code;
  bool second;
  uint32_t bit;
};

constexpr MaskBit kMaskBits[] = {
    {GFN_ITEMCHANGED, false, GFMASK_ITEMCHANGED},
    {GFN_ITEMERROR, false, GFMASK_ITEMERROR},
    {GFN_DOUBLECLICKED, false, GFMASK_DOUBLECLICKED},
    {GFN_CLICKED, false, GFMASK_CLICKED},
    {GFN_RBUTTONDBLCLK, false, GFMASK_RBUTTONDBLCLK},
    {GFN_CELLCHANGING, false, GFMASK_CELLCHANGING},
    {GFN_ROWFOCUSCHANGED, true, GFMASKB_ROWFOCUSCHANGED},
    {GFN_ROWFOCUSCHANGING, true, GFMASKB_ROWFOCUSCHANGING},
    {GFN_TABOUT, true, GFMASKB_TABOUT},
    {GFN_BACKTABOUT, false, GFMASK_BACKTABOUT},
    {GFN_FIRSTROWUP, true, GFMASKB_FIRSTROWUP},
    {GFN_LASTROWDOWN, true, GFMASKB_LASTROWDOWN},
    {GFN_ENTER, false, GFMASK_ENTER},
    {GFN_LOSEFOCUS, false, GFMASK_LOSEFOCUS},
    {GFN_GETFOCUS, true, GFMASKB_GETFOCUS},
    {GFN_MOUSEMOVE, false, GFMASK_MOUSEMOVE},
    {GFN_LBUTTONUP, false, GFMASK_LBUTTONUP},
    {GFN_EDITCHANGED, false, GFMASK_EDITCHANGED},
    {GFN_RESIZE, false, GFMASK_RESIZE},
    {GFN_KEYDOWN, false, GFMASK_KEYDOWN},
    {GFN_DROPDOWN, false, GFMASK_DROPDOWN},
    {GFN_GRAPHCREATED, false, GFMASK_GRAPHCREATED},
    {GFN_PRINTMARGINCHANGED, false, GFMASK_PRINTMARGINCHANGED},
    {GFN_PROGRESS, false, GFMASK_PROGRESS},
};

bool maskAllows(const ReportObject* report, uint16_t code) {
  for (const MaskBit& entry : kMaskBits) {
    if (entry.code != code) continue;
    return entry.second ? (report->eventMaskB & entry.bit) != 0 : (report->eventMask & entry.bit) != 0;
  }
  return true;
}

Receiver receiverOf(const ReportObject* report) {
  HWND control = report->window;
  if ((report->windowStyle & WS_POPUP) != 0) {
    return {static_cast<HWND>(GetProp(control, kOwnerProperty)), GF_POPUP_NOTIFY_ID};
  }
  return {GetParent(control), static_cast<WPARAM>(GetWindowWord(control, GWW_ID))};
}

}  // namespace

bool gfCtlHoldsRecord(HWND window, const ReportObject* report) {
  return GetWindowLong(window, 0) == reinterpret_cast<LONG_PTR>(report);
}

bool gfCtlSurvived(HWND window, bool wasHeld, const ReportObject* report) {
  if (window == 0) return true;
  if (IsWindow(window) == FALSE) return false;
  if (!wasHeld) return true;
  return gfCtlHoldsRecord(window, report) && std::memcmp(report->tag, REPORT_TAG, 3) == 0;
}

int32_t gfNotifyParent(ReportObject* report, uint16_t code) {
  char* eventText = report->eventText;
  report->eventText = nullptr;
  HWND control = report->window;
  const Receiver receiver = receiverOf(report);
  WNDPROC callback = report->notifyCallback;
  const bool headless = (report->controlFlags & CTLFLAG_HEADLESS) != 0;
  int32_t reply = 0;
  if (!maskAllows(report, code)) {
    gfEventClearArgs(report);
  } else if (receiver.window != 0 || callback != nullptr) {
    // A nested message handled during the notification may set its own
    // catch point; the outer handler's is put back afterwards.
    const CATCHBUF* catchPoint = report->catchBuffer;
    const bool wasHeld = control != 0 && gfCtlHoldsRecord(control, report);
    report->reply = 0;
    const LPARAM parameter = MAKELPARAM(control, code);
    LRESULT answered = 0;
    {
      HostCallBarrier barrier;
      if (receiver.window != 0 && !headless) {
        answered = SendMessage(receiver.window, WM_COMMAND, receiver.id, parameter);
      } else if (callback != nullptr) {
        answered = callback(control, WM_COMMAND, receiver.id, parameter);
      }
    }
    if (!gfCtlSurvived(control, wasHeld, report)) {
      // The record and its pool, event text included, went with the control.
      gfCtlThrowTo(catchPoint, code);
      return -1;
    }
    report->catchBuffer = const_cast<CATCHBUF*>(catchPoint);
    reply = report->reply != 0 ? report->reply : static_cast<int32_t>(answered);
    report->reply = 0;
    gfEventClearArgs(report);
  }
  if (eventText != nullptr) shPoolFree(report->heap, eventText);
  return reply;
}
