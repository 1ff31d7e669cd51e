// Global memory: handles, locks, resizing, zero-filling, stale handles and the
// fault point that makes allocation fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/fault_points.h"
#include "platform/kernel/global_memory.h"

namespace {

TEST(GlobalMemoryTest, AllocateLockResizeFree) {
  // Counts are compared with this start value, so blocks that are already live do not matter.
  std::size_t before = globalLiveBlockCount();
  HGLOBAL block = GlobalAlloc(GHND, 100);
  ASSERT_NE(block, 0);
  EXPECT_EQ(GlobalSize(block), 100u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[99], 0);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
  std::memset(bytes, 0xAB, 100);
  EXPECT_EQ(GlobalHandle(bytes), block);
  // GlobalUnlock returns false once the lock count has dropped to zero, so false is the success
  // case here.
  EXPECT_FALSE(GlobalUnlock(block));

  // The handle survives a resize but the address may not, so the block is locked again before it
  // is read. Bytes 0 to 99 keep their 0xAB, and only the added bytes, from 100 on, are zeroed.
  ASSERT_EQ(GlobalReAlloc(block, 200, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  bytes = static_cast<unsigned char*>(GlobalLock(block));
  EXPECT_EQ(bytes[99], 0xAB);
  EXPECT_EQ(bytes[100], 0);
  EXPECT_EQ(GlobalSize(block), 200u);
  GlobalUnlock(block);

  EXPECT_EQ(globalLiveBlockCount(), before + 1);
  EXPECT_EQ(GlobalFree(block), 0);
  EXPECT_EQ(globalLiveBlockCount(), before);
}

TEST(GlobalMemoryTest, StaleHandlesAreRefused) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_EQ(GlobalFree(block), 0);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  // GlobalFree answers 0 on success and hands the handle back on failure.
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GlobalReAlloc(block, 32, GMEM_MOVEABLE), 0);
  HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 16);
  // A new block must not get the handle just freed, or a stale copy of that handle would reach it.
  EXPECT_NE(next, block);
  GlobalFree(next);
}

TEST(GlobalMemoryTest, FaultPointFailsTheChosenCalls) {
  // Lets one call pass and fails the next two. GlobalReAlloc counts at the same point as
  // GlobalAlloc, so it is the second failure, and the block it was given keeps its 8 bytes. The
  // fourth call succeeds again.
  faultArm(FaultPoint::GlobalAlloc, 2, 2);
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_NE(first, 0);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), 0);
  EXPECT_EQ(GlobalReAlloc(first, 64, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalSize(first), 8u);
  HGLOBAL third = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_NE(third, 0);
  GlobalFree(first);
  GlobalFree(third);
  faultReset();
}

}  // namespace
