// The current row of a control as its interface reports it.
#pragma once

#include <cstdint>

struct ReportObject;

// The control's current row counted from 1, or 0 when it has none.
int32_t gfApiGetRow(const ReportObject* report);
