// A crosstab generated again from its saved source rows after a Modify of
// its source report asked for it.
#pragma once

struct ReportObject;

// Reads the crosstab's source rows back from its source-data file and
// computes the crosstab from them in place of the table it shows, then
// sorts, filters, recomputes its aggregates and, when the report needs
// them, its groups and layout. While the rows are read the crosstab's
// groups and aggregate lists are set aside and it is loading only; the
// host hears "Reading data." before and "Ready" after a failed read. A
// crosstab without saved source rows, or whose rows cannot be read, keeps
// the table it shows. True when the crosstab was computed again.
bool gfModRegenerateCrosstab(ReportObject* crosstab);
