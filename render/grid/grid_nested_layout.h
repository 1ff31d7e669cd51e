// The origin and width of a nested child report inside its parent row: a
// grid or crosstab child lays its columns out on the strips of its top
// control, and composite ancestors widen to hold it.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// For nested report `nestedObject` of `report` and the report's evaluation
// row: the x origin in pixels of its child inside the parent (never less
// than `offset`), kept in the row's nested state; 0 when the row has no
// child. A grid or crosstab child that was placed has its columns laid out
// again on the strips of the top control, the screen's too: the child's
// first strip is what is left of the strip it starts in, and when its first
// column does not fit there the child starts on the next strip. Its tab
// order is left as it is. Its report width then grows by the object's
// border allowance, and every composite ancestor's report width is raised
// to hold the child.
int32_t gfGridNestedLayout(ReportObject* report, ObjectRecord* nestedObject, int32_t offset);
