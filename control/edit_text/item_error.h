// The item-error path of accepting edited text: a text that failed its
// column's type, code table, required option or validation rule is offered
// to the host as GFN_ITEMERROR, or shown to the person in a message box.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// Results of gfEditItemError.
constexpr int16_t GF_ITEMERROR_REFUSE = 0;        // the message was shown; the cell must not be left
constexpr int16_t GF_ITEMERROR_HOST_REFUSE = 1;   // the host refused; the cell must not be left
constexpr int16_t GF_ITEMERROR_ACCEPT = 2;        // the host takes the value anyway
constexpr int16_t GF_ITEMERROR_DROP = 3;          // the value is dropped quietly; the cell may be left

// Reports that `text` (a pool string of the control, or null for the null
// value) failed for table column `columnNumber` of primary row `row` (from
// 0), shown by `column`; `required` is nonzero for a required column left
// null. When the host asked for GFN_ITEMERROR it hears it (argument 1 the
// row from 1, 2 the object's event name, 3 the text) and its reply 1, 2 or
// 3 is the result. Otherwise, unless the control shows no message boxes,
// the person sees the column's validation message (evaluated for the row),
// or "Value required for this item." for a required failure, or "Item '%s'
// does not pass validation test." with the text cut to 80 characters; in
// query mode "Specified criteria is invalid.". The result is then
// GF_ITEMERROR_REFUSE. The text is freed except for GF_ITEMERROR_ACCEPT.
// When the host destroyed the control meanwhile, the call unwinds to the
// catch point the control had (code GF_UNWIND_CONTROL_GONE), or returns
// GF_ITEMERROR_REFUSE without touching the record when it had none.
int16_t gfEditItemError(ReportObject* control, char* text, ObjectRecord* column, int32_t row, int16_t columnNumber,
                        int16_t required);
