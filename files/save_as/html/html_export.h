// The report as an HTML table: a title and a style block of CSS classes,
// then a table laid out after the report's processing style (the grid's
// columns, the freeform report's objects grouped by position, or the plain
// table of the rows' items), each cell holding what the report shows.
// Save-As type 14 writes it to a file; Describe's DATA.HTMLTABLE and
// HTMLTABLE.STYLESHEET answer with its two texts.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_buffer.h"

struct ReportObject;

// Appends to `style` "<title>" with the report's title, "</title>" and the
// style element with one class per distinct cell style, and to `table` the
// table, both growing in `heap` under `tag`; the caller frees them. Every
// text that comes from the report or its rows is escaped, so the page holds
// no markup but the export's own. The evaluation row is restored at the end.
void gfExportHtml(ReportObject* report, PoolHeap* heap, uint32_t tag, TextBuffer* style, TextBuffer* table);

// Save-As type 14: writes the style text and then the table text to
// `fileName`, nothing before, between or after them. Returns the primary
// row count, or -1 when a text is missing, the file cannot be made or a
// write fails; a failed save leaves any file of that name as it was.
int32_t gfSaveAsHtml(ReportObject* report, const char* fileName);
