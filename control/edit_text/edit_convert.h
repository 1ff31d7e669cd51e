// Turning a text typed or brought into a cell into the value its column
// stores: the type test, the code-table and required tests of the column's
// edit, the column's validation rule, the item-error path for whatever
// fails, and the comparison with the value already stored. Every path that
// takes text into a row calls it.
#pragma once

#include <cstdint>

struct ReportObject;

// Converts `text` (a pool string of the control's, owned by this routine
// from the call on; null for the null value) for table column `column` of
// primary row `row` (from 0). `slot` is the column's edit slot, -1 for
// none; only with a slot do the edit's validate-code option and the
// required option apply. A text that fails goes through gfEditItemError:
// its results 0 and 1 refuse (`*ok` 0), 3 drops the text (`*ok` 1), 2 goes
// on as if nothing failed. Returns a new typed value in the control's pool
// (the text itself for a string column) when the text converts and
// differs from the stored value; null when it equals the stored value, is
// null, is dropped or is refused. `*ok` is 0 only when the text was
// refused. Every text not handed back is freed.
void* gfEditConvertText(ReportObject* control, char* text, int32_t row, int16_t column, int16_t slot, int16_t* ok);
