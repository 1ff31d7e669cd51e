// Whole images: every report of the corpus written and read back gives the
// same source; writing is repeatable; stored rows take the blocks they
// should; a failed write reports 0; stream reading.
#include <gtest/gtest.h>

#include <cstring>

#include "data/row_records.h"
#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"
#include "files/object_image/tests/image_test_support.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/tests/compile_fixture.h"
#include "model/writer/source_writer.h"
#include "runtime/memory/pool_heap.h"

namespace {

using ImageRoundTripTest = CompileTest;

// Every stored value of `report` is a piece that a copy of the row value
// takes whole: its type's whole size, for a decimal 16 bytes of which the
// last two, past the DEC, are zero.
void expectWholeValuePieces(ReportObject* report, const std::string& name) {
  // A report without a table passes unchecked, because the null test sits in the loop condition.
  // Columns start at 1, as slot 0 of a row holds no column's value: a table of four columns has a
  // slotCount of 5.
  const TableRecord* table = report->table;
  for (int32_t row = 0; table != nullptr && row < table->dataRowCount; ++row) {
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const void* value = rowSlot(table->dataRows[row], column);
      // An empty slot has no piece whose size could be asked for.
      if (value == nullptr) continue;
      // A lower bound is enough: a piece larger than the value can still be copied whole, while a
      // smaller one would be read past its end.
      EXPECT_GE(shPoolPieceSize(report->heap, value), rowValueCopySize(table->columns[column].type, value))
          << name << " row " << row << " column " << column;
      if (table->columns[column].type == DATATYPE_DECIMAL) {
        const auto* bytes = static_cast<const uint8_t*>(value);
        // The OR is zero only when both bytes are zero, so one check covers the pair.
        EXPECT_EQ(bytes[14] | bytes[15], 0) << name << " row " << row << " column " << column;
      }
    }
  }
}

// Compares in two ways, since equal source text alone would not show a difference in stored data
// that the source writer leaves out; writing the read report again must also give the same bytes.
TEST_F(ImageRoundTripTest, EveryCorpusReportReadsBackAsTheSameSource) {
  int reports = 0;
  for (const std::string& name : corpusReportNames()) {
    ReportObject* report = compile(reportSource(name));
    // A source that does not compile is passed over here; the count after the loop keeps the test
    // from succeeding on an empty or mostly skipped corpus.
    if (report == nullptr) continue;
    ++reports;
    const std::vector<uint8_t> image = imageOf(report);
    EXPECT_EQ(imageOf(report), image) << name << ": a second write differs";
    ReportObject* read = gfLoadImageMemory(image.data(), image.size(), nullptr);
    ASSERT_NE(read, nullptr) << name;
    EXPECT_EQ(gfSrcReportText(read), gfSrcReportText(report)) << name;
    EXPECT_EQ(imageOf(read), image) << name << ": the read report writes another image";
    expectWholeValuePieces(read, name);
    // The read report lives in a heap of its own, so this comes after the last use of `read`, and
    // it has to be done for each report.
    shPoolDestroy(read->heap);
  }
  EXPECT_GE(reports, 8);
}

// Checks the block count from three sides: the writer's pending list against its address map, the
// number in the header, and the reader's slots after a rebuild.
TEST_F(ImageRoundTripTest, EveryBlockIsReachedOnceAndHeaderCountsThem) {
  ReportObject* report = compiled(reportSource("sample.grf"));
  MemoryStream stream;
  ImageWriter writer;
  writer.output = &stream;
  ASSERT_EQ(gfBuildObjectImage(&writer, report), 1);
  const size_t blocks = writer.pending.size();
  // The map is keyed by record address, so equal sizes mean that no record was queued twice.
  EXPECT_EQ(writer.addresses.size(), blocks);
  ASSERT_EQ(gfWriteObjectImage(&writer), 1);
  // The header takes 12 bytes: seven of magic, one for the byte order and four for the block
  // count.
  ASSERT_GE(stream.bytes.size(), 12u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.bytes.data()), 7), "ZGF0600");
  // Zero marks this machine's own byte order; swappedImage sets the same byte to 1.
  EXPECT_EQ(stream.bytes[7], 0);
  uint32_t count = 0;
  std::memcpy(&count, stream.bytes.data() + 8, 4);
  EXPECT_EQ(count, blocks);

  ImageReader reader;
  reader.heap = shPoolCreate(0);
  ASSERT_EQ(gfReadImageMemory(&reader, stream.bytes.data(), stream.bytes.size()), 1);
  ASSERT_NE(gfRebuildObject(&reader, 1), nullptr);
  // The rebuild starts at block 1 alone, so a slot still unresolved here would be a block that no
  // pointer leads to.
  for (const BlockSlot& slot : reader.blocks) EXPECT_TRUE(slot.resolved);
  shPoolDestroy(reader.heap);
}

TEST_F(ImageRoundTripTest, StoredRowsTakeOneRowArrayAndOneRowBlockPerRow) {
  ReportObject* report = compiled(
      "release 6;\n"
      "table(column=(type=char(10) name=a dbname=\"a\") column=(type=long name=b dbname=\"b\")\n"
      "      column=(type=real name=c dbname=\"c\") column=(type=number name=d dbname=\"d\"))\n"
      "data(\"x\", 1, 1.5, 2 \"y\", 2, 2.5, 3 \"z\", 3, 3.5, 4)\n");
  ASSERT_EQ(report->table->dataRowCount, 3);
  ASSERT_EQ(report->table->slotCount, 5);
  ImageWriter writer;
  // Building alone fills the address map, so no output stream is needed to look at the block
  // lengths.
  gfBuildObjectImage(&writer, report);
  const auto rows = writer.addresses.find(report->table->dataRows);
  ASSERT_NE(rows, writer.addresses.end());
  // One 4-byte entry for each row: 3 * 4 = 12.
  EXPECT_EQ(rows->second.block->length, 12u);
  for (int row = 0; row < 3; ++row) {
    const auto block = writer.addresses.find(report->table->dataRows[row]);
    ASSERT_NE(block, writer.addresses.end());
    // One 4-byte entry for each slot, slot 0 included: 5 * 4 = 20.
    EXPECT_EQ(block->second.block->length, 20u);
  }

  const std::vector<uint8_t> image = imageOf(report);
  ReportObject* read = gfLoadImageMemory(image.data(), image.size(), nullptr);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->table->dataRowCount, 3);
  // The data clause lists values row by row, so row 2, column 1 is "z" and row 2, column 4 is the
  // 4 that ends the list. The four checks take one column of each type and touch all three rows.
  EXPECT_STREQ(static_cast<const char*>(rowSlot(read->table->dataRows[2], 1)), "z");
  EXPECT_EQ(*static_cast<const int32_t*>(rowSlot(read->table->dataRows[1], 2)), 2);
  EXPECT_EQ(*static_cast<const float*>(rowSlot(read->table->dataRows[0], 3)), 1.5f);
  EXPECT_EQ(*static_cast<const double*>(rowSlot(read->table->dataRows[2], 4)), 4.0);
  shPoolDestroy(read->heap);
}

TEST_F(ImageRoundTripTest, AReportWithoutStoredRowsWritesNoRowArray) {
  // The table has a column but the source has no data clause, so there are no rows to store.
  ReportObject* report = compiled("release 6;\ntable(column=(type=long name=b dbname=\"b\"))\n");
  ImageWriter writer;
  gfBuildObjectImage(&writer, report);
  EXPECT_EQ(writer.addresses.count(report->table->dataRows), report->table->dataRows == nullptr ? 0u : 0u);
}

TEST_F(ImageRoundTripTest, AWriteThatFailsAfterTheHeaderGivesZero) {
  ReportObject* report = compiled(reportSource("sample.grf"));
  // Measured in image bytes, 12 is the end of the header and 20 is 12 + 4 + 4, past the first
  // block's length and four bytes of its content. Each round takes a new writer and stream, so no
  // state of a failed write reaches the next.
  for (const size_t failAfter : {size_t{0}, size_t{12}, size_t{20}}) {
    MemoryStream stream(failAfter);
    ImageWriter writer;
    writer.output = &stream;
    gfBuildObjectImage(&writer, report);
    EXPECT_EQ(gfWriteObjectImage(&writer), 0) << failAfter;
  }
}

TEST_F(ImageRoundTripTest, AnImageReadsFromAStream) {
  ReportObject* report = compiled(reportSource("sample.grf"));
  MemoryStream stream;
  stream.bytes = imageOf(report);
  ImageReader reader;
  reader.heap = shPoolCreate(0);
  reader.input = &stream;
  ASSERT_EQ(gfReadImageHeader(&reader), 1);
  ReportObject* read = gfRebuildObject(&reader, 1);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(gfSrcReportText(read), gfSrcReportText(report));
  // Only the reader's blocks are given up here; the report was compared before, and the heap goes
  // last.
  gfFreeImageBlocks(&reader, static_cast<uint32_t>(reader.blocks.size()));
  EXPECT_TRUE(reader.blocks.empty());
  shPoolDestroy(reader.heap);

  // The first read moved the stream's position, so it is set back before the same bytes are read
  // again.
  stream.readAt = 0;
  ReportObject* loaded = gfLoadImageStream(&stream, nullptr);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(gfSrcReportText(loaded), gfSrcReportText(report));
  shPoolDestroy(loaded->heap);
  // With the last byte gone the final block is shorter than its length says, and the load has to
  // give null, not a partial report.
  stream.bytes.resize(stream.bytes.size() - 1);
  stream.readAt = 0;
  EXPECT_EQ(gfLoadImageStream(&stream, nullptr), nullptr) << "a stream one byte short";
}

}  // namespace
