// Turning a text typed or brought into a cell into the value its column
// stores: the type test, the column's validation rule, and the comparison
// with the value already stored, in one routine that every path taking text
// into a row calls. The control's own notifications about refused items and
// its code-table option of the edit are not part of it yet: a refused text
// is simply refused here and the caller decides what the person is told.
#pragma once

#include <cstdint>

struct ReportObject;

// Converts `text` (a pool string of the control's, owned by this routine
// from the call on; null for the null value) for column `column` of primary
// row `row`. Returns a new typed value in the control's pool (the text
// itself for a string column) when the text converts and differs from the
// stored value; null when it equals the stored value, is null or is
// refused. `*ok` is 0 when the text was refused (not of the column's type,
// too long, or failing the validation rule), else 1. `slot` names the
// column's edit, -1 for none. Every text not handed back is freed.
void* gfEditConvertText(ReportObject* control, char* text, int32_t row, int16_t column, int16_t slot, int16_t* ok);
