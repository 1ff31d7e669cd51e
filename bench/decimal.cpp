// Decimal arithmetic and text conversion on random 18-digit values with 9
// decimals, against the same add, multiply and divide on __int128 fixed
// point at 9 decimals (rounded half up) as the baseline. Target: multiply
// within 5x of the baseline.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

// One set of 1,024 random operands is kept in three forms: decimal, fixed point and text.
// runDecimal and runFixed walk it with the same index pairs, i and i + 1 with 1023 followed by 0,
// so both sides calculate on equal numbers. The set is built on the first call to operands(),
// which the benchmarks make before their loops, and the constant seed repeats the same sequence in
// later runs.
constexpr int kCount = 1024;  // operands cycled through
constexpr int kScale = 9;
constexpr __int128 kOne = 1000000000;  // 10^9, one at scale 9

struct Operands {
  // The same index means the same number in all three vectors; a fixed value is the number times
  // 10^9.
  std::vector<DEC> decimals;
  std::vector<__int128> fixed;
  std::vector<std::vector<char>> texts;
};

const Operands& operands() {
  static const Operands values = [] {
    Operands made;
    std::mt19937_64 random(18);
    // The lower bound gives every value 18 digits and rules out a zero divisor. The upper bound is
    // below 2^60, so four 16-bit words hold any magnitude.
    std::uniform_int_distribution<int64_t> digits(100000000000000000, 999999999999999999);
    for (int i = 0; i < kCount; ++i) {
      int64_t magnitude = digits(random);
      bool negative = random() & 1;
      DEC d{};
      d.flags = negative ? DEC_NEGATIVE : 0;
      d.scale = kScale;
      // The low word comes first: 0x12345 would give 0x2345, then 1. Words beyond the fourth stay
      // zero from the initializer.
      for (int w = 0; w < 4; ++w) d.magnitude[w] = static_cast<uint16_t>(magnitude >> (16 * w));
      made.decimals.push_back(d);
      made.fixed.push_back(negative ? -__int128{magnitude} : __int128{magnitude});
      std::vector<char> text(DEC_TEXT_SIZE);
      shDecToText(text.data(), &d);
      made.texts.push_back(text);
    }
    return made;
  }();
  return values;
}

// Division rounded half up (away from zero), as the decimal type rounds.
__int128 divideRounded(__int128 numerator, __int128 divisor) {
  bool negative = (numerator < 0) != (divisor < 0);
  __int128 n = numerator < 0 ? -numerator : numerator, d = divisor < 0 ? -divisor : divisor;
  // Integer division truncates, so half the divisor is added first, on values without sign. For -7
  // / 2 this is (7 + 1) / 2 = 4, returned as -4.
  __int128 quotient = (n + d / 2) / d;
  return negative ? -quotient : quotient;
}

template <typename Operation>
void runDecimal(benchmark::State& state, Operation operation) {
  const std::vector<DEC>& values = operands().decimals;
  DEC result;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(operation(&result, &values[i], &values[(i + 1) % kCount]));
    i = (i + 1) % kCount;
  }
}

template <typename Operation>
void runFixed(benchmark::State& state, Operation operation) {
  const std::vector<__int128>& values = operands().fixed;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(operation(values[i], values[(i + 1) % kCount]));
    i = (i + 1) % kCount;
  }
}

void BM_DecAdd(benchmark::State& state) { runDecimal(state, shDecAdd); }
void BM_Int128Add(benchmark::State& state) {
  runFixed(state, [](__int128 a, __int128 b) { return a + b; });
}

void BM_DecMultiply(benchmark::State& state) { runDecimal(state, shDecMultiply); }
void BM_Int128Multiply(benchmark::State& state) {
  // The product of two scale 9 values has scale 18, and dividing by kOne brings it back to 9. It
  // stays below 10^36, within the range of __int128.
  runFixed(state, [](__int128 a, __int128 b) { return divideRounded(a * b, kOne); });
}

void BM_DecDivide(benchmark::State& state) { runDecimal(state, shDecDivide); }
void BM_Int128Divide(benchmark::State& state) {
  // Equal scales would cancel in the quotient, so the numerator is scaled up first: 3 / 2 becomes
  // 3 * 10^18 / (2 * 10^9) = 1.5 * 10^9.
  runFixed(state, [](__int128 a, __int128 b) { return divideRounded(a * kOne, b); });
}

void BM_DecToText(benchmark::State& state) {
  const std::vector<DEC>& values = operands().decimals;
  char buffer[DEC_TEXT_SIZE];
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(shDecToText(buffer, &values[i]));
    i = (i + 1) % kCount;
  }
}

void BM_DecFromText(benchmark::State& state) {
  const std::vector<std::vector<char>>& texts = operands().texts;
  DEC result;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CONVASCIITODECIMAL(&result, texts[i].data()));
    i = (i + 1) % kCount;
  }
}

}  // namespace

BENCHMARK(BM_DecAdd);
BENCHMARK(BM_Int128Add);
BENCHMARK(BM_DecMultiply);
BENCHMARK(BM_Int128Multiply);
BENCHMARK(BM_DecDivide);
BENCHMARK(BM_Int128Divide);
BENCHMARK(BM_DecToText);
BENCHMARK(BM_DecFromText);
