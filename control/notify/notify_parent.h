// Notifications of a report control to its host: a WM_COMMAND to the
// parent window (to the owner named by the window property "gfprop" for a
// popup control), or a call of the host routine that takes notifications
// instead. The codes and their mask bits are in notify_codes.h.
#pragma once

#include <cstdint>

#include "control/notify/notify_codes.h"
#include "platform/win_types.h"

struct ReportObject;

// The unwind code used when a control's window dies during a dialog it
// started. A control that dies during a notification unwinds with the
// notification's code instead, so this value is none of those codes.
constexpr int GF_UNWIND_CONTROL_GONE = 0x7F00;

// The control id a popup control notifies its owner with.
constexpr int GF_POPUP_NOTIFY_ID = 10;

// Whether `window` holds `report` as its record (window long 0).
bool gfCtlHoldsRecord(HWND window, const ReportObject* report);

// Whether the control whose window was `window` survived host code that
// ran meanwhile (a notification, a message box); `wasHeld` tells whether
// the window held the record before. Window handles are never reused, so a
// destroyed control fails IsWindow; a record replaced in a window that held
// it fails the window-long test; only then is the record's tag read. A
// record without a window is the caller's to keep alive: true.
bool gfCtlSurvived(HWND window, bool wasHeld, const ReportObject* report);

// Sends notification `code` to the control's host: WM_COMMAND with the
// control's id in wParam and MAKELONG(control window, code) in lParam. The
// receiver is the parent window (a popup's: the window in property
// "gfprop", with id 10), unless the control is headless or has no receiver
// window; then the host routine is called instead, when installed. A code
// whose event-mask bit the host cleared is not sent (the reply is 0); the
// database, print and scroll notifications keep switches of their own.
// Returns the host's reply (the value it set through gfEventSetReply, else
// what its handler returned), 0 without a receiver. The event text in the
// record is freed and the arguments cleared afterwards. When the host
// destroyed the control (or replaced its record) meanwhile, nothing of the
// record is touched again: the call unwinds to the catch point the control
// had with `code`, or returns -1 when it had none.
int32_t gfNotifyParent(ReportObject* report, uint16_t code);
