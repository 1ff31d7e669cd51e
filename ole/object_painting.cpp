// No server instances run yet: there are no sites, no item presentations
// and nothing to release, so the releasing mark is never set.
#include "ole/object_painting.h"

OleSite* ztolePaintObject(ReportObject*, ObjectRecord*, int32_t, const RECT*) { return nullptr; }

void ztolePaintColumnItem(ReportObject*, PaintContext*, int32_t, ObjectRecord*) {}

void ztoleReleaseObjectInstances(ReportObject*, ObjectRecord*, int, int) {}

bool ztoleObjectReleasing(const ObjectRecord*) { return false; }
