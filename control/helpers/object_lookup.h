// Finding a report object by the name a host or a report text gives.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// Names are looked up by at most this many characters; the rest is cut.
constexpr uint32_t GF_LOOKUP_NAME_MAX = 49;

// The object named `name` (any case, cut to GF_LOOKUP_NAME_MAX characters),
// or null; `length` characters of `name` are read (-1: up to its NUL).
ObjectRecord* gfCtlFindObject(ReportObject* report, const char* name, int32_t length = -1);
