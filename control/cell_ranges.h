// The control's selected cell ranges, kept as their text: ranges of
// "first row/last row/column name[/column name...]" (rows from 1) joined
// by ";".
#pragma once

struct ReportObject;

// Makes `text` (null or empty: nothing) the selection, copied into the
// report's pool.
void gfSelSetRanges(ReportObject* report, const char* text);

// The selection text; the empty text when nothing is selected.
const char* gfSelSelectedText(const ReportObject* report);
