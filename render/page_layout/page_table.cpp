// The page table: appending and closing its records while a layout runs,
// and finding the page of a row or of a layout y afterwards.
#include "render/page_layout/page_layout.h"

#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Builds the page table one record at a time and searches the finished table by row or by y. Each
// append closes the record before it, because the new number bases are computed from that page's
// final sheet count; the last record needs a closing call of its own. The searches read the table
// held by the report, not the builder, and rely on its rows and tops ascending.
bool makesPageTable(const ReportObject* report) {
  return (report->stateFlags & (STATE_PRINTING | STATE_PRINT_PREVIEW)) != 0 ||
         (report->layout.flags & PAGEFLAG_METAFILE) != 0;
}

// Room for one more record; the array grows by doubling so that a layout of
// many pages stays linear.
bool reserve(ReportObject* report, PageTableBuilder* table) {
  if (table->count < table->capacity) return true;
  const int32_t capacity = table->capacity < 16 ? 16 : table->capacity * 2;
  const uint32_t bytes = static_cast<uint32_t>(capacity) * sizeof(PageRecord);
  void* grown = shPoolReallocHuge(report->heap, table->records, bytes, report->allocTag, sizeof(PageRecord));
  if (grown == nullptr) return false;
  // Records and capacity change only after the allocation succeeded. Growing may move the array,
  // so a record pointer from an earlier append must not be kept across the next one.
  table->records = static_cast<PageRecord*>(grown);
  table->capacity = capacity;
  return true;
}

}  // namespace

void gfLayoutClosePage(PageTableBuilder* table, int32_t sheetIndex) {
  if (table->count == 0) return;
  PageRecord& last = table->records[table->count - 1];
  // Until it is closed, sheetCount holds the page's first sheet index plus 1, or 0 for the first
  // record. A first page ending on sheet 2 gets 2 - 0 + 1 = 3; a next page seeded with 3 and
  // ending on sheet 3 gets 1. Closing a record twice would spoil the count.
  last.sheetCount = sheetIndex - last.sheetCount + 1;
  // Dropping the base makes the following page count on from this one alone.
  if (last.resetPageCount != 0) last.pageNumberBase = 0;
}

PageRecord* gfLayoutAppendPage(ReportObject* report, PageTableBuilder* table, int32_t firstRow, int32_t sheetIndex,
                               int32_t topY) {
  if (!makesPageTable(report) || !reserve(report, table)) return nullptr;
  PageRecord* record = &table->records[table->count];
  *record = PageRecord{};
  if (table->count > 0) {
    // Count still excludes the new record, so this closes the previous page, and must do so before
    // its sheetCount is read.
    gfLayoutClosePage(table, sheetIndex);
    const PageRecord& previous = table->records[table->count - 1];
    record->pageNumberBase = previous.sheetCount + previous.pageNumberBase;
    record->sheetNumberBase = previous.sheetCount + previous.sheetNumberBase;
    record->sheetCount = sheetIndex + 1;
  }
  record->firstRow = firstRow;
  record->lastRow = firstRow;
  record->topY = topY;
  record->pageIndex = table->count;
  ++table->count;
  return record;
}

int32_t gfLayoutGroupHeaderY(const RowViewState* view) { return view->rowViewField; }

int32_t gfLayoutGroupTrailerY(const RowViewState* view) { return view->top + view->height; }

bool gfLayoutRowsVaryInHeight(const ReportObject* report) {
  return (report->layout.flags & PAGEFLAG_OWN_HEIGHTS) != 0 ||
         (report->detail != nullptr && report->detail->heightAutosize != 0);
}

const PageRecord* gfLayoutPageOfRow(const ReportObject* report, int32_t row) {
  const PageRecord* pages = report->pageTable;
  if (pages == nullptr || row < 0) return nullptr;
  int32_t low = 0;
  // An inclusive index; when it is negative the loop is skipped and the result is null.
  int32_t high = report->layout.pageTableLast;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    if (row < pages[middle].firstRow) {
      high = middle - 1;
    } else if (row > pages[middle].lastRow) {
      low = middle + 1;
    } else {
      return &pages[middle];
    }
  }
  return nullptr;
}

namespace {

// The last record whose top, as `topOf` gives it, lies at or above `y`.
template <typename TopOf>
const PageRecord* lastPageFrom(const ReportObject* report, int32_t y, TopOf topOf) {
  const PageRecord* pages = report->pageTable;
  // The search returns a record without testing its top, so an empty table has to be caught here.
  // A y above the first top yields the first page.
  if (pages == nullptr || report->layout.pageTableLast < 0) return nullptr;
  int32_t low = 0;
  int32_t high = report->layout.pageTableLast;
  while (low < high) {
    // Rounds up so that low = middle always advances; with low 0 and high 1, rounding down would
    // loop forever. For tops 0, 100, 200 and y 150, middle 1 is kept, middle 2 is rejected, and
    // page 1 is returned.
    const int32_t middle = low + (high - low + 1) / 2;
    if (topOf(pages[middle]) <= y) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return &pages[low];
}

}  // namespace

const PageRecord* gfLayoutPageAtY(const ReportObject* report, int32_t y) {
  return lastPageFrom(report, y, [](const PageRecord& page) { return page.topY; });
}

const PageRecord* gfLayoutPageAtPreviewY(const ReportObject* report, int32_t y) {
  return lastPageFrom(report, y,
                      [report](const PageRecord& page) { return gfUnitsPrinterToPreviewY(report, page.topY); });
}
