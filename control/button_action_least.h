// A button object's action, in its least form until button actions are
// built: the host is told that the button is being clicked (and may cancel)
// and that it was clicked, and no action runs between the two.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// Unless the button suppresses event processing: GFN_BUTTONCLICKING with
// argument 1 the button event's row + 1 and argument 2 the button's event
// name (a non-zero reply cancels and is returned), then GFN_BUTTONCLICKED
// with the row + 1, the action result 0 and the name. Returns the host's
// reply to the last notification sent, 0 when none was.
int32_t gfButtonAction(ReportObject* report, ObjectRecord* button);
