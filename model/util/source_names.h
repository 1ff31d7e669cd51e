// The crosstab source names applied to a report's table: the columns of a
// crosstab report take the names its definition gives them.
#pragma once

struct ReportObject;

// Renames the table's columns after the crosstab source names
// (gfModelCrosstabSourceNames) when there are exactly as many names as
// columns, freeing the old names, and renames the columns in the texts of
// the values compiled so far (gfModelRenameColumnsInValues); otherwise
// nothing changes.
void gfModelApplySourceNames(ReportObject* report);
