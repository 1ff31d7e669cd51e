// Change blobs carrying blob column items with their stored data, and the
// sent marker that stands for a written row's values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/change_blob/change_blob.h"
#include "data/change_blob/tests/change_blob_fixture.h"
#include "data/row_set_list.h"
#include "model/util/file_blocks.h"
#include "ole/column_items.h"
#include "platform/kernel/tests/temporary_directory.h"

namespace {

constexpr uint32_t kOwnId = 0x0A0B0C0D;

}  // namespace

class ChangeBlobItemsTest : public ChangeBlobTest {
 public:
  void TearDown() override {
    for (ReportObject* report : reports) {
      RowBuffer& rows = report->table->primary;
      for (int32_t r = 0; r < rows.count; ++r) {
        if (auto* item = static_cast<OleColumnItem*>(rowSlot(rows.rows[r], 2))) ztoleReleaseColumnItem(report, item);
      }
    }
    ChangeBlobTest::TearDown();
  }

  // A (char, blob) control, or (char, OLE object) for `itemType` OLE.
  ReportObject* blobTable(uint8_t itemType = DATATYPE_BLOB) {
    ReportObject* report = newReport({DATATYPE_CHAR, itemType});
    gfRowSetListFresh(report)->entries[0].id = kOwnId;
    reports.push_back(report);
    return report;
  }

  // A blob item whose storage file `name` holds `data` (no file when
  // `data` is null).
  OleColumnItem* item(const std::string& name, const std::string* data) {
    auto* made = static_cast<OleColumnItem*>(shPoolAlloc(heap, sizeof(OleColumnItem), kRowTag));
    const std::string path = files.file(name);
    if (data != nullptr) files.write(name, *data);
    made->storageFile = static_cast<char*>(textValue(path));
    made->row = 0;
    made->buffer = 0;
    return made;
  }

  std::string storedData(ReportObject* report, const RowRecord* row) {
    const auto* stored = static_cast<const OleColumnItem*>(rowSlot(row, 2));
    if (stored == nullptr) return "<null>";
    FileBlock* block = gfModelReadFileBlock(report, stored->storageFile);
    if (block == nullptr) return "<unreadable>";
    std::string data(reinterpret_cast<const char*>(block->bytes), block->length);
    shPoolFree(report->heap, block);
    return data;
  }

  // The image's head for a (char, blob) or (char, OLE object) table and one
  // DATA entry of a new row 1.
  static Bytes head(uint8_t itemType = DATATYPE_BLOB) {
    Bytes b;
    b.str("Zanthor ChangeBlob").str("Osprel 6.0").u32(3).u32(16).u32(2).u32(DATATYPE_CHAR).u32(itemType);
    b.u32(1).u32(kOwnId).u32(2).u32(2);
    b.str("DATA").u32(1);
    return b;
  }

  TemporaryDirectory files;
  std::vector<ReportObject*> reports;
};

TEST_F(ChangeBlobItemsTest, CarriesAnItemsDataIntoANewItemOfTheReceiver) {
  const std::string data("pic\0ture", 8);
  int file = 0;
  for (uint8_t itemType : {DATATYPE_BLOB, DATATYPE_OLE}) {
    SCOPED_TRACE(itemType == DATATYPE_BLOB ? "blob column" : "OLE object column");
    ReportObject* a = blobTable(itemType);
    tblStoreValue(a, 0, 1, textValue("x"));
    tblStoreValue(a, 0, 2, item("item" + std::to_string(++file) + ".bin", &data));
    a->table->primary.rows[0]->status->flags = ROWFLAG_NEW;

    uint8_t* image = nullptr;
    int32_t rows = 0;
    int32_t length = gfChangeBlobOf(a, &image, &rows);
    ASSERT_GT(length, 0);
    Bytes expected = head(itemType);
    expected.u16(ROWFLAG_NEW).u32(1).u32(1).u32(2).u32(0).u8(0).str("x").u8(0).u32(8 + 4);
    expected.u8(8).u8(0).u8(0).u8(0);
    for (char c : data) expected.u8(static_cast<uint8_t>(c));
    expected.str("DELETE").u32(0).str("FILTER").u32(0);
    EXPECT_EQ(std::vector<uint8_t>(image, image + length), expected.data);

    ReportObject* b = blobTable(itemType);
    gfRowSetListFresh(b)->entries[0].id = kOwnId + 1;
    ASSERT_EQ(gfChangeBlobApply(b, image, static_cast<uint32_t>(length), 0), 0);
    ASSERT_EQ(b->table->primary.count, 1);
    EXPECT_EQ(storedData(b, b->table->primary.rows[0]), data);
    const auto* received = static_cast<const OleColumnItem*>(rowSlot(b->table->primary.rows[0], 2));
    const auto* sent = static_cast<const OleColumnItem*>(rowSlot(a->table->primary.rows[0], 2));
    EXPECT_STRNE(received->storageFile, sent->storageFile);
    EXPECT_EQ(received->row, 0);
    EXPECT_EQ(received->buffer, ROWBUFFER_PRIMARY);
  }
}

// An item whose file cannot be read travels as -1 and arrives as NULL.
TEST_F(ChangeBlobItemsTest, AnUnreadableItemArrivesAsNull) {
  ReportObject* a = blobTable();
  tblStoreValue(a, 0, 1, textValue("x"));
  tblStoreValue(a, 0, 2, item("missing.bin", nullptr));
  a->table->primary.rows[0]->status->flags = ROWFLAG_MODIFIED;
  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(a, &image, &rows);
  ReportObject* b = blobTable();
  gfRowSetListFresh(b)->entries[0].id = kOwnId + 1;
  ASSERT_EQ(gfChangeBlobApply(b, image, static_cast<uint32_t>(length), 0), 0);
  ASSERT_EQ(b->table->primary.count, 1);
  EXPECT_EQ(storedData(b, b->table->primary.rows[0]), "<null>");
}

// Item data whose two lengths disagree, or that claims more bytes than the
// image holds, is malformed and leaves the receiver as it was.
TEST_F(ChangeBlobItemsTest, RefusesItemDataWithLyingLengths) {
  struct Case {
    const char* what;
    uint32_t outer;
    uint32_t inner;
    std::size_t carried;
  };
  const Case cases[] = {
      {"lengths disagree", 4 + 3, 4, 3},
      {"shorter than its own length", 3, 3, 3},
      {"beyond the image", 4 + 500, 500, 3},
  };
  for (const Case& c : cases) {
    Bytes image = head();
    image.u16(ROWFLAG_NEW).u32(1).u32(1).u32(2).u32(0).u8(0).str("x").u8(0).u32(c.outer);
    for (int i = 0; i < 4; ++i) image.u8(static_cast<uint8_t>(c.inner >> (8 * i)));
    for (std::size_t i = 0; i < c.carried; ++i) image.u8('z');
    image.str("DELETE").u32(0).str("FILTER").u32(0);
    ReportObject* b = blobTable();
    const uint32_t pieces = livePieces();
    EXPECT_EQ(gfChangeBlobApply(b, image.data.data(), static_cast<uint32_t>(image.data.size()), 0), -1) << c.what;
    EXPECT_EQ(b->table->primary.count, 0) << c.what;
    EXPECT_EQ(livePieces(), pieces) << c.what;
  }
}

// The sent marker is the byte 1; an entry with any other byte there is
// malformed, and nothing of the image is applied.
TEST_F(ChangeBlobItemsTest, OnlyTheSentMarkerOneIsAccepted) {
  for (uint8_t marker : {uint8_t{0}, uint8_t{2}, uint8_t{0xFF}, CHANGEBLOB_SENT_MARKER}) {
    Bytes image = head();
    image.u16(ROWFLAG_MODIFIED | ROWFLAG_SENT).u32(1).u32(1).u32(2).u32(0).u8(marker);
    image.str("DELETE").u32(0).str("FILTER").u32(0);
    ReportObject* b = blobTable();
    b->rowSetList->entries[0].id = kOwnId + 1;
    const bool valid = marker == CHANGEBLOB_SENT_MARKER;
    EXPECT_EQ(gfChangeBlobApply(b, image.data.data(), static_cast<uint32_t>(image.data.size()), 0), valid ? 0 : -1)
        << int{marker};
    EXPECT_EQ(b->table->primary.count, valid ? 1 : 0) << int{marker};
    EXPECT_EQ(b->rowSetList->count, valid ? 2 : 1) << int{marker};
  }
}
