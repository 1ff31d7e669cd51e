// What the cursor asks of a candidate cell: the column object at a tab
// position, the n-up copy of the row it shows, and whether it can take the
// cursor.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;
struct TableRecord;

// The column object at tab position `tab` of the table's tab-walk list, or
// null outside the list.
ObjectRecord* gfCursorColumnAt(const TableRecord* table, int32_t tab);

// Which repetition of the row across the detail band `object` shows (0 for
// no object or an object of another kind).
int32_t gfCursorCopyIndex(const ObjectRecord* object);

// The 1-based table column `object` shows, 0 for none.
int16_t gfCursorColumnNumber(const ObjectRecord* object);

// Whether `object` can take the cursor for the report's evalRow: its width
// is above 0, its protect attribute is 0 (or absent) and it is visible.
bool gfCursorTakesCell(ReportObject* report, ObjectRecord* object);

// Whether `object` lies in the detail band and `row`, in a report whose
// rows have heights of their own, has a height of 0 or less, so that the
// whole row is passed over.
bool gfCursorRowHidden(ReportObject* report, const ObjectRecord* object, int32_t row);

// The tab position after `tab` stepping `step` (+1 or -1) with rows of `n`
// across: past the last tab stop it wraps to 0 of row + n, before 0 to the
// last tab stop of row - n.
void gfCursorStepTab(const TableRecord* table, int32_t n, int step, int32_t* row, int32_t* tab);
