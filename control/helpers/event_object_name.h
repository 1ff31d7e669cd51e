// The name by which a notification tells the host which object it is about.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// A new text in the report's pool (the sender frees it with the event):
// the object's name. An unnamed object without a column number first gets a
// generated unique name ("obj_" and a number seeded from the tick count)
// that it keeps; an unnamed object with a column number, and no object with
// one, give "#" and the number read as an unsigned 32-bit value; no object
// and column 0 give "gridform". Null only when memory fails.
char* gfEventObjectName(ReportObject* report, ObjectRecord* object, int16_t column);
