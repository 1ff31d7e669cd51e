// Modify: the write half of the property interface. A caller hands a
// control a text of statements such as
//   title.text='Total' gridform.color=255 gridform.print.copies=2
// and the statements change the live report one after another.
//
// The first statement that fails stops the run; the statements before it
// stay applied, and so do the changes the failing statement made before it
// failed. The work the statements ask for (layout, grid columns, scroll
// bars) runs once after the last one, and the window is repainted.
//
// Report properties follow two rules for bad values. Most properties fail
// the statement on a value that does not parse or lies outside its range.
// The print, label, scroll, query, table and HTML table properties of the
// second family (gridform.print.copies, gridform.label.width,
// gridform.zoom, ...) take an integer outside their range from the text and
// keep their old value, and the statement succeeds: gridform.print.copies=-1
// reports success and leaves the copies as they were. Callers that must
// know whether such a value was taken read it back with Describe.
#pragma once

#include "platform/win_types.h"

// Applies `text` to the report of `window`. Null when every statement was
// applied; otherwise the error text "Line %d  Column %d: incorrect syntax."
// with the position where reading stopped, in the report's heap; the caller
// frees it with gfModFreeResult. A window without a report answers the same
// text with line 0 and column 0 (nothing was read), which gfModFreeResult
// accepts too. A nested child whose context for its parent row cannot be
// entered answers null and changes nothing.
char* gfModify(HWND window, const char* text);

// The error text answered for a window without a report.
extern const char gfModNoReportError[];
