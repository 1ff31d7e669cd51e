// The report-file test fixture.
#include "files/report_file/tests/report_file_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/engine_module.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/report_file_open.h"
#include "files/report_file/row_data_stream.h"
#include "files/storage/storage_roots.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/kernel/global_memory.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Gives a test its own directory, reports that it need not free, and report files built to order.
// The constructor notes how many global memory blocks are live; the destructor destroys the
// adopted reports, then expects that number again and no open storage root, so a reference or
// block a test forgets makes it fail at its end. flatFile writes streams, streamBytes reads one
// back, and readRows uses flatFile to feed bytes to the row reader.
constexpr DWORD kCreate = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;

// With create set, a storage that cannot be made is opened instead; null when that fails too. The
// caller owns the result.
IStorage* childStorage(IStorage* root, const std::string& name, bool create) {
  IStorage* child = nullptr;
  if (create && root->CreateStorage(name.c_str(), kCreate, 0, 0, &child) == S_OK) return child;
  if (root->OpenStorage(name.c_str(), nullptr, kReadElementMode, nullptr, 0, &child) == S_OK) return child;
  return nullptr;
}

}  // namespace

ReportFileTest::ReportFileTest() {
  gfEngineRegister();
  // Counted after the engine is registered, so that blocks registration may hold are not charged
  // to the test.
  blocksBefore_ = globalLiveBlockCount();
  char pattern[] = "/tmp/report_file_testXXXXXX";
  // mkdtemp writes the final name over the six X, so the pattern has to be a writable array.
  directory = mkdtemp(pattern);
}

ReportFileTest::~ReportFileTest() {
  // Destroying a report's heap frees the report with it; this has to come before the block count
  // is compared.
  for (ReportObject* report : reports_) shPoolDestroy(report->heap);
  EXPECT_EQ(globalLiveBlockCount(), blocksBefore_);
  EXPECT_EQ(stgLiveRootCount(), 0);
  std::filesystem::remove_all(directory);
}

std::string ReportFileTest::filePath(const std::string& name) { return std::string(GF_TESTDATA) + "/files/" + name; }

std::string ReportFileTest::sourceText(const std::string& name) {
  std::ifstream in(std::string(GF_TESTDATA) + "/reports/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReportFileTest::streamBytes(const std::string& path, const std::string& name) {
  std::vector<uint8_t> bytes;
  IStorage* root = nullptr;
  EXPECT_EQ(stgOpenAny(path.c_str(), nullptr, kReadFileMode, nullptr, 0, &root), S_OK) << path;
  if (root == nullptr) return bytes;
  IStorage* holder = root;
  std::string streamName = name;
  // Splits at the first slash only: "olestg/ole_2" gives the storage "olestg" and the stream
  // "ole_2".
  const std::size_t slash = name.find('/');
  if (slash != std::string::npos) {
    holder = childStorage(root, name.substr(0, slash), false);
    streamName = name.substr(slash + 1);
  }
  IStream* stream = nullptr;
  if (holder != nullptr && holder->OpenStream(streamName.c_str(), nullptr, kReadElementMode, 0, &stream) == S_OK) {
    STATSTG record{};
    stream->Stat(&record, STATFLAG_NONAME);
    bytes.resize(static_cast<std::size_t>(record.cbSize.QuadPart));
    ULONG got = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    stream->Release();
  }
  // The pointer keeps its value after the release above, so null here means that the storage or
  // the stream was not found.
  if (stream == nullptr) ADD_FAILURE() << name << " missing in " << path;
  // For a plain name the holder is the root itself, which is released once, just below.
  if (holder != root && holder != nullptr) holder->Release();
  root->Release();
  return bytes;
}

// Hand over a report only once, as its heap is destroyed for each entry. Null passes through, so a
// caller can test a refusal on the result.
ReportObject* ReportFileTest::adopt(ReportObject* report) {
  if (report != nullptr) reports_.push_back(report);
  return report;
}

ReportObject* ReportFileTest::compiled(const std::string& source) {
  ReportObject* report = gfCompile(source.c_str(), nullptr, &quiet);
  EXPECT_NE(report, nullptr);
  return adopt(report);
}

ReportObject* ReportFileTest::opened(const std::string& path) { return adopt(gfOpenReportFile(path.c_str(), &quiet)); }

std::string ReportFileTest::flatFile(const std::string& name,
                                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams) {
  const std::string path = directory + "/" + name;
  IStorage* root = nullptr;
  EXPECT_EQ(stgCreateFlat(path.c_str(), kCreate, 0, &root), S_OK);
  std::map<std::string, IStorage*> storages;
  for (const auto& [element, bytes] : streams) {
    IStorage* holder = root;
    std::string streamName = element;
    const std::size_t slash = element.find('/');
    if (slash != std::string::npos) {
      // One storage serves all streams under its name, as "gfstg/gflookup" and "gfstg/source_1"
      // need. Making it again with STGM_CREATE would replace it and lose the streams already
      // written.
      IStorage*& child = storages[element.substr(0, slash)];
      if (child == nullptr) child = childStorage(root, element.substr(0, slash), true);
      holder = child;
      streamName = element.substr(slash + 1);
    }
    IStream* stream = nullptr;
    EXPECT_EQ(holder->CreateStream(streamName.c_str(), kCreate, 0, 0, &stream), S_OK);
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    stream->Release();
  }
  // The map holds one reference to each child storage, given back here before the root goes.
  for (auto& [name, child] : storages) child->Release();
  root->Release();
  return path;
}

int ReportFileTest::readRows(ReportObject* report, const std::vector<uint8_t>& bytes) {
  // The name is the same on each call, so a later call in a test replaces the file; the earlier
  // one has closed it by then.
  const std::string path = flatFile("rows.gfr", {{kDataStream, bytes}});
  IStorage* root = nullptr;
  EXPECT_EQ(stgOpenAny(path.c_str(), nullptr, kReadFileMode, nullptr, 0, &root), S_OK);
  IStream* stream = nullptr;
  EXPECT_EQ(root->OpenStream(kDataStream, nullptr, kReadElementMode, 0, &stream), S_OK);
  const int result = gfReadRowData(stream, report, nullptr, root);
  stream->Release();
  root->Release();
  return result;
}
