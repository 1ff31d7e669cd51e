// What the drop-down list and the static child ask of the control that owns
// them: whether the owner is still alive, the id of their notifications, and
// the least forms of the owner's background painter and drop-down routine
// until the control's own exist.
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

// Fills `rect` of `hdc` with the owner's background: the window colour.
void gfPaintOwnerBackground(ReportObject* owner, HDC hdc, const RECT* rect);

// Drop-down routine commands.
constexpr int DROPDOWN_SHOW = 64;
constexpr int DROPDOWN_HIDE = 128;

// Shows (64) or hides (128) `dropDown`, the drop-down of `editWindow`, and
// records in the owner whether a drop-down is open.
void gfEditStyleShowDropDown(ReportObject* owner, HWND editWindow, HWND dropDown, int command);

// True while the owner has a drop-down open.
bool gfDropDownIsOpen(ReportObject* owner);
