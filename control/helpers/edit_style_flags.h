// Which edit a cell uses: the edit-style flags of a column as the control
// sees them, which query mode overrides for its criteria and its sort row.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// The style query mode gives a criteria cell: an edit with autohscroll.
constexpr uint32_t GF_QUERY_CRITERIA_STYLE = 0x08000001;
// The style of the sort row's current cell (a drop-down list) and of its
// other cells (a display-only edit).
constexpr uint32_t GF_QUERY_SORT_STYLE = 0x00000002;
constexpr uint32_t GF_QUERY_SORT_OTHER_STYLE = 0x00200000;

// The edit-style flags of `object` in query mode: 0 for no object, the
// drop-down list style on the query sort row, the criteria style for a
// column whose criteria override its edit style, else the column's own.
uint32_t gfEditColumnStyle(const ReportObject* report, const ObjectRecord* object);

// The flags for column `columnNumber` of `row` (from 0), as painting and
// export see them: the column's own flags, except in query mode on the sort
// row (the drop-down list style for the current column, the display-only
// style for the others) and for a column whose criteria override its edit
// style on any other row (the criteria style).
uint32_t gfEditSlotFlags(const ReportObject* report, int32_t row, int16_t columnNumber, const ObjectRecord* object);

// True when the query edit serves the cell: for a column whose criteria
// override its edit style, and for any object on the query sort row.
bool gfEditUsesQueryEdit(const ReportObject* report, const ObjectRecord* object);
