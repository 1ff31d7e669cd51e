// The SQL text scanners the engine itself uses: the tables of a FROM list,
// the n-th select item, a keyword in plain text, the place where query
// criteria go, and the parts of a dotted name. Each reads the request text
// of a database-interface block and leaves its result, and any rejection
// (error 999 with the offending word's position and length), in the block;
// results are pieces of the block's heap under its default tag.
#pragma once

#include <vector>

#include "data/dbi/dbi_block.h"
#include "data/sql/sql_scan_records.h"

// The tables of the request text's FROM list as an ShList of ScanTableEntry
// in the result field; answers 1 when a table had an alias, else 0. A driver
// that answers command 189 with a list of its own has that list left as the
// result, and the scan answers the length field. Without request text, or
// when the text has no FROM at depth 0, the result is 0. A table the driver
// does not take as a plain name ends the scan with result and answer 0 (no
// error; the word after the name is marked). A word of the driver's list
// 191, an alias that cannot be read, or a name longer than its field reject
// the text: error 999, the partial list freed, the word marked.
int gfSqlScanFromList(DbiBlock* block);

// An item of a select list: its text (after "as" for an aliased
// expression), whether it is an expression, a star item, and whether it
// holds a single quote.
struct SqlSelectListItem {
  const char* begin;
  const char* end;
  bool expression;
  bool star;
  bool quoted;
};

// The items of the select list of `text` (after "select", "distinct" and
// "all"); false when the text has no select list before a FROM or INTO.
bool sqlWalkSelectList(const char* text, std::vector<SqlSelectListItem>& items);

// The n-th select item (n in the length field, from 1) as a heap copy in the
// result field, trailing blanks dropped; an expression item with "as" gives
// its alias. 0 when the list is shorter, when the text has no select list, or
// when an item before or at n is a bare star or "table.*".
void gfSqlSelectItem(DbiBlock* block);

// 1 when `word` stands in plain text of the request text (at any depth),
// with its offset and length in the position and length fields; else 0 and
// both fields cleared.
int gfSqlFindWord(DbiBlock* block, const char* word);

// Points the result field into the request text where query criteria go: at
// "where"; without it at the earlier of "group" and "having", else at
// "order"; 0 when none is there or there is no text.
void gfSqlCriteriaPoint(DbiBlock* block);

// Reads the dotted name at the record's text position into its column,
// table and owner (table and owner in table mode), up to five parts; parts
// the driver does not take as plain names (command 19) set the special flag
// and leave the parts unassigned. An empty owner becomes the block's log-on
// name. Answers the position after the name and its blanks, also left in
// the record; null, with error 999 and the part marked, when a part is
// longer than a name field.
const char* gfSqlParseQualifiedName(DbiBlock* block, QualifiedNameRecord* record);
