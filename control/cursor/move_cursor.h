// Moving the current cell by a navigation code: choosing the target,
// passing over cells that cannot take the cursor, and scrolling the view so
// that the target is seen.
#pragma once

#include <cstdint>

struct ReportObject;

// Moves by navigation `code` (GF_NAV_ codes, 1 to 12; `argument` is the row
// from 1 for code 11 and the column number for code 12). Returns 1 when the
// move ran against an edge of the rows or the columns (the caller turns
// that into the tab-out notifications), 0 otherwise, also when the pending
// text was refused and nothing moved. Row moves step by the rows across one
// detail band. With no editable column only the current row moves.
int16_t gfMoveCursor(ReportObject* report, int16_t code, int32_t argument);

// The entry of keys, navigation messages and Modify: gfMoveCursor, except
// that going to a row (code 11) in a report of exactly one row, not paged
// in print preview and not composite, answers 0 without moving.
int16_t gfScrollRequest(ReportObject* report, int16_t code, int32_t argument);
