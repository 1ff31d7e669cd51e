// The group-break pass: where each group level starts and ends among the
// primary rows, the band records hung on the rows at those places, and each
// group's aggregates over its rows.
#pragma once

#include <cstdint>

struct CompiledExpr;
struct EvalContext;
struct ReportObject;

// Compares the value of `expression` at rows `a` and `b` of the context's
// table by its root type: numbers, strings and date, time and datetime
// values in sort order (NULL lowest); boolean and integer roots always
// compare equal; any other root gives -1. Returns -1, 0 or 1.
int gfExprCompareRows(const EvalContext* ctx, int32_t a, int32_t b, const CompiledExpr* expression);

// Recomputes the group breaks of the report's primary rows: a row starts a
// group at the first level (and every inner level) where one of the level's
// break expressions differs from the row before. Gives row 0 a band record
// starting every group and the last row one ending every group, computes
// each group's aggregates when it ends, and with `groupSortFlag` set runs
// the group sort afterwards when a group has sort keys. Nothing without
// rows or groups.
void tblComputeGroupBreaks(ReportObject* report, int groupSortFlag);

// The group breaks (and the group sort) after the rows changed.
void gfRecomputeGroups(ReportObject* report);
