// The report's sparse columns: the objects whose repeated values are shown
// only where they change.
#pragma once

struct ReportObject;

// Resolves the sparse names text (names or column numbers separated by
// tabs) into the sparse object array, replacing the old one: a part that
// begins with a digit names a table column by number and gives its object;
// any other part names an object. Parts that name nothing add nothing.
void gfCtlResolveSparse(ReportObject* report);
