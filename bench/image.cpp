// Compiled-object images of a large report: 5,000 objects (text, column and
// compute objects in the detail and header bands) over a table of four
// columns with 100,000 stored rows. Writing the image and reading it back
// are measured against compiling the report's source.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_module.h"
#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/ole/tests/memory_stream.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Generates one large report source in memory and times three steps on it: compiling it, turning
// the compiled report into image bytes, and loading a report back from those bytes. The source is
// built outside the timed loops, and the write and read benchmarks do their one compile there too.
// A compile or load that fails yields null and ends the benchmark with an error. A report is
// released by destroying its heap.
constexpr int kObjects = 5000;
constexpr int kRows = 100000;

std::string generatedSource() {
  std::string source = "release 6;\r\ngridform(processing=0 units=0)\r\ndetail(height=84)\r\nheader(height=72)\r\n";
  source += "table(column=(type=char(20) name=city dbname=\"t.city\") column=(type=long name=id dbname=\"t.id\")\r\n";
  source += "      column=(type=number name=amount dbname=\"t.amount\") column=(type=real name=area dbname=\"t.area\"))\r\n";
  for (int object = 0; object < kObjects; ++object) {
    // x wraps every 400 objects: object 401 is a compute (401 % 3 = 2) at x 1.
    const std::string at = std::to_string(object % 400);
    switch (object % 3) {
      case 0:
        source += "text(name=t" + std::to_string(object) + " band=header x=\"" + at +
                  "\" y=\"2\" height=\"20\" width=\"80\" text=\"Label\" alignment=\"0\" border=\"0\")\r\n";
        break;
      case 1:
        // The id picks one of the four table columns, so it has to stay within 1 to 4: object 7
        // gets 7 % 4 + 1 = 4, object 4 gets 1. Changing the table's columns means changing this
        // modulus.
        source += "column(band=detail id=" + std::to_string(object % 4 + 1) + " x=\"" + at +
                  "\" y=\"1\" height=\"20\" width=\"60\" color=\"0\" alignment=\"0\" border=\"0\")\r\n";
        break;
      default:
        source += "compute(band=detail x=\"" + at +
                  "\" y=\"30\" height=\"20\" width=\"60\" expression=\"amount * 2 + id\" alignment=\"1\" border=\"0\")\r\n";
    }
  }
  source += "data(";
  // The values follow the order of the table's columns: city, id, amount, area. The id alone
  // differs from row to row.
  for (int row = 0; row < kRows; ++row) source += "\"Oslo\", " + std::to_string(row) + ", 3.25, 4.5\r\n";
  source += ")\r\n";
  return source;
}

ReportObject* compiledReport(const std::string& source) {
  char error[256] = "";
  ReportObject* report = gfCompile(source.c_str(), error, nullptr);
  if (report == nullptr) std::fprintf(stderr, "%s\n", error);
  return report;
}

std::vector<uint8_t> imageOf(ReportObject* report) {
  MemoryStream stream;
  ImageWriter writer;
  writer.output = &stream;
  gfBuildObjectImage(&writer, report);
  gfWriteObjectImage(&writer);
  // A member of a local is not moved implicitly on return; without std::move the whole image would
  // be copied inside the timed loop of BM_WriteImage.
  return std::move(stream.bytes);
}

void BM_CompileSource(benchmark::State& state) {
  gfEngineRegister();
  const std::string source = generatedSource();
  for (auto _ : state) {
    ReportObject* report = compiledReport(source);
    if (report == nullptr) return state.SkipWithError("the source does not compile");
    // Teardown is part of the measured time here, as it is in BM_ReadImage, so the two times
    // compare like with like.
    shPoolDestroy(report->heap);
  }
}
BENCHMARK(BM_CompileSource)->Unit(benchmark::kMillisecond);

void BM_WriteImage(benchmark::State& state) {
  gfEngineRegister();
  ReportObject* report = compiledReport(generatedSource());
  if (report == nullptr) return state.SkipWithError("the source does not compile");
  size_t size = 0;
  for (auto _ : state) size = imageOf(report).size();
  state.counters["image_bytes"] = static_cast<double>(size);
  shPoolDestroy(report->heap);
}
BENCHMARK(BM_WriteImage)->Unit(benchmark::kMillisecond);

void BM_ReadImage(benchmark::State& state) {
  gfEngineRegister();
  ReportObject* report = compiledReport(generatedSource());
  if (report == nullptr) return state.SkipWithError("the source does not compile");
  const std::vector<uint8_t> image = imageOf(report);
  // The image owns its bytes, so the report it was made from can go before the loop starts.
  shPoolDestroy(report->heap);
  for (auto _ : state) {
    ReportObject* read = gfLoadImageMemory(image.data(), image.size(), nullptr);
    if (read == nullptr) return state.SkipWithError("the image does not read");
    shPoolDestroy(read->heap);
  }
}
BENCHMARK(BM_ReadImage)->Unit(benchmark::kMillisecond);

}  // namespace
