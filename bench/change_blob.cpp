// Change blobs of 100,000 modified rows of a (char, number, date) table:
// writing the blob, and applying it to a control that already holds the
// rows from an earlier application (every row found again and edited).
// Reports rows per second and the image's bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/support/bench_report.h"
#include "data/change_blob/change_blob.h"
#include "data/change_blob/row_set_lists.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/units.h"
#include "runtime/blob/data_blob.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

namespace {

// Both benchmarks start from modifiedRows, which fills a report whose rows gfChangeBlobOf turns
// into an image. The apply benchmark feeds that image to a second report through
// gfChangeBlobApply, once untimed and then once per iteration, with saveLists after each
// application. Writer, reader and image share one heap, so a single shPoolDestroy ends them all.
constexpr int32_t kRows = 100000;

ReportObject* newReport(PoolHeap* heap) {
  ReportObject* report = newBenchReport(heap, {DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_DATE});
  // Slot 0 of a row is its status, so the three typed columns are stored in slots 1 to 3.
  report->table->columns[0].type = DATATYPE_ROW_STATUS;
  return report;
}

// A control holding kRows modified rows.
ReportObject* modifiedRows(PoolHeap* heap) {
  ReportObject* report = newReport(heap);
  char text[24];
  for (int32_t row = 0; row < kRows; ++row) {
    std::snprintf(text, sizeof text, "row %d", row);
    double number = row * 0.25;
    DateTimeValue date{};
    // The year counts from 1900 and the month from 0: row 31 gives 101, 7 and 4, which is 4 August
    // 2001. Days stop at 28, so the date exists in any month.
    date.year = static_cast<int16_t>(100 + row % 30);
    date.month = static_cast<uint8_t>(row % 12);
    date.day = static_cast<uint8_t>(1 + row % 28);
    date.hour = kNoTimePart;
    tblStoreValue(report, row, 1, piece(report, text, static_cast<uint32_t>(std::strlen(text) + 1)));
    tblStoreValue(report, row, 2, piece(report, &number, sizeof number));
    tblStoreValue(report, row, 3, piece(report, &date, sizeof date));
    // This has to follow the stores, since they are what bring the row's record into being.
    report->table->primary.rows[row]->status->flags = ROWFLAG_MODIFIED;
  }
  return report;
}

// The blob is only a place for the lists to go and is dropped with its one reference. What counts
// is that each timed application starts just after such a save.
void saveLists(ReportObject* report) {
  SH_MI_DATA_BLOB* blob = new SH_MI_DATA_BLOB();
  blob->ADDREF();
  SAVEROWSETLISTS(report, blob, ROWSET_SAVE_BLOB);
  blob->RELEASE();
}

void BM_WriteChangeBlob(benchmark::State& state) {
  PoolHeap* heap = shPoolCreate(0);
  ReportObject* report = modifiedRows(heap);
  int32_t length = 0;
  for (auto _ : state) {
    uint8_t* image = nullptr;
    int32_t rows = 0;
    length = gfChangeBlobOf(report, &image, &rows);
    benchmark::DoNotOptimize(image);
    // The image comes from the report's heap and belongs to the caller, so it is given back in
    // each iteration.
    shPoolFree(heap, image);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["image_bytes"] = length;
  shPoolDestroy(heap);
}
BENCHMARK(BM_WriteChangeBlob)->Unit(benchmark::kMillisecond);

void BM_ApplyChangeBlob(benchmark::State& state) {
  PoolHeap* heap = shPoolCreate(0);
  ReportObject* writer = modifiedRows(heap);
  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(writer, &image, &rows);
  ReportObject* reader = newReport(heap);
  // Without this first application the first timed one would meet an empty table and differ from
  // the rest.
  gfChangeBlobApply(reader, image, static_cast<uint32_t>(length), 0);
  saveLists(reader);
  for (auto _ : state) {
    int32_t result = gfChangeBlobApply(reader, image, static_cast<uint32_t>(length), 0);
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    saveLists(reader);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  // A figure above kRows would show that repeated applications added rows instead of finding them.
  state.counters["rows_held"] = reader->table->primary.count;
  shPoolDestroy(heap);
}
BENCHMARK(BM_ApplyChangeBlob)->Unit(benchmark::kMillisecond);

}  // namespace
