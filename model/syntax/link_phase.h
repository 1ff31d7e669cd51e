// The link phase that ends a successful compile: what stayed open while the
// statements were read in order is resolved now that the whole source is
// known.
#pragma once

struct CompileContext;

// Applies the crosstab source names, numbers the groups, compiles the band
// values still pending, compiles again every value that could not be
// compiled when it was read (copying the result over its placeholder, pass
// after pass while a pass resolves any), types late formats, parses the
// group and table sorts kept as text, moves the OLE client texts into the
// table, and measures the screen again and builds the grid column table for
// grid and crosstab reports. A value or sort that still does not compile is
// a syntax error at the place it was read. Returns 0, or 1 after recording
// an error.
int gfLinkCompiledReport(CompileContext* ctx);
