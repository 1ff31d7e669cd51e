// Fixing a position or size attribute of an object to a constant, as a drag
// that moves or resizes the object does.
#pragma once

#include <cstdint>

struct CompiledExpr;
struct ReportObject;

// Replaces the integer attribute `*attribute` by a new constant attribute in
// the report's pool: the same root type and axis, with `value` as its value
// and its source text, and no expression. The old attribute is left alone,
// as other objects may share it. Nothing changes for an attribute that is
// not an integer attribute, or when memory fails; returns whether it changed.
bool gfCtlNewConstAttr(ReportObject* report, CompiledExpr** attribute, int32_t value);
