// Text builders shared by Describe and the source writer: quoting a text
// for the report syntax, the code table of a column as one text, and the
// argument list of a nested report.
#pragma once

#include <cstdint>

struct DescribeContext;
struct NestedReportObject;

// A new copy of `text` in the context's heap, under its mark, with a tilde
// before every double quote, backslash and tilde, so that the copy can stand
// between double quotes in report source; a null text gives an empty copy.
// The caller frees it with shPoolFree. Null only when memory failed.
char* gfPropEscapeText(DescribeContext* context, const char* text);

// The number of times `character` occurs in `text` (0 for a null text).
uint32_t gfPropCountChar(const char* text, char character);

// The code table of column `columnNumber` (1-based) of the context's report
// as one text: items separated by "/", each a display value, a TAB and a
// data value (the display value when the item has none), a "/" inside a
// value doubled. Once the column's code table is built the text is made
// from its items; before that it is a copy of the values text the table is
// built from, which has that form already. The text is in the context's
// heap under its mark, unescaped: a caller that puts it between quotes
// passes it through gfPropEscapeText. Null when the report has no such
// column or the column has no code table or an empty one. The caller frees
// it with shPoolFree.
char* gfPropCodeTableText(DescribeContext* context, int16_t columnNumber);

// Appends the nest arguments of `object` to the context's answer, with no
// separator before them: "(", then per argument "(", its source text
// between double quotes and ")", the items separated by ",", then ")"; a
// single "?" when the object has none. The source texts are escaped as
// gfPropEscapeText does, so that the list reads back as report source: an
// argument holding a double quote would otherwise end its text early. The
// source writer and Describe both write the list through this routine.
void gfPropNestArgumentsText(DescribeContext* context, const NestedReportObject* object);

// Appends `text` to the context's answer, growing it in the owner report's
// heap under the owner's tag. A null text appends nothing.
void gfPropAppendAnswer(DescribeContext* context, const char* text);
