// The pool heap: piece sizes and thresholds, dedicated and spare blocks, tags
// and marks, the in-place resizes, huge arrays, statistics, counted texts,
// the out-of-memory loop, and that freeing a mark or the heap gives every
// global block back.
#include "runtime/memory/pool_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fault_points.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"

namespace {

// Drives the pool heap through its public entries and compares the results with sizes and block
// counts worked out by hand. The fixture counts the live global blocks before it makes a heap and
// expects the same count after destroying it, so a leak fails whichever test caused it. Memory
// failures come from armed fault points, and a scripted responder answers the boxes and turns the
// fatal exit into an exception. A test whose heap dies on the way must null the fixture's pointer.
// Expected piece sizes add 4 bytes and round up to 8: 13 needs 24 and offers 20.
uint32_t pieceNeed(uint32_t size) { return (size + 4 + 7) / 8 * 8; }

// The bytes of the block a single piece of `size` gets under a fresh `tag`:
// the heap's total before and after freeing it (a directory stays until its
// tag is freed, and a block that becomes the spare is no longer counted).
uint32_t blockBytesFor(PoolHeap* heap, uint32_t size, uint32_t tag) {
  void* piece = shPoolAlloc(heap, size, tag);
  // The difference is the whole block's size only while the piece is alone in it, which is why the
  // tag must be one that holds no other pieces.
  uint32_t withBlock = shPoolGetStats(heap, nullptr);
  shPoolFree(heap, piece);
  return withBlock - shPoolGetStats(heap, nullptr);
}

bool holds(const void* piece, uint32_t size, unsigned char fill) {
  const auto* bytes = static_cast<const unsigned char*>(piece);
  for (uint32_t index = 0; index < size; ++index) {
    // The expected byte counts up from the fill and wraps at 256, so contents copied to a wrong
    // offset are noticed, which a constant fill would miss. With fill 4, index 252 expects 0.
    if (bytes[index] != static_cast<unsigned char>(fill + index)) return false;
  }
  return true;
}

void fillPiece(void* piece, uint32_t size, unsigned char fill) {
  auto* bytes = static_cast<unsigned char*>(piece);
  for (uint32_t index = 0; index < size; ++index) bytes[index] = static_cast<unsigned char>(fill + index);
}

// The global block whose data starts `dataOffset` bytes before `piece`.
HGLOBAL blockHandleOf(const void* piece, uint32_t dataOffset) {
  return GlobalHandle(static_cast<const unsigned char*>(piece) - dataOffset);
}

class PoolHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fault still armed from an earlier test would make the creation below fail. The baseline is
    // taken before the heap exists, so it leaves out the heap's own block.
    faultReset();
    baseline = globalLiveBlockCount();
    heap = shPoolCreate(0);
  }
  void TearDown() override {
    faultReset();
    if (heap) shPoolDestroy(heap);
    EXPECT_EQ(globalLiveBlockCount(), baseline);
  }

  std::size_t baseline = 0;
  // Null once a test has destroyed the heap or watched a fatal exit destroy it; otherwise TearDown
  // would destroy it a second time.
  PoolHeap* heap = nullptr;
};

TEST_F(PoolHeapTest, PiecesAreAlignedAndSizedInStepsOfEight) {
  for (uint32_t size : {0u, 1u, 4u, 5u, 12u, 13u, 200u, 3000u, 10000u, 63996u}) {
    auto* piece = static_cast<unsigned char*>(shPoolAlloc(heap, size, 0));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % kPoolPieceAlignment, 0u) << size;
    EXPECT_EQ(shPoolPieceSize(heap, piece), pieceNeed(size) - 4) << size;
    EXPECT_EQ(shPoolPieceTag(piece), 1u);
    // Fills all the usable bytes, not just the requested ones: a request of 0 still has 8 - 4 = 4
    // bytes to write.
    std::memset(piece, 0xA5, shPoolPieceSize(heap, piece));
  }
  // One byte past the small limit the size is no longer rounded: a large piece reports exactly
  // what was asked for.
  for (uint32_t size : {63997u, 100000u}) {
    void* piece = shPoolAlloc(heap, size, 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % kPoolPieceAlignment, 0u) << size;
    EXPECT_EQ(shPoolPieceSize(heap, piece), size);
    std::memset(piece, 0x5A, size);
  }
}

// A standard block of 4,096 bytes has 4,082 for pieces. A request of 4,076 needs 4,080 and fits;
// 4,078 needs 4,088 and gets a block of 4,088 + 14 = 4,102 bytes.
TEST_F(PoolHeapTest, BlockSizesAtTheSmallAndLargeLimits) {
  struct Case {
    uint32_t size;
    uint32_t blockBytes;
  };
  const Case cases[] = {
      {4076, 4096},           // need 4,080 fits a standard block
      {4078, 4088 + 14},      // need 4,088 gets a block of its own
      {63996, 64000 + 14},    // still a small piece, alone in its block
      {63997, 63997 + 16},    // a large piece
  };
  for (const Case& test : cases) {
    // A new heap for each case keeps a spare block left by one case from serving the next.
    PoolHeap* fresh = shPoolCreate(0);
    shPoolAlloc(fresh, 1, 0);  // the first block sets the standard size of 4,096
    EXPECT_EQ(blockBytesFor(fresh, test.size, 7), test.blockBytes) << test.size;
    shPoolDestroy(fresh);
  }
}

TEST_F(PoolHeapTest, AReleasedStandardBlockBecomesTheSpareAndServesTheNextBlock) {
  void* first = shPoolAlloc(heap, 100, 5);
  std::size_t held = globalLiveBlockCount();
  shPoolFree(heap, first);
  EXPECT_NE(heap->spareBlock, nullptr);
  // The count does not drop, because the emptied block is kept as the spare instead of being given
  // back to the global heap.
  EXPECT_EQ(globalLiveBlockCount(), held);

  void* dedicated = shPoolAlloc(heap, 4078, 5);  // too big for the spare
  EXPECT_NE(heap->spareBlock, nullptr);
  EXPECT_EQ(globalLiveBlockCount(), held + 1);
  shPoolFree(heap, dedicated);  // a spare is held already: freed
  EXPECT_EQ(globalLiveBlockCount(), held);

  void* reused = shPoolAlloc(heap, 100, 5);
  EXPECT_EQ(heap->spareBlock, nullptr);
  EXPECT_EQ(globalLiveBlockCount(), held);
  EXPECT_EQ(heap->blockSize, 4096);
  EXPECT_EQ(shPoolPieceSize(heap, reused), pieceNeed(100) - 4);
}

// The counter moves forward only for a tag at or above it: tag 50 takes it from 3 to 51, while tag
// 10 leaves it at 52. Setting it directly has no such rule.
TEST_F(PoolHeapTest, ExplicitTagsMoveTheCounterPastThem) {
  EXPECT_EQ(shPoolNewTag(heap), 2u);
  shPoolAlloc(heap, 8, 50);
  EXPECT_EQ(shPoolNewMark(heap), 51u);
  shPoolAlloc(heap, 8, 10);
  EXPECT_EQ(shPoolNewTag(heap), 52u);
  EXPECT_EQ(shPoolSetNextTag(heap, 90), 90u);
  EXPECT_EQ(shPoolNewTag(heap), 90u);
  EXPECT_EQ(shPoolSetDefaultTag(heap, 10), 1u);
  EXPECT_EQ(shPoolPieceTag(shPoolAlloc(heap, 8, 0)), 10u);
}

TEST_F(PoolHeapTest, FreeingATagReleasesItsBlocksAndForgetsIt) {
  shPoolFreeTag(heap, 12345);  // unknown: nothing happens
  std::size_t before = globalLiveBlockCount();
  AllocMark mark = shPoolNewTag(heap);
  std::vector<void*> pieces;
  // Sizes run from 8 to 307 bytes, about 165 each once rounded, so 3,000 pieces take some 495,000
  // bytes, or more than 120 standard blocks. That is what the check for over 100 new blocks relies
  // on.
  for (uint32_t index = 0; index < 3000; ++index) pieces.push_back(shPoolAlloc(heap, 8 + index % 300, mark));
  pieces.push_back(shPoolAlloc(heap, 70000, mark));
  pieces.push_back(shPoolAllocHuge(heap, 90000, mark, 22));
  // Leaves a hole in one block, so that freeing the tag also meets a block with free space in its
  // middle.
  shPoolFree(heap, pieces[10]);
  EXPECT_GT(globalLiveBlockCount(), before + 100);
  shPoolFreeTag(heap, mark);
  ASSERT_NE(heap->spareBlock, nullptr);  // one released block stays as the spare
  // The tag's directory has gone too, since the count was taken before the tag had one; the one
  // extra block is the spare.
  EXPECT_EQ(globalLiveBlockCount(), before + 1);
  EXPECT_EQ(heap->liveBlocks, 0u);
  EXPECT_EQ(heap->livePieces, 0u);

  void* again = shPoolAlloc(heap, 16, mark);  // a new directory for the old tag
  EXPECT_EQ(shPoolPieceTag(again), mark);
}

TEST_F(PoolHeapTest, DestroyReleasesGrownTablesAndDirectories) {
  for (uint32_t tag = 2; tag < 160; ++tag) shPoolAlloc(heap, 24, tag);      // grows the owner table
  for (uint32_t index = 0; index < 450; ++index) shPoolAlloc(heap, 4078, 3);  // grows tag 3's directory twice
  shPoolFreeTag(heap, 40);
  void* piece = shPoolAlloc(heap, 24, 500);  // takes the hole tag 40 left
  EXPECT_EQ(shPoolPieceTag(piece), 500u);
  // Tags 2 to 159 hold one block each, 158 in all, and tag 3 has 450 more for its big pieces.
  // Freeing tag 40 takes one away and tag 500 adds one, so the sum stands.
  EXPECT_EQ(heap->liveBlocks, 158u + 450u);
  // Destroying with everything still allocated leaves the proof to TearDown: a forgotten table,
  // directory or block shows as a count above the baseline.
  shPoolDestroy(heap);
  heap = nullptr;
}

TEST_F(PoolHeapTest, FreedNeighboursMergeIntoOnePiece) {
  AllocMark mark = shPoolNewTag(heap);
  void* a = shPoolAlloc(heap, 100, mark);
  void* b = shPoolAlloc(heap, 60, mark);
  void* c = shPoolAlloc(heap, 28, mark);
  void* keep = shPoolAlloc(heap, 8, mark);
  // The order exercises both directions: b becomes a hole by itself, a then joins the hole after
  // it, and c joins the hole before it.
  shPoolFree(heap, b);
  shPoolFree(heap, a);
  shPoolFree(heap, c);
  PoolStats stats;
  shPoolGetStats(heap, &stats);
  EXPECT_EQ(stats.bytesFree, 4082 - pieceNeed(8));
  uint32_t merged = pieceNeed(100) + pieceNeed(60) + pieceNeed(28);
  // The three needs are 104 + 64 + 32 = 200, and a request of 196 needs exactly 200. No single
  // hole was that large, so getting the address of a back shows that they merged.
  EXPECT_EQ(shPoolAlloc(heap, merged - 4, mark), a);
  shPoolFree(heap, keep);
}

TEST_F(PoolHeapTest, AFreedHoleGoesToTheFirstBlockInDirectoryOrder) {
  AllocMark mark = shPoolNewTag(heap);
  std::vector<void*> big;
  for (int block = 0; block < 300; ++block) {  // the directory grows past 200 entries
    // The needs are 4,008 and 48, together 4,056 of the 4,082 bytes. The 26 left over hold neither
    // size, so each round opens a new block.
    big.push_back(shPoolAlloc(heap, 4000, mark));
    shPoolAlloc(heap, 40, mark);  // keeps each block alive
  }
  EXPECT_EQ(heap->liveBlocks, 300u);
  shPoolFree(heap, big[250]);
  shPoolFree(heap, big[100]);
  // Block 250 was freed first, yet block 100 serves first: directory order decides, not the order
  // of freeing. A need of 3,008 leaves about 1,000 of the hole, too little for the next request,
  // so that goes to block 250 and the third opens a new block.
  EXPECT_EQ(shPoolAlloc(heap, 3000, mark), big[100]);
  EXPECT_EQ(shPoolAlloc(heap, 3000, mark), big[250]);
  shPoolAlloc(heap, 3000, mark);
  EXPECT_EQ(heap->liveBlocks, 301u);
}

TEST_F(PoolHeapTest, StatisticsFollowAScriptedSequence) {
  AllocMark mark = shPoolNewTag(heap);
  void* pieces[] = {shPoolAlloc(heap, 10, mark), shPoolAlloc(heap, 20, mark), shPoolAlloc(heap, 30, mark)};
  PoolStats small;
  uint32_t total = shPoolGetStats(heap, &small);
  EXPECT_EQ(small.livePieces, 3u);
  EXPECT_EQ(small.peakBlockBytes, 4096u);
  EXPECT_EQ(small.totalBytes, total);
  EXPECT_EQ(small.totalBytesAgain, total);
  // The needs are 16 + 24 + 40 = 80, so 4,002 bytes are free. Bytes in use leave out the 4 bytes
  // kept per piece and count the block's last two: 80 - 12 + 2 = 70.
  uint32_t needs = pieceNeed(10) + pieceNeed(20) + pieceNeed(30);
  EXPECT_EQ(small.bytesFree, 4082 - needs);
  EXPECT_EQ(small.bytesInUse, needs - 3 * 4 + 2);  // the block's last two bytes count as used

  void* large = shPoolAlloc(heap, 70000, mark);
  PoolStats withLarge;
  shPoolGetStats(heap, &withLarge);
  // A large piece adds 16 bytes to the total but just its own 70,000 to the bytes in use. The
  // tag's directory exists already, so nothing else grows.
  EXPECT_EQ(withLarge.totalBytes, total + 70016);
  EXPECT_EQ(withLarge.bytesInUse, small.bytesInUse + 70000);
  EXPECT_EQ(withLarge.livePieces, 4u);
  EXPECT_EQ(withLarge.peakBlockBytes, 2u * 4096);

  shPoolFree(heap, large);
  shPoolFree(heap, pieces[1]);
  PoolStats after;
  shPoolGetStats(heap, &after);
  EXPECT_EQ(after.totalBytes, total);
  EXPECT_EQ(after.livePieces, 2u);
  EXPECT_EQ(after.bytesFree, small.bytesFree + pieceNeed(20));
  // The peak stays at two blocks after the large piece has gone, while the other figures go back
  // down.
  EXPECT_EQ(after.peakBlockBytes, 2u * 4096);
}

TEST_F(PoolHeapTest, BlocksGrowWithTheLivePieceCount) {
  AllocMark mark = shPoolNewTag(heap);
  while (heap->livePieces < 100000) shPoolAlloc(heap, 8, mark);
  // Reaching the count changes nothing by itself: the size is set when a block is made. Hence the
  // loops below, which allocate until the block count moves and then read the new size.
  EXPECT_EQ(heap->blockSize, 4096);
  uint32_t blocks = heap->liveBlocks;
  while (heap->liveBlocks == blocks) shPoolAlloc(heap, 8, mark);
  EXPECT_EQ(heap->blockSize, 8192);
  EXPECT_EQ(blockBytesFor(heap, 4078, shPoolNewTag(heap)), 8192u);  // no block of its own at this size
  while (heap->livePieces < 200000) shPoolAlloc(heap, 8, mark);
  blocks = heap->liveBlocks;
  while (heap->liveBlocks == blocks) shPoolAlloc(heap, 8, mark);
  EXPECT_EQ(heap->blockSize, 16384);
  shPoolFreeTag(heap, mark);
  EXPECT_EQ(heap->livePieces, 0u);
}

TEST_F(PoolHeapTest, ReallocMovesUnlessThePieceHasItsBlockToItself) {
  AllocMark mark = shPoolNewTag(heap);
  void* shared = shPoolAlloc(heap, 200, mark);
  shPoolAlloc(heap, 8, mark);
  fillPiece(shared, 200, 1);
  void* shrunk = shPoolRealloc(heap, shared, 50, mark);
  // Even a shrinking piece moves when it shares its block, here with the 8-byte piece.
  EXPECT_NE(shrunk, shared);
  EXPECT_TRUE(holds(shrunk, 50, 1));

  void* alone = shPoolAlloc(heap, 5000, mark);
  fillPiece(alone, 5000, 2);
  HGLOBAL aloneBlock = blockHandleOf(alone, 16);
  ASSERT_NE(aloneBlock, 0);
  void* grown = shPoolRealloc(heap, alone, 6000, mark);
  // Compares handles, not pointers, because resizing a block in place may still change its
  // address. The 16 is the distance from the start of the block's data to its first piece.
  EXPECT_EQ(blockHandleOf(grown, 16), aloneBlock);
  EXPECT_EQ(shPoolPieceSize(heap, grown), pieceNeed(6000) - 4);
  EXPECT_TRUE(holds(grown, 5000, 2));
  void* small = shPoolRealloc(heap, grown, 100, mark);
  // A piece with a block to itself keeps that block even at 100 bytes, which would fit a shared
  // one.
  EXPECT_EQ(blockHandleOf(small, 16), aloneBlock);
  EXPECT_TRUE(holds(small, 100, 2));

  void* large = shPoolAlloc(heap, 70000, mark);
  fillPiece(large, 70000, 3);
  HGLOBAL largeBlock = blockHandleOf(large, 16);
  void* larger = shPoolRealloc(heap, large, 90000, 0 /* default tag: not the block's */);
  EXPECT_NE(blockHandleOf(larger, 16), largeBlock);
  EXPECT_EQ(shPoolPieceTag(larger), 1u);
  EXPECT_TRUE(holds(larger, 70000, 3));
  largeBlock = blockHandleOf(larger, 16);
  // Tag 1 is the default tag the piece was moved to above, so this time the block's tag matches
  // and the resize stays in place.
  void* largest = shPoolRealloc(heap, larger, 120000, 1);
  EXPECT_EQ(blockHandleOf(largest, 16), largeBlock);
  EXPECT_EQ(shPoolPieceSize(heap, largest), 120000u);
  // Just 70,000 bytes are checked although the piece is longer, because the bytes gained by
  // growing were never written.
  EXPECT_TRUE(holds(largest, 70000, 3));
  void* back = shPoolRealloc(heap, largest, 1000, 1);
  EXPECT_TRUE(holds(back, 1000, 3));

  void* fresh = shPoolRealloc(heap, nullptr, 30, mark);
  EXPECT_EQ(shPoolPieceTag(fresh), mark);
}

TEST_F(PoolHeapTest, HugeArraysKeepElementsOffSixtyFourKilobyteBoundaries) {
  struct Case {
    uint16_t elementSize;
    uint32_t lead;
  };
  // The lead is 65,520 mod the element size. For 22 it is 4, so the data starts at 20, and 65,536
  // - 20 = 2,978 x 22: an element ends exactly on the block's first 64 KB boundary.
  for (const Case& test : {Case{12, 0}, Case{22, 4}, Case{100, 20}, Case{29, 9}}) {
    void* array = shPoolAllocHuge(heap, 100000, 0, test.elementSize);
    uint32_t dataOffset = 16 + test.lead;
    EXPECT_NE(blockHandleOf(array, dataOffset), 0) << test.elementSize;
    EXPECT_EQ((65536 - dataOffset) % test.elementSize, 0u) << test.elementSize;
    EXPECT_EQ(shPoolPieceSize(heap, array), 100000u);
    fillPiece(array, 100000, 4);

    HGLOBAL block = blockHandleOf(array, dataOffset);
    void* grown = shPoolReallocHuge(heap, array, 150000, 0, test.elementSize);
    // The same handle at the same offset shows that the lead was kept along with the block; a lost
    // lead would shift the elements.
    EXPECT_EQ(blockHandleOf(grown, dataOffset), block);
    EXPECT_EQ(shPoolPieceSize(heap, grown), 150000u);
    EXPECT_TRUE(holds(grown, 100000, 4));

    void* moved = shPoolReallocHuge(heap, grown, 160000, shPoolNewTag(heap), test.elementSize);
    EXPECT_TRUE(holds(moved, 100000, 4));
    // 500 bytes fit a small piece, so the array leaves its big block and the size is again the
    // rounded one.
    void* shrunk = shPoolReallocHuge(heap, moved, 500, 0, test.elementSize);
    EXPECT_TRUE(holds(shrunk, 500, 4));
    EXPECT_EQ(shPoolPieceSize(heap, shrunk), pieceNeed(500) - 4);
  }
  void* small = shPoolAllocHuge(heap, 1000, 0, 100);
  EXPECT_EQ(shPoolPieceSize(heap, small), pieceNeed(1000) - 4);
}

TEST_F(PoolHeapTest, CountedAndUncountedTextLengths) {
  auto* counted = static_cast<char*>(shPoolAllocCounted(heap, 6, 0));
  std::strcpy(counted, "hi");
  EXPECT_EQ(shPoolTextLength(counted), 5u);  // the count, not the text
  auto* plain = static_cast<char*>(shPoolAlloc(heap, 6, 0));
  std::strcpy(plain, "hi");
  EXPECT_EQ(shPoolTextLength(plain), 2u);
  shPoolFree(heap, counted);  // a counted piece frees like any other

  for (std::size_t length = 0; length < 48; ++length) {
    std::string text(length, 'x');
    auto* piece = static_cast<char*>(shPoolAlloc(heap, static_cast<uint32_t>(length + 1), 0));
    // The bytes after the text must not be NUL, or a stray one could pass for the terminator. At
    // length 10 the piece has 12 usable bytes, with the NUL at 10 and a 'y' at 11.
    std::memset(piece, 'y', shPoolPieceSize(heap, piece));
    std::memcpy(piece, text.c_str(), length + 1);
    EXPECT_EQ(shPoolPieceTextLength(piece), static_cast<int32_t>(length));
  }
  auto* full = static_cast<char*>(shPoolAlloc(heap, 100, 0));
  std::memset(full, 'z', shPoolPieceSize(heap, full));
  EXPECT_EQ(shPoolPieceTextLength(full), -1);
}

// Allocates, checks, frees and resizes pieces at random under three tags and
// checks that every piece keeps its bytes; `largest` bounds the small sizes.
void randomOperations(PoolHeap* heap, uint32_t seed, uint32_t largest) {
  // A fixed seed repeats the same sequence on each run, so the step number printed with a failure
  // can be reached again.
  std::mt19937 random(seed);
  const uint32_t before = heap->livePieces;
  struct Live {
    void* piece;
    uint32_t size;
    unsigned char fill;
  };
  std::vector<Live> live;
  AllocMark marks[] = {0, shPoolNewTag(heap), shPoolNewTag(heap)};
  for (int step = 0; step < 20000; ++step) {
    unsigned choice = random() % 10;
    // Half the steps allocate, three in ten free and two in ten resize, so the pieces pile up to
    // several thousand. The test for empty also guards the modulo by live.size() below.
    if (choice < 5 || live.empty()) {
      // One piece in fifty has 64,000 to 73,999 bytes and so is a large one. Of the others a
      // quarter range up to `largest` and the rest stay under 200; a size of 0 can occur.
      uint32_t size =
          random() % 50 == 0 ? 64000 + random() % 10000 : random() % (random() % 4 == 0 ? largest : 200);
      auto fill = static_cast<unsigned char>(step);
      void* piece = shPoolAlloc(heap, size, marks[random() % 3]);
      fillPiece(piece, size, fill);
      live.push_back({piece, size, fill});
      continue;
    }
    std::size_t at = random() % live.size();
    // Checked before the piece is touched, so damage done by an earlier step is reported here. A
    // failed ASSERT leaves just this function, and the calling test goes on.
    ASSERT_TRUE(holds(live[at].piece, live[at].size, live[at].fill)) << step;
    if (choice < 8) {
      shPoolFree(heap, live[at].piece);
      // The last entry fills the gap, which avoids shifting the vector; the order of the pieces
      // does not matter.
      live[at] = live.back();
      live.pop_back();
    } else {
      uint32_t size = random() % 9000;
      void* moved = shPoolRealloc(heap, live[at].piece, size, marks[random() % 3]);
      ASSERT_TRUE(holds(moved, std::min(size, live[at].size), live[at].fill)) << step;
      // Writes the pattern over the new size, since a grown piece has bytes that hold nothing
      // known and the next check covers them all.
      fillPiece(moved, size, live[at].fill);
      live[at] = {moved, size, live[at].fill};
    }
  }
  // Counts from the figure at entry, because a caller may already hold pieces of its own, such as
  // the ballast below.
  EXPECT_EQ(heap->livePieces - before, live.size());
  for (const Live& piece : live) EXPECT_TRUE(holds(piece.piece, piece.size, piece.fill));
  for (const Live& piece : live) shPoolFree(heap, piece.piece);
}

TEST_F(PoolHeapTest, RandomOperationsKeepEveryPieceIntact) {
  randomOperations(heap, 1234, 5000);
  EXPECT_EQ(heap->liveBlocks, 0u);
}

// The same in 128 KB blocks, whose free space spans several free pieces that
// merge only as far as a size word allows.
TEST_F(PoolHeapTest, RandomOperationsInTheLargestBlocks) {
  AllocMark ballast = shPoolNewTag(heap);
  while (heap->livePieces < 1600000) shPoolAlloc(heap, 4, ballast);
  randomOperations(heap, 4321, 64000);
  EXPECT_EQ(heap->blockSize, 131072u);
  shPoolFreeTag(heap, ballast);
  EXPECT_EQ(heap->liveBlocks, 0u);
}

TEST_F(PoolHeapTest, DumpsWriteRawBlocksOnlyWhenAllowed) {
  TemporaryDirectory directory;
  AllocMark mark = shPoolNewTag(heap);
  std::strcpy(static_cast<char*>(shPoolAlloc(heap, 32, mark)), "password=swordfish");
  void* alone = shPoolAlloc(heap, 5000, mark);
  shPoolRealloc(heap, alone, 100, mark);  // its block shrinks to 116 bytes
  shPoolAlloc(heap, 100, 0);              // a second owner
  std::string file = directory.file("heap.dmp");

  // Refused before the file is made, so a forbidden dump leaves nothing behind.
  EXPECT_EQ(shPoolDumpTag(heap, mark, file.c_str()), 0);
  EXPECT_FALSE(directory.exists("heap.dmp"));

  bool before = shPoolAllowDumps(true);
  EXPECT_FALSE(before);
  EXPECT_EQ(shPoolDumpTag(heap, mark, file.c_str()), 1);
  std::string dump = directory.read("heap.dmp");
  EXPECT_EQ(dump.size(), 4076u + 116u);
  EXPECT_NE(dump.find("password=swordfish"), std::string::npos);
  EXPECT_EQ(shPoolDumpTag(heap, 0, file.c_str()), 1);
  EXPECT_EQ(directory.read("heap.dmp").size(), 2 * 4076u + 116u);

  // The first number says which call fails first and the second how many fail, with -1 for all
  // that follow. Here the first block is written and the second is not.
  faultArm(FaultPoint::FileWrite, 2, 1);
  EXPECT_EQ(shPoolDumpTag(heap, 0, file.c_str()), 0) << "a short write is a failure";
  EXPECT_EQ(directory.read("heap.dmp").size(), 4076u);  // stopped at the short write
  EXPECT_EQ(shPoolDumpTag(heap, 0, directory.file("missing/heap.dmp").c_str()), 0);
  // The setting holds for the whole process, so it is put back for the tests that follow.
  shPoolAllowDumps(before);
}

// Answers message boxes from a script and records them; ends the program by
// throwing, so that a test can watch the fatal exit.
class ScriptedUser : public Responder {
 public:
  struct FatalExit {};
  // More boxes than any test expects: the loop would never end.
  static constexpr std::size_t kMostBoxes = 100;

  explicit ScriptedUser(std::vector<int> answers) : answers_(std::move(answers)) {}

  int messageBox(HWND, const std::string& text, const std::string& caption, UINT style) override {
    boxes.push_back({text, caption, style});
    if (boxes.size() > kMostBoxes) throw std::runtime_error("the box keeps coming back");
    int answer = answers_.at(next_);
    // Stops at the last answer, which is then repeated: a script of one IDRETRY retries for ever,
    // and the box limit above ends such a loop.
    next_ = std::min(next_ + 1, answers_.size() - 1);
    return answer;
  }
  void fatalAppExit(UINT, const std::string& text) override {
    fatalText = text;
    // Must not return, since the caller counts on the program ending. The exception passes out
    // through the allocation call, by which time the heap is destroyed.
    throw FatalExit{};
  }

  struct Box {
    std::string text;
    std::string caption;
    UINT style;
  };
  std::vector<Box> boxes;
  std::string fatalText;

 private:
  std::vector<int> answers_;
  std::size_t next_ = 0;
};

TEST_F(PoolHeapTest, OutOfMemoryRetriesUntilTheBlockIsHad) {
  ScriptedUser user({IDRETRY});
  ScopedResponder scoped(user);
  AllocMark mark = shPoolNewTag(heap);
  // Makes the tag's directory and first block beforehand, so the armed failures hit the block for
  // the 5,000 bytes and not these.
  shPoolAlloc(heap, 8, mark);

  faultArm(FaultPoint::GlobalAlloc, 1, 2);
  void* piece = shPoolAlloc(heap, 5000, mark);
  ASSERT_NE(piece, nullptr);
  std::memset(piece, 1, 5000);
  ASSERT_EQ(user.boxes.size(), 2u);
  EXPECT_EQ(user.boxes[0].text, "Out of Memory");
  EXPECT_EQ(user.boxes[0].caption, "Error");  // the box has no caption of its own
  EXPECT_EQ(user.boxes[0].style, MB_TASKMODAL | MB_ICONHAND | MB_RETRYCANCEL);

  void* large = shPoolAlloc(heap, 70000, mark);
  fillPiece(large, 70000, 9);
  faultArm(FaultPoint::GlobalAlloc, 1, 1);
  // One failure during the resize brings the third box, and the contents must outlast the failed
  // try.
  void* grown = shPoolRealloc(heap, large, 80000, mark);
  EXPECT_EQ(user.boxes.size(), 3u);
  EXPECT_TRUE(holds(grown, 70000, 9));
}

// Nobody at the screen: every box takes its default button, as the platform's
// own responder does, and the fatal exit is thrown so that a test can see it.
class NobodyThere : public ScriptedUser {
 public:
  NobodyThere() : ScriptedUser({}) {}
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override {
    boxes.push_back({text, caption, style});
    if (boxes.size() > kMostBoxes) throw std::runtime_error("the box keeps coming back");
    // Goes straight to the base class, past the script, which is empty and would throw when asked
    // for an answer.
    return Responder::messageBox(owner, text, caption, style);
  }
};

TEST_F(PoolHeapTest, RetryTwiceThenCancel) {
  ScriptedUser user({IDRETRY, IDRETRY, IDCANCEL});
  ScopedResponder scoped(user);
  AllocMark mark = shPoolNewTag(heap);
  shPoolAlloc(heap, 8, mark);
  faultArm(FaultPoint::GlobalAlloc, 1, -1);
  EXPECT_THROW(shPoolAlloc(heap, 70000, mark), ScriptedUser::FatalExit);
  heap = nullptr;
  ASSERT_EQ(user.boxes.size(), 3u);
  // After the first retry the box defaults to Cancel.
  EXPECT_EQ(user.boxes[0].style, MB_TASKMODAL | MB_ICONHAND | MB_RETRYCANCEL);
  EXPECT_EQ(user.boxes[1].style, MB_TASKMODAL | MB_ICONHAND | MB_RETRYCANCEL | MB_DEFBUTTON2);
  EXPECT_EQ(user.boxes[2].style, user.boxes[1].style);
  EXPECT_EQ(user.fatalText, "Insufficient memory to continue.");
}

TEST_F(PoolHeapTest, ABoxNobodyAnswersEndsTheLoopAfterOneRetry) {
  NobodyThere nobody;
  ScopedResponder scoped(nobody);
  AllocMark mark = shPoolNewTag(heap);
  void* large = shPoolAlloc(heap, 70000, mark);
  faultArm(FaultPoint::GlobalAlloc, 1, -1);
  EXPECT_THROW(shPoolRealloc(heap, large, 90000, mark), ScriptedUser::FatalExit);
  heap = nullptr;
  // The first box defaults to Retry and fails again; the second defaults to Cancel and ends the
  // loop.
  EXPECT_EQ(nobody.boxes.size(), 2u);
  EXPECT_EQ(nobody.fatalText, "Insufficient memory to continue.");
}

TEST_F(PoolHeapTest, ASizeNoBlockCanHoldFailsAtOnce) {
  ScriptedUser user({IDRETRY});
  ScopedResponder scoped(user);
  AllocMark mark = shPoolNewTag(heap);
  shPoolAlloc(heap, 8, mark);
  // With the 16 bytes a large piece adds, this size wraps to 0 in 32 bits, so a limit applied
  // after the addition would let it through.
  EXPECT_THROW(shPoolAlloc(heap, 0xFFFFFFF0, mark), ScriptedUser::FatalExit);
  heap = nullptr;
  EXPECT_TRUE(user.boxes.empty());
  EXPECT_EQ(user.fatalText, "Insufficient memory to continue.");

  // With a catch point the caller unwinds instead, and the heap lives on.
  heap = shPoolCreate(0);
  CATCHBUF point;
  shPoolSetCatch(heap, &point);
  void* large = shPoolAlloc(heap, 70000, 0);
  EXPECT_EQ(catchPoint(point, [&] { shPoolAlloc(heap, GLOBAL_LARGEST_BLOCK, 0); }), 1);
  EXPECT_EQ(catchPoint(point, [&] { shPoolRealloc(heap, large, 0xFFFFFFF0, 0); }), 1);
  EXPECT_TRUE(user.boxes.empty());
  EXPECT_EQ(shPoolPieceSize(heap, large), 70000u);
  // The catch point is local to this test, and TearDown still uses the heap after it has gone out
  // of scope.
  shPoolSetCatch(heap, nullptr);
}

TEST_F(PoolHeapTest, RunningOutOfGlobalHandlesEndsWithNobodyThere) {
  NobodyThere nobody;
  ScopedResponder scoped(nobody);
  // Uses up the handles for real instead of arming a fault: zero-byte blocks cost little, and the
  // loop ends when no handle is left.
  std::vector<HGLOBAL> taken;
  while (HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 0)) taken.push_back(handle);
  EXPECT_EQ(globalLiveBlockCount(), GLOBAL_HANDLE_COUNT);
  EXPECT_THROW(shPoolAlloc(heap, 5000, 0), ScriptedUser::FatalExit);
  heap = nullptr;
  EXPECT_EQ(nobody.boxes.size(), 2u);
  for (HGLOBAL handle : taken) GlobalFree(handle);
}

// A million rows of six pieces (a row record and five values) need a few
// percent of the global handles, because blocks grow with the heap.
TEST_F(PoolHeapTest, AMillionRowsTakeASmallFractionOfTheHandles) {
  const uint32_t sizes[] = {56, 4, 8, 12, 12, 16};
  AllocMark mark = shPoolNewTag(heap);
  for (int row = 0; row < 1000000; ++row) {
    // The six needs are 64 + 8 + 16 + 16 + 16 + 24 = 144 bytes a row. In blocks of 4,096 bytes the
    // million rows would take over 35,000 handles.
    for (uint32_t size : sizes) shPoolAlloc(heap, size, mark);
  }
  EXPECT_EQ(heap->blockSize, 131072u);
  EXPECT_LT(heap->liveBlocks, GLOBAL_HANDLE_COUNT / 20) << heap->liveBlocks << " blocks";
  shPoolFreeTag(heap, mark);
}

TEST_F(PoolHeapTest, CancelDestroysTheHeapAndEndsTheProgram) {
  ScriptedUser user({IDRETRY, IDCANCEL});
  ScopedResponder scoped(user);
  AllocMark mark = shPoolNewTag(heap);
  for (int index = 0; index < 100; ++index) shPoolAlloc(heap, 200, mark);
  faultArm(FaultPoint::GlobalAlloc, 1, -1);
  EXPECT_THROW(shPoolAlloc(heap, 70000, mark), ScriptedUser::FatalExit);
  heap = nullptr;  // destroyed on the way out
  EXPECT_EQ(user.boxes.size(), 2u);
  EXPECT_EQ(user.fatalText, "Insufficient memory to continue.");
  EXPECT_EQ(globalLiveBlockCount(), baseline);
}

TEST_F(PoolHeapTest, ACatchPointTakesTheFailureInsteadOfTheUser) {
  ScriptedUser user({IDCANCEL});
  ScopedResponder scoped(user);
  CATCHBUF point;
  EXPECT_EQ(shPoolSetCatch(heap, &point), nullptr);
  void* kept = shPoolAlloc(heap, 40, 0);
  faultArm(FaultPoint::GlobalAlloc, 1, -1);
  // Throw unwinds to here with code 1. The script holds nothing but Cancel, so a box shown by
  // mistake would end in the fatal exit.
  int code = catchPoint(point, [&] { shPoolAlloc(heap, 5000, 0); });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(user.boxes.empty());
  faultReset();
  EXPECT_EQ(shPoolSetCatch(heap, nullptr), &point);
  EXPECT_NE(shPoolAlloc(heap, 5000, 0), nullptr);
  shPoolFree(heap, kept);
}

// Stands outside the fixture, whose SetUp would already have made a heap before the fault could be
// armed.
TEST(PoolHeapCreateTest, MakingTheHeapItselfGoesThroughTheSameLoop) {
  std::size_t before = globalLiveBlockCount();
  ScriptedUser user({IDRETRY, IDCANCEL});
  ScopedResponder scoped(user);
  faultArm(FaultPoint::GlobalAlloc, 1, 1);
  PoolHeap* heap = shPoolCreateEx(0, GMEM_SHARE | GMEM_MOVEABLE);
  EXPECT_EQ(user.boxes.size(), 1u);
  EXPECT_EQ(heap->blockFlags, GMEM_SHARE | GMEM_MOVEABLE);
  EXPECT_EQ(heap->blockSize, kPoolDefaultBlockSize);
  shPoolDestroy(heap);

  faultArm(FaultPoint::GlobalAlloc, 1, -1);
  // The script has moved on to Cancel, so the first box ends it. No heap exists yet, and the block
  // count must come back to where it began.
  EXPECT_THROW(shPoolCreate(0), ScriptedUser::FatalExit);
  faultReset();
  EXPECT_EQ(globalLiveBlockCount(), before);
}

}  // namespace
