// Paging through print preview: the navigation codes of the current cell
// move through the page table instead, page by page and, on pages printed
// in several parts stacked down (strips), strip by strip; several pages may
// be shown side by side per screen, and a report wider than a page is
// printed in several page columns across.
#pragma once

#include <cstdint>

struct PageRecord;
struct ReportObject;

// Moves the preview by navigation `code` (1..12; `argument` is the row from
// 1 for code 11), then shows the record the code chose, sets the vertical
// scroll box from the record in hand and recomputes the page aggregates
// when the visible rows changed. Returns 1 for codes 3, 4, 12 and any code
// outside 1..12, else 0.
int16_t gfPreviewMoveCursor(ReportObject* report, int16_t code, int32_t argument);

// Steps from `page` by the pages-per-screen count, strip by strip, forward
// or back; returns the record reached, or null at the end of the table.
PageRecord* gfPreviewStepForward(ReportObject* report, PageRecord* page);
PageRecord* gfPreviewStepBack(ReportObject* report, PageRecord* page);

// The screen number (from 1) that shows page `page` (from 1).
int32_t gfPreviewScreenOfPage(const ReportObject* report, int32_t page);

// The first page record of the screen that shows 0-based row `row`, or null
// without a page table.
PageRecord* gfRowPageOfRow(ReportObject* report, int32_t row);
