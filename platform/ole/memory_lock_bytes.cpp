// The byte array over global memory: reads and writes at any offset, growing
// the block as writes pass its end (the gap reads as zeros), and keeping the
// block exactly as large as the array so that GlobalSize tells its length.
#include "platform/ole/memory_lock_bytes.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/global_memory.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/object_runtime.h"

namespace {

// Presents one movable global block as an ILockBytes. Nothing about the length is stored: reads,
// writes and Stat ask GlobalSize each time, so SetSize alone decides it, and WriteAt calls SetSize
// when it passes the end. The block is locked just for the copy itself, because resizing may move
// it and may even change the handle, which SetSize then stores. The two functions at the end
// create such an array and give back its current handle.
class MemoryLockBytes final : public CountedUnknown<MemoryLockBytes, ILockBytes> {
 public:
  MemoryLockBytes(HGLOBAL memory, bool deleteOnRelease)
      : CountedUnknown(oleLiveObjectCounter()), memory_(memory), deleteOnRelease_(deleteOnRelease) {}
  ~MemoryLockBytes() override {
    // Without the flag the block outlives the array and has to be freed by the caller.
    if (deleteOnRelease_) GlobalFree(memory_);
  }

  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ILockBytes)) return static_cast<ILockBytes*>(this);
    return nullptr;
  }

  HGLOBAL memory() const { return memory_; }

  HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override {
    if (read != nullptr) *read = 0;
    if (buffer == nullptr) return STG_E_INVALIDPOINTER;
    const uint64_t size = GlobalSize(memory_);
    // Reading at or past the end is a success with zero bytes read, so callers have to look at the
    // count.
    if (offset.QuadPart >= size || count == 0) return S_OK;
    // Cuts the read at the end of the block: with 10 bytes, 5 asked for at offset 8 give 2.
    const auto taken = static_cast<ULONG>(std::min<uint64_t>(count, size - offset.QuadPart));
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(memory_));
    if (bytes == nullptr) return STG_E_READFAULT;
    std::memcpy(buffer, bytes + offset.QuadPart, taken);
    GlobalUnlock(memory_);
    if (read != nullptr) *read = taken;
    return S_OK;
  }

  HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override {
    if (written != nullptr) *written = 0;
    if (buffer == nullptr) return STG_E_INVALIDPOINTER;
    if (count == 0) return S_OK;
    const uint64_t end = offset.QuadPart + count;
    // Growth comes before the lock, since it may move the block and would leave a locked pointer
    // behind. Writing 3 bytes at offset 10 into a block of 4 asks for size 13, and bytes 4 to 9
    // read as zeros.
    if (end > GlobalSize(memory_)) {
      ULARGE_INTEGER size{};
      size.QuadPart = end;
      const HRESULT result = SetSize(size);
      if (FAILED(result)) return result;
    }
    auto* bytes = static_cast<uint8_t*>(GlobalLock(memory_));
    if (bytes == nullptr) return STG_E_WRITEFAULT;
    std::memcpy(bytes + offset.QuadPart, buffer, count);
    GlobalUnlock(memory_);
    if (written != nullptr) *written = count;
    return S_OK;
  }

  HRESULT Flush() override { return S_OK; }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    // Tested on the full 64 bits before the size is narrowed to a DWORD; a huge size would
    // otherwise be cut to a small one and shrink the block.
    if (size.QuadPart > GLOBAL_LARGEST_BLOCK) return STG_E_MEDIUMFULL;
    const DWORD old = GlobalSize(memory_);
    const auto wanted = static_cast<DWORD>(size.QuadPart);
    if (wanted == old) return S_OK;
    const HGLOBAL resized = GlobalReAlloc(memory_, wanted, GMEM_MOVEABLE | GMEM_ZEROINIT);
    // After a failed resize the old handle and its contents are still valid, so memory_ is left as
    // it is.
    if (resized == 0) return STG_E_MEDIUMFULL;
    memory_ = resized;
    return S_OK;
  }

  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* record, DWORD) override {
    if (record == nullptr) return STG_E_INVALIDPOINTER;
    *record = STATSTG{};
    record->type = STGTY_LOCKBYTES;
    record->cbSize.QuadPart = GlobalSize(memory_);
    return S_OK;
  }

 private:
  HGLOBAL memory_;
  bool deleteOnRelease_;
};

}  // namespace

HRESULT CreateILockBytesOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, ILockBytes** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (memory == 0) {
    // The new block has no bytes at all, matching an empty array. If deleteOnRelease is false, the
    // caller has to fetch the handle and free it.
    memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 0);
    if (memory == 0) return E_OUTOFMEMORY;
  }
  *out = new MemoryLockBytes(memory, deleteOnRelease != FALSE);
  return S_OK;
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL* memory) {
  if (memory == nullptr) return E_INVALIDARG;
  *memory = 0;
  // The cast recognises arrays of this class; another implementation, or null, gives a null result
  // and is refused. The handle still belongs to the array, and since a later resize may replace
  // it, it should be fetched after the last write.
  auto* ours = dynamic_cast<MemoryLockBytes*>(bytes);
  if (ours == nullptr) return E_INVALIDARG;
  *memory = ours->memory();
  return S_OK;
}
