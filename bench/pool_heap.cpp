// The pool heap under the allocation pattern of a compile: 100,000 small
// pieces of 8 to 200 bytes under one mark, then the mark freed, against
// malloc and free of the same sizes. Targets: allocating within 1.5 times
// malloc's time; freeing the mark at least 5 times faster than freeing the
// pieces one by one with free().
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "runtime/memory/pool_heap.h"

namespace {

// Measures allocation and release separately, each for the pool and for malloc, over one shared
// list of sizes. The allocating benchmarks pause the clock while they free, and the freeing ones
// pause it while they allocate. The results are therefore read in pairs: PoolAllocUnderMark
// against MallocSameSizes, and PoolFreeMark against FreeEachWithFree.
constexpr int kPieces = 100000;

const std::vector<uint32_t>& compileSizes() {
  // Built on the first call and reused by later ones. The fixed seed repeats the same sequence
  // from run to run; with a mean of 104 bytes, one pass asks for about 10.4 million bytes.
  static const std::vector<uint32_t> sizes = [] {
    std::mt19937 random(42);
    std::uniform_int_distribution<uint32_t> size(8, 200);
    std::vector<uint32_t> result(kPieces);
    for (uint32_t& each : result) each = size(random);
    return result;
  }();
  return sizes;
}

// pieces must already hold kPieces elements, since the loop assigns by index and never grows the
// vector.
void allocateUnderMark(PoolHeap* heap, AllocMark mark, std::vector<void*>& pieces) {
  const std::vector<uint32_t>& sizes = compileSizes();
  for (int index = 0; index < kPieces; ++index) pieces[index] = shPoolAlloc(heap, sizes[index], mark);
}

void allocateWithMalloc(std::vector<void*>& pieces) {
  const std::vector<uint32_t>& sizes = compileSizes();
  for (int index = 0; index < kPieces; ++index) pieces[index] = std::malloc(sizes[index]);
}

// Leaves the freed pointers in the vector, so allocateWithMalloc has to refill it before the next
// call, or the pieces would be freed twice.
void freeEach(std::vector<void*>& pieces) {
  for (void* piece : pieces) std::free(piece);
}

void PoolAllocUnderMark(benchmark::State& state) {
  PoolHeap* heap = shPoolCreate(0);
  std::vector<void*> pieces(kPieces);
  for (auto _ : state) {
    AllocMark mark = shPoolNewTag(heap);
    allocateUnderMark(heap, mark, pieces);
    benchmark::DoNotOptimize(pieces.data());
    state.PauseTiming();
    // Freed in every iteration, off the clock, so that pieces do not pile up in the one heap the
    // whole loop shares.
    shPoolFreeTag(heap, mark);
    state.ResumeTiming();
  }
  shPoolDestroy(heap);
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(PoolAllocUnderMark)->Unit(benchmark::kMicrosecond);

void MallocSameSizes(benchmark::State& state) {
  std::vector<void*> pieces(kPieces);
  for (auto _ : state) {
    allocateWithMalloc(pieces);
    benchmark::DoNotOptimize(pieces.data());
    state.PauseTiming();
    freeEach(pieces);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(MallocSameSizes)->Unit(benchmark::kMicrosecond);

void PoolFreeMark(benchmark::State& state) {
  PoolHeap* heap = shPoolCreate(0);
  std::vector<void*> pieces(kPieces);
  for (auto _ : state) {
    state.PauseTiming();
    AllocMark mark = shPoolNewTag(heap);
    allocateUnderMark(heap, mark, pieces);
    state.ResumeTiming();
    // This single call releases all 100,000 pieces of the iteration; the pointers left in pieces
    // are overwritten by the next round.
    shPoolFreeTag(heap, mark);
  }
  shPoolDestroy(heap);
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(PoolFreeMark)->Unit(benchmark::kMicrosecond);

void FreeEachWithFree(benchmark::State& state) {
  std::vector<void*> pieces(kPieces);
  for (auto _ : state) {
    state.PauseTiming();
    allocateWithMalloc(pieces);
    state.ResumeTiming();
    freeEach(pieces);
  }
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(FreeEachWithFree)->Unit(benchmark::kMicrosecond);

}  // namespace
