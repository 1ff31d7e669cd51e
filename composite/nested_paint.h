// Painting a nested child report inside its parent's rectangle. The child's
// own painting comes with nested layout; until then nothing is painted and
// the caller draws no border either.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// Paints the child of nested report `object` for `parentRow` inside `rect`;
// nonzero when the child was painted.
int gfNestPaintChild(ReportObject* report, ObjectRecord* object, int32_t parentRow, const RECT* rect,
                     PaintContext* paintContext);
