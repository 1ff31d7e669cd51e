// The group sort: whole groups reordered by their sort keys (which may read
// the group's aggregates), rows keeping their order inside a group.
#pragma once

struct ReportObject;

// Sorts the primary rows so that at every level the groups with sort keys
// follow the order of those keys (descending keys reversed, NULL first,
// ties in their previous order), then recomputes the group breaks and group
// aggregates in the new order. Rows are compared in a single-row context,
// so offset references in sort keys read NULL.
void tblGroupSort(ReportObject* report);
