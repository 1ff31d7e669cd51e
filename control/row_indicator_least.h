// The control's row indicator as the window-handle API sets it, in its least
// form until that API is built: the kind and the offset are kept for the
// painter.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Sets the indicator: `kind` 0 none, 1 a focus frame, 2 the library's
// indicator bitmap, any other value a bitmap handle of the host; `offset`
// holds x in its low word and y in its high word (-1 counts as 0, 0).
// Returns 1, or -5 for a member of a nested report.
int32_t gfWinSetRowIndicator(ReportObject* report, WPARAM kind, LPARAM offset);
