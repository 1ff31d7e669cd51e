// Merging the criteria condition and the sort list into a select
// statement: plain SQL gains a where condition (ANDed to one it has) and an
// order by list (in place of one it has); a statement in the graphic select
// syntax gains WHERE( ) and ORDER( ) clauses.
#pragma once

struct ReportObject;

// A new text in the control's pool: `text` with the criteria condition
// merged in, or a copy of `text` when there is no condition.
char* gfQueryMergeWhere(ReportObject* control, const char* text);

// A new text in the control's pool: `text` with the sort list merged in, or
// a copy of `text` when there is no sort list.
char* gfQueryMergeOrder(ReportObject* control, const char* text);

// The position just after the nested select that begins at `text`: after
// the parenthesis that closes the first one, counting parentheses outside
// single-quoted text (two single quotes count as one inside it); the end of
// the text when it never closes.
const char* gfQueryNestEnd(const char* text);
