// The storage emulation: an in-memory tree of storages and streams behind
// the OLE 2 IStorage and IStream interfaces, read from and written to the
// flat storage file format, or read from a memory block. Every node of one
// tree lives in the root's pool heap and dies with it. Callers use the same
// interface calls on these trees as on compound files.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"
#include "runtime/memory/pool_heap.h"

class StreamNode;
struct FlatReader;
struct FlatWriter;

// One storage, root or child. Element names are compared byte for byte.
class StorageNode final : public IStorage {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateStream(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** out) override;
  HRESULT OpenStream(const char* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** out) override;
  HRESULT CreateStorage(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStorage** out) override;
  HRESULT OpenStorage(const char* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                      IStorage** out) override;
  HRESULT CopyTo(DWORD excludeCount, const IID* excludeIds, SNB excludeNames, IStorage* destination) override;
  HRESULT MoveElementTo(const char* name, IStorage* destination, const char* newName, DWORD flags) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** out) override;
  HRESULT DestroyElement(const char* name) override;
  HRESULT RenameElement(const char* oldName, const char* newName) override;
  HRESULT SetElementTimes(const char* name, const FILETIME* created, const FILETIME* accessed,
                          const FILETIME* modified) override;
  HRESULT SetClass(REFCLSID classId) override;
  HRESULT SetStateBits(DWORD bits, DWORD mask) override;
  HRESULT Stat(STATSTG* record, DWORD flags) override;

  char* name;           // the element name; a file root's is the path it was opened with
  STATSTG* statistics;  // type 1 for a file root and every child, 3 for a memory root
  const char* tag;      // "ZT STORAGE"
  uint32_t referenceCount;
  StorageNode* parent;  // null for a root
  StorageNode* firstChild;
  StorageNode* nextSibling;
  StreamNode* firstStream;
  uint32_t childCount;
  uint32_t streamCount;
  FlatWriter* file;        // a file root's image while it is being written
  FlatReader* reader;      // the bytes of a root while they are parsed
  PoolHeap* pool;          // the tree's heap: a root's own, a child's parent's
  uint32_t allocationTag;  // always 0
  bool readOnly;           // a root opened for reading: never changed, never written back
};

// One stream. A stream listed in its storage holds the bytes; each
// OpenStream hands out an open of its own (`element` names the listed
// stream) with its own read position, so two readers never disturb each
// other.
class StreamNode final : public IStream {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT SetSize(ULARGE_INTEGER size) override;
  HRESULT CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
  HRESULT Stat(STATSTG* record, DWORD flags) override;
  HRESULT Clone(IStream** out) override;

  char* name;
  STATSTG* statistics;  // type 2
  const char* tag;      // "ZT STREAM"
  uint32_t referenceCount;
  StorageNode* parent;
  StreamNode* nextStream;
  uint8_t* bytes;  // a piece of the tree's pool, `capacity` bytes long
  uint32_t capacity;
  uint32_t cursor;      // this open's read position
  uint32_t size;        // bytes written
  StreamNode* element;  // the listed stream: itself, or the one this open reads
};

// The tags that mark live nodes.
extern const char kStorageTag[];  // "ZT STORAGE"
extern const char kStreamTag[];   // "ZT STREAM"

// Makes a storage node named `name` with two references (its creator's and
// the tree's). A root (null parent) gets a pool heap of its own and
// `type` (1 file, 3 memory); a child joins its parent's pool and child count
// (the caller links it). STG_E_INVALIDNAME and *out null for a null name.
HRESULT stgNewStorage(StorageNode** out, const char* name, StorageNode* parent, DWORD type);

// Makes an empty stream of `parent` with two references; the caller links
// and counts it. STG_E_INVALIDNAME and *out null for a null name.
HRESULT stgNewStream(StreamNode** out, const char* name, StorageNode* parent);

// Appends a child storage or a stream at the end of its parent's list.
void stgLinkChild(StorageNode* parent, StorageNode* child);
void stgLinkStream(StorageNode* parent, StreamNode* stream);

// The stream or child storage of `storage` named exactly `name`, or null.
StreamNode* stgFindStream(StorageNode* storage, const char* name);
StorageNode* stgFindStorage(StorageNode* storage, const char* name);

// True when the tree of `node` was opened for reading only.
bool stgTreeIsReadOnly(const StorageNode* node);

// Destroys a root and its whole tree: a root being written gets its end
// marker and its file is saved; then the pool heap goes. A child's own
// pieces stay in the tree's pool until the root goes. Answers the result of
// saving the file (S_OK when nothing was saved).
HRESULT stgDestroyStorage(StorageNode* node);

// Roots of trees still alive in this process.
int stgLiveRootCount();
