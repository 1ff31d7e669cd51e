// Writing one million mixed values (long, double, string, decimal, date-time,
// in turn) into a data blob, and reading them back through a data iterator,
// strings into a pool under a mark freed after each pass. The counters give
// values per second each way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/blob/blob_exports.h"
#include "runtime/memory/pool_heap.h"

namespace {

// A value's kind follows from its index alone, i % kKinds, in both writeValues and readValues.
// Nothing else tells the reading loop what comes next, so the two switches must list the kinds in
// the same order. The write benchmark makes, fills and releases a blob in each iteration, while
// the read benchmark fills one blob before timing starts and takes a new iterator over it for each
// pass.
constexpr int kValues = 1000000;
constexpr int kKinds = 5;

const std::vector<std::string>& texts() {
  static const std::vector<std::string> made = [] {
    std::vector<std::string> values;
    for (int i = 0; i < 64; ++i) values.push_back("customer " + std::to_string(i * 7919));
    return values;
  }();
  return made;
}

void writeValues(SH_MI_DATA_BLOB* blob) {
  // The 12345 never reaches the blob, because case 3 replaces the low word before its add. The
  // cast there keeps the low 16 bits of i, so i = 65538 writes 2.
  DEC decimal{0, 0, 2, {12345, 0, 0, 0, 0}};
  SH_TIME time{250000, 2026, 11, 26, 23, 59, 0};
  for (int i = 0; i < kValues; ++i) {
    switch (i % kKinds) {
      case 0: SHMI_DATABLOB_ADDLONG(blob, i); break;
      case 1: SHMI_DATABLOB_ADDDOUBLE(blob, i * 0.25); break;
      // i advances by 5 from one string to the next, and 5 shares no factor with 64, so all 64
      // texts get used: 2, 7, ... 62, then 67 % 64 = 3.
      case 2: SHMI_DATABLOB_ADDSTRING(blob, texts()[i % 64].c_str()); break;
      case 3:
        decimal.magnitude[0] = static_cast<uint16_t>(i);
        SHMI_DATABLOB_ADDDECIMAL(blob, &decimal);
        break;
      default:
        // i % 5 is 4 here, so the seconds run 4, 9, ... 59 and stay in range.
        time.second = static_cast<uint8_t>(i % 60);
        SHMI_DATABLOB_ADDDATETIME(blob, &time);
        break;
    }
  }
}

// Reads the values back; false when any read fails.
bool readValues(SH_MI_DATA_BLOB_ITER* iterator, PoolHeap* heap, AllocMark mark) {
  int32_t longValue;
  double doubleValue;
  char* text;
  DEC decimal;
  SH_TIME time;
  for (int i = 0; i < kValues; ++i) {
    int32_t status;
    switch (i % kKinds) {
      case 0: status = SHMI_DATAITER_GETLONG(iterator, &longValue); break;
      case 1: status = SHMI_DATAITER_GETDOUBLE(iterator, &doubleValue); break;
      case 2: status = SHMI_DATAITER_GETSTRING(iterator, heap, mark, &text); break;
      case 3: status = SHMI_DATAITER_GETDECIMAL(iterator, &decimal); break;
      default: status = SHMI_DATAITER_GETDATETIME(iterator, &time); break;
    }
    // Returning at once also keeps the calls below from looking at variables that no read has
    // filled.
    if (status != SHMI_OK) return false;
  }
  benchmark::DoNotOptimize(longValue);
  benchmark::DoNotOptimize(doubleValue);
  benchmark::DoNotOptimize(decimal);
  benchmark::DoNotOptimize(time);
  return true;
}

void BM_BlobWriteMillionValues(benchmark::State& state) {
  for (auto _ : state) {
    SH_MI_DATA_BLOB* blob = SHMI_CREATEDATABLOB();
    writeValues(blob);
    benchmark::DoNotOptimize(SHMI_DATABLOB_GETSIZE(blob));
    SHMI_DATABLOB_RELEASE(blob);
  }
  state.counters["values/s"] = benchmark::Counter(double(kValues) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlobWriteMillionValues)->Unit(benchmark::kMillisecond);

void BM_BlobReadMillionValues(benchmark::State& state) {
  SH_MI_DATA_BLOB* blob = SHMI_CREATEDATABLOB();
  writeValues(blob);
  PoolHeap* heap = shPoolCreate(0);
  state.counters["bytes"] = SHMI_DATABLOB_GETSIZE(blob);
  for (auto _ : state) {
    // One pass puts 200,000 strings under this mark; without the matching free the pool would grow
    // with the iteration count.
    AllocMark mark = shPoolNewTag(heap);
    SH_MI_DATA_BLOB_ITER* iterator = SHMI_DATABLOB_GETDATAITERATOR(blob);
    if (!readValues(iterator, heap, mark)) state.SkipWithError("a read failed");
    SHMI_DATAITER_RELEASE(iterator);
    shPoolFreeTag(heap, mark);
  }
  state.counters["values/s"] = benchmark::Counter(double(kValues) * state.iterations(), benchmark::Counter::kIsRate);
  shPoolDestroy(heap);
  SHMI_DATABLOB_RELEASE(blob);
}
BENCHMARK(BM_BlobReadMillionValues)->Unit(benchmark::kMillisecond);

}  // namespace
