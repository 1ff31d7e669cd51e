// Applying the in-place edit's pending text before rows or the cursor move.
// The control has no in-place edit of its own yet, so there is never
// pending text: accepting always succeeds.
#pragma once

struct ReportObject;

// Applies `text` (or, with null, the edit's pending text) to the current
// item. Nonzero when it was accepted or there was nothing to accept, 0 when
// it was refused and the edit stays open.
int gfAcceptText(ReportObject* report, const char* text);
