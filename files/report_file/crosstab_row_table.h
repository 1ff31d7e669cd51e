// The rows a crosstab report loads are its source rows, whose columns are
// the stream's own: they go into a table made from the stream's column
// descriptors, and the crosstab shown is computed from them.
#pragma once

#include <cstdint>

#include "files/report_file/row_data_stream.h"

struct ReportObject;
struct TableRecord;

// True when a row stream read into `report` takes a table of its own: a
// crosstab report that is not loading only, and whose table is not the
// crosstab's saved source table (a caller that installed that table reads
// the source rows back into it).
bool rfCrosstabTakesStreamTable(const ReportObject* report);

// A new table in the report's pool with one column per descriptor after
// the row-status entry: name, byte length, type and decimal places from
// the descriptor, none of them updatable. It shares the connection fields,
// argument declarations and database block of the report's table and has
// a copy of its select text. Null when the pool is exhausted.
TableRecord* rfCrosstabStreamTable(ReportObject* report, const RowColumnDescriptor* descriptors, int16_t count);

// Frees `table`, a table of the report's that is not its current one, with
// its rows and texts.
void rfFreeOtherTable(ReportObject* report, TableRecord* table);

// The report's table holds the source rows just loaded into `loaded`:
// computes the crosstab shown in place of `display` (the table the report
// showed before). The source an earlier calculation kept is freed: when the
// calculation does not take `loaded` as the source table (no rows, no
// crosstab definition, or one that does not compile), `loaded` takes its
// place all the same. Without an earlier source, a `loaded` that the
// calculation neither keeps nor shows is freed. The calculation's result
// bits.
int rfComputeLoadedCrosstab(ReportObject* report, TableRecord* loaded, TableRecord* display);
