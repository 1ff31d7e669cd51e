// Page layout: the vertical place of every row of a report (its group
// headers, the row itself and its group trailers), its page and sheet, and
// while printing, previewing or drawing into a metafile the page table, one
// PageRecord a page. Positions are layout pixels of the output device from
// the top of the first page's detail area.
#pragma once

#include <cstdint>

#include "model/records/page_layout_fields.h"
#include "platform/win_types.h"

struct BandRecord;
struct GroupRecord;
struct PaintContext;
struct ReportObject;
struct RowViewState;

// Lays the primary rows out: each row's top and height, its page number
// (stored only by the passes that make a page table, 0 otherwise), its group
// header y, and when printing, previewing or drawing into a metafile a new
// page table. Returns the total height (also kept in layoutHeight for a
// report that is not a nested child). A nested child lays its rows out in
// its top's layout space, from where its parent published the parent row
// (the pageValue fields of the parent's link) and its object's y, pages on
// the top's sheets while the top prints, and returns the height it takes in
// the parent row, its header and footer bands included. `hdc` may be 0: a DC is then taken
// when the detail band autosizes and released before the return. While the
// control's layout is suspended (and no print job runs) only the layout
// pending mark is set and 0 is returned. A detail space of less than one
// pixel counts as one; when printing or previewing it also sets the
// bands-exceed-page mark.
int32_t gfLayoutRecalc(ReportObject* report, HDC hdc);

// The page table being built by one layout: its records and how many are
// allocated, in the report's pool.
struct PageTableBuilder {
  PageRecord* records;
  int32_t count;
  int32_t capacity;
};

// Closes the last record of `table` (its sheet count from `sheetIndex`, its
// number bases passed on) and appends a record for a page that starts at
// `firstRow` and `topY`. Returns the new record, or null when the report is
// neither printing, previewing nor drawing into a metafile.
PageRecord* gfLayoutAppendPage(ReportObject* report, PageTableBuilder* table, int32_t firstRow, int32_t sheetIndex,
                               int32_t topY);

// Closes the last record of `table` with the final sheet index, as the next
// append would.
void gfLayoutClosePage(PageTableBuilder* table, int32_t sheetIndex);

// Sets the report's bands-exceed-page mark when the detail band (or a row
// of `rowHeight` pixels), the group headers, the footer, the first header
// level and the summary need more than `pageHeight` pixels of detail space
// plus the header levels and the footer.
void gfLayoutCheckBandsFit(ReportObject* report, int32_t pageHeight, int32_t rowHeight);

// The heights in pixels of the header bands (headers 1) or trailer bands
// (headers 0) of the groups from `group` to the end of the group chain,
// summed in report units and converted once. 0 for a null group.
int32_t gfLayoutGroupBandsHeight(ReportObject* report, GroupRecord* group, int headers);

// The height in pixels a nested child has inside its parent's band: the
// parent's page space for the detail band (printable height in preview when
// `preview` is set), else the band's own height less the child's header
// levels and footer. 0 for a report that is no nested child.
int32_t gfLayoutNestedSpace(ReportObject* report, int preview);

// Widens reportWidth to the right edge of the widest nested child shown in
// the detail band (x in the parent plus the child's width, in the parent's
// units); keeps the width it had when no child gives one. Nothing unless the
// detail band holds a nested report object.
void gfLayoutReportWidth(ReportObject* report, PaintContext* paintContext);

// Band kinds of gfLayoutBandRect.
constexpr int BANDKIND_HEADER = 1;
constexpr int BANDKIND_FOOTER = 2;
constexpr int BANDKIND_DETAIL = 3;
constexpr int BANDKIND_FOREGROUND = 4;
constexpr int BANDKIND_BACKGROUND = 5;

// Places `band` of kind `kind` on the previewed page: its rectangle (before
// vertical scrolling) and top in the band, and its left- and right-pane clip
// regions made anew, the old ones deleted. Nothing for a null band.
void gfLayoutBandRect(ReportObject* report, int kind, BandRecord* band);

// Places the header levels, the footer, the detail band and the two layer
// bands on the previewed page (gfLayoutBandRect for each, in that order).
void gfLayoutPreviewBandRects(ReportObject* report);

// Whether detail rows have heights of their own: the detail band sizes its
// rows to their contents, or a row height was set (dragged) for some row.
bool gfLayoutRowsVaryInHeight(const ReportObject* report);

// The layout y where the group headers before the row of `view` start, and
// where its group trailers start.
int32_t gfLayoutGroupHeaderY(const RowViewState* view);
int32_t gfLayoutGroupTrailerY(const RowViewState* view);

// The page record that holds primary row `row`, found by binary search of
// the page table; null without a page table or for a row outside it.
const PageRecord* gfLayoutPageOfRow(const ReportObject* report, int32_t row);

// The page record whose detail area holds layout y `y` (the last page
// starting at or above it); null without a page table.
const PageRecord* gfLayoutPageAtY(const ReportObject* report, int32_t y);

// The same for a y in preview pixels, which page tops in printer pixels are
// scaled to (gfUnitsPrinterToPreviewY) before they are compared.
const PageRecord* gfLayoutPageAtPreviewY(const ReportObject* report, int32_t y);
