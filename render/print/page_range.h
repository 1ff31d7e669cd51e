// The pages a print job prints: the pairs of first and last page read from
// the report's print.page.range text ("2,5,8-10").
#pragma once

#include <cstdint>

struct ReportObject;

struct PageRangePair {
  int32_t first;
  int32_t last;
};

// Pairs in the report's pool, with room for as many pairs as the text has
// characters; no pairs means every page.
struct PageRange {
  int16_t count;
  PageRangePair* pairs;
};

// Reads printPageRange into `range` (emptied first): numbers, each alone or
// as "n-m", separated by commas. Four-digit numbers are page numbers, not
// the start of a date. Returns 1 when the text was read to its end (also
// for no text), 0 at a syntax error, leaving the pairs read before it.
int gfPrintParsePageRange(ReportObject* report, PageRange* range);

// True when `page` is to be printed: the range is empty or a pair holds it.
bool gfPageRangeHolds(const PageRange* range, int32_t page);

// Frees the pairs and empties the range.
void gfPageRangeFree(ReportObject* report, PageRange* range);
