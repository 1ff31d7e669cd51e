// The pattern matcher over long values: patterns whose backtracking grows
// with the square of the text (".*x") or with a power of it (a run of "a*"
// before a "b" that never comes), and a plain literal, searched in texts of
// 20 KB and 1 MB. Reports bytes searched per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/text/regex.h"

namespace {

std::vector<BYTE> compiled(const char* pattern) {
  std::vector<BYTE> code(256);
  if (shRegexCompile(static_cast<int16_t>(code.size()), pattern, code.data()) != 0) code.clear();
  return code;
}

void searchAs(benchmark::State& state, const char* pattern) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  const std::vector<BYTE> code = compiled(pattern);
  if (code.empty()) {
    state.SkipWithError("the pattern does not compile");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(shRegexSearch(text.c_str(), code.data()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_SearchDotStarX(benchmark::State& state) { searchAs(state, ".*x"); }
BENCHMARK(BM_SearchDotStarX)->Arg(20 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_SearchStarsThenB(benchmark::State& state) { searchAs(state, "a*a*a*a*a*a*b"); }
BENCHMARK(BM_SearchStarsThenB)->Arg(20 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_SearchLiteral(benchmark::State& state) { searchAs(state, "ab"); }
BENCHMARK(BM_SearchLiteral)->Arg(20 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
