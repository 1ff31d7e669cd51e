// Nested children are not painted yet.
#include "composite/nested_paint.h"

int gfNestPaintChild(ReportObject*, ObjectRecord*, int32_t, const RECT*, PaintContext*) { return 0; }
