// Look-ups between a drop-down child report column and its child control:
// the child row whose display or data column holds a value, accepted
// display text turned into the data value, and the incremental selection
// while the user types. Typed and stored text reaches the child's find
// expressions only escaped, so that every character stands for itself.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

struct ColumnObject;
struct ReportObject;

// The window property of a drop-down child window naming the column (its
// TableColumn index in the parent) whose drop-down it is.
constexpr char kDropDownColumnProperty[] = "gfddcol";

// The 1-based row of the child whose display column (`byDisplay`) or data
// column equals `text`; 0 when none, when the column is unknown or when the
// text is no valid value of the column's type; a negative search result is
// passed on.
int32_t gfDdgfFindRow(HWND childWindow, const char* text, const ColumnObject* column, int byDisplay);

// Linear scan of the child's primary rows for the first whose column
// `column` equals `text` by the column's type (numbers as doubles, dates as
// date-time values; a null value matches only an empty text). Row + 1, or 0.
int32_t gfDdgfScanForValue(HWND childWindow, const char* text, int16_t column);

// Accepted text of a drop-down child cell: freed and replaced by a pool copy
// (parent's pool) of the matching child row's data value, null for a null
// data value, or returned unchanged when no row matches or the read fails.
char* gfDdgfDisplayToData(ReportObject* parent, HWND childWindow, const ColumnObject* column, char* text);

// The find expression that matches `value` in column `name`: isNull(name)
// for an empty value, name="value" for a string column, name=value else;
// quotes and tildes in the value are escaped for the expression language.
std::string gfDdgfFindExpression(const char* name, uint8_t type, const char* value);

// The expression that matches rows whose column `name` starts with `typed`
// ignoring case: match(upper(name), '^TYPED'), with string() around a
// column that is no string column. Every character of the typed text is
// upper-cased and escaped, first for the pattern matcher, then for the
// expression's quoted text.
std::string gfDdgfPrefixExpression(const char* name, bool stringColumn, const char* typed);

// Incremental selection in the child while the user types `typed`: from the
// row after the current one (a single character) or the current row, on to
// the end and then from the top; the found row becomes the child's current
// row and its display text the text of the parent's edit window. 1 when a
// row was found.
int gfDdgfAutoSelect(HWND childWindow, ReportObject* parent, const char* typed);

// The first child row whose display value starts with `text` ignoring case;
// 0 when none.
int32_t gfDdgfFindPrefix(HWND childWindow, ReportObject* parent, const char* text);

// Formats item (`row` from 0, `column`) of `report` of data type `type` with
// the column object's display format into `out` (`size` bytes); non-zero
// when the type has a formatter.
int gfDdgfFormatDisplay(ReportObject* report, int32_t row, int16_t column, uint8_t type,
                        const ColumnObject* columnObject, char* out, int size);

// The display text of a drop-down child cell (`row` from 0) for painting and
// export: "" for a null item; the child's display value of the row whose
// data column holds the item's value (formatted with the column's display
// format when `useFormat`); else the parent's own value, formatted when
// `useFormat`, else its edit text. Returns 0.
int gfDdgfDisplayValue(ReportObject* parent, HWND childWindow, char* out, int size, int32_t row,
                       const ColumnObject* column, int useFormat);
