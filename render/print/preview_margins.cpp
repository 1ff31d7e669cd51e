// Hit testing the preview's margin markers.
#include "render/print/preview_margins.h"

HCURSOR gfPrintPreviewHitTest(ReportObject*, POINT) { return 0; }
