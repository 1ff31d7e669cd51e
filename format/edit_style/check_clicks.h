// Clicks and keys on the current check-box or radio-button cell: the next
// value is handed to the control's edit acceptance as if it were typed.
// The control window does not exist yet, so the control's current cell
// rectangle is given by the caller along with its column object.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// The edit acceptance the clicks hand their values to; gfAcceptText unless
// replaced (a test watches the values through it). The text is a pool
// string of the report that the acceptance takes over.
using EditStyleAccept = int16_t (*)(ReportObject* report, char* text);
extern EditStyleAccept gEditStyleAccept;

// A click at `point` (client coordinates) or, with (-1, -1), a key press on
// the current check-box cell, `column` at `cellRect`. Returns 1 when a value
// was handed on, 0 when nothing happened: no current cell or another
// column's, a read-only report, print preview, or a click outside the cell.
int gfEditStyleCheckboxClick(ReportObject* report, ObjectRecord* column, const RECT* cellRect, POINT point);

// A click at (x, y), or (-1, -1) for the previous button, (-2, -2) for the
// next, (-3, n) for button n, on the current radio-button cell. Returns 1
// when another button was chosen and its data text handed on, else 0.
int gfDrawCheckCellActivate(ReportObject* report, ObjectRecord* column, const RECT* cellRect, int x, int y);
