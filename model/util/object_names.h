// Unique names for report objects made without one (by the designer, by
// Modify's CREATE, by the crosstab build).
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// A name "obj_<n>" in the report's heap that is neither an object name nor a
// column name of the report. n starts at *counter (the system's tick count
// when `counter` is null) and grows until the name is free; *counter is
// handed back past the number used. When `object` is given it takes the
// name and is entered in the report's object name table. Null only when
// memory failed.
char* gfLayoutMakeObjectName(ReportObject* report, ObjectRecord* object, uint32_t* counter);
