// Scrolling the control from inside the engine. The engine scrolls only to
// bring a row back to the top of the view after the rows were regrouped
// (scroll code 1000), so that is the one code handled here until the row
// view takes the scroll bar messages.
#pragma once

#include <cstdint>

struct ReportObject;

// Scroll code: make the given row the first visible row.
constexpr int GF_SCROLL_TO_ROW = 1000;

// With `code` GF_SCROLL_TO_ROW: scrolls vertically so that primary row
// `row` is the first visible row (as far as the scroll range allows), then
// recomputes the visible rows and the scroll bar. Any other code, a row
// outside the buffer or a report without a table changes nothing. `bar` is
// unused (0 at every caller).
void gfScrollMessage(ReportObject* report, int bar, int32_t row, int code);
