// Row streams written from a control's rows: every typed value, the row
// status and the argument list come back as they were when the stream is
// read, and a second write of what was read gives the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/row_records.h"
#include "data/row_values.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_data_write.h"
#include "files/report_file/row_stream_load.h"
#include "files/report_file/tests/report_file_fixture.h"
#include "files/storage/storage_roots.h"
#include "model/records/table_record.h"

namespace {

// A report is filled from a stored sample stream and saved as a named stream into a fresh storage
// file. That stream is loaded into a second report compiled from the same source, and the two row
// tables are compared slot by slot. Saving the second report under another name in the same file
// lets the two streams be compared byte for byte. The last test checks the codes returned for
// absent arguments and an absent folder.
class RowWriting : public ReportFileTest {
 protected:
  // The row status flag is set before the load, as it is on the receiving report in the round
  // trip. EXPECT is used because ASSERT needs a function that returns void, so a failed load is
  // recorded and the test goes on.
  ReportObject* loaded() {
    ReportObject* report = compiled(sourceText("sample.grf"));
    report->modeFlags |= MODE_KEEPS_ROW_STATUS;
    EXPECT_EQ(rfLoadReportStream(filePath("sample_swapped.gfr").c_str(), report, kDataStream), 0);
    return report;
  }

  std::string emptyFile(const std::string& name) {
    const std::string path = directory + "/" + name;
    IStorage* root = nullptr;
    EXPECT_EQ(stgCreateFlat(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &root), S_OK);
    // The file is held with exclusive sharing until this release, so a save by path has to come
    // after it.
    root->Release();
    return path;
  }
};

TEST_F(RowWriting, WrittenRowsReadBackWithEveryValueStatusAndArgument) {
  ReportObject* original = loaded();
  const std::string path = emptyFile("written.gfr");
  ASSERT_EQ(rfSaveReportStream(path.c_str(), original, "rows"), 0);

  ReportObject* copy = compiled(sourceText("sample.grf"));
  copy->modeFlags |= MODE_KEEPS_ROW_STATUS;
  ASSERT_EQ(rfLoadReportStream(path.c_str(), copy, "rows"), 0);
  const TableRecord* a = original->table;
  const TableRecord* b = copy->table;
  // The loop indexes both row arrays by the original's count, so a difference has to end the test
  // here.
  ASSERT_EQ(b->primary.count, a->primary.count);
  for (int32_t row = 0; row < a->primary.count; ++row) {
    const RowRecord* left = a->primary.rows[row];
    const RowRecord* right = b->primary.rows[row];
    EXPECT_EQ(right->status->flags, left->status->flags) << row;
    EXPECT_EQ(right->status->rowId, left->status->rowId) << row;
    EXPECT_EQ(right->status->changeCount, left->status->changeCount) << row;
    // Slot 0 is not compared, and slotCount is an exclusive bound: a count of 4 compares slots 1,
    // 2 and 3.
    for (int16_t column = 1; column < a->slotCount; ++column) {
      const void* x = rowSlot(left, column);
      const void* y = rowSlot(right, column);
      // A value null on one side only ends the test, so memcmp below gets two real pointers or is
      // not reached.
      ASSERT_EQ(x == nullptr, y == nullptr) << row << "," << column;
      if (x != nullptr) {
        EXPECT_EQ(std::memcmp(x, y, rowValueCopySize(a->columns[column].type, x)), 0) << row << "," << column;
      }
    }
  }
  ASSERT_NE(b->argumentValues, nullptr);
  ASSERT_EQ(b->argumentValues->count, 2);
  EXPECT_STREQ(static_cast<const char*>(b->argumentValues->items[0].value), "West");

  ASSERT_EQ(rfSaveReportStream(path.c_str(), copy, "again"), 0);
  EXPECT_EQ(streamBytes(path, "again"), streamBytes(path, "rows"));
  const std::vector<uint8_t> bytes = streamBytes(path, "rows");
  // Guards the reads of bytes 0 to 7 below.
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "DAT060");
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(bytes[7], 1) << "an argument list follows";
}

TEST_F(RowWriting, MissingNamesAndFilesAreRefused) {
  ReportObject* report = loaded();
  const std::string path = emptyFile("refused.gfr");
  EXPECT_EQ(rfSaveReportStream(nullptr, report, "rows"), -5);
  EXPECT_EQ(rfSaveReportStream(path.c_str(), report, nullptr), -5);
  EXPECT_EQ(rfSaveReportStream(path.c_str(), nullptr, "rows"), -5);
  EXPECT_EQ(rfSaveReportStream((directory + "/none/x.gfr").c_str(), report, "rows"), -8);
  EXPECT_EQ(gfSaveDataStream(path.c_str(), 0, "rows"), -5);
}

}  // namespace
