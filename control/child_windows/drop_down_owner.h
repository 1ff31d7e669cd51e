// What the drop-down list and the static child ask of the control that owns
// them: whether the owner is still alive, the id of their notifications, and
// the routine that shows and hides a drop-down list after asking the host.
// Their backgrounds are the owner's own (gfWinFillBackground).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// The window property holding the column slot index of a drop-down window.
constexpr char kSlotProperty[] = "gfprop";

// True when `window`'s parent still shows a control record: only then does
// the pool the child allocated from still exist.
bool gfDropDownOwnerAlive(HWND window);

// The WM_COMMAND id a choice in drop-down window `dropDown` sends to
// `owner`: the slot index of its gfprop property + 10, or 7 while the owner
// is in query mode with query sort on its first row.
WPARAM gfDropDownNotifyId(ReportObject* owner, HWND dropDown);

// Drop-down routine commands.
constexpr int DROPDOWN_SHOW = 64;
constexpr int DROPDOWN_HIDE = 128;

// Shows (64) or hides (128) `listWindow`, the drop-down of `editWindow`, and
// records in the owner whether a drop-down is open. Showing needs the
// owner's input focus and, when the host hears drop-down notifications, a
// zero reply to GFN_DROPDOWN; the list keeps its size and goes under the
// edit (above it at the screen's bottom, kept off the right edge, aligned
// right for a right-to-left column) and is shown without activation. Hiding
// repaints the current cell first. A static edit hears WM_USER+2 with 1 or 0.
// The host may destroy the owner inside the notification: the call then
// unwinds to the owner's catch point and nothing is touched after it.
void gfEditStyleShowDropDown(ReportObject* owner, HWND listWindow, HWND editWindow, int command);

// True while the owner has a drop-down open; and forgetting that it has.
bool gfDropDownIsOpen(ReportObject* owner);
void gfDropDownClearOpen(ReportObject* owner);
