// Small questions about the control's current item (the column object at
// the current tab position, on the current row plus its copy index): its
// edit slot, its text limit, its code table and its font. Each answers 0
// (or null) when there is no current column or the tab order is empty.
#pragma once

#include <cstdint>

struct CodeTable;
struct FontSpec;
struct ReportObject;

// The index of the current column's edit slot in the control's slot table;
// -1 when the column has none.
int16_t gfCurItemSlot(ReportObject* control);

// The current column's text limit (edit.limit, ddlb.limit or ddgf.limit;
// 0 for no limit and for the other edit styles).
int16_t gfCurItemLimit(ReportObject* control);

// The code table of the current column's table column, built on first use;
// null when it has none.
CodeTable* gfCurItemCodeTable(ReportObject* control);

// The current column object's font record.
FontSpec* gfCurItemFont(ReportObject* control);

// Whether the current item is primary row `row` (from 0, the current row
// plus the column's copy index) of table column `column`.
bool gfCurItemIs(const ReportObject* control, int32_t row, int16_t column);
