// What the report model asks of the window that shows a report: its
// top-level window, invalidating a part of it (a nested child without a
// window of its own invalidates in its top control's window), the overlap
// test of rectangles, and help for the report, which opens only a help file
// that the untrusted-content policy allows.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Follows the parent chain of `window` to its top. With `stopAtPopup`
// nonzero the walk stops at the first window (the given one included) that
// has the popup style.
HWND gfModelTopWindow(HWND window, int stopAtPopup);

// 1 unless one rectangle lies wholly left of, right of, above or below the
// other; rectangles whose edges touch overlap.
int gfModelRectsOverlap(const RECT* first, const RECT* second);

// Invalidates `rectangle` (null: all of it) of the report's window without
// erasing; a nested child without a window uses its top control's window.
// Returns 0.
int gfModelInvalidate(const ReportObject* report, const RECT* rectangle);

// Shows help for the report: 0 when it has no help file, or when the policy
// for untrusted content does not allow that file (a report may come from a
// web page and must not open local files at will); otherwise the help
// system's result. Without `topic` the report's default topic is used. Help
// type 1 shows the topic's number as a context, type 2 looks the topic up as
// a keyword, any other type shows the contents. The owner is the control's
// top-level window.
int gfModelShowHelp(const ReportObject* report, const char* topic);
