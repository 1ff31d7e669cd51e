// Cells of n-up reports (several rows in one detail band): the mapping
// between a displayed cell (row of the first of its rows, index into the
// table's display-column array) and the real row and column it shows.
#pragma once

#include <cstdint>

struct ReportObject;

// With rows per detail of 2 or more and a displayed column other than -1, the
// displayed column's object gives the real column (its column id) and the
// real row (row plus the object's row in detail); otherwise row and column
// are handed through.
void gfModelNupToRealCell(const ReportObject* report, int32_t row, int16_t displayedColumn, int32_t* realRow,
                          int16_t* realColumn);

// The inverse: with rows per detail n > 1 and a column other than -1 the
// displayed row is row - (row mod n) and the displayed column the first
// display-column entry whose row in detail is row mod n and whose column id
// is `column`; returns 1 when such an entry exists, 0 when not. Otherwise
// row and column are handed through and 1 returned.
int gfModelRealToNupCell(const ReportObject* report, int32_t row, int16_t column, int32_t* displayedRow,
                         int16_t* displayedColumn);
