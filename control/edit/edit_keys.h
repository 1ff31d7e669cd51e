// What the keys of the current cell's edit do beyond the edit itself: Enter
// as a line break, opening and closing a drop-down, and stepping through
// the drop-down with Up and Down.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// 1 when Enter in the current cell's edit starts a new line: a string
// column edited by a plain edit (not the query edit) whose object autosizes
// its height or is higher than two lines of its font, unless the host,
// asked with GFN_ENTER, answers nonzero. Else 0.
int16_t gfEditEnterIsNewline(ReportObject* report);

// Opens or closes the current cell's drop-down for F4, or Up or Down with
// Alt held, when it is a drop-down list or child report that does not show
// its list all the time: 1 when it acted, else 0.
int16_t gfEditToggleDropDown(ReportObject* report, WPARAM key);

// Moves the selection of the current cell's drop-down one entry (Down
// forward, Up back) and tells the control as a choice would: 0 when it
// moved (or, for a child report, selected its current row), 1 when the key
// is not used.
int16_t gfEditDropDownStep(ReportObject* report, WPARAM key);
