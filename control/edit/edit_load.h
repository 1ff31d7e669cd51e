// Loading a value into the current cell's edit in the form its edit style
// expects: the text, the display text of a code table, a typed value for an
// edit mask, the matching entry of a drop-down list or row of a drop-down
// child report.
#pragma once

struct ReportObject;

// Puts `text` (a value's canonical text, or null for null) into the current
// cell's edit.
void gfEditLoadValue(ReportObject* report, const char* text);

// Reloads the edit from the current item, which then holds no typed text.
void gfEditRefresh(ReportObject* report);
