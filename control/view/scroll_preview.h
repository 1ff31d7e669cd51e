// Vertical scrolling over the stacked pages of print preview, with the page
// indicator shown while the thumb is dragged.
#pragma once

#include <cstdint>

struct ReportObject;

// The text of the page indicator for page `number` (from 1).
constexpr char kPageTipFormat[] = "Page: %ld";

// WM_VSCROLL in print preview (see gfScrollMessage). Returns 0.
int32_t gfScrollPreview(ReportObject* report, int32_t position, int code);
