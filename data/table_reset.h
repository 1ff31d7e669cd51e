// Resetting a control to an empty report: all rows dropped, the data
// generation raised, and the window brought back to its first row.
#pragma once

struct ReportObject;

// Drops every row of the control (leaving query mode around the work when
// the control is in it), raises the data generation counter, recomputes the
// aggregates, and scrolls, recomputes and repaints the window. Returns 1.
int tblReset(ReportObject* report);
