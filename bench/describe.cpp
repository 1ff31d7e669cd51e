// Describe under load: gridform.syntax of a report of 5,000 objects, and
// gridform.data and gridform.syntax.data of a report of 100,000 rows of
// three columns (long, number, char). Reports the answer's bytes per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/bench_report.h"
#include "data/row_values.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "props/describe.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Two builders write report source as text and compile it through compiledReport; describeLoop
// then asks for one property again and again. The builders run as arguments of describeLoop, so
// their work is finished before the timed loop begins. A failed compile passes through as null and
// ends in a skipped benchmark. Otherwise describeLoop takes over the report and destroys its heap
// at the end.
constexpr int kObjects = 5000;
constexpr int32_t kRows = 100000;

const char* const kTable =
    "table(column=(type=long name=id dbname=\"t.id\")\r\n"
    "      column=(type=number name=amount dbname=\"t.amount\")\r\n"
    "      column=(type=char(20) name=label dbname=\"t.label\")\r\n"
    "      retrieve=\"select id, amount, label from t\")\r\n";

// The engine is registered before each compile. On failure the compiler's message goes to stderr,
// since the caller gets nothing but null.
ReportObject* compiledReport(const std::string& source) {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(source.c_str(), error, nullptr);
  if (report == nullptr) std::fprintf(stderr, "%s\n", error);
  return report;
}

// A free-form report whose detail band holds kObjects texts and lines.
ReportObject* manyObjects() {
  std::string source = "release 6;\r\ngridform(processing=0 units=1)\r\ndetail(height=400)\r\n";
  source += kTable;
  for (int index = 0; index < kObjects; ++index) {
    // The remainder keeps positions inside the band's height of 400: object 401 is placed at 1.
    const std::string at = std::to_string(index % 400);
    if (index % 2 == 0) {
      // The tilde puts a quotation mark inside the quoted attribute, so object 2 shows Item "2".
      // Even indexes make texts and odd ones lines, 2,500 of each.
      source += "text(name=t" + std::to_string(index) + " band=detail x=\"" + at + "\" y=\"" + at +
                "\" height=\"10\" width=\"40\" text=\"Item ~\"" + std::to_string(index) +
                "~\"\" font.face=\"Arial\" font.height=\"-10\")\r\n";
    } else {
      source += "line(band=detail x1=\"0\" y1=\"" + at + "\" x2=\"90\" y2=\"" + at + "\" pen.width=\"1\")\r\n";
    }
  }
  return compiledReport(source);
}

ReportObject* manyRows() {
  ReportObject* report = compiledReport(std::string("release 6;\r\ndetail(height=20)\r\n") + kTable);
  if (report == nullptr) return nullptr;
  giveDefaultFormats(report);
  char text[24];
  for (int32_t row = 0; row < kRows; ++row) {
    int32_t id = row;
    double amount = row * 0.25;
    // The tab is part of the value. snprintf's length leaves out the terminator, so for row 7 it
    // is 7 and the store below copies 8 bytes.
    const int length = std::snprintf(text, sizeof text, "label\t%d", row);
    tblStoreValue(report, row, 1, piece(report, &id, sizeof id));
    tblStoreValue(report, row, 2, piece(report, &amount, sizeof amount));
    tblStoreValue(report, row, 3, piece(report, text, static_cast<uint32_t>(length + 1)));
  }
  return report;
}

void describeLoop(benchmark::State& state, ReportObject* report, const char* request) {
  if (report == nullptr) {
    state.SkipWithError("the report did not compile");
    return;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    char* answer = gfDescribeObject(report, request, nullptr, nullptr, nullptr);
    // The answer's length is found by scanning it, and that scan is inside the measured time.
    bytes += static_cast<int64_t>(std::char_traits<char>::length(answer));
    // Each answer is a new piece of the report's heap owned by the caller; keeping them would make
    // the heap grow by a whole answer per iteration.
    shPoolFree(report->heap, answer);
  }
  // The library expects the total over all iterations here, not the size of one answer.
  state.SetBytesProcessed(bytes);
  shPoolDestroy(report->heap);
}

void BM_SyntaxOf5000Objects(benchmark::State& state) { describeLoop(state, manyObjects(), "gridform.syntax"); }
BENCHMARK(BM_SyntaxOf5000Objects)->Unit(benchmark::kMillisecond);

void BM_DataOf100000Rows(benchmark::State& state) { describeLoop(state, manyRows(), "gridform.data"); }
BENCHMARK(BM_DataOf100000Rows)->Unit(benchmark::kMillisecond);

void BM_SyntaxDataOf100000Rows(benchmark::State& state) { describeLoop(state, manyRows(), "gridform.syntax.data"); }
BENCHMARK(BM_SyntaxDataOf100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
