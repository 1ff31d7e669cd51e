// Describe requests: the read half of the property interface. A caller
// hands a control a request such as
//   gridform.units dept_id.x #3.edit.style evaluate('count(dept_id for all)', 1)
// and gets back one text holding the answer to every item.
//
// The answer: the answers of the items in order, parted by one line feed,
// with nothing after the last. "?" answers an attribute that exists but has
// no value here. "!" marks the item that failed: it follows the text built
// so far directly, with no line feed before it, and no item after it is
// read.
//
// Each answer is preceded by its line feed only when the text built so far
// is not empty. An empty answer ("", such as that of gridform.sparse on a
// report without sparse columns) therefore keeps its line once some text
// stands before it, but adds nothing at all when it comes first: the
// answers of "gridform.sparse gridform.units" are the one line "1", not an
// empty line and "1". A caller that splits a many-item answer at its line
// feeds and counts lines must therefore put first an item whose answer is
// never empty (gridform.name, for one), or ask one item a request.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// The answer to `request` for the control of `window`: a NUL-terminated text
// in the control's report heap that the caller frees with gfModFreeResult,
// the empty text when no item wrote anything. Null when the window carries
// no report, or when it is a nested child whose context for its parent row
// cannot be entered.
char* gfDescribe(HWND window, const char* request);

// The same for a caller that holds the report itself (no window, no nested
// child handling). `status` is set to 0 when every item answered, 1 when an
// item failed; `object` and `columnNumber` (each may be null) to what the
// last object or column item found.
char* gfDescribeObject(ReportObject* report, const char* request, int16_t* status, ObjectRecord** object,
                       int16_t* columnNumber);
