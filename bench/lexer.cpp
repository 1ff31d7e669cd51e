// Tokenising a large report source: 10,000 column objects with the attribute
// lists a real report carries, scanned token by token the way the syntax
// compiler takes them (each token allocated, handed over and released); and
// one quoted text of 4 MB, whose scanning must stay linear in its length.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

std::string reportSource(int objects) {
  std::string source = "release 6;\ngridform(units=0 timer_interval=0 color=16777215 processing=0 )\n";
  for (int id = 1; id <= objects; ++id) {
    source += "column(band=detail id=" + std::to_string(id % 40 + 1) + " x=\"" + std::to_string(10 + id % 700) +
              "\" y=\"4\" height=\"64\" width=\"300\" format=\"[general]\" font.face=\"Arial\" font.height=\"-10\" "
              "background.color=\"536870912\" edit.limit=0 edit.case=any tag=\"~\"Qty~\" ~t#2\" )\n";
  }
  return source;
}

void tokeniseReport(benchmark::State& state) {
  const std::string source = reportSource(10000);
  PoolHeap* heap = shPoolCreate(0);
  int64_t tokens = 0;
  for (auto _ : state) {
    const AllocMark mark = shPoolNewTag(heap);
    TokenStream* ts = shLexCreate(heap, mark, source.c_str());
    for (;;) {
      if (Token* end = shLexNextToken(ts, LEX_END)) {
        shLexRelease(ts, end);
        break;
      }
      shLexAccept(ts, LEX_ANY);
      ++tokens;
    }
    shLexDestroy(ts);
    shPoolFreeTag(heap, mark);
  }
  shPoolDestroy(heap);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(tokeniseReport)->Unit(benchmark::kMillisecond);

void tokeniseLongText(benchmark::State& state) {
  const std::string source = "'" + std::string(4u << 20, 'q') + "'";
  PoolHeap* heap = shPoolCreate(0);
  for (auto _ : state) {
    const AllocMark mark = shPoolNewTag(heap);
    TokenStream* ts = shLexCreate(heap, mark, source.c_str());
    Token* text = shLexNextToken(ts, LEX_STRING);
    benchmark::DoNotOptimize(text);
    shLexRelease(ts, text);
    shLexDestroy(ts);
    shPoolFreeTag(heap, mark);
  }
  shPoolDestroy(heap);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(tokeniseLongText)->Unit(benchmark::kMillisecond);

}  // namespace
