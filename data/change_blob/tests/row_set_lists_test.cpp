// Saving and loading row-set lists: blob and "RSM" stream images, merging
// incoming entries, and refusals that leave the list as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/change_blob/row_set_lists.h"
#include "data/change_blob/tests/change_blob_fixture.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/ole_interfaces.h"
#include "runtime/blob/data_blob.h"

namespace {

// A blob holding the given 32-bit values, and an iterator at its values.
struct ValueImage {
  SH_MI_DATA_BLOB* blob = new SH_MI_DATA_BLOB();
  SH_MI_DATA_BLOB_ITER* iter = nullptr;
  // The iterator is taken only after the values are in, so a load starts reading at the first of
  // them, the entry count.
  explicit ValueImage(std::initializer_list<uint32_t> values) {
    blob->ADDREF();
    for (uint32_t value : values) blob->ADDULONG(value);
    iter = blob->GETDATAITERATOR();
  }
  // The iterator is released first, while the blob it walks still holds its reference.
  ~ValueImage() {
    iter->RELEASE();
    blob->RELEASE();
  }
};

}  // namespace

using RowSetListsTest = ChangeBlobTest;

// The save itself has to make the list. The four values read back are the entry count, the id and
// two versions, both 0 as nothing was stored yet.
TEST_F(RowSetListsTest, SavingWithoutAListWritesTheFreshEntryWithEqualVersions) {
  ReportObject* report = newTable();
  SH_MI_DATA_BLOB* blob = new SH_MI_DATA_BLOB();
  blob->ADDREF();
  ASSERT_EQ(SAVEROWSETLISTS(report, blob, ROWSET_SAVE_BLOB), 1);
  ASSERT_NE(report->rowSetList, nullptr);
  SH_MI_DATA_BLOB_ITER* iter = blob->GETDATAITERATOR();
  uint32_t values[4] = {};
  for (uint32_t& value : values) ASSERT_EQ(iter->GETULONG(&value), SHMI_OK);
  EXPECT_EQ(values[0], 1u);
  EXPECT_EQ(values[1], report->rowSetList->entries[0].id);
  EXPECT_NE(values[1], 0u);
  EXPECT_EQ(values[2], 0u);
  EXPECT_EQ(values[3], 0u);
  iter->RELEASE();
  // Mode 6 is neither of the two save modes, so the answer is 0.
  EXPECT_EQ(SAVEROWSETLISTS(report, blob, 6), 0);
  blob->RELEASE();
}

TEST_F(RowSetListsTest, RowSetIdsAreUniqueAndSurviveAFreshList) {
  std::set<uint32_t> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(gfRowSetNewId());
  EXPECT_EQ(ids.size(), 1000u);
  EXPECT_EQ(ids.count(0), 0u);
  ReportObject* report = newTable();
  uint32_t id = gfRowSetListFresh(report)->entries[0].id;
  // Making the list fresh again keeps the control's id, so rows sent earlier can still be traced
  // to it; another control gets a different one.
  EXPECT_EQ(gfRowSetListFresh(report)->entries[0].id, id);
  EXPECT_NE(gfRowSetListFresh(newTable())->entries[0].id, id);
}

TEST_F(RowSetListsTest, MergesIncomingEntriesIntoMatchesFreeEntriesAndAppends) {
  ReportObject* report = newTable();
  RowSetList* list = gfRowSetListFresh(report);
  uint32_t own = list->entries[0].id;
  // Two entries, each an id and two versions. 0xAAAA is unknown and gets appended as local entry
  // 1; the second carries the control's own id and matches entry 0. The map is therefore {1, 0},
  // and the list grows by one entry, not two.
  ValueImage image({2, 0xAAAA, 5, 5, own, 0, 0});
  int32_t* map = nullptr;
  ASSERT_EQ(LOADROWSETLISTS(report, image.iter, &map, ROWSET_LOAD_BLOB, 0), 1);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map[0], 1);
  EXPECT_EQ(map[1], 0);
  ASSERT_EQ(report->rowSetList->count, 2);
  EXPECT_EQ(report->rowSetList->entries[1].id, 0xAAAAu);
  EXPECT_EQ(report->rowSetList->entries[1].currentVersion, 5);
}

TEST_F(RowSetListsTest, RefusalsLeaveTheListAsItWas) {
  struct Case {
    const char* what;
    std::initializer_list<uint32_t> values;
    bool unsaved;
  };
  // Values are the count followed by three numbers per entry. In the fifth case 0xCCCC alone would
  // fit beside the own entry, but 0xDDDD would be a third, so the whole load is refused and not
  // even the first is kept. The last case promises two entries and ends inside the first.
  const Case cases[] = {
      {"three incoming entries", {3, 1, 0, 0, 2, 0, 0, 3, 0, 0}, false},
      {"a count no list could hold", {0x7FFFFFFF}, false},
      {"a negative count", {0xFFFFFFFF}, false},
      {"unsaved own changes", {1, 0xBBBB, 0, 0}, true},
      {"no room for a third entry", {2, 0xCCCC, 0, 0, 0xDDDD, 0, 0}, false},
      {"an entry cut short", {2, 0xEEEE, 1}, false},
  };
  for (const Case& c : cases) {
    ReportObject* report = newTable();
    RowSetList* list = gfRowSetListFresh(report);
    // A current version ahead of the saved one is what marks unsaved changes.
    if (c.unsaved) ++list->entries[0].currentVersion;
    uint32_t pieces = livePieces();
    ValueImage image(c.values);
    // Starts as a non-null value, so the check below proves that a refusal sets the map to null.
    int32_t* map = reinterpret_cast<int32_t*>(1);
    EXPECT_EQ(LOADROWSETLISTS(report, image.iter, &map, ROWSET_LOAD_BLOB, 0), -2) << c.what;
    EXPECT_EQ(map, nullptr) << c.what;
    // Compares the pointer as well as the count: a refused load must not even swap in an equal
    // copy of the list.
    EXPECT_EQ(report->rowSetList, list) << c.what;
    EXPECT_EQ(report->rowSetList->count, 1) << c.what;
    EXPECT_EQ(livePieces(), pieces) << c.what;
  }
}

class RowSetStreamTest : public RowSetListsTest {
 public:
  // Streams are opened for exclusive use, so a test must release one before it opens "RSM" again.
  IStream* openStream(DWORD mode) {
    IStream* stream = nullptr;
    EXPECT_EQ(root->OpenStream("RSM", nullptr, mode | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
    return stream;
  }
  // Leaves an empty "RSM" stream in a new compound file and closes it, so that each test can open
  // it in the mode it needs.
  void SetUp() override {
    RowSetListsTest::SetUp();
    ASSERT_EQ(StgCreateDocfile(directory.file("r.gfr").c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                               0, &root),
              S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(root->CreateStream("RSM", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    stream->Release();
  }
  void TearDown() override {
    // The storage is let go here, before the directory member is destroyed together with the file
    // in it.
    root->Release();
    RowSetListsTest::TearDown();
  }
  TemporaryDirectory directory;
  IStorage* root = nullptr;
};

TEST_F(RowSetStreamTest, TheStreamImageIsLittleEndianAndReadsBack) {
  ReportObject* writer = newTable();
  RowSetList* list = gfRowSetListFresh(writer);
  list->entries[0].id = 0x01020304;
  // Only the current version is set. The expected bytes still hold 7 twice, because entry 0 is
  // written with its saved version equal to the current one.
  list->entries[0].currentVersion = 7;
  IStream* stream = openStream(STGM_READWRITE);
  ASSERT_EQ(SAVEROWSETLISTS(writer, stream, ROWSET_SAVE_STREAM), 1);
  stream->Release();

  // Opening the stream anew puts the read position back at the start.
  stream = openStream(STGM_READ);
  uint8_t bytes[16] = {};
  ULONG got = 0;
  ASSERT_EQ(stream->Read(bytes, sizeof bytes, &got), S_OK);
  ASSERT_EQ(got, 16u);
  // Count 1, then id 0x01020304 with its lowest byte first as 4, 3, 2, 1, then the two versions.
  const uint8_t expected[16] = {1, 0, 0, 0, 4, 3, 2, 1, 7, 0, 0, 0, 7, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
  stream->Release();

  ReportObject* reader = newTable();
  stream = openStream(STGM_READ);
  int32_t* map = nullptr;
  ASSERT_EQ(LOADROWSETLISTS(reader, stream, &map, ROWSET_LOAD_STREAM, 0), 1);
  stream->Release();
  // The reader had no list, so it gets its own entry 0 first and the writer's entry lands behind
  // it as 1.
  ASSERT_EQ(reader->rowSetList->count, 2);
  EXPECT_EQ(reader->rowSetList->entries[1].id, 0x01020304u);
  EXPECT_EQ(reader->rowSetList->entries[1].currentVersion, 7);
  EXPECT_EQ(map[0], 1);
}

TEST_F(RowSetStreamTest, AFailedStreamWriteIsReportedAndSavesNoVersion) {
  ReportObject* report = newTable();
  RowSetList* list = gfRowSetListFresh(report);
  list->entries[0].currentVersion = 3;
  list->entries[0].savedVersion = 1;
  // A stream opened only for reading makes the write fail.
  IStream* stream = openStream(STGM_READ);
  EXPECT_EQ(SAVEROWSETLISTS(report, stream, ROWSET_SAVE_STREAM), 0);
  stream->Release();
  // Had the saved version moved on to 3, the list would pass for saved although nothing reached
  // the stream.
  EXPECT_EQ(list->entries[0].savedVersion, 1);
}
