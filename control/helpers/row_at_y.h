// Which row a window y position falls on.
#pragma once

#include <cstdint>

struct ReportObject;

// The row (from 0) at client y `y`: the first visible row above the client
// area or over the header, the last visible row below it or over the footer;
// in the detail area the lowest visible row whose top is not below y (group
// bands between rows belong to the row above them). Below the last row only
// the summary band still counts, as the last row. -1 without rows, and below
// the last row and its summary.
int32_t gfRowAtY(ReportObject* report, int32_t y);
