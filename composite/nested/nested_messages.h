// The warnings nested reports show when a child cannot be made or fed, and
// the strings they are formatted from.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

struct ReportObject;

constexpr unsigned GF_MSG_NEST_CRITERIA = 14037;   // "Cannot apply criteria to a select ..."
constexpr unsigned GF_MSG_NEST_ARGUMENTS = 14039;  // "Nest arguments are incorrectly specified."
constexpr unsigned GF_MSG_NEST_CROSSTAB = 14105;   // "Crosstab nested report %s has retrieval arguments ..."
constexpr unsigned GF_MSG_NEST_RICH_TEXT = 14106;  // "RTF report %s cannot be used as a nested report."
constexpr unsigned GF_MSG_NEST_RECURSION = 14107;  // "Detected recursion of the nested report %s."
constexpr unsigned GF_MSG_NEST_LOAD = 14108;       // "Load of the nested report %s failed."

extern const StringResource nestStringTable[];
extern const std::size_t nestStringTableCount;

// Shows message `id` formatted with `name` in a task-modal warning box
// captioned with the report's message title (or "Gridform Error"), unless
// `report` shows no message boxes.
void gfNestWarn(ReportObject* report, unsigned id, const char* name);
