// The tab order of a control's columns by window handle: a column's tab
// sequence set, the count of tab stops kept, and the current cell put right
// when its column leaves the tab order or the first column enters it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// Gives column `column` (or `object`, a column object showing it, when not
// null) the tab sequence `sequence`, 0 taking it out of the tab order.
// Returns the previous sequence (0 when it was out of the tab order); 0 for
// a column without an object in the detail band, which is left alone.
// GF_API_BAD_ARGUMENT for a negative sequence or a nested member,
// GF_API_BAD_COLUMN for a crosstab or a column outside the table,
// GF_API_BAD_ROW when an error was thrown on the way.
int16_t gfApiSetTabOrder(HWND window, int16_t column, int16_t sequence, ObjectRecord* object);

// The same for a report with or without a window, as Modify sets a column
// object's tab sequence: `object` takes `sequence`, 0 meaning no tab stop,
// and the tab-walk list is sorted again. Nothing for an object that is no
// column object.
void gfColumnSetTabSequence(ReportObject* report, ObjectRecord* object, int16_t sequence);
