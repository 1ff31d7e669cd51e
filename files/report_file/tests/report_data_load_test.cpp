// Saved data loaded from report files into reports: the rows of "data" with
// the file shared while they load, a nested child's rows under either
// spelling of its stream name, and OLE data that only the untrusted-content
// policy lets through.
#include <cstring>
#include <string>
#include <vector>

#include "files/report_file/child_lookup.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/tests/report_file_fixture.h"
#include "files/storage/storage_roots.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Calls the loaders for saved rows, nested rows and OLE bytes directly, and checks what reaches
// the report and what is refused. The files are a shipped sample or flat files put together in the
// test. A storage from openRoot belongs to the test, which releases it before the base fixture
// checks that no root is left open. The destructor withdraws the permission for OLE objects, so
// that one test's setting does not reach the next.
class ReportDataLoad : public ReportFileTest {
 protected:
  ~ReportDataLoad() override { untrustedAllowOleObjects(false); }

  // The copy lies in the report's own heap, so at the latest it goes when the fixture destroys
  // that heap.
  char* poolText(ReportObject* report, const char* text) {
    auto* piece = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(std::strlen(text) + 1), 0));
    std::strcpy(piece, text);
    return piece;
  }

  IStorage* openRoot(const std::string& path) {
    IStorage* root = nullptr;
    EXPECT_EQ(stgOpenAny(path.c_str(), nullptr, kReadFileMode, nullptr, 0, &root), S_OK);
    return root;
  }
};

TEST_F(ReportDataLoad, DataReplacesTheRowsAndTheFileIsSharedOnlyWhileItLoads) {
  const std::string path = filePath("sample_children.gfr");
  ReportObject* report = opened(path);
  ASSERT_NE(report, nullptr);
  // This sample carries row status; without the flag its status bytes would be read as values and
  // the load refused.
  report->modeFlags |= MODE_KEEPS_ROW_STATUS;
  ASSERT_EQ(rfLoadReportData(path.c_str(), report), 0);
  // A second load must not add to the first: of ten rows, nine stay primary and one is filtered,
  // as after a single load.
  ASSERT_EQ(rfLoadReportData(path.c_str(), report), 0);
  EXPECT_EQ(report->table->primary.count, kSampleRows - kSampleFilteredRows) << "loaded rows are filtered";
  EXPECT_EQ(report->table->filtered.count, kSampleFilteredRows);
  EXPECT_EQ(report->childSource->root, nullptr);
  EXPECT_EQ(report->childSource->childStorage, nullptr);
  report->modeFlags |= MODE_LOAD_ONLY;
  ASSERT_EQ(rfLoadReportData(path.c_str(), report), 0);
  // The nine primary rows from before and ten new ones make 19, so this load adds its rows and
  // leaves the filter out.
  EXPECT_EQ(report->table->primary.count, 2 * kSampleRows - kSampleFilteredRows) << "a load-only load is not";

  const std::string source = sourceText("sample.grf");
  // The file opens but holds no row stream, which gives -8; the missing arguments below give -5
  // instead.
  const std::string noData = flatFile("nodata.gfr", {{kSourceStream, {source.begin(), source.end()}}});
  EXPECT_EQ(rfLoadReportData(noData.c_str(), report), -8);
  EXPECT_EQ(rfLoadReportData((directory + "/none.gfr").c_str(), report), -8);
  EXPECT_EQ(rfLoadReportData(nullptr, report), -5);
  EXPECT_EQ(rfLoadReportData(path.c_str(), nullptr), -5);
}

TEST_F(ReportDataLoad, NestedRowsAreFoundUnderEitherNameAndThePathsAreFreed) {
  const std::vector<uint8_t> rows = streamBytes(filePath("sample.gfr"), kDataStream);
  // The stored name has no underscores, so the rows are reached only through the second spelling.
  const std::string path = flatFile("nested.gfr", {{"datanest21obj7", rows}});
  IStorage* root = openRoot(path);
  ASSERT_NE(root, nullptr);
  ReportObject* child = compiled(sourceText("sample.grf"));
  EXPECT_EQ(gfLoadNestedData(root, child, poolText(child, "obj"), poolText(child, "7"), 1, 1), 0);
  // The sum holds whether or not the filter has moved a row.
  EXPECT_EQ(child->table->primary.count + child->table->filtered.count, kSampleRows);
  EXPECT_EQ(gfLoadNestedData(root, child, nullptr, nullptr, 1, 1), -8);
  EXPECT_EQ(gfLoadNestedData(root, child, poolText(child, std::string(120, 'p').c_str()), nullptr, 1, 1), -8);
  root->Release();
}

// Returning 1 ends the walk at the first object, which forEachObject then gives back.
int firstOle(ReportObject*, ObjectRecord*, void*) { return 1; }

TEST_F(ReportDataLoad, OleDataIsKeptOnlyWhereThePolicyAllowsAndOnlyWhole) {
  ReportObject* report = compiled(sourceText("objects.grf"));
  ASSERT_NE(report, nullptr);
  auto* ole = reinterpret_cast<OleObject*>(forEachObject(report, nullptr, firstOle, KIND_OLE));
  ASSERT_NE(ole, nullptr);
  // The stream names below, "ole_2" and "ole_2_0", are built on this index.
  ASSERT_EQ(ole->binaryIndex, 2);

  // A little-endian length and then the data: here 5 and five bytes, in the next one 100 and the
  // same five.
  const std::vector<uint8_t> whole = {5, 0, 0, 0, 'b', 'y', 't', 'e', 's'};
  const std::vector<uint8_t> shortened = {100, 0, 0, 0, 'b', 'y', 't', 'e', 's'};
  const std::string path = flatFile("ole.gfr", {{"olestg/ole_2", whole}, {"olestg/ole_2_0", shortened}});
  IStorage* root = openRoot(path);
  IStorage* oleStorage = nullptr;
  ASSERT_EQ(root->OpenStorage(kOleStorage, nullptr, kReadElementMode, nullptr, 0, &oleStorage), S_OK);

  // Passing -1 reads "ole_2". Without the permission the intact data is dropped.
  gfLoadOleObjectStream(report, oleStorage, -1);
  EXPECT_EQ(ole->savedData, nullptr);
  untrustedAllowOleObjects(true);
  gfLoadOleObjectStream(report, oleStorage, -1);
  ASSERT_NE(ole->savedData, nullptr);
  EXPECT_EQ(std::memcmp(ole->savedData, whole.data(), whole.size()), 0);
  OleSavedData* kept = ole->savedData;
  gfLoadOleObjectStream(report, oleStorage, 1);  // "ole_2_0": fewer bytes than it says
  // A refused stream leaves the data loaded earlier in place.
  EXPECT_EQ(ole->savedData, kept);
  oleStorage->Release();
  root->Release();
}

}  // namespace
