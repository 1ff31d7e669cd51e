// The set-up that follows every build of a control's report: at creation and
// on GFM_REBUILD.
#pragma once

#include <cstdint>

struct ReportObject;

// Makes the control ready for a freshly built (or rebuilt) report: a new
// object-name table holding every named object (names lower-cased in
// place), the sparse and tab-walk lists, a fresh column-object array, no
// current row, column or visible rows, the grid column table, and the
// default title "Zanthor OCX Gridform" for a report with an owner context
// and no title. An object-name table of an earlier build is destroyed first
// and the column-object and tab-stop counts start again from 0. Returns 1.
int gfLayoutAfterBuild(ReportObject* report);

// Visits every object of every band (background, the header levels from the
// first, detail, footer, summary, foreground, then each group's header and
// trailer): lower-cases each name in place and enters it into the report's
// object-name table. Returns the number of column objects met.
int32_t gfLayoutIndexBandObjects(ReportObject* report);
