// Settling the rows after an update: the rows whose changes reached the
// database lose their new, modified and key-changed flags and their
// original values, and the deleted rows that were sent are released.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"

struct ReportObject;
struct RowRecord;

// The reset of the control in `window` (gfResetUpdateControl): 0; -5 when
// the window has no control.
int32_t gfResetUpdate(HWND window);

// Settles every row of the control that holds `control`'s rows (the
// primary of shared rows): each primary and filter row's originals are
// freed and a modified row loses its new, modified and key-changed flags;
// the delete buffer is released whole when no row of it was sent (flag
// 0x08), else its sent rows and its new rows are released and the others
// stay, in order. A released row is never left reachable from the buffer.
void gfResetUpdateControl(ReportObject* control);

// Settles only the rows of `sent` (the rows an update wrote, each flagged
// 0x08), as above: they lose those flags and their originals; the delete
// buffer's sent rows are released with its new rows, which never reach a
// database. Every other row stays as it was.
void gfUpdateSettleRows(ReportObject* control, const std::vector<RowRecord*>& sent);
