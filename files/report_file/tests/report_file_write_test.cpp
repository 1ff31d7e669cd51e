// Writing report files: a control with rows and nested children saved and
// read back by the readers, the file's elements checked by a small flat-file
// parser of the test's own, the row stream bytes, the OLE streams, a
// control's whole state, and failures that report themselves and leave the
// old file in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "data/change_blob/row_set_lists.h"
#include "control/edit/edit_slot.h"
#include "control/window/control_create.h"
#include "data/row_records.h"
#include "examples/support/report_rows.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/report_file_open.h"
#include "files/report_file/report_file_write.h"
#include "files/save_as/report_file_save.h"
#include "files/storage/storage_node.h"
#include "files/storage/storage_roots.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "platform/fault_points.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

namespace fs = std::filesystem;

// The test uses one mode for whole flat files and for the streams inside them: read and write,
// exclusive, and replacing what already stands under the name. Exclusive sharing is why the tests
// release a storage before they open the same file again.
constexpr DWORD kCreate = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
// The two numbers belong together: a child filled from the sample's saved rows shows 10 - 1 = 9
// rows in its primary list, because one row is filtered out.
constexpr int32_t kSampleRows = 10;
constexpr int32_t kSampleFiltered = 1;

// A file that cannot be opened gives an empty vector instead of an error. The parser then fails on
// its first number, so the mistake still shows up in the test.
std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A flat file read by the test's own rules: the header, then per storage its
// streams and its child storages, depth first.
struct FlatElement {
  // The vectors exist beside the maps because the maps sort by name: the tests compare the order
  // of elements through the vectors and look up contents through the maps.
  std::vector<std::string> streams;  // in file order
  std::map<std::string, std::vector<uint8_t>> bytes;
  std::vector<std::string> storages;  // in file order
  std::map<std::string, FlatElement> children;
};

// Works with one marker of lookahead. type_ holds the element type read last but not yet used, and
// at_ stands just behind it, so parseStorage can return to its caller with the next element's type
// already known.
class FlatParser {
 public:
  explicit FlatParser(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // Returns true when the bytes are well formed to the very end. The child count stands between a
  // storage's name and its content, so number() is read as an argument just before parseStorage
  // starts.
  bool parse(FlatElement* root, std::string* rootName) {
    const uint32_t headerLength = number();
    // The first word tells how many header bytes follow it; they are skipped unread. A length
    // beyond the file does no harm here, as the next number() finds too few bytes and clears ok_.
    at_ += headerLength;
    number();  // the root's type
    *rootName = name();
    if (!parseStorage(root, number())) return false;
    // Three conditions close the file: the marker read last is the closing value, no byte follows
    // it, and no read ran short on the way. Without the size check, trailing bytes would pass
    // unnoticed.
    return type_ == 0xE100F17E && at_ == bytes_.size() && ok_;
  }

 private:
  // Reads four bytes in the machine's byte order. A short read yields 0 and clears ok_, which
  // stays cleared, so callers may go on and test ok_ later. The copy with memcpy matters because
  // names of odd length leave at_ unaligned.
  uint32_t number() {
    uint32_t value = 0;
    if (at_ + 4 > bytes_.size()) {
      ok_ = false;
      return 0;
    }
    std::memcpy(&value, bytes_.data() + at_, 4);
    at_ += 4;
    return value;
  }
  // The stored length counts the terminating zero: "data" is stored with length 5 and gives 4
  // characters. Length 0 is refused first, since length - 1 would wrap round to a huge size.
  std::string name() {
    const uint32_t length = number();
    if (length == 0 || at_ + length > bytes_.size()) {
      ok_ = false;
      return "";
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length - 1);
    at_ += length;
    return text;
  }
  // Reads the streams of a storage, then exactly childCount child storages by recursion. For a
  // root with one stream and one empty child the markers are 2, 1 and the closing value: the
  // child's own call reads the closing value, finds no stream and returns, and parse() checks that
  // value.
  bool parseStorage(FlatElement* storage, uint32_t childCount) {
    type_ = number();
    // ok_ is part of the condition so that a short read inside the loop ends it. The element
    // recorded in that round may be incomplete, but the final return then reports failure.
    while (ok_ && type_ == 2) {
      const std::string stream = name();
      const uint32_t size = number();
      // Must stand before the copy below: a size larger than the rest of the file would otherwise
      // build an iterator beyond the end of bytes_.
      if (at_ + size > bytes_.size()) return false;
      storage->streams.push_back(stream);
      const auto from = bytes_.begin() + static_cast<long>(at_);
      storage->bytes[stream].assign(from, from + static_cast<long>(size));
      at_ += size;
      type_ = number();
    }
    for (uint32_t child = 0; child < childCount; ++child) {
      // The marker was read by the last stream round or by the previous child's call. A count
      // larger than the number of children present ends here, because the marker is then not 1.
      if (type_ != 1) return false;
      const std::string childName = name();
      storage->storages.push_back(childName);
      if (!parseStorage(&storage->children[childName], number())) return false;
    }
    return ok_;
  }

  std::vector<uint8_t> bytes_;
  std::size_t at_ = 0;
  uint32_t type_ = 0;
  bool ok_ = true;
};

// A malformed file is reported as a test failure, but the call still returns what was read up to
// that point, so callers see partial content and not an abort. rootName may be null when the name
// is of no interest.
FlatElement parsedFile(const std::string& path, std::string* rootName = nullptr) {
  FlatElement root;
  std::string name;
  EXPECT_TRUE(FlatParser(fileBytes(path)).parse(&root, &name)) << path;
  if (rootName != nullptr) *rootName = name;
  return root;
}

// The rows of the shipped sample file's "data".
std::vector<uint8_t> sampleRows() {
  const std::string path = std::string(GF_TESTDATA) + "/files/sample.gfr";
  return parsedFile(path).bytes["data"];
}

// Returns the text behind the 10 characters of "release 6;", together with dropping whatever
// precedes them. A text without that mark comes back whole. Callers that compile the result
// directly must put the release statement in front again.
std::string sourceOf(const std::string& name) {
  std::ifstream in(std::string(GF_TESTDATA) + "/reports/" + name, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t release = text.find("release 6;");
  return release == std::string::npos ? text : text.substr(release + 10);
}

// Expected stream bytes, little-endian.
struct Expected {
  std::vector<uint8_t> data;
  Expected& raw(const void* from, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(from);
    data.insert(data.end(), bytes, bytes + size);
    return *this;
  }
  Expected& u8(uint8_t value) { return raw(&value, 1); }
  Expected& u16(uint16_t value) { return raw(&value, 2); }
  Expected& u32(uint32_t value) { return raw(&value, 4); }
  // One descriptor takes 41 + 4 + 1 + 1 = 47 bytes. The name field is zeroed first and at most 40
  // characters are copied, so it ends in a zero and its padding is predictable enough for a byte
  // comparison.
  Expected& descriptor(const std::string& name, uint32_t length, uint8_t type, uint8_t scale) {
    char field[41] = {};
    std::strncpy(field, name.c_str(), sizeof(field) - 1);
    return raw(field, sizeof(field)).u32(length).u8(type).u8(scale);
  }
};

class ReportFileWriting : public NestedTest {
 protected:
  std::string path(const std::string& name) const { return directory + "/" + name; }

  // A parent of three rows with two detail nested objects of one child
  // definition; the first object's children of rows 1 and 2 get the
  // sample's rows from saved data.
  ReportObject* nestedParent() {
    const std::vector<uint8_t> rows = sampleRows();
    EXPECT_FALSE(rows.empty());
    const std::string saved = path("saved.gfr");
    IStorage* root = nullptr;
    EXPECT_EQ(stgCreateFlat(saved.c_str(), kCreate, 0, &root), S_OK);
    // The first number in these names is the parent row. Row 3 and the second object get no stream
    // here, so their children start without saved rows.
    for (const char* name : {"datanest_1_1_1", "datanest_2_1_1"}) {
      IStream* stream = nullptr;
      EXPECT_EQ(root->CreateStream(name, kCreate, 0, 0, &stream), S_OK);
      ULONG written = 0;
      stream->Write(rows.data(), static_cast<ULONG>(rows.size()), &written);
      stream->Release();
    }
    // The storage was opened exclusively, so it has to be released before the same path is opened
    // for reading below.
    root->Release();
    EXPECT_EQ(stgOpenAny(saved.c_str(), nullptr, kReadFileMode, nullptr, 0, &savedData), S_OK);
    // The entry name must equal the dataobject of both nested objects in kParentStatements, which
    // is how they come to share one definition.
    library({{"sample", sourceOf("sample.grf")}});
    return parentReport(kParentStatements);
  }

  // The single column id gets the values 1, 2 and 3, so a row's id is its zero-based index plus
  // one; the read-back test relies on that.
  static constexpr const char* kParentStatements =
      "gridform(units=1 processing=0 color=16777215)\ndetail(height=300)\n"
      "table(column=(type=long name=id dbname=\"p.id\"))\n"
      "report(band=detail name=orders x=\"0\" y=\"0\" width=\"400\" height=\"140\" dataobject=\"sample\")\n"
      "report(band=detail name=again x=\"0\" y=\"150\" width=\"400\" height=\"140\" dataobject=\"sample\")\n"
      "data(1, 2, 3)\n";
};

TEST_F(ReportFileWriting, SavedControlWithNestedChildrenReadsBackWhole) {
  ReportObject* parent = nestedParent();
  ASSERT_NE(parent, nullptr);
  // Makes sure the saved rows really reached the child before the save is judged; otherwise two
  // empty children would compare as equal further down.
  ASSERT_EQ(detailState(parent, "orders", 0)->primary.count, kSampleRows - kSampleFiltered);
  const std::string file = path("nested.gfr");
  ASSERT_EQ(gfSaveReportFile(parent, file.c_str()), 3);
  savedData->Release();
  savedData = nullptr;

  std::string rootName;
  FlatElement root = parsedFile(file, &rootName);
  EXPECT_EQ(rootName, "nested.gfr") << "the file keeps no directory of its author";
  EXPECT_EQ(root.streams, (std::vector<std::string>{"source", "object", "data"}));
  EXPECT_EQ(root.storages, (std::vector<std::string>{"olestg", "gfstg", "neststg"}));
  const FlatElement& children = root.children["gfstg"];
  EXPECT_EQ(children.streams, (std::vector<std::string>{"gflookup", "source_1", "object_1"}))
      << "two objects of one definition save it once";
  // The table is 48 bytes for one child: 4 bytes that begin with 1, then an entry of 44. The name
  // starts at offset 4 and has 42 bytes up to offset 46, where the value 1 matches the ending of
  // source_1 and object_1.
  std::vector<uint8_t> lookup = root.children["gfstg"].bytes["gflookup"];
  ASSERT_EQ(lookup.size(), 4u + 44u);
  EXPECT_EQ(lookup[0], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(lookup.data() + 4), "sample");
  EXPECT_EQ(lookup[4 + 42], 1);
  const FlatElement& nested = root.children["neststg"];
  // Only the first two of these streams were in the saved data given to the parent. The other two
  // show that the save also writes children whose rows did not come from there.
  for (const char* name : {"datanest_1_1_1", "datanest_2_1_1", "datanest_3_1_1", "datanest_1_1_2"})
    EXPECT_TRUE(nested.bytes.count(name)) << name;

  // Read back: the definition, the rows and each parent row's child rows.
  ReportObject* copy = gfOpenReportFile(file.c_str(), nullptr);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  ASSERT_EQ(copy->table->primary.count, 3);
  IStorage* reopened = nullptr;
  ASSERT_EQ(stgOpenAny(file.c_str(), nullptr, kReadFileMode, nullptr, 0, &reopened), S_OK);
  IStorage* neststg = nullptr;
  ASSERT_EQ(reopened->OpenStorage(kNestedStorage, nullptr, kReadElementMode, nullptr, 0, &neststg), S_OK);
  // Has to be set before control() creates the window and its nested children. The copy holds a
  // plain pointer to this storage, so neststg and reopened stay open until both windows are
  // destroyed at the end.
  copy->savedNestedData = static_cast<StorageNode*>(neststg);
  ASSERT_NE(control(copy, WS_CHILD | WS_VISIBLE, 640, 480), 0);
  EXPECT_EQ(describe(copy->window, "gridform.syntax"), describe(parent->window, "gridform.syntax"));
  for (int32_t row = 0; row < 3; ++row) {
    EXPECT_EQ(*static_cast<int32_t*>(rowSlot(copy->table->primary.rows[row], 1)), row + 1);
    for (const char* object : {"orders", "again"}) {
      const NestedRowState* before = detailState(parent, object, row);
      const NestedRowState* after = detailState(copy, object, row);
      ASSERT_NE(after, nullptr) << object << row;
      EXPECT_EQ(after->primary.count, before->primary.count) << object << row;
    }
  }
  const NestedRowState* first = detailState(copy, "orders", 0);
  const NestedRowState* original = detailState(parent, "orders", 0);
  // Compares values and not just counts, for the first child alone. The loop above has already
  // checked that both lists have the same length, so one bound serves for both.
  for (int32_t row = 0; row < first->primary.count; ++row) {
    EXPECT_EQ(*static_cast<int32_t*>(rowSlot(first->primary.rows[row], 1)),
              *static_cast<int32_t*>(rowSlot(original->primary.rows[row], 1)))
        << row;
  }
  DestroyWindow(copy->window);
  DestroyWindow(parent->window);
  neststg->Release();
  reopened->Release();
}

// Writes rows into an existing file and compares the whole "data" stream byte by byte with a
// stream built by hand, so a change of field order, width or padding in the writer fails here.
TEST_F(ReportFileWriting, RowStreamBytesCarryStatusWithoutChangingTheRows) {
  ReportObject* report = threeRows();
  ASSERT_NE(report, nullptr);
  loadDataRows(report);
  report->modeFlags |= MODE_KEEPS_ROW_STATUS;
  ASSERT_EQ(report->table->primary.count, 3);
  RowStatus* status = report->table->primary.rows[0]->status;
  // The two rows cover both cases of the origin field. Row 0 has row set 0, so the file gets its
  // own rowId and not 99; row 1 has row set 1, so its 42 is written unchanged.
  status->rowSetIndex = 0;
  status->originRowId = 99;  // an own row, which the file names as its own origin
  RowStatus* other = report->table->primary.rows[1]->status;
  other->rowSetIndex = 1;
  other->originRowId = 42;

  const std::string file = path("rows.gfr");
  // This object only supplies a definition so that the file exists. Its heap can go before the
  // rows are written, because rfSaveReportData takes them from report.
  ReportObject* compiledCopy =
      gfCompile("release 6; table(column=(type=long name=id dbname=\"t.id\"))", nullptr, nullptr);
  ASSERT_NE(compiledCopy, nullptr);
  ASSERT_EQ(gfSaveFile(file.c_str(), "release 6;", compiledCopy), 1);
  shPoolDestroy(compiledCopy->heap);
  ASSERT_EQ(rfSaveReportData(file.c_str(), report), 0);
  EXPECT_EQ(status->originRowId, 99) << "the live row keeps its origin";

  // The expected size can be added up: 12 bytes of head, three descriptors of 47 make 141, the row
  // count takes 4, and three rows of 36 make 108, together 265 bytes.
  Expected expected;
  expected.raw("DAT060", 6).u8(0).u8(0).u32(3);
  // The unnamed descriptor stands for slot 0, ahead of the two columns; that is why the count
  // before it is 3 and why the tests read the first column through slot 1.
  expected.descriptor("", 26, 16, 0).descriptor("id", 4, DATATYPE_LONG, 0).descriptor("name", 11, DATATYPE_CHAR, 0);
  expected.u32(3);
  const char* names[] = {"a", "b", "c"};
  for (int32_t row = 0; row < 3; ++row) {
    const RowStatus* each = report->table->primary.rows[row]->status;
    // Flags, ids and change counts are taken from the live rows, as their values are not fixed by
    // the test. This part of a row takes 2 + 4 * 5 = 22 bytes, the 0xFFFFFFFF included.
    expected.u16(each->flags).u32(static_cast<uint32_t>(each->rowId));
    expected.u32(static_cast<uint32_t>(row == 1 ? 42 : each->rowId));
    expected.u32(static_cast<uint32_t>(each->changeCount)).u32(static_cast<uint32_t>(each->rowSetIndex));
    expected.u32(0xFFFFFFFF);
    const int32_t id = row + 1;
    // Each value is preceded by its length in bytes. The text's length of 2 counts one letter and
    // its terminating zero, so the values take 4 + 4 + 4 + 2 = 14 bytes.
    expected.u32(4).raw(&id, 4).u32(2).raw(names[row], 2);
  }
  FlatElement root = parsedFile(file);
  EXPECT_EQ(root.bytes["data"], expected.data) << "no argument flag or list without arguments";
  gfCtlDestroyObject(report);
}

// The saved data of an ole object: its 32-bit length and bytes.
void giveSavedData(ReportObject* report, OleObject* ole, const std::string& bytes) {
  auto* piece = static_cast<uint8_t*>(shPoolAlloc(report->heap, static_cast<uint32_t>(bytes.size() + 4), 0));
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  std::memcpy(piece, &length, 4);
  std::memcpy(piece + 4, bytes.data(), bytes.size());
  ole->savedData = reinterpret_cast<OleSavedData*>(piece);
}

// Accepts whatever object it is handed, so the choice by kind rests on the KIND_OLE argument of
// the walk.
int firstOle(ReportObject*, ObjectRecord*, void*) { return 1; }

TEST_F(ReportFileWriting, OleObjectsWriteTheirSavedDataUnlessTheirSiteHoldsNone) {
  char errors[256] = {};
  ReportObject* report = gfCompile(("release 6;" + sourceOf("objects.grf")).c_str(), errors, nullptr);
  ASSERT_NE(report, nullptr) << errors;
  auto* ole = objectAs<OleObject>(forEachObject(report, nullptr, firstOle, KIND_OLE));
  ASSERT_NE(ole, nullptr);
  report->modeFlags |= MODE_HAS_OLE;
  giveSavedData(report, ole, "object bytes");
  const std::string file = path("ole.gfr");

  struct Case {
    int32_t number;
    bool withSite;
    const char* stream;  // null: nothing written
  };
  // The second number shows that the stream name uses 16 bits: 0x12345 keeps 0x2345, which is 8192
  // + 768 + 64 + 5 = 9029. The third repeats the first number with an instance set, so the
  // instance alone accounts for the different result.
  const Case cases[] = {{5, false, "ole_5"}, {0x12345 /* low 16 bits 0x2345 */, false, "ole_9029"}, {5, true, nullptr}};
  for (const Case& each : cases) {
    // The definition is saved again for each case so that olestg starts empty. Without it, a
    // stream from an earlier case would still be there and break the exact comparison of names.
    ASSERT_EQ(gfSaveFile(file.c_str(), "release 6;", report), 1);
    ole->binaryIndex = each.number;
    // The report's address is used merely as a non-null pointer; it does not refer to an
    // OleObjectInstance, so nothing may use it as one.
    ole->instance = each.withSite ? reinterpret_cast<OleObjectInstance*>(report) : nullptr;
    ASSERT_EQ(rfSaveOleObjects(file.c_str(), report), 0);
    FlatElement root = parsedFile(file);
    const FlatElement& oleStorage = root.children["olestg"];
    if (each.stream == nullptr) {
      EXPECT_TRUE(oleStorage.streams.empty());
      continue;
    }
    ASSERT_EQ(oleStorage.streams, std::vector<std::string>{each.stream});
    std::vector<uint8_t> bytes = oleStorage.bytes.at(each.stream);
    // The stream holds the 4-byte length as well as the 12 characters of "object bytes", hence the
    // comparison below starts at offset 4.
    ASSERT_EQ(bytes.size(), 4u + 12u);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.end()), "object bytes");
  }
  // The last case left the field pointing at the report itself. It is cleared before the heap
  // goes, so that the address is not taken for a real instance.
  ole->instance = nullptr;
  shPoolDestroy(report->heap);
}

TEST_F(ReportFileWriting, WritersAnswerTheirFailures) {
  ReportObject* report = threeRows();
  ASSERT_NE(report, nullptr);
  loadDataRows(report);
  const std::string file = path("plain.gfr");
  const std::string missing = path("missing.gfr");
  const std::string bare = path("bare.gfr");
  IStorage* root = nullptr;
  // Makes a valid flat file without any element. It separates a file that cannot be opened from
  // one that opens but lacks a storage the writer needs.
  ASSERT_EQ(stgCreateFlat(bare.c_str(), kCreate, 0, &root), S_OK);
  root->Release();
  ASSERT_EQ(gfSaveFile(file.c_str(), "release 6;", report), 1);

  // gfSaveFile has its own convention, 1 for success and 0 for failure, while the writers below
  // return 0 for success and a negative code for failure.
  EXPECT_EQ(gfSaveFile(nullptr, "release 6;", report), 0);
  EXPECT_EQ(gfSaveFile(path("no/such/dir.gfr").c_str(), "release 6;", report), 0);
  using Writer = int (*)(const char*, ReportObject*);
  // The three writers share one signature and one set of answers: -5 for a null argument, -8 for a
  // file that is not there. The null object is tried with a file that exists, so its -5 cannot
  // come from the path.
  for (Writer writer : {Writer{rfSaveOleObjects}, Writer{rfSaveObjects}, Writer{rfSaveReportData}}) {
    EXPECT_EQ(writer(nullptr, report), -5);
    EXPECT_EQ(writer(file.c_str(), nullptr), -5);
    EXPECT_EQ(writer(missing.c_str(), report), -8);
  }
  EXPECT_EQ(gfSaveObjects(file.c_str(), 0), -5) << "no live control";
  EXPECT_EQ(rfSaveOleObjects(bare.c_str(), report), -8) << "no olestg";
  EXPECT_EQ(rfSaveObjects(bare.c_str(), report), -8) << "no olestg";
  EXPECT_EQ(rfSaveReportData(bare.c_str(), report), 0) << "rows need no other element";
  gfCtlDestroyObject(report);
}

TEST_F(ReportFileWriting, AFailedSaveLeavesTheOldFile) {
  ReportObject* report = threeRows();
  ASSERT_NE(report, nullptr);
  loadDataRows(report);
  ASSERT_NE(control(report), 0);
  // The old content is written through a temporary stream whose destruction closes the file, so it
  // is on disk before the save begins.
  const std::string file = path("kept.gfr");
  { std::ofstream(file, std::ios::binary) << "old file"; }
  faultArm(FaultPoint::FileWrite, 1, -1);
  EXPECT_EQ(gfSaveReportFile(report, file.c_str()), -1);
  // The armed fault must be reset before the second save below, which is expected to succeed with
  // the same report and path.
  faultReset();
  EXPECT_EQ(fileBytes(file), (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'}));
  std::vector<std::string> left;
  // Lists the whole test directory, so the comparison holds only as long as nothing else is put
  // there before the save.
  for (const auto& entry : fs::directory_iterator(directory)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"kept.gfr"}) << "no temporary file is left";
  // The same live report saves normally after the failure, which shows that the failed attempt did
  // not spoil its state.
  EXPECT_EQ(gfSaveReportFile(report, file.c_str()), 3);
  ReportObject* copy = gfOpenReportFile(file.c_str(), nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  EXPECT_EQ(copy->table->primary.count, 3);
  shPoolDestroy(copy->heap);
  DestroyWindow(report->window);
}

// The lookup entry holds 41 characters of a child's name: a longer name
// cannot be stored, so the save fails instead of losing the child.
TEST_F(ReportFileWriting, AChildNameTooLongForItsEntryFailsTheSave) {
  // 41 is the longest name that fits with its terminating zero into the 42 bytes of the entry, 42
  // is the first that does not, and 60 is well beyond.
  for (const std::size_t length : {41u, 42u, 60u}) {
    const std::string name(length, 'c');
    library({{name, childDefinition("data(7, 8)\n")}});
    ReportObject* parent = parentReport(
        "gridform(units=1 processing=0 color=16777215)\ndetail(height=300)\n"
        "table(column=(type=long name=id dbname=\"p.id\"))\n"
        "report(band=detail name=orders x=\"0\" y=\"0\" width=\"400\" height=\"140\" dataobject=\"" +
        name + "\")\ndata(1)\n");
    ASSERT_NE(parent, nullptr) << length;
    // The child must exist before the save. Without it there would be no definition to store, and
    // a long name could not make the save fail.
    ASSERT_NE(detailState(parent, "orders", 0), nullptr) << length;
    const std::string file = path("long.gfr");
    // The round with length 41 leaves a file under this path. It has to go, or the later check
    // that a failed save creates no file would find the old one.
    fs::remove(file);
    if (length < 42) {
      EXPECT_EQ(gfSaveReportFile(parent, file.c_str()), 1) << length;
      ReportObject* copy = gfOpenReportFile(file.c_str(), nullptr);
      ASSERT_NE(copy, nullptr);
      // Looks the child up by its complete name, so an entry cut short by one character would not
      // be found.
      ReportObject* definition = gfLoadChildObject(copy, name.c_str());
      EXPECT_NE(definition, nullptr) << "the full 41-character name is stored";
      if (definition != nullptr) shPoolDestroy(definition->heap);
      shPoolDestroy(copy->heap);
    } else {
      EXPECT_EQ(gfSaveReportFile(parent, file.c_str()), -1) << length;
      EXPECT_FALSE(fs::exists(file)) << length;
    }
    DestroyWindow(parent->window);
  }
}

// The rows and children of one file go into another, whose definition stays.
TEST_F(ReportFileWriting, ElementsCopyFromOneReportFileIntoAnother) {
  ReportObject* parent = nestedParent();
  ASSERT_NE(parent, nullptr);
  const std::string from = path("from.gfr");
  ASSERT_EQ(gfSaveReportFile(parent, from.c_str()), 3);
  savedData->Release();
  savedData = nullptr;
  // The target needs a definition different from the source's, or the check that "source" stays
  // unchanged would prove nothing.
  ReportObject* plain = threeRows();
  ASSERT_NE(plain, nullptr);
  const std::string to = path("to.gfr");
  ASSERT_EQ(gfSaveFile(to.c_str(), "release 6;", plain), 1);
  // Taken before the copy, since the target file is changed in place.
  const FlatElement before = parsedFile(to);

  ASSERT_EQ(gfCopyReportElements(from.c_str(), to.c_str()), 0);
  FlatElement copied = parsedFile(to);
  FlatElement source = parsedFile(from);
  EXPECT_EQ(copied.bytes["source"], before.bytes.at("source")) << "the definition stays";
  EXPECT_EQ(copied.bytes["data"], source.bytes["data"]);
  for (const char* storage : {"neststg", "gfstg", "olestg"}) {
    // Names are compared in file order and then the bytes by name. The comparison covers the
    // streams directly inside the three storages.
    EXPECT_EQ(copied.children[storage].streams, source.children[storage].streams) << storage;
    EXPECT_EQ(copied.children[storage].bytes, source.children[storage].bytes) << storage;
  }

  EXPECT_EQ(gfCopyReportElements(nullptr, to.c_str()), -5);
  EXPECT_EQ(gfCopyReportElements(from.c_str(), path("missing.gfr").c_str()), -8);
  EXPECT_EQ(gfCopyReportElements(path("missing.gfr").c_str(), to.c_str()), -8);
  gfCtlDestroyObject(plain);
  DestroyWindow(parent->window);
}

// The split needs a "(" with text on both sides. A missing ")" is accepted and text behind it is
// dropped, so "a.pbl(open" gives the entry "open.gfo". Where the split fails, both results are
// expected to be empty.
TEST(LibraryEntryNames, SplitIntoTheLibraryAndTheEntryWithItsExtension) {
  struct Case {
    const char* name;
    bool split;
    const char* library;
    const char* entry;
  } cases[] = {
      {"orders.pbl(list)", true, "orders.pbl", "list.gfo"},
      {"C:\\r\\a.pbl(d_x)tail", true, "C:\\r\\a.pbl", "d_x.gfo"},
      {"a.pbl(open", true, "a.pbl", "open.gfo"},
      {"a.pbl", false, "", ""},
      {"(entry)", false, "", ""},
      {"a.pbl()", false, "", ""},
      {nullptr, false, "", ""},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a failed split is compared with fresh strings and not with
    // the results of the case before.
    std::string library, entry;
    EXPECT_EQ(gfSplitLibraryEntry(c.name, &library, &entry), c.split) << (c.name ? c.name : "null");
    EXPECT_EQ(library, c.library);
    EXPECT_EQ(entry, c.entry);
  }
}

TEST_F(ReportFileWriting, FullStateCarriesDefinitionRowsAndRowSetLists) {
  ReportObject* report = threeRows();
  ASSERT_NE(report, nullptr);
  loadDataRows(report);
  const std::string file = path("state.gfr");
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(file.c_str(), kCreate, 0, &root), S_OK);
  // Writes into a storage the caller has already opened, unlike the savers that take a path. The
  // caller keeps its reference and releases it below.
  EXPECT_EQ(gfSaveFullState(report, root), 0);
  // The refused call comes while root is still open; the element lists checked afterwards show
  // that it added nothing to the file.
  EXPECT_EQ(gfSaveFullState(report, nullptr), -5);
  root->Release();

  FlatElement parsed = parsedFile(file);
  // "RSM" is the stream that the full state has beyond the three of an ordinary save, and it comes
  // last.
  EXPECT_EQ(parsed.streams, (std::vector<std::string>{"source", "object", "data", "RSM"}));
  EXPECT_EQ(parsed.storages, (std::vector<std::string>{"olestg", "gfstg", "neststg"}));
  IStorage* opened = nullptr;
  ASSERT_EQ(stgOpenAny(file.c_str(), nullptr, kReadFileMode, nullptr, 0, &opened), S_OK);
  ReportObject* copy = gfLoadObjectFromStorage(opened, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->table->slotCount, report->table->slotCount);
  IStream* rowSets = nullptr;
  ASSERT_EQ(opened->OpenStream("RSM", nullptr, kReadElementMode, 0, &rowSets), S_OK);
  int32_t* map = nullptr;
  EXPECT_EQ(LOADROWSETLISTS(copy, rowSets, &map, ROWSET_LOAD_STREAM, 0), 1);
  rowSets->Release();
  // Released before rfLoadReportData opens the same file by its path.
  opened->Release();
  EXPECT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  EXPECT_EQ(copy->table->primary.count, 3);
  shPoolDestroy(copy->heap);
  gfCtlDestroyObject(report);
}

TEST_F(ReportFileWriting, DropDownChildDefinitionAndRowsAreSaved) {
  library({{"codes", childDefinition("data(7, 8)\n")}});
  ReportObject* parent = parentReport(
      "gridform(units=1 processing=1 color=16777215)\ndetail(height=24)\n"
      "table(column=(type=long name=code dbname=\"p.code\" update=yes))\n"
      "column(band=detail id=1 name=code x=\"0\" y=\"0\" width=\"100\" height=\"20\" tabsequence=10 "
      "ddgf.name=codes ddgf.datacolumn=n ddgf.displaycolumn=n)\n"
      "data(7, 8)\n");
  ASSERT_NE(parent, nullptr);
  ObjectRecord* column = parent->table->columns[1].object;
  const EditSlot* slot = gfEditSlotOf(parent, column);
  // The rest of the test depends on a live drop-down window, so without one the test is skipped
  // and not failed.
  if (slot == nullptr || slot->dropDown == 0) GTEST_SKIP() << "the column got no drop-down child window";
  ReportObject* child = recordOf(slot->dropDown);
  ASSERT_NE(child, nullptr);
  const std::string file = path("codes.gfr");
  ASSERT_EQ(gfSaveReportFile(parent, file.c_str()), 2);
  FlatElement root = parsedFile(file);
  EXPECT_EQ(root.children["gfstg"].streams, (std::vector<std::string>{"gflookup", "source_1", "object_1"}));
  const std::vector<uint8_t>& lookup = root.children["gfstg"].bytes["gflookup"];
  ASSERT_EQ(lookup.size(), 4u + 44u);
  EXPECT_STREQ(reinterpret_cast<const char*>(lookup.data() + 4), "codes");
  const FlatElement& nested = root.children["neststg"];
  // The parent has two rows but the column has one drop-down child, so a single stream of rows is
  // expected, unlike the nested objects with one stream per parent row.
  ASSERT_EQ(nested.streams.size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this tests the prefix; the end
  // of the name is left open.
  EXPECT_EQ(nested.streams[0].rfind("dataddgf_0_1_", 0), 0u) << nested.streams[0];
  ReportObject* copy = gfOpenReportFile(file.c_str(), nullptr);
  ASSERT_NE(copy, nullptr);
  ReportObject* definition = gfLoadChildObject(copy, "codes");
  ASSERT_NE(definition, nullptr) << "the reader builds the saved definition";
  EXPECT_EQ(definition->table->slotCount, child->table->slotCount);
  shPoolDestroy(definition->heap);
  shPoolDestroy(copy->heap);
  DestroyWindow(parent->window);
}

// The rows a drop-down child showed come back into the drop-down child of
// the report read from the file, in place of the rows its definition brings.
TEST_F(ReportFileWriting, DropDownChildRowsReadBackIntoTheChildOfTheLoadedReport) {
  library({{"codes", childDefinition("data(7, 8)\n")}});
  const std::string statements =
      "gridform(units=1 processing=1 color=16777215)\ndetail(height=24)\n"
      "table(column=(type=long name=code dbname=\"p.code\" update=yes))\n"
      "column(band=detail id=1 name=code x=\"0\" y=\"0\" width=\"100\" height=\"20\" tabsequence=10 "
      "ddgf.name=codes ddgf.datacolumn=n ddgf.displaycolumn=n)\n"
      "data(7, 8)\n";
  ReportObject* parent = parentReport(statements);
  ASSERT_NE(parent, nullptr);
  const EditSlot* slot = gfEditSlotOf(parent, parent->table->columns[1].object);
  if (slot == nullptr || slot->dropDown == 0) GTEST_SKIP() << "the column got no drop-down child window";
  ReportObject* child = recordOf(slot->dropDown);
  ASSERT_NE(child, nullptr);
  // The third value makes the saved rows differ from the 7 and 8 in the definition. Without it the
  // final check could not tell loaded rows from those the definition brings.
  auto* added = static_cast<int32_t*>(shPoolAlloc(child->heap, sizeof(int32_t), child->allocTag));
  *added = 99;
  // The row index equals the current count, 2, which is one past the last row, so the store adds a
  // row and the count becomes 3.
  tblStoreValue(child, child->table->primary.count, 1, added);
  ASSERT_EQ(child->table->primary.count, 3);
  const std::string file = path("codes.gfr");
  ASSERT_EQ(gfSaveReportFile(parent, file.c_str()), 2);
  DestroyWindow(parent->window);

  ReportObject* copy = gfOpenReportFile(file.c_str(), nullptr);
  ASSERT_NE(copy, nullptr);
  // The window has to be created before the rows are loaded, because the drop-down child that
  // receives them comes into being with it. The nested test works the other way round: there the
  // parent's rows are loaded first.
  HWND shown = control(copy);
  ASSERT_NE(shown, static_cast<HWND>(0));
  const EditSlot* copySlot = gfEditSlotOf(copy, copy->table->columns[1].object);
  ASSERT_NE(copySlot, nullptr);
  ASSERT_NE(copySlot->dropDown, static_cast<HWND>(0));
  ReportObject* copyChild = recordOf(copySlot->dropDown);
  ASSERT_NE(copyChild, nullptr);
  EXPECT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  ASSERT_EQ(copyChild->table->primary.count, 3) << "the saved rows replace the definition's";
  // 7 and 8 alone would also come from the definition; 99 in the third place can come only from
  // the file, as the first parent has been destroyed by then.
  const int32_t expected[] = {7, 8, 99};
  for (int32_t row = 0; row < 3; ++row) {
    const auto* value = static_cast<const int32_t*>(rowSlot(copyChild->table->primary.rows[row], 1));
    ASSERT_NE(value, nullptr) << row;
    EXPECT_EQ(*value, expected[row]) << row;
  }
  DestroyWindow(shown);
}

}  // namespace
