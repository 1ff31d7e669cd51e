// The drop-down list of the current cell: filling it from a code table,
// counting its entries and selecting the entry that shows a text.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct CodeTable;
struct ReportObject;

// Hides `list` unless a drop-down is marked open (then only the mark is
// cleared), and adds each entry of `table` from `first` on (0 empties the
// list first) whose display text, and whose data value when it has one,
// no earlier entry has. Returns the list's reply to sorting.
LRESULT gfEditFillList(ReportObject* report, const CodeTable* table, HWND list, int first);

// The window the current cell drops down (the sort row's list on the query
// sort row), or 0.
HWND gfEditCurrentDropDown(ReportObject* report);

// Hides the current drop-down list unless a drop-down is marked open, and
// returns its entry count (0 without a list).
int gfEditDropDownCount(ReportObject* report);

// Hides the current list unless it shows all the time or is marked open,
// clears the open mark and selects the entry equal to `text`: 1 when there
// is one, else 0.
int16_t gfEditDropDownSelectText(ReportObject* report, const char* text);
