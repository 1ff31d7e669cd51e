// The text of a control's in-place edit, as the expression function GETTEXT
// reads it.
#pragma once

struct ReportObject;

// A copy of the text in the control's in-place edit, in the report's pool
// (the caller frees it), or null while no edit is open.
char* gfEditGetText(ReportObject* report);
