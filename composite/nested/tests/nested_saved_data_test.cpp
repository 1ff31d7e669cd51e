// Saved nested data: a report file's rows for each parent row's child are
// loaded into the child when it is made, with no retrieval asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <memory>

#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "composite/tests/stream_bytes.h"
#include "data/insert/row_insert.h"
#include "data/row_values.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_layout.h"
#include "files/save_as/report_file_save.h"
#include "files/storage/storage_roots.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/window_picture.h"
#include "runtime/memory/pool_heap.h"

namespace {

// STGM_CREATE replaces anything already there under the same name. The mode serves both the
// storage and its streams, and streams inside a storage have to be opened with exclusive sharing.
constexpr DWORD kCreate = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
// The tests search the heard notifications for this code, and finding none is their proof that no
// child asked for a retrieval.
constexpr uint16_t kNestedRetrieveNotification = 0x925;

// The rows of the shipped sample file, and the rows of them its filter hides.
constexpr int32_t kSampleRows = 10;
// A loaded child therefore shows 10 - 1 = 9 rows in its primary buffer and 1 in its filtered
// buffer.
constexpr int32_t kSampleFiltered = 1;

// The bytes are taken as they stand in the sample file's data stream, so they can be written
// unchanged into another file's nested streams.
std::vector<uint8_t> sampleRows() {
  return fileStreamBytes(std::string(GF_TESTDATA) + "/files/sample.gfr", kDataStream);
}

// Returns the text after the "release 6;" mark, which is 10 characters long. Without the mark the
// whole text comes back, and a file that cannot be opened gives an empty string.
std::string source(const std::string& name) {
  std::string text;
  if (FILE* file = std::fopen((std::string(GF_TESTDATA) + "/reports/" + name).c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  const std::size_t release = text.find("release 6;");
  return release == std::string::npos ? text : text.substr(release + 10);
}

// `text` without its DATA statement: rows a child definition brings are
// copied to every parent row, and here each row's rows must come from the
// file.
std::string withoutDataRows(std::string text) {
  // The newline in the search makes sure that the statement starts a line. It is kept when the
  // rest goes, up to and including the closing ")\n": "a\ndata(1)\nb" becomes "a\nb". Text without
  // a complete statement comes back as it was.
  const std::size_t start = text.find("\ndata(");
  if (start == std::string::npos) return text;
  const std::size_t end = text.find(")\n", start);
  return end == std::string::npos ? text : text.erase(start + 1, end + 2 - (start + 1));
}

class NestedSavedData : public NestedTest {};

// Builds a report file holding nothing but two nested streams, then makes a parent with three
// rows. The third row has no stream, so its child must stay empty and not take over the rows of
// the one before.
TEST_F(NestedSavedData, ChildrenTakeTheirParentRowsSavedRowsWithoutRetrieval) {
  const std::vector<uint8_t> rows = sampleRows();
  ASSERT_FALSE(rows.empty());
  const std::string path = directory + "/saved.gfr";
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(path.c_str(), kCreate, 0, &root), S_OK);
  // Rows for the first two parent rows of the detail band's object 1.
  for (const char* name : {"datanest_1_1_1", "datanest_2_1_1"}) {
    // The first number in the stream name is the parent row counted from 1, so these two streams
    // belong to rows 0 and 1 of the loop below.
    IStream* stream = nullptr;
    ASSERT_EQ(root->CreateStream(name, kCreate, 0, 0, &stream), S_OK);
    ULONG written = 0;
    stream->Write(rows.data(), static_cast<ULONG>(rows.size()), &written);
    stream->Release();
  }
  // The storage was created for exclusive use, so it is released before the file is opened again
  // for reading.
  root->Release();
  // savedData has to be set before parentReport runs, because the children's rows are checked
  // right after the parent is made, with no load call in between.
  ASSERT_EQ(stgOpenAny(path.c_str(), nullptr, kReadFileMode, nullptr, 0, &savedData), S_OK);

  library({{"sample", withoutDataRows(source("sample.grf"))}});
  ReportObject* parent = parentReport(
      "gridform(units=1 processing=0 color=16777215)\ndetail(height=300)\n"
      "table(column=(type=long name=id dbname=\"p.id\"))\n"
      "report(band=detail name=orders x=\"0\" y=\"0\" width=\"400\" height=\"280\" dataobject=\"sample\")\n"
      "data(1, 2, 3)\n");
  ASSERT_NE(parent, nullptr);
  for (int32_t row = 0; row < 3; ++row) {
    NestedRowState* state = detailState(parent, "orders", row);
    ASSERT_NE(state, nullptr) << row;
    const int32_t expected = row < 2 ? kSampleRows - kSampleFiltered : 0;
    EXPECT_EQ(state->primary.count, expected) << row;
    EXPECT_EQ(state->filtered.count, row < 2 ? kSampleFiltered : 0) << row;
  }
  // With no transaction on the parent, the rows cannot have come from a database.
  EXPECT_EQ(parent->table->transaction, nullptr);
  for (const Notification& notification : heard) EXPECT_NE(notification.code, kNestedRetrieveNotification);
  EXPECT_TRUE(responder.boxes.empty());
  // The report goes first, and only then the storage that its children were loaded from.
  DestroyWindow(parent->window);
  savedData->Release();
}

// A master of three customers with an orders child beside each name.
std::string masterDetail(bool withRows) {
  // Without rows the definition gives an empty parent, so whatever a load puts there can be told
  // from what the definition brought.
  return std::string(
             "gridform(units=1 processing=0 color=16777215)\n"
             "header(height=20)\n"
             "detail(height=90)\n"
             "table(column=(type=long name=id dbname=\"p.id\") column=(type=char(10) name=name dbname=\"p.name\"))\n"
             "text(band=header name=title x=\"4\" y=\"2\" height=\"16\" width=\"200\" text=\"Customers\")\n"
             "column(band=detail id=2 name=name x=\"4\" y=\"4\" height=\"16\" width=\"80\")\n"
             "report(band=detail name=orders x=\"90\" y=\"4\" width=\"200\" height=\"80\" dataobject=\"orders\" "
             "border=\"2\")\n") +
         (withRows ? "data(1, \"Acme\", 2, \"Bolt\", 3, \"Crane\")\n" : "");
}

// Saves a filled report, destroys it and loads the file into a second report of the same layout.
// The first one is gone by then, so the values compared at the end can only come from the file.
TEST_F(NestedSavedData, AReportFileLoadedIntoAFreshControlGivesItsChildrenTheirSavedRows) {
  library({{"orders", childDefinition("text(band=header name=heading x=\"2\" y=\"0\" height=\"12\" width=\"100\" "
                                      "text=\"Orders\")\n")}});
  ReportObject* saved = parentReport(masterDetail(true));
  ASSERT_NE(saved, nullptr);
  ObjectRecord* object = nestedObject(saved, "orders");
  for (int32_t row = 0; row < 3; ++row) {
    ReportObject* child = gfEnterNestedRow(saved, 0, row, saved->detail, object);
    ASSERT_NE(child, nullptr) << row;
    // Parent row 0 gets one child row, row 1 two and row 2 three. With different counts and
    // values, rows given to the wrong parent row are noticed.
    for (int32_t i = 0; i <= row; ++i) {
      const int32_t at = gfInsertRow(child, 0);
      auto* value = static_cast<int32_t*>(shPoolAlloc(child->heap, sizeof(int32_t), child->allocTag));
      *value = (row + 1) * 100 + i;
      tblSetValue(child, at - 1, 1, value);
    }
    // gfSaveReportFile runs after the children have been left, so their rows must be in the row
    // states by then.
    gfNestSaveRowState(child);
    gfLeaveNestedRow(child);
  }
  const std::string file = directory + "/customers.gfr";
  ASSERT_EQ(gfSaveReportFile(saved, file.c_str()), 3);
  DestroyWindow(saved->window);

  ReportObject* fresh = parentReport(masterDetail(false));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->table->primary.count, 0);
  // What was heard while the two reports were made is dropped, so the check further down covers
  // the load and what follows it.
  heard.clear();
  ASSERT_EQ(gfLoadReportData(file.c_str(), fresh->window), 0);
  ASSERT_EQ(fresh->table->primary.count, 3);
  EXPECT_EQ(fresh->savedNestedData, nullptr) << "the file is let go once the load is done";
  for (int32_t row = 0; row < 3; ++row) {
    ReportObject* child = gfEnterNestedRow(fresh, 0, row, fresh->detail, nestedObject(fresh, "orders"));
    ASSERT_NE(child, nullptr) << row;
    ASSERT_EQ(child->table->primary.count, row + 1) << row;
    for (int32_t i = 0; i <= row; ++i) {
      // Order counts as well as content: the child of parent row 2 must hold 300, 301 and 302 in
      // that sequence.
      EXPECT_EQ(*static_cast<int32_t*>(rowSlot(child->table->primary.rows[i], 1)), (row + 1) * 100 + i);
    }
    gfLeaveNestedRow(child);
  }
  for (const Notification& notification : heard) EXPECT_NE(notification.code, kNestedRetrieveNotification);

  // The loaded children are also painted through the window, which shows that their rows reach the
  // screen and not just the buffers.
  InvalidateRect(fresh->window, nullptr, TRUE);
  UpdateWindow(fresh->window);
  std::shared_ptr<Surface> drawn = captureWindow(fresh->window);
  ASSERT_NE(drawn, nullptr);
  const std::string picture = (std::filesystem::current_path() / "nested_loaded_master_detail.png").string();
  EXPECT_TRUE(writeSurfacePng(*drawn, picture));
  ::testing::Test::RecordProperty("nested_loaded_master_detail", picture);
  expectMatchesPicture(*drawn, std::string(GF_TESTDATA) + "/render/nested_loaded_master_detail.png");
  DestroyWindow(fresh->window);
}

}  // namespace
