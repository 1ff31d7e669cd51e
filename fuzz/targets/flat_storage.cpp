// Flat storage images from anywhere: each is refused, or opens as a tree
// whose every listed stream opens and reads whole and whose every child
// storage opens; nothing of the tree, nor any task-allocator block, is left
// behind.
#include <vector>

#include "files/storage/storage_node.h"
#include "files/storage/storage_roots.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/ole/task_allocator.h"

namespace {

// Compares the size a stream states with the bytes it really delivers.
void readWhole(IStream* stream) {
  STATSTG record{};
  fuzzCheck(stream->Stat(&record, STATFLAG_NONAME) == S_OK, "a stream states its size");
  // One byte more than the stated size is asked for, so a stream that runs past its size is
  // caught: with a size of 5 the read asks for 6 and must still deliver 5. It also keeps the
  // buffer from being empty for a stream of size 0.
  std::vector<uint8_t> bytes(static_cast<std::size_t>(record.cbSize.QuadPart) + 1);
  ULONG got = 0;
  fuzzCheck(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got) == S_OK, "a stream reads");
  fuzzCheck(got == record.cbSize.QuadPart, "a stream reads as many bytes as its size");
}

// Follows the node lists directly but opens each entry by name through the interface, so list and
// lookup must agree. Each opened object is released here, a child storage only after the recursion
// has finished with it; a missed release would fail the live root or ledger checks at the end.
void walk(StorageNode* storage) {
  for (StreamNode* listed = storage->firstStream; listed != nullptr; listed = listed->nextStream) {
    IStream* stream = nullptr;
    fuzzCheck(storage->OpenStream(listed->name, nullptr, 0x10, 0, &stream) == S_OK, "every listed stream opens");
    readWhole(stream);
    stream->Release();
  }
  for (StorageNode* listed = storage->firstChild; listed != nullptr; listed = listed->nextSibling) {
    IStorage* child = nullptr;
    fuzzCheck(storage->OpenStorage(listed->name, nullptr, 0x10, nullptr, 0, &child) == S_OK,
              "every listed storage opens");
    walk(static_cast<StorageNode*>(child));
    child->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  // The open call takes a 32-bit size, and a larger one would be cut short by the cast.
  if (size > 0xFFFFFFFFu) return 0;
  const ResourceLedger ledger;
  const std::size_t taskBlocks = taskAllocatorLiveBlocks();
  IStorage* root = nullptr;
  const HRESULT result = stgOpenMemory(data, static_cast<uint32_t>(size), 0, 0, 0, 0, &root);
  // Checks both directions: success without a root fails, and so does a root handed out with an
  // error.
  fuzzCheck(SUCCEEDED(result) == (root != nullptr), "a root is handed out exactly when the open succeeds");
  if (root != nullptr) {
    walk(static_cast<StorageNode*>(root));
    root->Release();
  }
  // Must come after the root's release, since the tree is meant to be alive until then.
  fuzzCheck(stgLiveRootCount() == 0, "no storage tree is left alive");
  fuzzCheck(taskAllocatorLiveBlocks() == taskBlocks, "no task-allocator block is left");
  ledger.expectUnchanged("flat storage");
  return 0;
}
