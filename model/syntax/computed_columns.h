// The link step that turns the computed columns of a report's table into
// compute objects and closes the gaps they leave in the table.
#pragma once

struct CompileContext;

// Every column object that shows a computed column (one with a compiled
// compute expression) is replaced, in its band and in the object name table,
// by a compute object that takes over its links, band, head values, font,
// background, colour, geometry, format, alignment and border, with the
// column's expression and the next computed-field number; computed columns
// are then removed from the table. The columns that remain are numbered
// densely wherever the computed ones stood, and everything that names a
// column by number follows: column and table-blob objects, the key columns,
// the rows of the DATA statement and the column references of every compiled
// value; the expression context is rebuilt for the columns that remain.
// Nothing happens when the table has no computed columns.
void gfSynRemoveComputedColumns(CompileContext* ctx);
