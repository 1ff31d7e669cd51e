// Formatting a column of values the way painting and Save-As do, one cell at a
// time: a million doubles through "#,##0.00" and a million datetimes through
// "dd/mm/yyyy hh:mm", each format compiled once beforehand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "format/date_time.h"
#include "format/display_format.h"
#include "format/value_format.h"

namespace {

constexpr int VALUES = 1000000;

std::vector<double> amounts() {
  // The fixed seed makes each run draw the same sequence, so that timings can be compared.
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> digits(0, 9);
  std::vector<double> values(VALUES);
  // The power of ten runs from 0 to 9, which mixes short and long numbers of both signs: 0.5 with
  // a 7 gives 5,000,000, with two separators to insert.
  for (double& value : values) value = mantissa(random) * std::pow(10.0, digits(random));
  return values;
}

std::vector<DateTimeValue> moments() {
  std::mt19937_64 random(2);
  std::uniform_int_distribution<int> year(1900, 2099);
  std::uniform_int_distribution<int> month(1, 12);
  // Stopping at 28 keeps the day valid in every month, February included.
  std::uniform_int_distribution<int> day(1, 28);
  std::uniform_int_distribution<int> minute(0, 24 * 60 - 1);
  std::vector<DateTimeValue> values(VALUES);
  for (DateTimeValue& value : values) {
    // Drawn once because it gives both parts of the time: 1439 becomes 1439 / 60 = 23 hours and
    // 1439 % 60 = 59 minutes.
    const int m = minute(random);
    fmtMakeDateTime(&value, year(random), month(random), day(random), m / 60, m % 60, 0, 0);
  }
  return values;
}

void formatDoubles(benchmark::State& state) {
  const std::vector<double> values = amounts();
  DisplayFormat code[64];
  // The size passed is the array's size in bytes, not its 64 elements. After an error here the
  // loop over the state makes no pass.
  if (gfCompileNumberFormat(code, "#,##0.00", sizeof code) != FMT_VALID) state.SkipWithError("format");
  char out[64];
  for (auto _ : state) {
    for (double value : values) {
      fmtFormatDouble(out, sizeof out - 1, code, value, FMT_CHOICE_VALUE);
      // Marks the text as used, so that the optimiser cannot drop the formatting.
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * VALUES);
}
BENCHMARK(formatDoubles)->Unit(benchmark::kMillisecond);

void formatDates(benchmark::State& state) {
  const std::vector<DateTimeValue> values = moments();
  DisplayFormat code[64];
  if (gfCompileDateTimeFormat(code, "dd/mm/yyyy hh:mm", sizeof code) != FMT_VALID) state.SkipWithError("format");
  char out[64];
  for (auto _ : state) {
    for (const DateTimeValue& value : values) {
      gfFormatDateTime(out, sizeof out - 1, code, &value, FMT_CHOICE_VALUE);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * VALUES);
}
BENCHMARK(formatDates)->Unit(benchmark::kMillisecond);

}  // namespace
