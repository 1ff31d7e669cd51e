// Images that were never written by a writer: truncated, with lying counts
// and lengths, references outside the image or to a block of another kind,
// chains and trees that close on themselves. Each is refused, leaving
// nothing behind; a two-way band chain is read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "expr/tree/expr_tree.h"
#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"
#include "files/object_image/tests/image_test_support.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/record_layout.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/tests/compile_fixture.h"
#include "platform/fault_points.h"
#include "platform/kernel/global_memory.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Compiles the sample report and writes its image before each test. A test copies that image,
// patches bytes at known offsets and expects the reader to refuse the result; the writer's address
// table tells which block holds which record.
class HostileImageTest : public CompileTest {
 protected:
  void SetUp() override {
    report = compiled(reportSource("sample.grf"));
    writer.output = &stream;
    gfBuildObjectImage(&writer, report);
    ASSERT_EQ(gfWriteObjectImage(&writer), 1);
    image = stream.bytes;
    // Blocks start after the 12-byte header of magic, byte-order byte and block count. If the
    // first block is 600 bytes long, its length is at 12, its bytes start at 16 and the next
    // length is at 616.
    size_t at = 12;
    while (at + 4 <= image.size()) {
      uint32_t length = 0;
      std::memcpy(&length, image.data() + at, 4);
      offsets.push_back(at + 4);
      at += 4 + length;
    }
  }

  // The image offset of the bytes of the block that holds `record`.
  size_t blockOf(const void* record) const { return offsets[writer.addresses.at(record).number - 1]; }

  // Overwrites four bytes in the machine's own byte order. The offset is not checked, so four
  // bytes must remain from there.
  void put(std::vector<uint8_t>& bytes, size_t at, uint32_t value) const { std::memcpy(bytes.data() + at, &value, 4); }

  // Tells whether the bytes load as a report. A report that loads owns a pool heap, which is
  // destroyed here so that the live block count returns to where it was.
  bool reads(const std::vector<uint8_t>& bytes) const {
    ReportObject* read = gfLoadImageMemory(bytes.data(), bytes.size(), nullptr);
    if (read == nullptr) return false;
    shPoolDestroy(read->heap);
    return true;
  }

  ReportObject* report = nullptr;
  MemoryStream stream;
  // Kept after writing, because its address table maps the report's records to their block
  // numbers.
  ImageWriter writer;
  // The image as written; tests change copies of it and leave this one alone.
  std::vector<uint8_t> image;
  // Entry n - 1 is where the bytes of block n start; the block's length is in the four bytes
  // before.
  std::vector<size_t> offsets;
};

// The refusals in the other tests mean something only if the unchanged image is accepted.
TEST_F(HostileImageTest, TheWrittenImageReads) { EXPECT_TRUE(reads(image)); }

// A piece no pool can hold (what a lying count asks for) fails the read and
// leaves nothing behind, wherever in the read the memory runs out.
TEST_F(HostileImageTest, RunningOutOfMemoryAnywhereInTheReadFailsIt) {
  const size_t blocksBefore = globalLiveBlockCount();
  int failedReads = 0;
  for (int call = 2; call <= 60; ++call) {
    faultArm(FaultPoint::GlobalAlloc, call, -1);  // the reader's own heap is the first call
    const bool read = reads(image);
    // Disarmed before the checks, so that the next round and the final read start with working
    // memory.
    faultReset();
    if (!read) ++failedReads;
    EXPECT_EQ(globalLiveBlockCount(), blocksBefore) << "memory failing from call " << call;
  }
  // A late call number can lie beyond the last allocation the read makes, and then the read
  // succeeds. So only some of the rounds have to fail.
  EXPECT_GT(failedReads, 0);
  EXPECT_TRUE(reads(image));
}

// A stream that never ends: the image's header, then zeros.
class EndlessStream : public MemoryStream {
 public:
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    std::memset(buffer, 0, count);
    // The first read carries a valid magic, byte-order byte 0 and a block count of 1, so the
    // header itself gives no cause for refusal. A first read of fewer than 12 bytes would get
    // zeros only.
    if (given == 0 && count >= 12) std::memcpy(buffer, "ZGF0600\0\x01\0\0\0", 12);
    given += count;
    *read = count;
    return S_OK;
  }
  // Bytes handed out so far; 0 also marks the first read.
  size_t given = 0;
};

TEST_F(HostileImageTest, AStreamPastTheLimitIsRefusedWithoutReadingItAll) {
  EndlessStream endless;
  ImageReader reader;
  reader.heap = shPoolCreate(0);
  reader.input = &endless;
  EXPECT_EQ(gfReadImageHeader(&reader), 0);
  // The reader may go past the limit by up to 64,000 bytes before it stops.
  EXPECT_LE(endless.given, IMAGE_STREAM_LIMIT + 64000);
  EXPECT_TRUE(reader.image.empty()) << "nothing of it is held";
  // The heap was made by the test and is still the test's to destroy, even after a failed read.
  shPoolDestroy(reader.heap);

  // The counterpart: an ordinary image read from a stream through the same call is accepted.
  MemoryStream whole;
  whole.bytes = image;
  ImageReader fits;
  fits.heap = shPoolCreate(0);
  fits.input = &whole;
  EXPECT_EQ(gfReadImageHeader(&fits), 1);
  shPoolDestroy(fits.heap);
}

// The prefixes run from the empty one to the image less its last byte. They include cuts exactly
// between two blocks, where each block present is whole and only the header's count tells that
// some are gone.
TEST_F(HostileImageTest, EveryTruncationIsRefused) {
  for (size_t size = 0; size < image.size(); ++size) {
    const std::vector<uint8_t> prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(reads(prefix)) << size;
  }
}

TEST_F(HostileImageTest, WrongMagicCountsAndLengthsAreRefused) {
  std::vector<uint8_t> library = image;
  // Seven bytes are copied, which leaves the byte-order byte at offset 7 as it was.
  std::memcpy(library.data(), "ZGF0606", 7);
  EXPECT_FALSE(reads(library)) << "a library entry's magic in a stream";

  std::vector<uint8_t> moreBlocks = image;
  // The block count is at offset 8. One more than the image holds is the smallest lie upwards, and
  // 0xFFFFFFFF below is the largest.
  put(moreBlocks, 8, static_cast<uint32_t>(offsets.size() + 1));
  EXPECT_FALSE(reads(moreBlocks));
  put(moreBlocks, 8, 0xFFFFFFFFu);
  EXPECT_FALSE(reads(moreBlocks));

  std::vector<uint8_t> longBlock = image;
  // A length equal to the whole image must run past its end, since the block's bytes start at
  // offset 16.
  put(longBlock, offsets[0] - 4, static_cast<uint32_t>(image.size()));
  EXPECT_FALSE(reads(longBlock));

  std::vector<uint8_t> shortReport = image;
  // The report has a reference as far in as offset 520, so 100 bytes cannot hold its layout.
  put(shortReport, offsets[0] - 4, 100);
  EXPECT_FALSE(reads(shortReport)) << "a report block shorter than its layout";

  std::vector<uint8_t> swapped = image;
  // Only the byte-order byte changes, while the numbers stay as written. A block count of 16, for
  // instance, would then read as 268,435,456.
  swapped[7] = 1;
  EXPECT_FALSE(reads(swapped)) << "little-endian numbers read as the other order lie";
}

TEST_F(HostileImageTest, ReferencesOutsideTheImageOrToAnotherKindAreRefused) {
  const size_t reportAt = offsets[0];
  std::vector<uint8_t> outside = image;
  // The report's reference to its header band is at offset 32. Blocks are numbered from 1, so the
  // block count plus one is the first number that has no block.
  put(outside, reportAt + 32, static_cast<uint32_t>(offsets.size() + 1));
  EXPECT_FALSE(reads(outside));

  std::vector<uint8_t> otherKind = image;
  // The number is valid here, so a range check alone would let it through; the kind of the block
  // must be compared too.
  put(otherKind, reportAt + 32, writer.addresses.at(report->table).number);
  EXPECT_FALSE(reads(otherKind)) << "the header band names the table block";

  std::vector<uint8_t> itself = image;
  put(itself, reportAt + 32, 1);
  EXPECT_FALSE(reads(itself)) << "the header band names the report block";
}

// A band's block starts with its next reference at offset 0 and its previous reference at offset
// 4. Each is pointed in turn at the band itself, the shortest possible loop.
TEST_F(HostileImageTest, ANextChainThatClosesOnItselfIsRefused) {
  std::vector<uint8_t> loop = image;
  const size_t bandAt = blockOf(report->detail);
  put(loop, bandAt + 0, writer.addresses.at(report->detail).number);
  EXPECT_FALSE(reads(loop));

  std::vector<uint8_t> backLoop = image;
  put(backLoop, bandAt + 4, writer.addresses.at(report->detail).number);
  EXPECT_FALSE(reads(backLoop));
}

// The report already names both bands, so linking them means each is reached by two routes. The
// pointer comparisons show that both routes lead to the same record and not to a second copy.
TEST_F(HostileImageTest, ATwoWayBandChainIsReadOnce) {
  std::vector<uint8_t> chain = image;
  const uint32_t header = writer.addresses.at(report->header).number;
  const uint32_t footer = writer.addresses.at(report->footer).number;
  put(chain, blockOf(report->header) + 0, footer);
  put(chain, blockOf(report->footer) + 4, header);
  ReportObject* read = gfLoadImageMemory(chain.data(), chain.size(), nullptr);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->header->next, read->footer);
  EXPECT_EQ(read->footer->previous, read->header);
  shPoolDestroy(read->heap);
}

TEST_F(HostileImageTest, AnExpressionThatContainsItselfIsRefused) {
  // The first binary node of the image is made its own left operand.
  for (const auto& [record, entry] : writer.addresses) {
    // The table's keys are untyped addresses, so the kind has to be checked before the cast to a
    // node.
    if (entry.kind != static_cast<uint16_t>(PointerTarget::ExprNode)) continue;
    const auto* node = static_cast<const ExprNode*>(record);
    if (exprNodeFamily(node->type) != ExprFamily::Binary) continue;
    std::vector<uint8_t> loop = image;
    // The left operand's reference is at offset 4 of a binary node's block.
    put(loop, offsets[entry.number - 1] + 4, entry.number);
    EXPECT_FALSE(reads(loop));
    return;
  }
  // Reached only when the loop found no binary node, so the test cannot pass without having tried
  // anything.
  FAIL() << "the sample holds no binary node";
}

TEST_F(HostileImageTest, ColumnNumbersOutsideTheTableAreRefused) {
  int refused = 0;
  for (const auto& [record, entry] : writer.addresses) {
    if (entry.kind != static_cast<uint16_t>(PointerTarget::ExprNode)) continue;
    if (exprNodeFamily(static_cast<const ExprNode*>(record)->type) != ExprFamily::ColumnRef) continue;
    // The column number is the two bytes at offset 4. Tried are 0, the largest signed 16-bit
    // value, and 0x8000, which is -32768 when taken as signed.
    for (const uint16_t column : {uint16_t{0}, uint16_t{0x7FFF}, uint16_t{0x8000}}) {
      std::vector<uint8_t> stray = image;
      std::memcpy(stray.data() + offsets[entry.number - 1] + 4, &column, 2);
      EXPECT_FALSE(reads(stray)) << column;
      // Counts the values tried, so that a sample without a column reference fails the test at the
      // end.
      ++refused;
    }
    break;
  }
  EXPECT_GT(refused, 0) << "the sample holds no column reference";
}

TEST_F(HostileImageTest, AGroupCountPlaceOrBandOtherThanTheChainIsRefused) {
  ASSERT_EQ(report->groupCount, 2) << "the sample has two groups";
  const size_t groupAt = blockOf(report->groups);
  // The true count is 2, so 1 and 3 miss it by one on either side; the others are negative, zero
  // and the largest. The count is the two bytes at offset 148 of the report's block.
  for (const int16_t count : {int16_t{-8}, int16_t{0}, int16_t{1}, int16_t{3}, int16_t{0x7FFF}}) {
    std::vector<uint8_t> lying = image;
    std::memcpy(lying.data() + offsets[0] + 148, &count, 2);
    EXPECT_FALSE(reads(lying)) << "group count " << count;
  }
  std::vector<uint8_t> misplaced = image;
  const int16_t place = 1;
  std::memcpy(misplaced.data() + groupAt + 28, &place, 2);
  EXPECT_FALSE(reads(misplaced)) << "the first group at place 1";
  // Reference 0 means null. The offsets are the report's detail band, then the first group's
  // header and trailer, and each is cleared in a fresh copy.
  for (const size_t at : {offsets[0] + 40, groupAt + 8, groupAt + 12}) {
    std::vector<uint8_t> noBand = image;
    put(noBand, at, 0);
    EXPECT_FALSE(reads(noBand)) << "no detail band, or a group without its header or trailer";
  }
}

TEST_F(HostileImageTest, RetrievalArgumentsWithoutNamesAreRefused) {
  const TableRecord* table = report->table;
  ASSERT_NE(table->arguments, nullptr) << "the sample declares arguments";
  std::vector<uint8_t> unnamed = image;
  // The first four bytes of the argument block come before its first declaration, hence offset 4.
  put(unnamed, blockOf(table->arguments) + 4, 0);  // the first declaration's name
  EXPECT_FALSE(reads(unnamed));
  // The sample may have no argument references, and this half is then skipped.
  if (table->argumentReferences != nullptr) {
    std::vector<uint8_t> unnamedReference = image;
    put(unnamedReference, blockOf(table->argumentReferences) + 4, 0);
    EXPECT_FALSE(reads(unnamedReference));
  }
}

TEST_F(HostileImageTest, ATextHeldByTwoFieldsIsRefused) {
  // Texts have one owner each; a second owner would free it again.
  std::vector<uint32_t> names;
  for (const auto& [record, entry] : writer.addresses) {
    if (entry.kind != static_cast<uint16_t>(PointerTarget::ObjectRecord)) continue;
    uint32_t name = 0;
    std::memcpy(&name, image.data() + offsets[entry.number - 1] + 8, 4);
    // A null name is no text, so two objects without names share nothing and are passed over.
    if (name != 0) names.push_back(entry.number);
  }
  ASSERT_GE(names.size(), 2u) << "the sample holds two named objects";
  std::vector<uint8_t> shared = image;
  // Gives the second object the first one's name reference. Which two objects come first depends
  // on the table's iteration order, but any two named ones will do.
  std::memcpy(shared.data() + offsets[names[1] - 1] + 8, image.data() + offsets[names[0] - 1] + 8, 4);
  EXPECT_FALSE(reads(shared));
}

TEST_F(HostileImageTest, AnExpressionNodeWhereARootBelongsIsRefused) {
  for (const auto& [record, entry] : writer.addresses) {
    if (entry.kind != static_cast<uint16_t>(PointerTarget::ExprNode)) continue;
    std::vector<uint8_t> confused = image;
    // The block number is in range and names a real expression node, but the field at offset 520
    // must name an expression's root record.
    put(confused, offsets[0] + 520, entry.number);  // the report's pointer expression
    EXPECT_FALSE(reads(confused));
    return;
  }
}

}  // namespace

namespace {

using TallTreeTest = CompileTest;

// The first object of `band`'s chain of kind compute, or null.
const ComputeObject* firstCompute(const BandRecord* band) {
  // The kind is checked before the cast, because the chain holds objects of several kinds linked
  // through their common leading record.
  for (const ObjectRecord* object = band->firstObject; object != nullptr; object = object->next) {
    if (object->kind == KIND_COMPUTE) return reinterpret_cast<const ComputeObject*>(object);
  }
  return nullptr;
}

// Three computes, each a sum as high as a compile can make it. Grafting the
// second tree below the deepest addition of the first makes a tree just
// under the height bound, which reads; grafting the third below the second
// too passes the bound without making a cycle, and the image is refused.
TEST_F(TallTreeTest, ATreeGraftedPastTheHeightBoundIsRefused) {
  // A sum of n terms has n constants and n - 1 additions, 2n - 1 nodes in all. Were EXPR_NODES_MAX
  // 100, this would give 49 terms and 97 nodes, just inside the limit.
  constexpr int terms = (EXPR_NODES_MAX + 1) / 2 - 1;
  std::string sum = "1";
  for (int term = 1; term < terms; ++term) sum += "+1";
  const std::string compute = "x=\"1\" y=\"1\" height=\"10\" width=\"10\" expression=\"" + sum + "\")\n";
  // One compute goes into each of three bands, so that firstCompute finds each without searching
  // further along a chain.
  ReportObject* report = compiled("release 6;\ntable(column=(type=long name=a dbname=\"a\"))\n"
                                  "compute(band=header " + compute + "compute(band=detail " + compute +
                                  "compute(band=footer " + compute);
  const ComputeObject* trees[] = {firstCompute(report->header), firstCompute(report->detail),
                                  firstCompute(report->footer)};
  for (const ComputeObject* tree : trees) ASSERT_NE(tree, nullptr);
  MemoryStream stream;
  ImageWriter writer;
  writer.output = &stream;
  gfBuildObjectImage(&writer, report);
  ASSERT_EQ(gfWriteObjectImage(&writer), 1);
  std::vector<uint8_t> image = stream.bytes;
  std::vector<size_t> offsets;
  // The same walk over the blocks as in the other fixture, since this test writes an image of its
  // own.
  for (size_t at = 12; at + 4 <= image.size();) {
    uint32_t length = 0;
    std::memcpy(&length, image.data() + at, 4);
    offsets.push_back(at + 4);
    at += 4 + length;
  }
  // The deepest addition of tree `onto` takes tree `taken` as its left operand.
  auto graft = [&](const ComputeObject* onto, const ComputeObject* taken) {
    // The additions nest through the left operand, so following operands[0] until it is no longer
    // binary ends at the lowest addition. The root is itself an addition, as each sum has more
    // than one term.
    const ExprNode* deepest = onto->expression->tree;
    while (exprNodeFamily(reinterpret_cast<const BinaryNode*>(deepest)->operands[0]->type) == ExprFamily::Binary)
      deepest = reinterpret_cast<const BinaryNode*>(deepest)->operands[0];
    const uint32_t number = writer.addresses.at(taken->expression->tree).number;
    // Patches the shared image in place, so the two grafts below add up.
    std::memcpy(image.data() + offsets[writer.addresses.at(deepest).number - 1] + 4, &number, 4);
  };
  // The second tree still hangs from its own expression as well, so the reader has to accept a
  // tree reached from two places.
  graft(trees[0], trees[1]);
  ReportObject* tall = gfLoadImageMemory(image.data(), image.size(), nullptr);
  ASSERT_NE(tall, nullptr) << "a tree under the bound reads";
  shPoolDestroy(tall->heap);
  // All three sums now form one chain of left operands, about three times as high as a single sum.
  // No node contains itself, so the height is the only ground for refusal.
  graft(trees[1], trees[2]);
  EXPECT_EQ(gfLoadImageMemory(image.data(), image.size(), nullptr), nullptr);
}

}  // namespace
