// A pool heap for one test, destroyed with it.
#pragma once

#include <gtest/gtest.h>

#include "runtime/memory/pool_heap.h"

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { heap = shPoolCreate(0); }
  void TearDown() override { shPoolDestroy(heap); }

  // Pieces alive in the heap now.
  uint32_t livePieces() {
    PoolStats stats{};
    shPoolGetStats(heap, &stats);
    return stats.livePieces;
  }

  PoolHeap* heap = nullptr;
  const uint32_t tag = 0;
};
