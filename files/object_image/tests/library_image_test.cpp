// Images stored as library entries: written with the library magic into a
// real library file and read back from a list of libraries, the entry's
// default extension, the companion entry's OLE data (plain and from the
// other byte order, and only where content may create OLE objects), and
// what is refused: the other magic, libraries content may not name, lying
// companions and writes that do not reach the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/library/library_manager.h"
#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"
#include "files/object_image/tests/image_test_support.h"
#include "files/owner_context.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/tests/compile_fixture.h"
#include "model/util/object_walk.h"
#include "model/writer/source_writer.h"
#include "platform/fault_points.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

void add32(std::vector<uint8_t>& bytes, uint32_t value) {
  // Appends the value in this machine's byte order; companionOf turns it round where the other
  // order is wanted.
  const auto* from = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), from, from + 4);
}

// Companion records {length, bytes} in the given byte order.
std::vector<uint8_t> companionOf(const std::vector<std::string>& records, bool swap = false) {
  std::vector<uint8_t> bytes;
  for (const std::string& record : records) {
    add32(bytes, static_cast<uint32_t>(record.size()));
    // Runs before the record is appended, so the last four bytes are exactly the length. For
    // "first" on a little-endian machine, 05 00 00 00 becomes 00 00 00 05; the text itself has no
    // byte order.
    if (swap) std::reverse(bytes.end() - 4, bytes.end());
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

OleObject* firstOle(ReportObject* report) {
  OleObject* found = nullptr;
  // The callback captures nothing, so the address of `found` travels through the data pointer.
  // Without an OLE object in the report the result stays null.
  forEachObject(report, &found, [](ReportObject*, ObjectRecord* object, void* data) {
    *static_cast<OleObject**>(data) = reinterpret_cast<OleObject*>(object);
    return 1;
  }, KIND_OLE);
  return found;
}

// The saved data of `ole` as its bytes, "<none>" without any.
std::string savedBytes(const OleObject* ole) {
  if (ole->savedData == nullptr) return "<none>";
  const auto* piece = reinterpret_cast<const uint8_t*>(ole->savedData);
  uint32_t length = 0;
  std::memcpy(&length, piece, 4);
  return std::string(reinterpret_cast<const char*>(piece + 4), length);
}

// Gives each test a directory that content may name, a heap for library handles and the compiled
// objects.grf. Reports that come from load() are kept in `read_` and live until the test ends, so
// tests do not destroy them.
class LibraryImageTest : public CompileTest {
 protected:
  LibraryImageTest() {
    // The list of allowed directories outlives a single test, so it is emptied first; afterwards
    // only this test's directory is on it.
    untrustedClearDirectories();
    untrustedAllowDirectory(directory.path());
    heap = shPoolCreate(0);
    objects = compiled(reportSource("objects.grf"));
  }
  ~LibraryImageTest() override {
    // An armed fault is cleared before anything else is torn down. Each loaded report has its own
    // heap and is destroyed through it, and the OLE permission and the directory list are put back
    // for the next test.
    faultReset();
    for (ReportObject* report : read_) shPoolDestroy(report->heap);
    shPoolDestroy(heap);
    untrustedAllowOleObjects(false);
    untrustedClearDirectories();
  }

  // A new library `name` in the test's directory; its path.
  std::string library(const std::string& name) {
    const std::string path = directory.file(name);
    EXPECT_EQ(lmCreateLibrary(path.c_str(), nullptr), 0);
    return path;
  }
  static int writeImage(ReportObject* report, const std::string& path, const char* entry) {
    // The writer needs no output stream here, since the library path and entry name say where the
    // image goes. The result is 1 when the image was written and 0 when it was not.
    ImageWriter writer;
    gfBuildObjectImage(&writer, report);
    return gfWriteLibraryImage(&writer, path.c_str(), entry);
  }
  void putEntry(const std::string& path, const std::string& name, const std::vector<uint8_t>& bytes) {
    LibraryFile* lib = gfOpenLibrary(heap, path.c_str(), LM_READ_WRITE, 0, false);
    // An ASSERT in a helper returns from the helper only; the calling test goes on with the
    // failure recorded.
    ASSERT_NE(lib, nullptr);
    ASSERT_EQ(lmOpenEntry(lib, name.c_str(), LM_ENTRY_WRITE, nullptr), 0);
    // With no bytes the write is left out, but the entry is still opened and closed, which gives
    // an empty entry.
    if (!bytes.empty()) {
      ASSERT_EQ(lmWriteEntry(lib, bytes.data(), static_cast<uint32_t>(bytes.size())), static_cast<long>(bytes.size()));
    }
    ASSERT_EQ(lmCloseEntry(lib), 0);
    ASSERT_EQ(lmCloseLibrary(lib), 0);
  }
  std::vector<uint8_t> entryBytes(const std::string& path, const std::string& name) {
    LibraryFile* lib = gfOpenLibrary(heap, path.c_str(), LM_READ, 0, false);
    std::vector<uint8_t> bytes;
    // If the library does not open, the failure is recorded and the result is empty.
    EXPECT_NE(lib, nullptr);
    if (lib != nullptr) {
      EXPECT_EQ(lmReadWholeEntry(lib, name.c_str(), 1u << 30, bytes), 0);
      lmCloseLibrary(lib);
    }
    return bytes;
  }
  // The report of entry `name` from `libraries`, freed with the test.
  ReportObject* load(const std::vector<std::string>& libraries, const char* name, OwnerContext* owner = nullptr) {
    // The list borrows its pointers from `libraries`, which outlives the call. The closing null is
    // not part of the count that is passed on.
    std::vector<const char*> list;
    for (const std::string& path : libraries) list.push_back(path.c_str());
    list.push_back(nullptr);
    ReportObject* report =
        gfLoadImageLibrary(list.data(), static_cast<int16_t>(libraries.size()), name, owner);
    if (report != nullptr) read_.push_back(report);
    return report;
  }

  TemporaryDirectory directory;
  PoolHeap* heap = nullptr;
  ReportObject* objects = nullptr;

 private:
  std::vector<ReportObject*> read_;
};

TEST_F(LibraryImageTest, AnImageWrittenIntoALibraryReadsBackUnderItsNameWithTheDefaultExtension) {
  const std::string path = library("reports.pbl");
  ASSERT_EQ(writeImage(objects, path, "objects.gfo"), 1);
  const std::vector<uint8_t> entry = entryBytes(path, "objects.gfo");
  std::vector<uint8_t> stream = imageOf(objects);
  ASSERT_GE(entry.size(), 12u);
  // The explicit length of 8 takes in the zero byte after the magic, which a plain C string would
  // drop.
  EXPECT_EQ(std::string(entry.begin(), entry.begin() + 8), std::string("ZGF0606\0", 8));
  // Only the seven magic characters are replaced; the byte order mark at 7 and everything after it
  // must already agree.
  std::memcpy(stream.data(), "ZGF0606", 7);
  EXPECT_EQ(entry, stream) << "the same container as in a stream, under the library magic";

  ReportObject* read = load({path}, "objects");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(gfSrcReportText(read), gfSrcReportText(objects));
  EXPECT_NE(load({path}, "OBJECTS.GFO"), nullptr) << "entry names are found in any case";
  // A name that has an extension is looked up as it stands, and no objects.bin has been written
  // yet.
  EXPECT_EQ(load({path}, "objects.bin"), nullptr);
  EXPECT_EQ(gfLoadImageMemory(entry.data(), entry.size(), nullptr), nullptr) << "the library magic in a stream";

  // The reverse of the check above: the default extension finds the entry, so it is the magic that
  // makes the load fail.
  putEntry(path, "stream.gfo", imageOf(objects));
  EXPECT_EQ(load({path}, "stream"), nullptr) << "the stream magic in a library entry";
}

TEST_F(LibraryImageTest, TheFirstListedLibraryThatHoldsTheEntryGivesIt) {
  const std::string first = library("first.pbl");
  const std::string second = library("second.pbl");
  ReportObject* grid = compiled(reportSource("grid.grf"));
  // Both libraries get an entry grid.gfo but with different reports in it, so the source text
  // shows which library answered.
  ASSERT_EQ(writeImage(grid, first, "grid.gfo"), 1);
  ASSERT_EQ(writeImage(objects, second, "grid.gfo"), 1);
  ASSERT_EQ(writeImage(objects, second, "objects.gfo"), 1);
  directory.write("plain.txt", std::string(4096, 'x'));
  const std::string missing = directory.file("missing.pbl");
  const std::string plain = directory.file("plain.txt");

  // A path without a file and a file that is no library come first, and neither may end the
  // search. `first` has no objects.gfo either, so the answer has to come from the fourth path.
  ReportObject* read = load({missing, plain, first, second}, "objects");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(gfSrcReportText(read), gfSrcReportText(objects));
  read = load({first, second}, "grid");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(gfSrcReportText(read), gfSrcReportText(grid));
  EXPECT_EQ(load({first, second}, "nobody"), nullptr);
  EXPECT_EQ(load({}, "grid"), nullptr);

  OwnerContext owner{0};
  ASSERT_TRUE(lmStartLibraryCache(&owner, heap));
  EXPECT_EQ(load({first, second}, "objects", &owner), nullptr) << "with an owner, several libraries are the owner's to search";
  // With a single library the owner's load goes through. The next load, of another entry in the
  // same library, must leave the count at 1, which shows that the open library is used again.
  ReportObject* cached = load({second}, "objects", &owner);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->ownerContext, &owner);
  EXPECT_EQ(owner.libraryCache->itemCount, 1u) << "the library stays open in the owner's cache";
  EXPECT_NE(load({second}, "grid", &owner), nullptr);
  EXPECT_EQ(owner.libraryCache->itemCount, 1u);
  // The cache belongs to the local `owner`, so it is freed before `owner` goes out of scope.
  lmFreeLibraryCache(&owner);
}

TEST_F(LibraryImageTest, LibrariesContentMayNotNameAreNotOpened) {
  // A second temporary directory, which the fixture did not allow. Creating the library and
  // writing into it still work; it is the load that is held to the allowed directories.
  TemporaryDirectory elsewhere;
  const std::string path = elsewhere.file("outside.pbl");
  ASSERT_EQ(lmCreateLibrary(path.c_str(), nullptr), 0);
  ASSERT_EQ(writeImage(objects, path, "objects.gfo"), 1);
  EXPECT_EQ(load({path}, "objects"), nullptr);
  // The same refusal must hold on the path through the owner's cache.
  OwnerContext owner{0};
  ASSERT_TRUE(lmStartLibraryCache(&owner, heap));
  EXPECT_EQ(load({path}, "objects", &owner), nullptr);
  lmFreeLibraryCache(&owner);
  // Nothing but the permission changes here, so the load that now succeeds shows that the library
  // and its entry were sound all along.
  untrustedAllowDirectory(elsewhere.path());
  EXPECT_NE(load({path}, "objects"), nullptr);
}

TEST_F(LibraryImageTest, TheCompanionEntryGivesTheOleObjectTheRecordItsDataNumberNames) {
  const std::string path = library("ole.pbl");
  ASSERT_EQ(writeImage(objects, path, "objects.gfo"), 1);
  // Data numbers count from 1, so 2 picks "second record". Were the corpus report to change its
  // number, this line would fail first and explain the rest.
  ASSERT_EQ(firstOle(objects)->binaryIndex, 2);
  putEntry(path, "objects.bin", companionOf({"first", "second record"}));

  ReportObject* read = load({path}, "objects");
  ASSERT_NE(read, nullptr);
  // The report itself loads; only the object's data is held back.
  EXPECT_EQ(savedBytes(firstOle(read)), "<none>") << "content creates no OLE object until the host allows it";

  // The permission is looked at during the load, so the report has to be loaded again to get the
  // data.
  untrustedAllowOleObjects(true);
  read = load({path}, "objects");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(savedBytes(firstOle(read)), "second record");
  read = load({path}, "objects.gfo");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(savedBytes(firstOle(read)), "second record") << "the companion of a named extension is .bin too";

  // From a machine of the other byte order the record lengths are reversed.
  ImageWriter writer;
  MemoryStream stream;
  writer.output = &stream;
  gfBuildObjectImage(&writer, objects);
  ASSERT_EQ(gfWriteObjectImage(&writer), 1);
  std::vector<uint8_t> swapped = swappedImage(writer, stream.bytes);
  // The library magic covers bytes 0 to 6 and leaves byte 7 at 1, the mark for the reversed order
  // that swappedImage has set.
  std::memcpy(swapped.data(), "ZGF0606", 7);
  putEntry(path, "swapped.gfo", swapped);
  // The companion has no byte order mark of its own, so its lengths have to be in the same order
  // as the image beside it.
  putEntry(path, "swapped.bin", companionOf({"first", "second record"}, true));
  read = load({path}, "swapped");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(savedBytes(firstOle(read)), "second record");
}

TEST_F(LibraryImageTest, CompanionRecordsThatAreMissingOrLieLeaveTheObjectWithoutData) {
  untrustedAllowOleObjects(true);
  const std::string path = library("lies.pbl");
  ASSERT_EQ(writeImage(objects, path, "objects.gfo"), 1);
  // Record 1 is whole in each of the damaged cases, so the reader gets past it and meets the
  // damage at record 2, the one the object asks for.
  std::vector<uint8_t> longer = companionOf({"first"});
  add32(longer, 1000);  // record 2 claims more than the entry holds
  // Ten bytes follow a length of 1000.
  longer.insert(longer.end(), 10, 'x');
  std::vector<uint8_t> halfLength = companionOf({"first"});
  // Two of the four bytes of a length, after which the entry ends.
  halfLength.insert(halfLength.end(), {2, 0});
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"only one record", companionOf({"first"})},
      {"record 2 longer than the entry", longer},
      {"record 2 without a whole length", halfLength},
      {"empty", {}},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    putEntry(path, "objects.bin", bytes);
    ReportObject* read = load({path}, "objects");
    // A bad record costs the object its data but not the report: the load succeeds in all four
    // cases.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(savedBytes(firstOle(read)), "<none>");
  }
}

// The library file with the directory record of entry `name` claiming
// `extra` more bytes than its chain holds.
void lengthenEntry(const TemporaryDirectory& directory, const std::string& file, const std::string& name,
                   uint32_t extra) {
  std::string bytes = directory.read(file);
  // Adding '\0' puts the terminator into the search, so a longer name that begins with `name` does
  // not match.
  const std::size_t at = bytes.find(name + '\0');
  ASSERT_NE(at, std::string::npos);
  // The name lies ENT_NAME bytes into its directory record, so stepping back gives the record's
  // start; the "ENT*" check confirms it before the length is changed.
  const std::size_t record = at - ENT_NAME;
  ASSERT_EQ(bytes.compare(record, 4, "ENT*"), 0);
  uint32_t length = 0;
  std::memcpy(&length, &bytes[record + ENT_LENGTH], 4);
  length += extra;
  std::memcpy(&bytes[record + ENT_LENGTH], &length, 4);
  directory.write(file, bytes);
}

TEST_F(LibraryImageTest, AnEntryOrCompanionThatHoldsLessThanItClaimsFailsTheRead) {
  // Each round sets up short.pbl anew, so the entry lengthened in the first round does not affect
  // the second.
  for (const char* lying : {"objects.bin", "objects.gfo"}) {
    SCOPED_TRACE(lying);
    const std::string path = library("short.pbl");
    ASSERT_EQ(writeImage(objects, path, "objects.gfo"), 1);
    putEntry(path, "objects.bin", companionOf({"first", "second record"}));
    // The same library loads before the change, which ties the failure below to the lengthened
    // entry.
    ASSERT_NE(load({path}, "objects"), nullptr);
    lengthenEntry(directory, "short.pbl", lying, 600);
    // Unlike a bad record inside a companion, an entry that ends before its directory length fails
    // the whole load. That holds for the companion too, though this test does not allow OLE
    // objects.
    EXPECT_EQ(load({path}, "objects"), nullptr);
  }
}

TEST_F(LibraryImageTest, AWriteThatDoesNotReachTheLibraryGivesZero) {
  EXPECT_EQ(writeImage(objects, directory.file("missing.pbl"), "objects.gfo"), 0);
  directory.write("plain.txt", std::string(4096, 'x'));
  EXPECT_EQ(writeImage(objects, directory.file("plain.txt"), "objects.gfo"), 0);
  const std::string path = library("full.pbl");
  // Armed only after the library has been created, so the fault meets the image's write and not
  // the setup.
  faultArm(FaultPoint::FileWrite, 1, -1);
  EXPECT_EQ(writeImage(objects, path, "objects.gfo"), 0);
  // Cleared before the next load, so that a null there comes from the missing entry and not from
  // the fault.
  faultReset();
  EXPECT_EQ(load({path}, "objects"), nullptr);
  ASSERT_EQ(writeImage(objects, path, "objects.gfo"), 1) << "the library is still usable";
  EXPECT_NE(load({path}, "objects"), nullptr);
}

}  // namespace
