// The text a table export writes for an object on the report's evaluation
// row: what the report shows for it (a column's displayed value through its
// edit style, code table, drop-down child report, edit mask or display
// format; a computed field's formatted value; a text's or button's text),
// or its name and expression while the report shows names instead of data.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// The buffer size a cell text is made in: the report's item-text length
// (the longest value its table holds, at least 512 bytes), so that texts
// are cut to one less.
int gfExportItemTextSize(const ReportObject* report);

// Writes the cell text of `object` for the evaluation row into `buffer`
// (`size` bytes, at least 1) and returns the colour the display format chose
// for the value, 0 when it chose none. Kinds without a text give "".
COLORREF gfHtmlObjectText(ReportObject* report, ObjectRecord* object, char* buffer, int size);

// A column object's text for the evaluation row plus its row offset: empty
// outside the primary buffer; the object's name (else its column's database
// name) while names are shown; the criteria text in query mode; else the
// display value its edit-style flags choose. The colour as above.
COLORREF gfHtmlColumnText(ReportObject* report, ObjectRecord* object, char* buffer, int size);

// A computed field's value in its display format, or its expression's text
// while names are shown. The colour as above.
COLORREF gfHtmlComputeText(ReportObject* report, ObjectRecord* object, char* buffer, int size);
