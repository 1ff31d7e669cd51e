// Compiling a large report source: 5,000 items, as a TABLE statement of the
// most columns a table may have (1,000, of five types, with validation rules
// and band values that name them) and a DATA statement of 4,000 values over
// them, since object statements are not compiled yet. Target: under 50 ms
// per compile, heap creation and destruction included.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 4;

const char* const kTypes[] = {"long", "char(20)", "number", "decimal(2)", "date"};
const char* const kValues[] = {"42", "\"text value\"", "3.25", "-17.5", "2024-02-29"};

std::string generatedSource() {
  std::string source = "release 6;\r\ngridform(processing=1 units=0)\r\n";
  source += "detail(height=84 color=\"1073741824~tif(c0 > 100, 65535, 1073741824)\")\r\n";
  source += "header(height=72 color=\"12632256\")\r\ntable(";
  for (int column = 0; column < kColumns; ++column) {
    std::string name = std::to_string(column);
    name.insert(name.begin(), 'c');
    source.append("column=(type=").append(kTypes[column % 5]).append(" name=").append(name);
    source.append(" dbname=\"t.").append(name).append("\"");
    if (column % 5 == 0) source.append(" validation=\"").append(name).append(" >= 0\"");
    source.append(")\r\n");
  }
  source += "retrieve=\"select * from t where c0 = :a\" arguments=((\"a\", number)) sort=\"c1 A, c0 D\" filter=\"c0 > 0\")\r\n";
  source += "group(level=1 by=(1) header.height=40)\r\ndata(";
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) source.append(kValues[column % 5]).append(", ");
    source += "\r\n";
  }
  return source + ")\r\n";
}

void BM_CompileGeneratedReport(benchmark::State& state) {
  gfEngineRegister();
  const std::string source = generatedSource();
  char error[256] = "";
  for (auto _ : state) {
    ReportObject* report = gfCompile(source.c_str(), error, nullptr);
    if (report == nullptr) {
      state.SkipWithError(error);
      break;
    }
    benchmark::DoNotOptimize(report->table);
    shPoolDestroy(report->heap);
  }
  state.counters["source_bytes"] = static_cast<double>(source.size());
}
BENCHMARK(BM_CompileGeneratedReport)->Unit(benchmark::kMillisecond);

}  // namespace
