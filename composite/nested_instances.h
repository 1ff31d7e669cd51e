// The per-row child instances of one nested report object, reset when the
// object goes away or its band's nested reports are numbered again.
#pragma once

struct ObjectRecord;
struct ReportObject;

// Frees, for every primary row of `report`, the child states the row holds
// for `object` (a nested report object) and for the nested reports after it
// in its band, whose numbers change with it; child instances are destroyed
// with their windows. The next layout makes the states again. `clear` is
// accepted for the callers that reset and those that clear: both free.
void gfObjResetNestedInstances(ReportObject* report, ObjectRecord* object, int clear);
