// Compound files: what we write is read by another program (olefile, from
// Debian), what another program writes (LibreOffice) we read, and the
// storage semantics callers depend on.
#include "platform/ole/compound_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fault_points.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/ole/task_allocator.h"
#include "platform/ole/tests/command_output.h"
#include "platform/ole/tests/storage_test_streams.h"

namespace {

// Writes compound files through the storage interfaces and checks them from outside as well as
// from inside. One test hands the file to olefile and compares a hex listing, which is what this
// helper is for; another reads a workbook that LibreOffice made. The rest reopen their own files
// to check names, sharing of streams, commits, refusals and deletion. A root has to be released or
// committed before the file on disk is looked at, and every test ends with the same check that no
// document is left open.
std::string hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    out += digits;
  }
  return out;
}

class CompoundFileTest : public ::testing::Test {
 protected:
  // The faults are reset first, so that a test which stopped early with one armed does not pass it
  // on to the next. A storage or stream that was not released shows up here as a live document.
  void TearDown() override {
    faultReset();
    EXPECT_EQ(compoundLiveDocuments(), 0);
  }
  TemporaryDirectory directory;
};

TEST_F(CompoundFileTest, OlefileReadsTheStreamsAndBytesWeWrite) {
  const std::string path = directory.file("written.xls");
  std::string big(9000, '\0');
  // The pattern repeats every 251 bytes, which does not divide a 512-byte sector, so sectors
  // written in the wrong order change the contents: offset 0 holds 0, but offset 512 holds 10.
  for (std::size_t index = 0; index < big.size(); ++index) big[index] = static_cast<char>(index % 251);
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root), S_OK);
  writeStream(root, "Book", big);      // regular sectors
  writeStream(root, "small", "tiny");  // the mini stream
  // The name goes in as one byte for the accented letter and is stored as UTF-16, so Python prints
  // it as the two UTF-8 bytes C3 A9 expected below.
  writeStream(root, "Caf\xE9", "accent");
  IStorage* child = nullptr;
  ASSERT_EQ(root->CreateStorage("olestg", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &child), S_OK);
  // The length is passed because the text holds NULs and would otherwise end after its first byte.
  writeStream(child, "ole_1", std::string("\x01\x00\x00\x00z", 5));
  child->Release();
  // The file must be complete on disk before the other program opens it, so the root is released
  // first.
  root->Release();

  const std::string script =
      "import sys, olefile\n"
      "f = olefile.OleFileIO(sys.argv[1])\n"
      "for entry in sorted(f.listdir(streams=True, storages=False)):\n"
      "    print('/'.join(entry), f.openstream(entry).read().hex())\n";
  directory.write("list.py", script);
  // Error output is joined to the listing, so a missing module or a Python traceback appears in
  // the failed comparison.
  const std::string output = commandOutput("/usr/bin/python3 " + directory.file("list.py") + " " + path + " 2>&1");
  const std::string expected = "Book " + hex(big) + "\nCaf\xC3\xA9 " + hex("accent") + "\nolestg/ole_1 " +
                               hex(std::string("\x01\x00\x00\x00z", 5)) + "\nsmall " + hex("tiny") + "\n";
  EXPECT_EQ(output, expected);
}

TEST_F(CompoundFileTest, WorkbookThatLibreOfficeWritesIsReadWhole) {
  directory.write("sheet.csv", "name,amount\nalpha,1\nbeta,2\n");
  // HOME points into the test's own directory, so the office program keeps its profile there and
  // does not depend on the user's.
  const std::string command = "cd " + directory.path() + " && HOME=" + directory.path() +
                              " soffice --headless --convert-to xls --outdir " + directory.path() + " " +
                              directory.file("sheet.csv") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "soffice (libreoffice-calc-nogui) must be installed";
  const std::string path = directory.file("sheet.xls");
  ASSERT_EQ(StgIsStorageFile(path.c_str()), S_OK);
  const std::string written = directory.read("sheet.xls");
  IStorage* root = nullptr;
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root), S_OK);
  const char* name = "Workbook";
  IStream* stream = nullptr;
  // The workbook stream has one of two names depending on the format version, so the older one is
  // tried when the first does not open.
  if (root->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) != S_OK)
    name = "Book";
  else
    stream->Release();
  ASSERT_EQ(root->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
  STATSTG record{};
  // Without the name there is no task-allocator block to free; only the size is wanted, to compare
  // with what is read.
  ASSERT_EQ(stream->Stat(&record, STATFLAG_NONAME), S_OK);
  stream->Release();
  const std::string workbook = readStream(root, name);
  EXPECT_EQ(workbook.size(), record.cbSize.QuadPart);
  ASSERT_GT(workbook.size(), 4u);
  EXPECT_EQ(workbook.substr(0, 2), std::string("\x09\x08", 2)) << "a workbook starts with its BOF record";
  EXPECT_NE(workbook.find("alpha"), std::string::npos);
  IStream* denied = nullptr;
  // The root was opened with STGM_READ, so even a create request for a new stream is refused.
  EXPECT_EQ(root->CreateStream("x", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &denied),
            STG_E_ACCESSDENIED);
  root->Release();
  EXPECT_EQ(directory.read("sheet.xls"), written) << "a file opened for reading is left as it was";
}

TEST_F(CompoundFileTest, ElementsMoveCopyAndGo) {
  const std::string path = directory.file("m.stg");
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root), S_OK);
  writeStream(root, "a", "alpha");
  writeStream(root, "b", "beta");
  IStorage* box = nullptr;
  ASSERT_EQ(root->CreateStorage("box", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &box), S_OK);
  // The box lies inside the root, so copying the root into it would mean copying the box into
  // itself.
  EXPECT_EQ(root->CopyTo(0, nullptr, nullptr, box), STG_E_ACCESSDENIED);
  EXPECT_EQ(root->MoveElementTo("a", box, "moved", STGMOVE_MOVE), S_OK);
  EXPECT_EQ(root->MoveElementTo("b", box, "copied", STGMOVE_COPY), S_OK);
  EXPECT_EQ(readStream(root, "a"), "<missing>");
  EXPECT_EQ(readStream(box, "moved"), "alpha");
  EXPECT_EQ(readStream(box, "copied"), "beta");
  // Element names match without regard to case, so "B" removes "b" and the second attempt finds
  // nothing.
  EXPECT_EQ(root->DestroyElement("B"), S_OK);
  EXPECT_EQ(root->DestroyElement("b"), STG_E_FILENOTFOUND);
  IStorage* second = nullptr;
  ASSERT_EQ(StgCreateDocfile(directory.file("n.stg").c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                             &second),
            S_OK);
  // The exclusion covers only streams directly in the source. The box is still copied with its own
  // streams, as "moved" shows below.
  const IID skipStreams[] = {IID_IStream};
  ASSERT_EQ(root->CopyTo(1, skipStreams, nullptr, second), S_OK);
  IStorage* copiedBox = nullptr;
  ASSERT_EQ(second->OpenStorage("box", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &copiedBox), S_OK);
  EXPECT_EQ(readStream(copiedBox, "moved"), "alpha");
  copiedBox->Release();
  box->Release();
  second->Release();
  root->Release();
}

TEST_F(CompoundFileTest, StorageSemanticsOfAnOpenFile) {
  const std::string path = directory.file("s.stg");
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root), S_OK);
  writeStream(root, "Data", "0123456789");
  IStream* stream = nullptr;
  // Without STGM_CREATE an existing element is not replaced, and "DATA" counts as the same name as
  // "Data".
  EXPECT_EQ(root->CreateStream("DATA", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), STG_E_FILEALREADYEXISTS);
  // A name may have 31 characters at most; this one has 35.
  EXPECT_EQ(root->CreateStream("this name is longer than thirty-one", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE,
                               0, 0, &stream),
            STG_E_INVALIDNAME);
  IStream* first = nullptr;
  IStream* second = nullptr;
  ASSERT_EQ(root->OpenStream("data", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &first), S_OK);
  ASSERT_EQ(root->OpenStream("Data", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &second), S_OK);
  char buffer[16] = {};
  ULONG got = 0;
  // Each opened stream has its own position: the first moves on to 4, yet the second still starts
  // at 0 and gets "01".
  ASSERT_EQ(first->Read(buffer, 4, &got), S_OK);
  ASSERT_EQ(second->Read(buffer, 2, &got), S_OK);
  EXPECT_EQ(std::string(buffer, got), "01");
  LARGE_INTEGER move{};
  // The stream holds 10 bytes, so 3 back from the end is 7. Writing 4 bytes there replaces the
  // last 3 and adds one, which gives the size 11 and "0123456XYZW" checked further down.
  move.QuadPart = -3;
  ULARGE_INTEGER position{};
  ASSERT_EQ(first->Seek(move, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 7u);
  ASSERT_EQ(first->Write("XYZW", 4, &got), S_OK);
  EXPECT_EQ(second->Write("no", 2, &got), STG_E_ACCESSDENIED);
  // From position 11 this would land at -9, and a seek before the start is an error.
  move.QuadPart = -20;
  EXPECT_EQ(first->Seek(move, STREAM_SEEK_CUR, &position), STG_E_INVALIDFUNCTION);
  STATSTG record{};
  ASSERT_EQ(first->Stat(&record, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(record.cbSize.QuadPart, 11u);
  // Stat reports the name as it was created, not the spelling the stream was opened with.
  EXPECT_STREQ(record.pwcsName, "Data");
  taskAllocatorFree(record.pwcsName);
  first->Release();
  second->Release();
  ASSERT_EQ(root->Stat(&record, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(record.pwcsName, path);
  taskAllocatorFree(record.pwcsName);
  EXPECT_EQ(root->RenameElement("data", "Renamed"), S_OK);
  root->Release();

  // The file exists by now, and creating without STGM_CREATE must not overwrite it.
  EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root), STG_E_FILEALREADYEXISTS);
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root), S_OK);
  EXPECT_EQ(readStream(root, "renamed"), "0123456XYZW");
  IEnumSTATSTG* elements = nullptr;
  ASSERT_EQ(root->EnumElements(0, nullptr, 0, &elements), S_OK);
  STATSTG records[2] = {};
  ULONG fetched = 0;
  // Two records are asked for and one exists, so the answer is S_FALSE with a count of 1, and only
  // that record has a name to free.
  EXPECT_EQ(elements->Next(2, records, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_STREQ(records[0].pwcsName, "Renamed");
  taskAllocatorFree(records[0].pwcsName);
  elements->Release();
  root->Release();
  EXPECT_EQ(taskAllocatorLiveBlocks(), 0u);
}

TEST_F(CompoundFileTest, TransactedRootWritesOnlyOnCommitAndAFailedWriteKeepsTheFile) {
  const std::string path = directory.file("t.stg");
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root), S_OK);
  writeStream(root, "kept", "old");
  root->Release();
  const std::string saved = directory.read("t.stg");

  ASSERT_EQ(
      StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root),
      S_OK);
  // The root is transacted and released without a commit, so this stream must never reach the
  // file.
  writeStream(root, "dropped", "new");
  root->Release();
  EXPECT_EQ(directory.read("t.stg"), saved);

  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root), S_OK);
  writeStream(root, "kept", "newer");
  // Writes now fail, so the commit reports a full medium and the bytes on disk must still be the
  // saved ones.
  faultArm(FaultPoint::FileWrite, 1, -1);
  EXPECT_EQ(root->Commit(0), STG_E_MEDIUMFULL);
  faultReset();
  EXPECT_EQ(directory.read("t.stg"), saved);
  // The same root commits again with the fault gone: the failed attempt must not have lost the
  // pending change.
  ASSERT_EQ(root->Commit(0), S_OK);
  root->Release();
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root), S_OK);
  EXPECT_EQ(readStream(root, "kept"), "newer");
  EXPECT_EQ(readStream(root, "dropped"), "<missing>");
  root->Release();
}

TEST_F(CompoundFileTest, FilesThatAreNotCompoundFilesAreRefused) {
  directory.write("flat.gfr", "flat bytes, no signature");
  // The start is a valid signature but the rest is no usable header, so the file passes for a
  // storage at first and is then reported as corrupt, unlike the flat one.
  directory.write("broken.stg", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\xFF'));
  // Starting from a value that is not null proves that a failed open clears the pointer itself.
  IStorage* root = reinterpret_cast<IStorage*>(1);
  EXPECT_EQ(StgIsStorageFile(directory.file("flat.gfr").c_str()), S_FALSE);
  EXPECT_EQ(StgIsStorageFile(directory.file("none").c_str()), STG_E_FILENOTFOUND);
  EXPECT_EQ(StgOpenStorage(directory.file("flat.gfr").c_str(), nullptr, STGM_READ, nullptr, 0, &root),
            STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(StgOpenStorage(directory.file("broken.stg").c_str(), nullptr, STGM_READ, nullptr, 0, &root),
            STG_E_DOCFILECORRUPT);
  EXPECT_EQ(StgOpenStorage(directory.file("none").c_str(), nullptr, STGM_READ, nullptr, 0, &root), STG_E_FILENOTFOUND);
  EXPECT_EQ(StgOpenStorage(nullptr, nullptr, STGM_READ, nullptr, 0, &root), STG_E_INVALIDNAME);
}

TEST_F(CompoundFileTest, TemporaryDocfileGoesWithItsRoot) {
  TemporarySettingsDirectory settings;
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root), S_OK);
  STATSTG record{};
  ASSERT_EQ(root->Stat(&record, STATFLAG_DEFAULT), S_OK);
  // The name is copied into a string before its block is freed, because the path is needed after
  // the root is gone.
  const std::string path = record.pwcsName;
  taskAllocatorFree(record.pwcsName);
  EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);
  root->Release();
  EXPECT_EQ(StgIsStorageFile(path.c_str()), STG_E_FILENOTFOUND);
}

}  // namespace
