// Saved nested data: a report file's rows for each parent row's child are
// loaded into the child when it is made, with no retrieval asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "files/report_file/report_file_layout.h"
#include "files/storage/storage_roots.h"
#include "model/records/table_record.h"

namespace {

constexpr DWORD kCreate = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
constexpr uint16_t kNestedRetrieveNotification = 0x925;

// The rows of the shipped sample file, and the rows of them its filter hides.
constexpr int32_t kSampleRows = 10;
constexpr int32_t kSampleFiltered = 1;

std::vector<uint8_t> sampleRows() {
  IStorage* root = nullptr;
  std::vector<uint8_t> bytes;
  const std::string path = std::string(GF_TESTDATA) + "/files/sample.gfr";
  if (stgOpenAny(path.c_str(), nullptr, kReadFileMode, nullptr, 0, &root) != S_OK) return bytes;
  IStream* stream = nullptr;
  if (root->OpenStream(kDataStream, nullptr, kReadElementMode, 0, &stream) == S_OK) {
    uint8_t buffer[4096];
    ULONG read = 0;
    while (stream->Read(buffer, sizeof buffer, &read) == S_OK && read > 0) bytes.insert(bytes.end(), buffer, buffer + read);
    stream->Release();
  }
  root->Release();
  return bytes;
}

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
  const std::size_t start = text.find("\ndata(");
  if (start == std::string::npos) return text;
  const std::size_t end = text.find(")\n", start);
  return end == std::string::npos ? text : text.erase(start + 1, end + 2 - (start + 1));
}

class NestedSavedData : public NestedTest {};

TEST_F(NestedSavedData, ChildrenTakeTheirParentRowsSavedRowsWithoutRetrieval) {
  const std::vector<uint8_t> rows = sampleRows();
  ASSERT_FALSE(rows.empty());
  const std::string path = directory + "/saved.gfr";
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(path.c_str(), kCreate, 0, &root), S_OK);
  // Rows for the first two parent rows of the detail band's object 1.
  for (const char* name : {"datanest_1_1_1", "datanest_2_1_1"}) {
    IStream* stream = nullptr;
    ASSERT_EQ(root->CreateStream(name, kCreate, 0, 0, &stream), S_OK);
    ULONG written = 0;
    stream->Write(rows.data(), static_cast<ULONG>(rows.size()), &written);
    stream->Release();
  }
  root->Release();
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
  EXPECT_EQ(parent->table->transaction, nullptr);
  for (const Notification& notification : heard) EXPECT_NE(notification.code, kNestedRetrieveNotification);
  EXPECT_TRUE(responder.boxes.empty());
  DestroyWindow(parent->window);
  savedData->Release();
}

}  // namespace
