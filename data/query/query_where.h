// Turning the criteria into SQL: the condition (criteria in a row ANDed,
// rows ORed, every criterion parenthesized) and the sort list, written as
// plain SQL or as WHERE( ) and ORDER( ) clauses of the graphic select
// syntax. Values never enter the text unquoted: strings are SQL string
// literals with their quotes doubled, dates the database's literals, and
// numbers were checked as numbers when they were typed.
#pragma once

#include <string>

struct ReportObject;

// True when `text` is in the graphic select syntax (begins "ZTSELECT", any
// case, after blanks).
bool gfQueryIsGraphic(const char* text);

// The criteria condition as a new text in the control's pool, or null when
// the table has no criteria block, no database-interface block, or no
// criterion.
char* gfQueryWhere(ReportObject* control);

// The sort list of the sort row as a new text in the control's pool, or
// null without a criteria block, without the query-sort flag, without a
// database-interface block or without a sorted column.
char* gfQueryOrder(ReportObject* control);

// `text` with a "~" put before every double quote and every "~", so that it
// can stand inside a quoted text of the graphic syntax.
std::string gfQueryEscapeGraphic(const std::string& text);

// Closes a graphic clause inside its quoted value: the text is cut at its
// last double quote (which goes with whatever follows it), then ")" and a
// double quote are appended.
void gfQueryCloseGroup(std::string& text);

// Appends the database name `dbName` with each dotted part quoted for the
// database (the plain part when the driver does not quote).
void gfQueryAppendDbName(ReportObject* control, std::string& text, const char* dbName);

// The select-list expression `expression` read as a dotted name and written
// back as owner, table and column (owner only when the expression holds two
// points); the expression itself when the name reader cannot take it.
std::string gfQueryQualifyName(ReportObject* control, const char* expression);
