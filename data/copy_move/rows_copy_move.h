// Copying and moving ranges of rows between the buffers (primary, delete,
// filter) of one control or of two controls showing the same columns, and
// freeing a range of rows.
#pragma once

#include <cstdint>

#include "data/row_records.h"
#include "platform/win_types.h"

struct ReportObject;

// Bits of the copy-move mode; 0 counts as a move.
constexpr int16_t ROWS_MOVE = 0x1;
constexpr int16_t ROWS_COPY = 0x2;

// Copies or moves rows `first` .. `last` (1-based; `last` is cut to the
// buffer's count) of buffer `sourceBuffer` of `source` to row `targetRow`
// (1-based; beyond count + 1 it appends) of buffer `targetBuffer` of
// `target`. Rows moved within one control keep their records and enter the
// delete buffer flagged being-removed (and lose the flag when leaving it);
// copied rows, and rows moved to another control, are new records flagged
// new and modified (and being-removed in the delete buffer). 0 when done or
// when there is nothing to do; -5 for a buffer number outside 0..2, an
// empty or invalid range, differing column types (date and datetime count
// as equal) or a refused pending edit; -2 for differing column counts.
// Nothing changes on a failure. A control that shares another's rows stands
// for the control that owns them. A current row of a primary buffer stays
// on its row (one inside a moved range goes to the row before the range).
// With `redraw` a control whose primary rows changed recomputes its groups,
// aggregates and layout, refreshes the controls sharing its rows and is
// repainted; without it (a caller that redraws once after many calls) none
// of that happens.
int gfRowsCopyMove(ReportObject* source, int32_t first, int32_t last, int sourceBuffer, ReportObject* target,
                   int32_t targetRow, int targetBuffer, int16_t mode, bool redraw = true);

// gfRowsCopyMove between the controls of two windows; -5 when a window
// carries no control. A nested child report works on the rows of its
// current parent row, which keeps them afterwards; -5 when it cannot be
// entered for that row.
int gfApiRowsCopyMove(HWND sourceWindow, int32_t first, int32_t last, int16_t sourceBuffer, HWND targetWindow,
                      int32_t targetRow, int16_t targetBuffer, int16_t mode);

// Frees rows `first` .. `last` (0-based) of `rows`, a row array of the
// control: their view states, their values (items released first) and the
// records; each slot is nulled.
void gfApiRowsFreeRange(ReportObject* report, RowRecord** rows, int32_t first, int32_t last);
