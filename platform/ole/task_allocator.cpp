// The built-in task allocator over the C run-time heap, with a count of live
// blocks for leak checks, and the slot the first initialisation fills.
#include "platform/ole/task_allocator.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "platform/ole/counted_unknown.h"

namespace {

// Serves memory from malloc and free, and routes the text and free helpers through whichever
// allocator is in force. The installed slot stays null until an allocator is set, and current()
// then falls back to the static built-in object, so CoGetMalloc, copies and frees all follow one
// choice. The live count belongs to the built-in object alone: blocks from an installed allocator
// do not show in it. A block has to be freed while the allocator that gave it is still current.
class BuiltInMalloc final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IMalloc)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The built-in allocator lives as long as the process.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  void* Alloc(ULONG size) override {
    // malloc(0) may return null, which a caller would take for exhausted memory, so a size of 0
    // asks for one byte.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) ++liveBlocks;
    return block;
  }
  void* Realloc(void* block, ULONG size) override {
    if (block == nullptr) return Alloc(size);
    if (size == 0) {
      Free(block);
      return nullptr;
    }
    // One block stands for another here, so the live count does not change.
    return std::realloc(block, size);
  }
  void Free(void* block) override {
    if (block == nullptr) return;
    --liveBlocks;
    std::free(block);
  }
  ULONG GetSize(void* block) override {
    return block == nullptr ? static_cast<ULONG>(-1) : static_cast<ULONG>(malloc_usable_size(block));
  }
  int DidAlloc(void* block) override { return block == nullptr ? 0 : -1; }
  void HeapMinimize() override {}

  std::size_t liveBlocks = 0;
};

BuiltInMalloc builtIn;
IMalloc* installed = nullptr;

IMalloc* current() { return installed != nullptr ? installed : &builtIn; }

}  // namespace

void taskAllocatorInstall(IMalloc* allocator) { holdReference(installed, allocator); }

HRESULT CoGetMalloc(DWORD memoryContext, IMalloc** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (memoryContext != MEMCTX_TASK) return E_INVALIDARG;
  *out = current();
  (*out)->AddRef();
  return S_OK;
}

char* taskAllocatorCopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(current()->Alloc(static_cast<ULONG>(length)));
  if (copy != nullptr) std::memcpy(copy, text, length);
  return copy;
}

void taskAllocatorFree(void* block) { current()->Free(block); }

std::size_t taskAllocatorLiveBlocks() { return builtIn.liveBlocks; }
