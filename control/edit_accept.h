// Applying the in-place edit's pending text before rows move, and moving the
// edit with the current cell. The control has no in-place edit of its own
// yet, so there is never pending text: accepting always succeeds and moving
// the edit moves the current cell.
#pragma once

#include <cstdint>

struct ReportObject;

// Applies `text` (or, with null, the edit's pending text) to the current
// item. Nonzero when it was accepted or there was nothing to accept, 0 when
// it was refused and the edit stays open.
int gfAcceptText(ReportObject* report, const char* text);

// Makes (row, column) the current cell, with the edit there.
void gfEditMoveToCell(ReportObject* report, int32_t row, int16_t column);
