// The lists of aggregates by range into which linked expressions move their
// aggregates: registration of an aggregate, which gives it its slot.
#pragma once

#include <cstdint>

#include "expr/aggregate_values.h"

// Registers `aggregate` in `list` (null: a new list) and returns the list,
// which may have moved; the aggregate's slot goes to `slot`. The list's
// cumulative flag is set once a CUMSUM is in it. Until the aggregate
// functions exist, equal aggregates are not shared: every aggregate gets a
// slot of its own, whatever `noSharing` says.
AggregateList* gfAggListAdd(ReportObject* report, AggregateList* list, ExprNode* aggregate, int16_t* slot,
                            int noSharing);
