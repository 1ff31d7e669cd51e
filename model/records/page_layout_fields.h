// The page-layout records a report carries: one entry of its page table
// (PageRecord) and the layout fields (PageLayout) that the report record
// embeds beside its older client-size, scroll and margin fields. Plain
// records with no dependencies, so that the report record can hold them.
#pragma once

#include <cstdint>

// One page of the page table, made while printing, previewing or drawing
// into a metafile. Rows are 0-based indices of the primary buffer.
struct PageRecord {
  int32_t firstRow;
  int32_t lastRow;
  // Sheets the page takes once closed: 1, plus one for every sheet a row
  // taller than a page spills onto. While the page is the open one it holds
  // its starting sheet index + 1 (0 for the first page).
  int32_t sheetCount;
  int32_t topY;  // layout y where the page's detail area starts
  int32_t pageIndex;
  int32_t pageNumberBase;   // pages before this one since the last page-count reset
  int32_t sheetNumberBase;  // sheets before this page
  int16_t resetPageCount;   // a group with resetpagecount starts on this page
  int16_t startsAtBreak;    // opened by a page break of the layout
};

// Bits of PageLayout::flags.
constexpr uint16_t PAGEFLAG_SUSPENDED = 0x0001;   // the control's redraw is off: layouts wait
constexpr uint16_t PAGEFLAG_PENDING = 0x0002;     // a layout was asked for while suspended
constexpr uint16_t PAGEFLAG_TALL_ROWS = 0x0004;   // a row is taller than the detail area
constexpr uint16_t PAGEFLAG_OWN_HEIGHTS = 0x0008; // some row has a height of its own
constexpr uint16_t PAGEFLAG_NESTED_WIDTHS_STALE = 0x0010;
constexpr uint16_t PAGEFLAG_METAFILE = 0x0020;    // the report draws into a metafile

struct PageLayout {
  // Height left for the detail area on one page or in the window, set by the
  // client-size layout; kept unchanged across a layout.
  int32_t detailHeightPerPage;
  int32_t layoutHeight;  // total height of the rows at the last layout
  int32_t pageTableLast;  // index of the last PageRecord of the page table
  int32_t lastSheet;      // 0-based index of the last sheet
  int32_t layoutRow;      // row whose nested reports are being laid out
  int16_t printableHeight;  // detail space of a previewed page, printer pixels
  uint16_t flags;           // PAGEFLAG_ bits
  // 1-based newspaper column of the page being printed; 0 or 1 outside a
  // print in several columns.
  int16_t newspaperColumn;
};
