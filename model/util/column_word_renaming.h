// Renaming columns inside the texts of compiled values. A value keeps the
// text it was compiled from, and the source writer writes that text back:
// when the columns are renamed after their values were compiled, the texts
// must name the columns by their new names, or the written source would
// compile to other columns or none.
#pragma once

#include <string>
#include <vector>

struct ReportObject;

// One column's old and new name.
struct ColumnRename {
  std::string from;
  std::string to;
};

// `text` with every word that names a column by an old name (in any case,
// optionally followed by ".original") replaced by its new name. Words in
// quotes, numbers and function names (a word before "(") are kept.
std::string gfModelRenameColumnWords(const std::string& text, const std::vector<ColumnRename>& renames);

// Rewrites the expression texts of every compiled value of the report (list
// items included) with gfModelRenameColumnWords; a value's constant default
// and the texts of constants are kept, and so are values still waiting to
// be compiled, whose texts are to be read against the new names. A value
// shared by several holders is rewritten once; names renamed to themselves
// (in any case) change nothing.
void gfModelRenameColumnsInValues(ReportObject* report, const std::vector<ColumnRename>& renames);
