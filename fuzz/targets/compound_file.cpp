// Compound files from anywhere: each is refused, or opens read-only as a
// tree whose every element, found by enumeration, opens, with every stream
// read whole; no open document, task-allocator block or platform resource is
// left behind.
#include "platform/ole/compound_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/ole/task_allocator.h"

namespace {

// OLE opens a child storage or stream only in exclusive share mode, so the root and everything
// below it use this one mode.
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

void readWhole(IStream* stream, uint64_t size) {
  // The extra byte makes the read ask for more than the recorded size, so a stream that runs past
  // it shows up: for a size of 512 the read asks for 513 and must get 512. It also keeps the
  // buffer non-empty for a stream of size 0.
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  ULONG got = 0;
  fuzzCheck(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got) == S_OK, "a stream reads");
  fuzzCheck(got == size, "a stream reads as many bytes as its size");
}

// Recurses depth first from the root at depth 0; depth 99 passes and 100 aborts. The caller keeps
// its reference to `storage`.
void walk(IStorage* storage, int depth) {
  fuzzCheck(depth < 100, "storages nest no deeper than the reader allows");
  IEnumSTATSTG* elements = nullptr;
  fuzzCheck(storage->EnumElements(0, nullptr, 0, &elements) == S_OK, "a storage enumerates");
  STATSTG record{};
  ULONG fetched = 0;
  while (elements->Next(1, &record, &fetched) == S_OK && fetched == 1) {
    if (record.type == STGTY_STORAGE) {
      IStorage* child = nullptr;
      fuzzCheck(storage->OpenStorage(record.pwcsName, nullptr, kReadMode, nullptr, 0, &child) == S_OK,
                "every enumerated storage opens");
      walk(child, depth + 1);
      child->Release();
    } else {
      IStream* stream = nullptr;
      fuzzCheck(storage->OpenStream(record.pwcsName, nullptr, kReadMode, 0, &stream) == S_OK,
                "every enumerated stream opens");
      readWhole(stream, record.cbSize.QuadPart);
      stream->Release();
    }
    // The enumerator hands over each name as a task-allocator block, freed only after the open
    // that uses it; a name kept would fail the block count at the end.
    taskAllocatorFree(record.pwcsName);
  }
  elements->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzStartEngine() + "/input.stg";
  FILE* file = std::fopen(path.c_str(), "wb");
  fuzzCheck(file != nullptr, "the input file can be written");
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  // Both baselines follow the engine start, so what start-up keeps is not charged to the input.
  const ResourceLedger ledger;
  const std::size_t taskBlocks = taskAllocatorLiveBlocks();
  IStorage* root = nullptr;
  const HRESULT result = StgOpenStorage(path.c_str(), nullptr, kReadMode, nullptr, 0, &root);
  fuzzCheck(SUCCEEDED(result) == (root != nullptr), "a root is handed out exactly when the open succeeds");
  if (root != nullptr) {
    walk(root, 0);
    root->Release();
  }
  fuzzCheck(compoundLiveDocuments() == 0, "no compound document is left open");
  fuzzCheck(taskAllocatorLiveBlocks() == taskBlocks, "no task-allocator block is left");
  ledger.expectUnchanged("compound file");
  return 0;
}
