// The margin markers of the print preview, as the pointer meets them.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// The cursor over a margin marker of the preview at window point `point`,
// with the control's resize mode set to the margin it would drag (11 left,
// 12 right, 13 top, 14 bottom); 0 elsewhere, the mode unchanged. The preview
// draws no margin markers yet, so no point is over one.
HCURSOR gfPrintPreviewHitTest(ReportObject* report, POINT point);
