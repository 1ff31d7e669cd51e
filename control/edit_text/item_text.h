// The current item's text for its edit, in its least form: the item as the
// window-handle API reads it, until item edit texts are built.
#pragma once

struct ReportObject;

// A pool string (the caller frees it) with the current item's text, empty
// for a null item; null without a current cell.
char* gfEditItemText(ReportObject* control);
