// The control's column services that Modify asks for when it takes columns
// and column objects away: a column's code table freed and a column
// object's tab sequence set (the tab-walk list sorted again).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;


// Frees the code table of column `column` (1 .. slot count - 1) of the
// window's report and clears the column's link to it. Nothing for a window
// without a report or a column outside the table.
void gfApiClearCodeTable(HWND window, int16_t column);

// Gives `object` (a column object of the window's report showing column
// `column`, or null for that column's own object) the tab sequence
// `sequence`, 0 meaning no tab stop (32766), and sorts the column-object
// array again. 0 when done, -2 for a column outside the table or without an
// object.
int gfApiSetTabOrder(HWND window, int16_t column, int16_t sequence, ObjectRecord* object);

// The same for a report with or without a window: `object` (a column
// object) takes `sequence`, 0 meaning no tab stop, and the column-object
// array is sorted again. Nothing for an object that is no column object.
void gfColumnSetTabSequence(ReportObject* report, ObjectRecord* object, int16_t sequence);
