// The storage and stream nodes of the emulation: making them, their
// interface methods, and the end of a tree.
#include "files/storage/storage_node.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "files/storage/flat_format.h"
#include "platform/ole/task_allocator.h"

// Builds and runs the node tree, whose lifetime hangs on reference counts. A root creates a pool
// heap, and nodes, names, statistics and stream bytes are carved from it, so ending the root frees
// them together. Elements are made first and then linked into their parent's list; written bytes
// collect in the listed stream, while opens of it keep only a cursor and a reference. When the
// holder of a writable file root lets go, Release has stgWriteFlat write the tree and drop the
// last references, which leads to stgDestroyStorage, where the file is finished and the pool
// destroyed.
const char kStorageTag[] = "ZT STORAGE";
const char kStreamTag[] = "ZT STREAM";

namespace {

// Raised by stgNewStorage for a node without a parent and lowered by stgDestroyStorage; child
// storages do not count.
int liveRoots = 0;

// Streams are copied to another stream through pieces of this size.
constexpr uint32_t kCopyPiece = 64000;

// Modes of the elements a storage's CopyTo creates in its destination.
constexpr DWORD kCopyStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
// This file's own create methods ignore the mode, so both values matter only when the destination
// is another IStorage implementation.
constexpr DWORD kCopyStorageMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

void* zeroedPiece(PoolHeap* pool, uint32_t size) {
  void* piece = shPoolAlloc(pool, size, 0);
  if (piece != nullptr) std::memset(piece, 0, size);
  return piece;
}

char* copyText(PoolHeap* pool, const char* text) {
  const auto length = static_cast<uint32_t>(std::strlen(text) + 1);
  auto* copy = static_cast<char*>(shPoolAlloc(pool, length, 0));
  if (copy != nullptr) std::memcpy(copy, text, length);
  return copy;
}

// The named statistics record of a new node.
STATSTG* newStatistics(PoolHeap* pool, const char* name, DWORD type) {
  // Only the name and type are set below; the sizes, times and class id rely on the piece having
  // been zeroed.
  auto* record = static_cast<STATSTG*>(zeroedPiece(pool, sizeof(STATSTG)));
  record->pwcsName = copyText(pool, name);
  record->type = type;
  return record;
}

// Copies `statistics` into `record` with `size`, the name into task-allocator
// memory unless the flags leave it out.
HRESULT copyStatistics(const STATSTG* statistics, uint64_t size, STATSTG* record, DWORD flags) {
  if (record == nullptr) return STG_E_INVALIDPOINTER;
  *record = *statistics;
  record->cbSize.QuadPart = size;
  // The struct copy brought along the pool's own name pointer. It is cleared before the flag test
  // so that a caller never frees pool memory through the task allocator.
  record->pwcsName = nullptr;
  if ((flags & STATFLAG_NONAME) != 0) return S_OK;
  record->pwcsName = taskAllocatorCopyText(statistics->pwcsName);
  return record->pwcsName != nullptr ? S_OK : STG_E_INSUFFICIENTMEMORY;
}

// Takes `stream` out of its parent's list.
void unlinkStream(StorageNode* parent, StreamNode* stream) {
  // `link` points at the pointer that leads to the current stream, so removing the first one needs
  // no special case: `*link` is then the parent's firstStream itself.
  for (StreamNode** link = &parent->firstStream; *link != nullptr; link = &(*link)->nextStream) {
    if (*link == stream) {
      *link = stream->nextStream;
      stream->nextStream = nullptr;
      --parent->streamCount;
      return;
    }
  }
}

void unlinkChild(StorageNode* parent, StorageNode* child) {
  for (StorageNode** link = &parent->firstChild; *link != nullptr; link = &(*link)->nextSibling) {
    if (*link == child) {
      *link = child->nextSibling;
      child->nextSibling = nullptr;
      --parent->childCount;
      return;
    }
  }
}

// QueryInterface of both node kinds: the node answers for IUnknown and for
// its own interface `own`, any other identifier gets null and E_NOTIMPL.
template <typename Interface>
HRESULT queryNode(Interface* node, REFIID iid, const IID& own, void** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, own)) return E_NOTIMPL;
  node->AddRef();
  *out = node;
  return S_OK;
}

// Writes the whole tree of a file root to its file. With `release` the
// writing releases every node once, which destroys the tree.
HRESULT saveFlatTree(StorageNode* root, bool release) {
  // A non-null `file` marks the root as being written, which keeps Release and Commit from
  // starting a second save meanwhile.
  root->file = new FlatWriter;
  stgWriteFlat(root, nullptr, release);
  // After a releasing write the root and its pool are gone, so `root` must not be touched; without
  // release the image is finished here and the tree lives on.
  return release ? S_OK : stgFinishFlatFile(root);
}

}  // namespace

HRESULT stgNewStorage(StorageNode** out, const char* name, StorageNode* parent, DWORD type) {
  *out = nullptr;
  if (name == nullptr) return STG_E_INVALIDNAME;
  // The root node itself lies in the pool it creates, so destroying that pool frees the node too.
  PoolHeap* pool = parent != nullptr ? parent->pool : shPoolCreate(0);
  auto* node = new (zeroedPiece(pool, sizeof(StorageNode))) StorageNode();
  node->pool = pool;
  node->statistics = newStatistics(pool, name, parent != nullptr ? STGTY_STORAGE : type);
  node->name = copyText(pool, name);
  node->tag = kStorageTag;
  node->parent = parent;
  // A child is counted here, before it is linked, whereas a stream is counted by stgLinkStream.
  if (parent != nullptr)
    ++parent->childCount;
  else
    ++liveRoots;
  // One reference is for the creator and one for the tree. A child whose creator releases it
  // therefore stays at 1 and can still be opened by name.
  node->AddRef();
  node->AddRef();
  *out = node;
  return S_OK;
}

HRESULT stgNewStream(StreamNode** out, const char* name, StorageNode* parent) {
  *out = nullptr;
  if (name == nullptr) return STG_E_INVALIDNAME;
  auto* stream = new (zeroedPiece(parent->pool, sizeof(StreamNode))) StreamNode();
  stream->statistics = newStatistics(parent->pool, name, STGTY_STREAM);
  stream->name = copyText(parent->pool, name);
  stream->tag = kStreamTag;
  stream->parent = parent;
  // A stream that is its own element is the listed one; Release uses this to tell it from an open.
  stream->element = stream;
  stream->AddRef();
  stream->AddRef();
  *out = stream;
  return S_OK;
}

// Leaves childCount alone, since stgNewStorage has already raised it. The child's nextSibling must
// be null, or the list would run on into another one.
void stgLinkChild(StorageNode* parent, StorageNode* child) {
  StorageNode** link = &parent->firstChild;
  while (*link != nullptr) link = &(*link)->nextSibling;
  *link = child;
}

void stgLinkStream(StorageNode* parent, StreamNode* stream) {
  StreamNode** link = &parent->firstStream;
  while (*link != nullptr) link = &(*link)->nextStream;
  *link = stream;
  ++parent->streamCount;
}

StreamNode* stgFindStream(StorageNode* storage, const char* name) {
  for (StreamNode* stream = storage->firstStream; stream != nullptr; stream = stream->nextStream) {
    if (std::strcmp(stream->name, name) == 0) return stream;
  }
  return nullptr;
}

StorageNode* stgFindStorage(StorageNode* storage, const char* name) {
  for (StorageNode* child = storage->firstChild; child != nullptr; child = child->nextSibling) {
    if (std::strcmp(child->name, name) == 0) return child;
  }
  return nullptr;
}

HRESULT stgDestroyStorage(StorageNode* node) {
  // A child whose count reaches zero ends here with nothing freed; its pieces wait for the root's
  // pool to go.
  if (node->parent != nullptr || node->pool == nullptr) return S_OK;
  // The file must be finished while the pool still exists, because the root and the name to save
  // under live in it. The pool pointer is then copied out, as the node vanishes with the pool.
  const HRESULT result = stgFinishFlatFile(node);
  PoolHeap* pool = node->pool;
  node->pool = nullptr;
  --liveRoots;
  shPoolDestroy(pool);
  return result;
}

int stgLiveRootCount() { return liveRoots; }

// Only the root's flag counts, so a node at any depth is judged by walking up to it.
bool stgTreeIsReadOnly(const StorageNode* node) {
  while (node->parent != nullptr) node = node->parent;
  return node->readOnly;
}

// ---- IStorage

HRESULT StorageNode::QueryInterface(REFIID iid, void** out) {
  return queryNode<IStorage>(this, iid, IID_IStorage, out);
}

ULONG StorageNode::AddRef() { return ++referenceCount; }

ULONG StorageNode::Release() {
  if (referenceCount == 0) return 0;
  --referenceCount;
  if (referenceCount == 0) {
    stgDestroyStorage(this);
    return 0;
  }
  // At 1 only the tree's own reference is left. A memory root (type 3) does not match and simply
  // answers 1, ending at its next Release; a child does not match either. With `file` set, the
  // writer is doing the releasing, and its last one must go on to zero instead of saving again.
  if (referenceCount == 1 && parent == nullptr && statistics->type == STGTY_STORAGE && file == nullptr) {
    // The holder has let a file root go: save it, unless it was opened only
    // for reading, and end the tree.
    if (readOnly) {
      // No image exists for a read-only root, so the destruction below writes nothing.
      referenceCount = 0;
      stgDestroyStorage(this);
    } else {
      saveFlatTree(this, true);
    }
    return 0;
  }
  return referenceCount;
}

HRESULT StorageNode::CreateStream(const char* streamName, DWORD, DWORD reserved1, DWORD reserved2, IStream** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (streamName == nullptr || reserved1 != 0 || reserved2 != 0) return STG_E_INVALIDPARAMETER;
  if (stgTreeIsReadOnly(this)) return STG_E_ACCESSDENIED;
  // An existing stream of this name is replaced, and the new one goes to the end of the list:
  // creating A again among A, B, C gives B, C, A.
  if (StreamNode* old = stgFindStream(this, streamName)) {
    unlinkStream(this, old);
    old->Release();
    old->Release();
  }
  StreamNode* stream = nullptr;
  const HRESULT result = stgNewStream(&stream, streamName, this);
  if (FAILED(result)) return result;
  stgLinkStream(this, stream);
  *out = stream;
  return S_OK;
}

HRESULT StorageNode::OpenStream(const char* streamName, void* reserved1, DWORD, DWORD reserved2, IStream** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (streamName == nullptr || reserved1 != nullptr || reserved2 != 0) return STG_E_INVALIDPARAMETER;
  StreamNode* element = stgFindStream(this, streamName);
  if (element == nullptr) return STG_E_FILENOTFOUND;
  auto* open = new (zeroedPiece(pool, sizeof(StreamNode))) StreamNode();
  // An open borrows the listed stream's name and statistics instead of copying them. It is not
  // linked or counted, starts with its cursor at 0, and holds one reference on the element, which
  // its own last Release gives back.
  open->name = element->name;
  open->statistics = element->statistics;
  open->tag = kStreamTag;
  open->parent = this;
  open->element = element;
  open->referenceCount = 1;
  element->AddRef();
  *out = open;
  return S_OK;
}

HRESULT StorageNode::CreateStorage(const char* storageName, DWORD, DWORD reserved1, DWORD reserved2, IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (storageName == nullptr || reserved1 != 0 || reserved2 != 0) return STG_E_INVALIDPARAMETER;
  if (stgTreeIsReadOnly(this)) return STG_E_ACCESSDENIED;
  if (StorageNode* old = stgFindStorage(this, storageName)) {
    unlinkChild(this, old);
    // This gives back the tree's reference; unlinkChild has already lowered childCount, which
    // stgNewStorage raises again for the replacement.
    old->Release();
  }
  StorageNode* child = nullptr;
  const HRESULT result = stgNewStorage(&child, storageName, this, STGTY_STORAGE);
  if (FAILED(result)) return result;
  stgLinkChild(this, child);
  *out = child;
  return S_OK;
}

HRESULT StorageNode::OpenStorage(const char* storageName, IStorage* priority, DWORD, SNB exclude, DWORD reserved,
                                 IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (priority != nullptr || exclude != nullptr || storageName == nullptr || reserved != 0) {
    return STG_E_INVALIDPARAMETER;
  }
  StorageNode* child = stgFindStorage(this, storageName);
  if (child == nullptr) return STG_E_FILENOTFOUND;
  child->AddRef();
  *out = child;
  return S_OK;
}

// True when `node` is `storage` or lies below it.
bool inSubtree(const StorageNode* storage, const StorageNode* node) {
  // Walks upwards from `node`. With root/A/B, copying A into B meets A on the way up and is
  // refused; copying B into A passes A and root without meeting B and goes ahead. A destination
  // that is not a StorageNode arrives as null and answers false.
  for (; node != nullptr; node = node->parent) {
    if (node == storage) return true;
  }
  return false;
}

HRESULT StorageNode::CopyTo(DWORD excludeCount, const IID* excludeIds, SNB excludeNames, IStorage* destination) {
  // A copy into the node itself or into one of its own storages would never end.
  if (inSubtree(this, dynamic_cast<StorageNode*>(destination))) return E_FAIL;
  if (excludeCount != 0 || excludeIds != nullptr || excludeNames != nullptr) return STG_E_INVALIDPARAMETER;
  if (destination == nullptr) return STG_E_INVALIDPOINTER;
  for (StreamNode* stream = firstStream; stream != nullptr; stream = stream->nextStream) {
    IStream* copy = nullptr;
    HRESULT result = destination->CreateStream(stream->name, kCopyStreamMode, 0, 0, &copy);
    if (FAILED(result)) return result;
    ULARGE_INTEGER count{};
    count.QuadPart = stream->size;
    result = stream->CopyTo(copy, count, nullptr, nullptr);
    // Drops only the creator's reference and does so before the result is tested, so a failed copy
    // does not keep the new stream open.
    copy->Release();
    if (FAILED(result)) return result;
  }
  for (StorageNode* child = firstChild; child != nullptr; child = child->nextSibling) {
    IStorage* copy = nullptr;
    HRESULT result = destination->CreateStorage(child->name, kCopyStorageMode, 0, 0, &copy);
    if (FAILED(result)) return result;
    result = child->CopyTo(0, nullptr, nullptr, copy);
    copy->Release();
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT StorageNode::MoveElementTo(const char*, IStorage*, const char*, DWORD) { return E_NOTIMPL; }

// A file root writes its file now and answers how that went; elsewhere
// nothing is written until the last release.
HRESULT StorageNode::Commit(DWORD) {
  // Refuses children, memory roots and a root already being written. A successful commit drops the
  // image and so clears the way for another commit.
  if (parent != nullptr || statistics->type != STGTY_STORAGE || file != nullptr) return E_NOTIMPL;
  if (readOnly) return STG_E_ACCESSDENIED;
  return saveFlatTree(this, false);
}

HRESULT StorageNode::Revert() { return E_NOTIMPL; }
HRESULT StorageNode::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) { return E_NOTIMPL; }
HRESULT StorageNode::DestroyElement(const char*) { return E_NOTIMPL; }
HRESULT StorageNode::RenameElement(const char*, const char*) { return E_NOTIMPL; }
HRESULT StorageNode::SetElementTimes(const char*, const FILETIME*, const FILETIME*, const FILETIME*) {
  return E_NOTIMPL;
}

HRESULT StorageNode::SetClass(REFCLSID classId) {
  statistics->clsid = classId;
  return S_OK;
}

HRESULT StorageNode::SetStateBits(DWORD, DWORD) { return S_OK; }

HRESULT StorageNode::Stat(STATSTG* record, DWORD flags) { return copyStatistics(statistics, 0, record, flags); }

// ---- IStream

HRESULT StreamNode::QueryInterface(REFIID iid, void** out) { return queryNode<IStream>(this, iid, IID_IStream, out); }

ULONG StreamNode::AddRef() { return ++referenceCount; }

ULONG StreamNode::Release() {
  if (referenceCount == 0) return 0;
  if (--referenceCount > 0) return referenceCount;
  // The end of an open returns its reference on the listed stream and frees no bytes, since those
  // belong to the element.
  if (element != this) {
    element->Release();
    return 0;
  }
  // The bytes go now; the node stays listed until the tree goes.
  if (parent->pool != nullptr && bytes != nullptr) shPoolFree(parent->pool, bytes);
  bytes = nullptr;
  capacity = 0;
  size = 0;
  return 0;
}

HRESULT StreamNode::Read(void* buffer, ULONG count, ULONG* read) {
  if (read != nullptr) *read = 0;
  if (buffer == nullptr) return STG_E_INVALIDPOINTER;
  // The size is the listed stream's, the cursor this node's own. With 100 bytes written and the
  // cursor at 80, a request for 50 gets 20 and S_OK; the next one gets 0, also with S_OK, so
  // callers must look at `read` to see the end. The comparison keeps the subtraction from wrapping
  // if the element has been emptied meanwhile.
  const uint32_t left = element->size > cursor ? element->size - cursor : 0;
  const uint32_t taken = std::min<uint32_t>(count, left);
  if (taken > 0) std::memcpy(buffer, element->bytes + cursor, taken);
  cursor += taken;
  if (read != nullptr) *read = taken;
  return S_OK;
}

HRESULT StreamNode::Write(const void* buffer, ULONG count, ULONG* written) {
  if (written != nullptr) *written = 0;
  if (buffer == nullptr && count > 0) return STG_E_INVALIDPOINTER;
  if (stgTreeIsReadOnly(parent)) return STG_E_ACCESSDENIED;
  StreamNode* target = element;
  // Tested by subtraction because size + count could wrap around in 32 bits.
  if (count > UINT32_MAX - target->size) return STG_E_MEDIUMFULL;
  const uint32_t needed = target->size + count;
  if (needed > target->capacity) {
    // Doubling keeps many small appends from reallocating each time: a first write of 10 bytes
    // gets 256, and 10 more onto a full 256 get 512. The sum is done in 64 bits because doubling a
    // large capacity can pass the 32-bit limit, to which it is then capped.
    const uint64_t grown = std::max<uint64_t>({needed, uint64_t{target->capacity} * 2, 256});
    const auto capacity = static_cast<uint32_t>(std::min<uint64_t>(grown, UINT32_MAX));
    target->bytes = static_cast<uint8_t*>(shPoolRealloc(parent->pool, target->bytes, capacity, 0));
    if (target->bytes == nullptr) {
      target->capacity = target->size = 0;
      return STG_E_MEDIUMFULL;
    }
    target->capacity = capacity;
  }
  // Data always goes to the end; the cursor plays no part in writing. The count test also avoids
  // copying to a null `bytes` when nothing was ever written.
  if (count > 0) std::memcpy(target->bytes + target->size, buffer, count);
  target->size = needed;
  if (written != nullptr) *written = count;
  return S_OK;
}

HRESULT StreamNode::Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) { return E_NOTIMPL; }

// The size only makes room: the stream's content and size stay.
HRESULT StreamNode::SetSize(ULARGE_INTEGER newSize) {
  StreamNode* target = element;
  // Reserving 1000 bytes for an empty stream gives capacity 1000 and size 0; a request at or below
  // the capacity, or beyond 32 bits, changes nothing.
  if (newSize.QuadPart > target->capacity && newSize.QuadPart <= UINT32_MAX) {
    const auto capacity = static_cast<uint32_t>(newSize.QuadPart);
    auto* grown = static_cast<uint8_t*>(shPoolRealloc(parent->pool, target->bytes, capacity, 0));
    if (grown != nullptr) {
      target->bytes = grown;
      target->capacity = capacity;
    }
  }
  return S_OK;
}

HRESULT StreamNode::CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
  if (read != nullptr) read->QuadPart = 0;
  if (written != nullptr) written->QuadPart = 0;
  if (destination == nullptr) return STG_E_INVALIDPOINTER;
  // Fixed before the loop, so a stream copied onto itself ends after its original bytes instead of
  // chasing its own growth. A total of 100000 goes in steps of 64000 and 36000.
  const uint32_t total = static_cast<uint32_t>(std::min<uint64_t>(count.QuadPart, element->size));
  // Through a buffer of our own: the destination may be this very stream,
  // whose bytes move as it grows.
  auto* piece = new uint8_t[kCopyPiece];
  uint32_t done = 0;
  uint64_t put = 0;
  HRESULT result = S_OK;
  while (done < total && SUCCEEDED(result)) {
    const uint32_t step = std::min(kCopyPiece, total - done);
    // `element->bytes` is read afresh in each round, since the Write below may have moved it.
    std::memcpy(piece, element->bytes + done, step);
    ULONG stepWritten = 0;
    result = destination->Write(piece, step, &stepWritten);
    done += step;
    put += stepWritten;
  }
  delete[] piece;
  // `read` includes the step whose write failed, while `written` adds up what the destination
  // reported.
  if (read != nullptr) read->QuadPart = done;
  if (written != nullptr) written->QuadPart = put;
  return result;
}

HRESULT StreamNode::Commit(DWORD) { return E_NOTIMPL; }
HRESULT StreamNode::Revert() { return E_NOTIMPL; }
HRESULT StreamNode::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT StreamNode::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT StreamNode::Stat(STATSTG* record, DWORD flags) {
  // The size comes from the listed stream, as the shared statistics record is not updated by
  // writes.
  return copyStatistics(element->statistics, element->size, record, flags);
}

HRESULT StreamNode::Clone(IStream** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}
