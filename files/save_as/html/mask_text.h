// A column value shown through the column's edit mask, without an edit-mask
// window: the text a masked cell shows for its value.
#pragma once

#include <cstdint>

struct ColumnObject;
struct ReportObject;

// Writes into `buffer` (`size` bytes, at least 1) the value of `column` on
// primary row `row` (which must exist) formatted by the column's mask for
// the column's data type; a null value shows the mask's empty form.
void gfExportMaskText(ReportObject* report, ColumnObject* column, int32_t row, char* buffer, int size);
