// The readers behind the control's private messages that hand out its
// child windows, its graphs and its retrieve statement.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// The window behind the object named `name`: for a column with the
// drop-down child report style, the child report's window; for a nested
// report object of a composite report, the window of its instance for
// parent row 0, unless that instance is itself composite. Else 0.
//
// Only the nested case could change data: a report without rows would
// need an empty row before an instance can be made for it. Making missing
// instances belongs to the nested-instance code, so this getter never does
// it: without an instance for row 0 the answer is 0 and the rows stay as
// they are. A drop-down child's window comes from the column's edit slot,
// which the control does not keep yet, so that case answers 0 for now.
HWND gfApiGetChild(ReportObject* report, const char* name);

// The graph of the graph object named `name`, or null when the object is
// no graph object or holds no graph. Graph objects keep no graph of their
// own until the graph model is built, so the answer is null for now.
void* gfApiGetGraphObject(ReportObject* report, const char* name);

// The table's retrieve statement as text: for a table retrieved by a
// statement and a non-null `out`, *out receives the statement (a piece of
// the report's pool; a graphic select, "ZTSELECT" in any case, converted to
// SQL for the table's database when it has a transaction) and the result is
// 0. Otherwise *out (when given) is set to null and the result is -1.
int32_t gfWinGetSqlSelect(ReportObject* report, char** out);
