// Bits of a report control's window style (the low word holds the control's
// own options; the ReportObject keeps the style as the window was created
// with it) that code outside the control window reads.
#pragma once

#include <cstdint>

// The control serves as the drop-down child report of another control's
// column; its window carries the owner's window in the property "gfprop".
// Such a control shows no message boxes of its own.
constexpr uint32_t GFCS_DROPDOWN_CHILD = 0x0010;

// The control leaves print margins out of print jobs and shows no preview
// rulers.
constexpr uint32_t GFCS_NO_PRINT_MARGINS = 0x0100;
