// The storage emulation and its flat files: trees built in memory and saved,
// the byte layout against a hand-made image, reading back, and the files a
// reader must refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/storage/flat_format.h"
#include "files/storage/storage_exports.h"
#include "files/storage/storage_roots.h"
#include "platform/fault_points.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/task_allocator.h"
#include "platform/ole/tests/storage_test_streams.h"

namespace {

// Gives the four bytes of a number with the lowest byte first, whatever the byte order of the
// host: 65 becomes 41 00 00 00 in hexadecimal.
std::string number(uint32_t value) {
  std::string bytes;
  for (int index = 0; index < 4; ++index) bytes += static_cast<char>(value >> (8 * index));
  return bytes;
}

// The stored length counts the closing NUL, so "s" becomes the number 2, the letter and a zero
// byte, 6 bytes in all.
std::string name(const std::string& text) { return number(static_cast<uint32_t>(text.size() + 1)) + text + '\0'; }

// Builds everything up to the first record. Apart from the root name and its NUL this takes 81
// bytes: four numbers of 4 bytes, the 65 bytes of header text, and the 4-byte length in front of
// the name.
std::string header(uint32_t type, const std::string& rootName, uint32_t children) {
  return number(65) + kFlatHeaderText + number(type) + name(rootName) + number(children);
}

// A stream record is type 2, the name, the data size and the raw data without padding. For
// "source" and "xyz" that is 4 + 11 + 4 + 3 = 22 bytes.
std::string streamRecord(const std::string& streamName, const std::string& data) {
  return number(2) + name(streamName) + number(static_cast<uint32_t>(data.size())) + data;
}

// `children` counts only the storages directly inside this one. Its streams are not counted
// anywhere: they simply follow the record, ahead of the child storages, so a storage holding
// nothing but streams has 0 here.
std::string storageRecord(const std::string& storageName, uint32_t children) {
  return number(1) + name(storageName) + number(children);
}

// Closes each well-formed image, after the last record of the whole tree. As a number it is stored
// low byte first, 7E F1 00 E1.
const std::string kEnd = number(0xE100F17E);

// Gives each test its own directory and checks afterwards that no emulated tree is still alive. A
// test must therefore release its roots, including on the paths where it expects errors from other
// calls.
class FlatStorageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Faults are process-wide as far as the next test is concerned, so they are reset here too, in
    // case a failed ASSERT left a test before its own reset.
    faultReset();
    EXPECT_EQ(stgLiveRootCount(), 0) << "a storage tree was left alive";
  }
  TemporaryDirectory directory;
};

// Compares a saved file with bytes put together by the helpers above and not by the code under
// test, so a mistake shared by its writer and reader would still show.
TEST_F(FlatStorageTest, OneStreamFileMatchesTheHandMadeImageByteForByte) {
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("a.gfr").c_str(), 0x1012, 0, &root), S_OK);
  writeStream(root, "source", "xyz");
  root->Release();
  const std::string expected = header(1, "a.gfr", 0) + streamRecord("source", "xyz") + kEnd;
  // The 113 bytes are 81 fixed header bytes, 6 for "a.gfr" with its NUL, 22 for the stream record
  // and 4 for the end marker. The check also pins the length of the header text.
  ASSERT_EQ(expected.size(), 113u);
  EXPECT_EQ(directory.read("a.gfr"), expected);
}

// Even a root without elements is saved on release. The file is then 81 bytes, 11 for "report.gfr"
// and its NUL, and the 4-byte end marker, 96 in all.
TEST_F(FlatStorageTest, EmptyRootIsHeaderRootRecordAndEndMarker) {
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("report.gfr").c_str(), 0, 0, &root), S_OK);
  root->Release();
  const std::string bytes = directory.read("report.gfr");
  const std::size_t nameLength = std::strlen("report.gfr") + 1;
  ASSERT_EQ(bytes.size(), 81 + nameLength + 4);
  EXPECT_EQ(bytes.substr(81 + nameLength), kEnd);
}

// Streams and storages are created interleaved on purpose, at three levels, so that the order in
// the file can come only from the writer's rule and not from the order of the calls.
TEST_F(FlatStorageTest, TreeIsWrittenDepthFirstStreamsBeforeStoragesInCreationOrder) {
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("t.gfr").c_str(), 0, 0, &root), S_OK);
  writeStream(root, "data", "");
  IStorage* child = nullptr;
  ASSERT_EQ(root->CreateStorage("gfstg", 0x1012, 0, 0, &child), S_OK);
  writeStream(child, "gflookup", "L");
  IStorage* grandchild = nullptr;
  ASSERT_EQ(child->CreateStorage("inner", 0x1012, 0, 0, &grandchild), S_OK);
  writeStream(grandchild, "deep", "D");
  writeStream(grandchild, "empty", "");
  grandchild->Release();
  writeStream(child, "source_0", "S0");
  child->Release();
  writeStream(root, "source", "text");
  writeStream(root, "data", "again");   // re-created: goes to the end, the old bytes are gone
  writeStream(root, "Source", "case");  // a different element
  root->Release();
  // The root's three streams come before gfstg although gfstg was created earlier than two of
  // them. Within gfstg, source_0 likewise precedes inner, which was made first. The root and gfstg
  // each count one child storage, and their streams do not enter the counts.
  const std::string expected = header(1, "t.gfr", 1) + streamRecord("source", "text") + streamRecord("data", "again") +
                               streamRecord("Source", "case") + storageRecord("gfstg", 1) +
                               streamRecord("gflookup", "L") + streamRecord("source_0", "S0") +
                               storageRecord("inner", 0) + streamRecord("deep", "D") + streamRecord("empty", "") + kEnd;
  EXPECT_EQ(directory.read("t.gfr"), expected);
}

// Reading followed by saving must reproduce the image exactly. The tree includes empty storages, a
// nested one and a stream of zero bytes, which would be cut short if data were handled as text.
TEST_F(FlatStorageTest, FileReadAndWrittenAgainKeepsItsBytes) {
  // The root name in the image matches the file name because a save writes the file's own name
  // into the root record. With another name the bytes could not come back unchanged.
  const std::string image = header(1, "copy.gfr", 2) + streamRecord("source", "select") + storageRecord("olestg", 0) +
                            storageRecord("gfstg", 1) + streamRecord("gflookup", std::string(5, '\0')) +
                            storageRecord("x", 0) + kEnd;
  directory.write("copy.gfr", image);
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenAny(directory.file("copy.gfr").c_str(), nullptr, 0x12, nullptr, 0, &root), S_OK);
  EXPECT_EQ(readStream(root, "source"), "select");
  IStorage* gfstg = nullptr;
  ASSERT_EQ(root->OpenStorage("gfstg", nullptr, 0x12, nullptr, 0, &gfstg), S_OK);
  EXPECT_EQ(readStream(gfstg, "gflookup"), std::string(5, '\0'));
  gfstg->Release();
  // Mode 0x12 left the tree writable, so this release rewrites the file even though nothing was
  // changed.
  root->Release();
  EXPECT_EQ(directory.read("copy.gfr"), image);
}

TEST_F(FlatStorageTest, RootRecordNamesTheFileWithoutItsDirectories) {
  IStorage* root = nullptr;
  const std::string path = directory.file("named.gfr");
  ASSERT_EQ(stgCreateFlat(path.c_str(), 0, 0, &root), S_OK);
  STATSTG record{};
  ASSERT_EQ(root->Stat(&record, STATFLAG_DEFAULT), S_OK);
  EXPECT_STREQ(record.pwcsName, path.c_str());  // the holder still learns where the file is
  // Stat hands out the name in a task allocator block that belongs to the caller, so it is freed
  // here and not by the root.
  taskAllocatorFree(record.pwcsName);
  root->Release();
  EXPECT_EQ(directory.read("named.gfr"), header(1, "named.gfr", 0) + kEnd);
}

// Checks the refusals on a tree opened with mode 0x10 at the three places where a change could
// start: creating an element, writing to an open stream, and committing.
TEST_F(FlatStorageTest, RootOpenedForReadingIsNeverWrittenBack) {
  // The root name differs from the file name r.gfr, so a write-back would replace it and show up
  // in the bytes.
  const std::string image = header(1, "other-name.gfr", 0) + streamRecord("source", "s") + kEnd;
  directory.write("r.gfr", image);
  struct stat before {};
  ASSERT_EQ(stat(directory.file("r.gfr").c_str(), &before), 0);
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenAny(directory.file("r.gfr").c_str(), nullptr, 0x10, nullptr, 0, &root), S_OK);
  EXPECT_EQ(readStream(root, "source"), "s");
  IStream* stream = nullptr;
  EXPECT_EQ(root->CreateStream("new", 0x1012, 0, 0, &stream), STG_E_ACCESSDENIED);
  ASSERT_EQ(root->OpenStream("source", nullptr, 0x10, 0, &stream), S_OK);
  ULONG written = 0;
  EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
  stream->Release();
  EXPECT_EQ(root->Commit(0), STG_E_ACCESSDENIED);
  root->Release();
  struct stat after {};
  ASSERT_EQ(stat(directory.file("r.gfr").c_str(), &after), 0);
  // Comparing the inode as well catches a save that puts a new file in the old one's place, even
  // if its contents were identical.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(directory.read("r.gfr"), image);  // the root name stays as the author saved it
}

// A save that fails must leave the previous file whole. Only Commit can tell the caller why, since
// Release returns a reference count and not an error.
TEST_F(FlatStorageTest, FailedSaveLeavesTheOldFileAndCommitReportsIt) {
  const std::string image = header(1, "keep.gfr", 0) + streamRecord("source", "precious") + kEnd;
  directory.write("keep.gfr", image);
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenAny(directory.file("keep.gfr").c_str(), nullptr, 0x12, nullptr, 0, &root), S_OK);
  writeStream(root, "source", "replacement");
  // The fault stays armed across both Commit and Release, because the release tries to save once
  // more. Resetting it before the release would let the replacement reach the disk.
  faultArm(FaultPoint::FileWrite, 1, -1);  // the disk is full
  EXPECT_EQ(root->Commit(0), STG_E_MEDIUMFULL);
  root->Release();
  faultReset();
  EXPECT_EQ(directory.read("keep.gfr"), image);
  // One entry means that keep.gfr is alone in the directory, so neither failed save left its
  // partial output behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 1) << "a temporary file was left";
}

// Commit does not end the life of the tree: it can be changed afterwards, and the later save
// writes the whole tree again, with stream "a" in front of "b", and not just the difference.
TEST_F(FlatStorageTest, CommitSavesNowAndReleaseSavesAgain) {
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("c.gfr").c_str(), 0, 0, &root), S_OK);
  writeStream(root, "a", "1");
  ASSERT_EQ(root->Commit(0), S_OK);
  EXPECT_EQ(directory.read("c.gfr"), header(1, "c.gfr", 0) + streamRecord("a", "1") + kEnd);
  writeStream(root, "b", "2");
  root->Release();
  EXPECT_EQ(directory.read("c.gfr"), header(1, "c.gfr", 0) + streamRecord("a", "1") + streamRecord("b", "2") + kEnd);
}

TEST_F(FlatStorageTest, CreateFailsWhereNoFileCanBeMadeAndKeepsAnExistingFileUntilTheSave) {
  IStorage* root = nullptr;
  // The directory "missing" does not exist, so the file can be neither opened nor created, and the
  // failure comes at once and not at the save.
  EXPECT_EQ(stgCreateFlat(directory.file("missing/dir.gfr").c_str(), 0, 0, &root), E_FAIL);
  EXPECT_EQ(root, nullptr);
  // These bytes are not a flat file, which does not matter here: creating checks only that the
  // file can be written and never parses it.
  directory.write("old.gfr", "old bytes");
  ASSERT_EQ(stgCreateFlat(directory.file("old.gfr").c_str(), 0, 0, &root), S_OK);
  EXPECT_EQ(directory.read("old.gfr"), "old bytes");
  root->Release();
  EXPECT_EQ(directory.read("old.gfr"), header(1, "old.gfr", 0) + kEnd);
}

TEST_F(FlatStorageTest, TemporaryRootWhenNoNameIsGiven) {
  TemporarySettingsDirectory settings;
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(nullptr, 0, 0, &root), S_OK);
  STATSTG record{};
  ASSERT_EQ(root->Stat(&record, STATFLAG_DEFAULT), S_OK);
  // The name made for the root can be learnt only through Stat, so it is turned into a native path
  // before the root goes away. The file is read after the release, which shows that the temporary
  // file outlives its root.
  const std::string path = nativePath(record.pwcsName);
  taskAllocatorFree(record.pwcsName);
  root->Release();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size(), 81 + std::filesystem::path(path).filename().string().size() + 1 + 4);
}

// Each OpenStream gives a stream object with its own read position over shared data, and several
// may be open on one element at a time.
TEST_F(FlatStorageTest, EveryOpenReadsFromTheStartOnItsOwn) {
  // Root type 3 with the name "Temp" is the form used for images held in memory, where files use
  // type 1.
  const std::string image = header(3, "Temp", 0) + streamRecord("source", "abcdef") + kEnd;
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenMemory(image.data(), static_cast<uint32_t>(image.size()), 0, 0, 0, 0, &root), S_OK);
  IStream* first = nullptr;
  IStream* second = nullptr;
  ASSERT_EQ(root->OpenStream("source", nullptr, 0x10, 0, &first), S_OK);
  char buffer[8] = {};
  ULONG got = 0;
  ASSERT_EQ(first->Read(buffer, 4, &got), S_OK);
  EXPECT_EQ(std::string(buffer, got), "abcd");
  ASSERT_EQ(root->OpenStream("source", nullptr, 0x10, 0, &second), S_OK);
  ASSERT_EQ(second->Read(buffer, 8, &got), S_OK);
  EXPECT_EQ(std::string(buffer, got), "abcdef");
  // The first stream stopped after 4 of its 6 bytes. The second one's full read must not have
  // moved it, so "ef" is what remains.
  ASSERT_EQ(first->Read(buffer, 8, &got), S_OK);
  EXPECT_EQ(std::string(buffer, got), "ef");
  // Reading at the end is a success with a count of 0, so callers must look at the count and not
  // at the result to find the end.
  ASSERT_EQ(first->Read(buffer, 8, &got), S_OK);  // at the end
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(first->Read(nullptr, 8, &got), STG_E_INVALIDPOINTER);
  LARGE_INTEGER move{};
  EXPECT_EQ(first->Seek(move, STREAM_SEEK_SET, nullptr), E_NOTIMPL);
  EXPECT_EQ(first->LockRegion({}, {}, 0), STG_E_INVALIDFUNCTION);
  first->Release();
  second->Release();
  root->Release();
}

TEST_F(FlatStorageTest, NamesDifferingInCaseAreDifferentElements) {
  const std::string image = header(3, "Temp", 0) + streamRecord("Data", "upper") + streamRecord("data", "lower") + kEnd;
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenMemory(image.data(), static_cast<uint32_t>(image.size()), 0, 0, 0, 0, &root), S_OK);
  EXPECT_EQ(readStream(root, "Data"), "upper");
  EXPECT_EQ(readStream(root, "data"), "lower");
  EXPECT_EQ(readStream(root, "DATA"), "<missing>");
  IStorage* none = nullptr;
  // "data" exists, but as a stream. An element of the wrong kind counts as not found.
  EXPECT_EQ(root->OpenStorage("data", nullptr, 0x10, nullptr, 0, &none), STG_E_FILENOTFOUND);
  // A priority storage is refused before the name is looked up, otherwise this call would answer
  // STG_E_FILENOTFOUND like the one above.
  EXPECT_EQ(root->OpenStorage("data", root, 0x10, nullptr, 0, &none), STG_E_INVALIDPARAMETER);
  IStream* stream = nullptr;
  EXPECT_EQ(root->OpenStream(nullptr, nullptr, 0x10, 0, &stream), STG_E_INVALIDPARAMETER);
  EXPECT_EQ(root->CreateStream("x", 0x1012, 1, 0, &stream), STG_E_INVALIDPARAMETER);
  root->Release();
}

// Covers both forms of Stat: STATFLAG_NONAME leaves the name null and allocates nothing, while
// STATFLAG_DEFAULT adds exactly one live block that the caller must free.
TEST_F(FlatStorageTest, StatSizesTypesAndTheTaskAllocator) {
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("s.gfr").c_str(), 0, 0, &root), S_OK);
  writeStream(root, "source", "12345");
  IStream* stream = nullptr;
  ASSERT_EQ(root->OpenStream("source", nullptr, 0x10, 0, &stream), S_OK);
  STATSTG record{};
  ASSERT_EQ(stream->Stat(&record, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(record.cbSize.QuadPart, 5u);
  EXPECT_EQ(record.type, STGTY_STREAM);
  EXPECT_EQ(record.pwcsName, nullptr);
  const std::size_t blocks = taskAllocatorLiveBlocks();
  ASSERT_EQ(stream->Stat(&record, STATFLAG_DEFAULT), S_OK);
  EXPECT_STREQ(record.pwcsName, "source");
  EXPECT_EQ(taskAllocatorLiveBlocks(), blocks + 1);
  taskAllocatorFree(record.pwcsName);
  ASSERT_EQ(root->Stat(&record, STATFLAG_NONAME), S_OK);
  // A storage reports size 0 whatever it holds; here it contains a stream of 5 bytes.
  EXPECT_EQ(record.cbSize.QuadPart, 0u);
  EXPECT_EQ(record.type, STGTY_STORAGE);

  // An allocator whose Alloc fails each time, to reach the out-of-memory path of Stat. It lives on
  // the stack, so its reference counting is a constant and Release destroys nothing.
  class RefusingMalloc final : public IMalloc {
   public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void* Alloc(ULONG) override { return nullptr; }
    void* Realloc(void*, ULONG) override { return nullptr; }
    void Free(void*) override {}
    ULONG GetSize(void*) override { return 0; }
    int DidAlloc(void*) override { return 0; }
    void HeapMinimize() override {}
  } refusing;
  // Makes the refusing allocator the task allocator until CoUninitialize. Only the two Stat calls
  // run in between, and both must report the lack of memory instead of returning a null name as
  // success.
  CoInitialize(&refusing);
  EXPECT_EQ(stream->Stat(&record, STATFLAG_DEFAULT), STG_E_INSUFFICIENTMEMORY);
  EXPECT_EQ(root->Stat(&record, STATFLAG_DEFAULT), STG_E_INSUFFICIENTMEMORY);
  CoUninitialize();
  stream->Release();
  root->Release();
}

TEST_F(FlatStorageTest, CopyToRebuildsTheTreeInASecondRoot) {
  IStorage* source = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("from.gfr").c_str(), 0, 0, &source), S_OK);
  writeStream(source, "source", "text");
  IStorage* child = nullptr;
  ASSERT_EQ(source->CreateStorage("gfstg", 0x1012, 0, 0, &child), S_OK);
  // 70000 bytes is more than a 16-bit size can hold (65535), so a copy that cut its length to 16
  // bits would show in the comparison at the end.
  writeStream(child, "gflookup", std::string(70000, 'q'));
  child->Release();
  IStorage* target = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("to.gfr").c_str(), 0, 0, &target), S_OK);
  // A tree may not be copied into itself or, as the next case shows, into a storage below it,
  // where the copy would grow the tree it is walking.
  EXPECT_EQ(source->CopyTo(0, nullptr, nullptr, source), E_FAIL);
  ASSERT_EQ(source->OpenStorage("gfstg", nullptr, 0x12, nullptr, 0, &child), S_OK);
  EXPECT_EQ(source->CopyTo(0, nullptr, nullptr, child), E_FAIL);  // into its own storage
  child->Release();
  const IID excluded[] = {IID_IStream};
  // A list of excluded interfaces is refused outright, and the good copy that follows shows that
  // the target is still usable.
  EXPECT_EQ(source->CopyTo(1, excluded, nullptr, target), STG_E_INVALIDPARAMETER);
  ASSERT_EQ(source->CopyTo(0, nullptr, nullptr, target), S_OK);
  source->Release();
  target->Release();
  const std::string from = directory.read("from.gfr");
  const std::string to = directory.read("to.gfr");
  // The two headers differ in length because of the root names: 81 + 9 = 90 bytes for "from.gfr"
  // and 81 + 7 = 88 for "to.gfr". What follows them, records and end marker, must be equal.
  const std::size_t fromHeader = 81 + std::strlen("from.gfr") + 1;
  const std::size_t toHeader = 81 + std::strlen("to.gfr") + 1;
  EXPECT_EQ(from.substr(fromHeader), to.substr(toHeader));
}

// Runs the emulation's CopyTo against a storage of another implementation, so it can rely only on
// the IStorage and IStream methods of the target.
TEST_F(FlatStorageTest, CopyToFillsACompoundFileThatOpenAnyThenOpensThroughTheStorageLibrary) {
  const std::string image = header(3, "Temp", 1) + streamRecord("source", "select 1") + storageRecord("olestg", 0) +
                            streamRecord("ole_1", "obj") + kEnd;
  IStorage* flat = nullptr;
  ASSERT_EQ(stgOpenMemory(image.data(), static_cast<uint32_t>(image.size()), 0, 0, 0, 0, &flat), S_OK);
  IStorage* compound = nullptr;
  const std::string path = directory.file("c.stg");
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &compound), S_OK);
  ASSERT_EQ(flat->CopyTo(0, nullptr, nullptr, compound), S_OK);
  // The flat root is released before the compound file is, so the copy must own its data by then.
  flat->Release();
  compound->Release();
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenAny(path.c_str(), nullptr, 0x10, nullptr, 0, &root), S_OK);
  EXPECT_EQ(stgLiveRootCount(), 0) << "a compound file is not an emulated tree";
  EXPECT_EQ(readStream(root, "source"), "select 1");
  IStorage* olestg = nullptr;
  ASSERT_EQ(root->OpenStorage("olestg", nullptr, 0x10, nullptr, 0, &olestg), S_OK);
  EXPECT_EQ(readStream(olestg, "ole_1"), "obj");
  olestg->Release();
  root->Release();
  // Compound files have a live count of their own, which the fixture does not look at, so it is
  // checked here.
  EXPECT_EQ(compoundLiveDocuments(), 0);
}

// The opposite direction: here the storage library's CopyTo drives the emulated root through its
// interface, and the result must be saved in the same layout as a tree built by hand.
TEST_F(FlatStorageTest, CompoundFileCopiesIntoAFlatRoot) {
  const std::string path = directory.file("c.stg");
  IStorage* compound = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &compound), S_OK);
  writeStream(compound, "source", "text");
  IStorage* child = nullptr;
  ASSERT_EQ(compound->CreateStorage("gfstg", 0x1012, 0, 0, &child), S_OK);
  writeStream(child, "gflookup", "L");
  child->Release();
  IStorage* flat = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("f.gfr").c_str(), 0, 0, &flat), S_OK);
  ASSERT_EQ(compound->CopyTo(0, nullptr, nullptr, flat), S_OK);
  compound->Release();
  flat->Release();
  EXPECT_EQ(directory.read("f.gfr"), header(1, "f.gfr", 1) + streamRecord("source", "text") +
                                         storageRecord("gfstg", 0) + streamRecord("gflookup", "L") + kEnd);
}

TEST_F(FlatStorageTest, StreamsOfSixtyFourKilobytesAndMoreMoveInOneCall) {
  std::string big(200000, '\0');
  // The bytes run through all 256 values before repeating, so zero bytes and shifted blocks are
  // both noticed.
  for (std::size_t index = 0; index < big.size(); ++index) big[index] = static_cast<char>(index * 7);
  IStorage* root = nullptr;
  ASSERT_EQ(stgCreateFlat(directory.file("big.gfr").c_str(), 0, 0, &root), S_OK);
  writeStream(root, "rows", big);
  IStream* stream = nullptr;
  ASSERT_EQ(root->OpenStream("rows", nullptr, 0x10, 0, &stream), S_OK);
  // The 16 spare bytes hold '#'. The read asks for 300000 bytes, more than the stream has, and
  // must stop at 200000 with the first spare byte untouched.
  std::vector<char> buffer(big.size() + 16, '#');
  ULONG got = 0;
  ASSERT_EQ(stream->Read(buffer.data(), 300000, &got), S_OK);
  EXPECT_EQ(got, big.size());
  EXPECT_EQ(std::string(buffer.data(), got), big);
  EXPECT_EQ(buffer[big.size()], '#');
  ULARGE_INTEGER count{};
  count.QuadPart = 1u << 20;
  ULARGE_INTEGER read{};
  ULARGE_INTEGER written{};
  IStream* copy = nullptr;
  ASSERT_EQ(root->CreateStream("copy", 0x1012, 0, 0, &copy), S_OK);
  // The read above left this stream at its end, yet the full 200000 bytes are expected: CopyTo
  // here takes the stream from its start and not from the current position. The requested 1048576
  // bytes are only an upper limit.
  ASSERT_EQ(stream->CopyTo(copy, count, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, big.size());
  EXPECT_EQ(written.QuadPart, big.size());
  copy->Release();
  stream->Release();
  EXPECT_EQ(readStream(root, "copy"), big);
  root->Release();
}

TEST_F(FlatStorageTest, ExportsCallTheMethodsAndQueryInterfaceKnowsItsTwoIdentifiers) {
  const std::string image = header(3, "Temp", 0) + streamRecord("s", "v") + kEnd;
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenMemory(image.data(), static_cast<uint32_t>(image.size()), 0, 0, 0, 0, &root), S_OK);
  // The exports take the concrete node types, so the interface pointer is cast down. That works
  // only for emulated trees; a root that stgOpenAny got from the storage library is no
  // StorageNode.
  auto* node = static_cast<StorageNode*>(root);
  EXPECT_STREQ(node->tag, "ZT STORAGE");
  EXPECT_STREQ(node->name, "Temp");
  void* out = nullptr;
  EXPECT_EQ(_QUERYINTERFACESTG(node, IID_IStream, &out), E_NOTIMPL);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(_QUERYINTERFACESTG(node, IID_IStorage, &out), S_OK);
  EXPECT_EQ(out, root);
  // A successful query adds a reference, which this call gives back. Without it the last release
  // below would answer 1 instead of 0.
  _RELEASESTG(node);
  IStream* stream = nullptr;
  ASSERT_EQ(_OPENSTREAMSTG(node, "s", nullptr, 0x10, 0, &stream), S_OK);
  auto* streamNode = static_cast<StreamNode*>(stream);
  EXPECT_STREQ(streamNode->tag, "ZT STREAM");
  char byte = 0;
  ULONG got = 0;
  EXPECT_EQ(_READSTRM(streamNode, &byte, 1, &got), S_OK);
  EXPECT_EQ(byte, 'v');
  EXPECT_EQ(_SEEKSTRM(streamNode, {}, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(_ENUMELEMENTSSTG(node, 0, nullptr, 0, nullptr), E_NOTIMPL);
  _RELEASESTRM(streamNode);
  EXPECT_EQ(_RELEASESTG(node), 0u);
}

// Each image is a flat file spoiled one way; every one must be refused.
TEST_F(FlatStorageTest, InconsistentFilesAreRefusedWithEFail) {
  // The well-formed base for most of the spoiled images: a root with one stream of 3 bytes and one
  // empty child storage. Its last 18 bytes are the 14-byte storage record and the end marker.
  const std::string good = header(1, "f", 1) + streamRecord("s", "abc") + storageRecord("c", 0) + kEnd;
  std::string wrongText = good;
  // Offset 10 lies inside the header text, which starts at offset 4 after its length. Flipping one
  // bit there leaves all lengths and counts right, so only a comparison of the text itself can
  // refuse the image.
  wrongText[10] ^= 1;
  const struct {
    const char* what;
    std::string image;
  } cases[] = {
      {"empty file", ""},
      {"header length not 65", number(64) + good.substr(4)},
      {"header text differs in one character", wrongText},
      {"cut inside the header", good.substr(0, 40)},
      {"cut inside a stream's data", good.substr(0, good.size() - 30)},
      {"cut before the end marker", good.substr(0, good.size() - 4)},
      {"cut inside the end marker", good.substr(0, good.size() - 1)},
      {"bytes after the end marker", good + "x"},
      {"unknown record type", header(1, "f", 0) + number(9) + kEnd},
      {"unknown root type", header(7, "f", 0) + kEnd},
      {"more children claimed than stored", header(1, "f", 2) + storageRecord("c", 0) + kEnd},
      {"fewer children claimed than stored", header(1, "f", 0) + storageRecord("c", 0) + kEnd},
      {"huge child count", header(1, "f", 0xFFFFFFFF) + kEnd},
      {"stream size past the end", header(1, "f", 0) + number(2) + name("s") + number(1000) + "abc" + kEnd},
      {"name length past the end", header(1, "f", 0) + number(2) + number(0x7FFFFFFF) + "s"},
      {"name length zero", header(1, "f", 0) + number(2) + number(0) + number(0) + kEnd},
      {"name without its NUL", header(1, "f", 0) + number(2) + number(1) + "s" + number(0) + kEnd},
      {"name with a NUL inside", header(1, "f", 0) + number(2) + number(3) + std::string("a\0b", 3) + number(0) + kEnd},
      {"duplicate stream", header(1, "f", 0) + streamRecord("s", "") + streamRecord("s", "") + kEnd},
      {"duplicate storage", header(1, "f", 2) + storageRecord("c", 0) + storageRecord("c", 0) + kEnd},
      {"end marker where a storage belongs", header(1, "f", 1) + kEnd + storageRecord("c", 0)},
  };
  for (const auto& test : cases) {
    directory.write("bad.gfr", test.image);
    // A non-null start value proves that the failing call sets the pointer to null itself. It must
    // never be released or followed.
    IStorage* root = reinterpret_cast<IStorage*>(1);
    EXPECT_EQ(stgOpenAny(directory.file("bad.gfr").c_str(), nullptr, 0x10, nullptr, 0, &root), E_FAIL) << test.what;
    EXPECT_EQ(root, nullptr) << test.what;
    // The same bytes go through the memory route too, since both openers share one parser but make
    // their roots differently.
    EXPECT_EQ(stgOpenMemory(test.image.data(), static_cast<uint32_t>(test.image.size()), 0, 0, 0, 0, &root), E_FAIL)
        << test.what;
    // Checked per image, so that a half-built tree left behind is blamed on the case that caused
    // it and not on the whole test.
    EXPECT_EQ(stgLiveRootCount(), 0) << test.what;
  }
}

// The image is consistent: 5001 storages, each inside the one before, with counts that agree and
// an end marker. Its depth is therefore the only ground for refusal, and it takes only about 70
// kilobytes to reach it.
TEST_F(FlatStorageTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::string image = header(1, "f", 1);
  for (int level = 0; level < 5000; ++level) image += storageRecord("c", 1);
  image += storageRecord("c", 0) + kEnd;
  IStorage* root = nullptr;
  EXPECT_EQ(stgOpenMemory(image.data(), static_cast<uint32_t>(image.size()), 0, 0, 0, 0, &root), E_FAIL);
  // A file that does not exist gives the same E_FAIL as a bad one, since it is neither a compound
  // file nor readable as a whole.
  EXPECT_EQ(stgOpenAny(directory.file("missing.gfr").c_str(), nullptr, 0x10, nullptr, 0, &root), E_FAIL);
}

}  // namespace
