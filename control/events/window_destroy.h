// WM_DESTROY of the report control: the orderly tear-down of everything the
// record holds, ending with the record itself, after which the window has
// no record and every later message goes to DefWindowProc.
#pragma once

struct ReportObject;

// Tears the control down in this order: data sharing switched off, a
// composite report's nested rows freed, the timers killed, an on-demand
// fetch ended, the record's cursors, indicator bitmap and brush destroyed,
// its temporary file deleted, the query-mode windows and the crosstab's
// inner control destroyed (each only while still a window), the report's
// OLE objects closed, window long 0 cleared and the tag's first byte
// overwritten with 'x', the paint caches, graphs and band regions freed,
// the "gfprop" property of a drop-down child removed, and last the record's
// pool heap destroyed, which frees the record. `report` is gone afterwards.
void gfWinDestroy(ReportObject* report);
