// Opening and creating roots of storage trees.
#include "files/storage/storage_roots.h"

#include <unistd.h>

#include <vector>

#include "files/storage/flat_format.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/windows_path.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/whole_file.h"

namespace {

// Parses `size` bytes into the fresh root `root`; on failure the root is
// destroyed. Answers the parse result.
HRESULT parseInto(StorageNode* root, const uint8_t* data, std::size_t size) {
  // The reader lives on this stack frame, so the root may point at it only while stgReadFlat runs.
  // The pointer is cleared before either outcome is handled, or a root that outlives this call
  // would keep a dangling reader.
  FlatReader reader{data, size, 0, 0, 0};
  root->reader = &reader;
  const HRESULT result = stgReadFlat(root, nullptr, 0);
  root->reader = nullptr;
  if (FAILED(result)) {
    // The failed root is destroyed directly and not through Release, which is the call that saves
    // a file root. Callers must not touch the pointer after a failure.
    root->referenceCount = 0;
    stgDestroyStorage(root);
  }
  return result;
}

// True when the file `name` exists and can be written, or could be made.
bool fileCanBeWritten(const char* name) {
  // The existence check comes first because _lcreat truncates. An existing file is opened with
  // OF_WRITE, which leaves its bytes alone, and only an absent one is created, empty, and stays on
  // disk.
  if (access(nativePath(name).c_str(), F_OK) == 0) {
    HFILE file = _lopen(name, OF_WRITE);
    if (file == HFILE_ERROR) return false;
    _lclose(file);
    return true;
  }
  HFILE file = _lcreat(name, 0);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

}  // namespace

HRESULT stgOpenAny(const char* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (name == nullptr) return STG_E_INVALIDNAME;
  if (StgIsStorageFile(name) == S_OK) return StgOpenStorage(name, priority, mode, exclude, reserved, out);
  std::vector<uint8_t> bytes;
  if (FAILED(wholeFileRead(name, &bytes))) return E_FAIL;
  StorageNode* root = nullptr;
  stgNewStorage(&root, name, nullptr, STGTY_STORAGE);
  const HRESULT result = parseInto(root, bytes.data(), bytes.size());
  if (FAILED(result)) return result;
  // Only the access bits decide: 0x10 masks to 0, which is STGM_READ, while 0x12 masks to 2 and
  // leaves the tree writable.
  root->readOnly = (mode & STGM_ACCESS_MASK) == STGM_READ;
  *out = root;
  return S_OK;
}

HRESULT stgCreateFlat(const char* name, DWORD, DWORD, IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  char temporary[kTempFileNameSize];
  if (name == nullptr) {
    // With a unique number of 0, GetTempFileName creates the file itself, so this branch needs no
    // fileCanBeWritten call.
    if (GetTempFileName(0, "", 0, temporary) == 0) return E_FAIL;
    name = temporary;
  } else if (!fileCanBeWritten(name)) {
    return E_FAIL;
  }
  StorageNode* root = nullptr;
  stgNewStorage(&root, name, nullptr, STGTY_STORAGE);
  *out = root;
  return S_OK;
}

HRESULT stgOpenMemory(const void* data, uint32_t size, DWORD, DWORD, DWORD, DWORD, IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (data == nullptr) return E_FAIL;
  StorageNode* root = nullptr;
  stgNewStorage(&root, "Temp", nullptr, STGTY_LOCKBYTES);
  const HRESULT result = parseInto(root, static_cast<const uint8_t*>(data), size);
  // parseInto has already destroyed the root here, so the Release below must run only on success.
  if (FAILED(result)) return result;
  root->Release();  // a memory root keeps only its holder's reference
  *out = root;
  return S_OK;
}
