// Accepting the text of the in-place edit (or a text a caller hands over)
// into the current item before the current cell changes: read back in the
// column's data form, converted and validated, offered to the host as
// GFN_ITEMCHANGED, stored and repainted; in query mode taken as a
// criterion instead.
#pragma once

#include <cstdint>

struct ReportObject;

// Accepts `text` (a pool string of the control, owned by this routine from
// the call on), or with null the edit's text, into the current item.
// Returns 1 when the cell may be left (the value was stored, there was
// nothing to do, or a failure was dropped quietly) and 0 when the text was
// refused: the cell must keep the edit and its text. A text equal to
// "null!" in any case, and an empty text in a nil-is-null column, stand for
// null.
int16_t gfAcceptText(ReportObject* control, char* text);

// The edit's text in the current column's data form (an edit mask's value,
// a code table's data value, a drop-down child's data value) as a new pool
// string of the control, or null for the null value and without a current
// column.
char* gfEditGetText(ReportObject* control);

// The query-mode form of gfAcceptText for criteria cell (`column`, `row`
// from 0): the text becomes the cell's criterion. The words and, or, in and
// like alone are taken as literal values (quoted). Same ownership and
// result as gfAcceptText.
int16_t gfEditAcceptQueryText(ReportObject* control, char* text, int16_t column, int32_t row);
