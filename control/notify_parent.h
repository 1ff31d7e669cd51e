// Notifications of a report control to its host: a WM_COMMAND to the parent
// window, or a call of the host routine that takes notifications instead.
#pragma once

#include <cstdint>

struct ReportObject;

// Notification codes the data layer sends.
constexpr uint16_t GFN_DBERROR = 0x600;
constexpr uint16_t GFN_NEEDTRANSACTION = 0x925;

// Notification codes of the control window's life: focus lost and gained,
// resized (event arguments: size type, width, height) and moved.
constexpr uint16_t GFN_LOSEFOCUS = 0x905;
constexpr uint16_t GFN_GETFOCUS = 0x906;
constexpr uint16_t GFN_RESIZE = 0x910;
constexpr uint16_t GFN_MOVED = 0x911;

// The unwind code used when a control's window dies during a notification or
// a dialog it started.
constexpr int GF_UNWIND_CONTROL_GONE = 0x600;

// Sends notification `code` to the control's host: WM_COMMAND with the
// control's id in wParam and the control's window and the code in lParam,
// to the host routine when one is installed, else to the parent window.
// Returns the host's reply (0 when the control has no parent and no host
// routine). When the control's window was destroyed meanwhile, unwinds
// to the control's error catch point with GF_UNWIND_CONTROL_GONE instead of
// returning, when one is set.
int32_t gfNotifyParent(ReportObject* report, uint16_t code);
