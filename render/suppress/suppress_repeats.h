// Leaving repeated values blank: for one detail row, which objects of the
// report's suppress list show the same value as in the row above, so that
// the painters skip them and the grid lines leave a gap under them.
#pragma once

#include <cstdint>

struct ReportObject;

// The suppressed mark in an object's flag word: set, the object is not
// painted for the row examined last.
constexpr uint16_t OBJFLAG_SUPPRESSED = 0x8000;

// Sets or clears the suppressed mark of every object of the suppress list
// for primary row `row`. An object is suppressed only when it and every
// object before it in the list repeat the previous row's value; the first
// row shown, a row that starts a group (outside a crosstab) and the first
// row of a page in a later newspaper column show everything. Two null
// values repeat; a null beside a value differs. Objects that are neither
// columns nor computed fields follow the objects before them. evalRow is as
// it was on entry.
void tblSuppressRepeats(ReportObject* report, int32_t row);

// Resolves the report's suppress names (separated by TAB) to the objects of
// the detail band with those names, in the order given, ignoring case;
// names with no such object are left out. Replaces an earlier list.
void gfSuppressLinkList(ReportObject* report);
