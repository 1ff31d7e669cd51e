// Row-holding reports of the page-layout and paint tests.
#include "render/tests/layout_rows.h"

#include "data/groups/group_breaks.h"
#include "data/row_buffers.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

// Builds a compiled report whose rows sit directly in the primary buffer, with no retrieval run.
// The source is assembled from the caller's pieces and compiled by the base fixture; a failed
// compile gives null, which callers must expect. Each key then becomes one row, and group breaks
// are computed last because they depend on the finished rows.
ReportObject* LayoutRowsTest::withRows(const std::string& bands, const std::vector<int>& keys,
                                       const std::string& groups, const std::string& settings) {
  ReportObject* report = compiled("gridform(" + settings + ")\r\n" + bands +
                                  "\r\ntable(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n" +
                                  groups);
  if (report == nullptr) return nullptr;
  report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = 96;
  TableRecord* table = report->table;
  for (int row = 0; row < static_cast<int>(keys.size()); ++row) {
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    // The value comes from the report's own heap, so it goes with that heap when the fixture is
    // destroyed.
    auto* value = static_cast<int32_t*>(shPoolAlloc(report->heap, sizeof(int32_t), report->allocTag));
    *value = keys[static_cast<std::size_t>(row)];
    rowSlot(table->primary.rows[row], 1) = value;
    table->primary.count = row + 1;
  }
  if (report->groups != nullptr) tblComputeGroupBreaks(report, 0);
  return report;
}

RowViewState* LayoutRowsTest::view(ReportObject* report, int row) {
  return tblOwnViewState(report->table, report->table->primary.rows[row]);
}

std::vector<PageRecord> LayoutRowsTest::pages(const ReportObject* report) {
  if (report->pageTable == nullptr) return {};
  // pageTableLast is an index, not a count: a last index of 2 copies three records.
  return std::vector<PageRecord>(report->pageTable, report->pageTable + report->layout.pageTableLast + 1);
}
