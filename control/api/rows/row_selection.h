// Selecting rows of a control by window handle and asking whether a row is
// selected. The selection is a mark in each row's state for this control's
// view; the rows that change are repainted, and a report whose expressions
// ask isSelected() is recomputed and repainted whole.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Selects (`select` nonzero) or deselects row `row` (from 1), or every row
// when `row` is 0 or less. Each visible row whose mark changes is
// invalidated; with `update` the window is repainted at once, unless the
// host is hearing of a row focus change. 0; -1 for a row past the last;
// -5 for a window that is no control or a member of a nested report.
int16_t gfSelSelectRow(HWND window, int32_t row, int16_t select, int16_t update);

// 1 when row `row` (from 1) of `report` is selected in its view, 0 when
// not and for a member of a nested report; -1 for a row outside the rows.
int16_t gfSelIsRowSelected(const ReportObject* report, int32_t row);
