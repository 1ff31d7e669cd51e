// The column table of a described result set: what a crosstab built over the
// report's data source learns of the columns the report's select returns.
#pragma once

#include <cstdint>

struct DbiBlock;
struct ReportObject;
struct TableRecord;

// A new TableRecord in the control's pool with one column per entry of the
// block's description list (a DescribedColumn each): named after the
// crosstab definition's source names when they are as many, else by their
// default names made unique with "_1", "_2", ...; database name, number,
// width (the described length - 1), type and scale from the description. It
// shares the control's database-interface link and retrieval arguments and
// has a copy of its select text; `tableCount` is the number of tables the
// select reads. The caller owns the table and frees it with gfCrossFreeTable.
TableRecord* tblDescribeResultColumns(ReportObject* report, DbiBlock* block, int tableCount);
