// Computing aggregate lists over row ranges: the values array of a whole
// list, the group values hung on every row of each group, and the object
// slots a graph, crosstab or OLE object computes over the rows it covers.
#pragma once

#include <cstdint>

struct AggregateList;
struct AggregateValues;
struct EvalContext;
struct GroupRecord;
struct ObjectRecord;
struct ReportObject;

// `values` when its count equals the list's; otherwise the old array is
// freed (gfAggFreeValues) and a zeroed one of the list's count, in the pool
// of `control`, is returned. Null for a null list.
AggregateValues* gfAggValuesMatch(ReportObject* control, const AggregateList* list, AggregateValues* values);

// Computes every slot of `list` over primary rows first .. end - 1 of the
// context's table into `values` (made to match the list first) and returns
// that array: numbers and date-time values in the slot's own piece, strings
// as a RefString holding the array's reference, a cumulative sum in its
// shared holder.
AggregateValues* gfAggComputeList(const EvalContext* ctx, const AggregateList* list, AggregateValues* values,
                                  int32_t first, int32_t end);

// For `group` and every later (inner) group with aggregates: computes the
// group's list over rows startRows[level] .. end - 1 (level being the
// group's position) into the values hung on the start row at that level,
// and hangs the same array on every other row of the range in the control's
// view, each row one holder of it (AggregateValues::shares). An array the
// start row shares with other rows is left to them and a new one computed.
void gfAggComputeGroups(ReportObject* report, GroupRecord* group, int32_t end, const int32_t* startRows);

// Computes the slots of the control's object list that `object` (a graph, a
// crosstab definition or an OLE object) registered, over rows
// first .. end - 1, into the control's object values; nothing for other
// objects or without an object list.
void gfComputeAggregates(ReportObject* report, ObjectRecord* object, int32_t first, int32_t end);
