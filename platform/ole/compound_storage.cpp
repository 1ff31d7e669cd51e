// The storage, stream and enumerator objects of an open compound file, with
// the system's semantics: modes decide what may be written, names compare
// without regard to case, every open stream has its own seek position, Stat
// hands names out in task-allocator memory, and a direct-mode root writes its
// file on Commit and on its last Release (a transacted one on Commit only).
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/windows_path.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/compound_tree.h"
#include "platform/ole/object_interfaces.h"
#include "platform/ole/task_allocator.h"

namespace {

// Longest element name the format stores, in characters.
constexpr std::size_t kMaxNameLength = 31;

// Largest stream the format's 32-bit sizes allow.
constexpr uint64_t kMaxStreamSize = 0xFFFFFFFFu;

// Counts documents rather than root storages: a stream or substorage kept after its root is gone
// still holds its document, so the count drops when the last of these holders lets go.
int liveDocuments = 0;

using Element = std::shared_ptr<CompoundElement>;
using Document = std::shared_ptr<CompoundDocument>;

// Every document is made here so that the custom deleter runs wherever the last shared pointer
// goes. An early return from an open or create function then needs no cleanup of its own for the
// count or for the byte array's reference.
Document newDocument() {
  ++liveDocuments;
  return Document(new CompoundDocument, [](CompoundDocument* document) {
    --liveDocuments;
    // Balances the AddRef made by the functions that store a byte array in the document. Whoever
    // sets lockBytes must therefore take a reference first.
    if (document->lockBytes != nullptr) document->lockBytes->Release();
    delete document;
  });
}

// Reads the tree of a byte array whole.
HRESULT readLockBytesTree(ILockBytes* bytes, std::shared_ptr<CompoundElement>* root) {
  STATSTG record{};
  // STATFLAG_NONAME because only the size is wanted; a name would come back in memory this
  // function would have to free.
  HRESULT result = bytes->Stat(&record, STATFLAG_NONAME);
  if (FAILED(result)) return result;
  // A size above 0xFFFFFFFF is refused before the buffer is allocated, which also keeps the cast
  // to ULONG in the ReadAt call from cutting it short.
  if (record.cbSize.QuadPart > kMaxStreamSize) return STG_E_DOCFILECORRUPT;
  std::vector<uint8_t> content(static_cast<std::size_t>(record.cbSize.QuadPart));
  ULONG read = 0;
  ULARGE_INTEGER start{};
  result = bytes->ReadAt(start, content.data(), static_cast<ULONG>(content.size()), &read);
  if (FAILED(result)) return result;
  // A short read without an error would leave zeros at the end of the buffer, which could pass for
  // file content, so it is reported as a read fault and not parsed.
  if (read != content.size()) return STG_E_READFAULT;
  return compoundTreeFromBytes(content, root);
}

// Makes a byte array hold exactly the compound file of `root`.
HRESULT writeLockBytesTree(ILockBytes* bytes, const CompoundElement& root) {
  std::vector<uint8_t> content;
  // The whole file is built in memory before the array is touched, so a tree that cannot be
  // serialised leaves the array's earlier content as it was.
  if (!compoundTreeBytes(root, &content)) return STG_E_WRITEFAULT;
  ULARGE_INTEGER size{};
  size.QuadPart = content.size();
  // Sizing first cuts off what a longer earlier file would leave behind: with 5000 bytes in the
  // array and 3072 to write, the last 1928 would otherwise stay after the new content.
  HRESULT result = bytes->SetSize(size);
  if (FAILED(result)) return result;
  ULONG written = 0;
  ULARGE_INTEGER start{};
  result = bytes->WriteAt(start, content.data(), static_cast<ULONG>(content.size()), &written);
  if (FAILED(result)) return result;
  // A write that succeeds but stores fewer bytes is taken as a full medium. After a complete write
  // the result is that of Flush, so a failed flush is a failed save.
  return written == content.size() ? bytes->Flush() : STG_E_MEDIUMFULL;
}

// Writes an open document where it lives: its file or its byte array.
HRESULT saveDocument(const CompoundDocument& document) {
  // A byte array takes precedence over the path, here and in readSavedTree; the two must agree, or
  // Revert would read from another place than Commit wrote to.
  if (document.lockBytes != nullptr) return writeLockBytesTree(document.lockBytes, *document.root);
  return compoundWriteTree(*document.root, document.path);
}

// Reads again what a document last saved.
HRESULT readSavedTree(const CompoundDocument& document, std::shared_ptr<CompoundElement>* root) {
  if (document.lockBytes != nullptr) return readLockBytesTree(document.lockBytes, root);
  return compoundReadTree(document.path, root);
}

// The rule for names about to be stored: 1 to 31 characters, with none of the four reserved ones.
// Opening, destroying and the old name of a rename check for null alone, since a name that breaks
// the rule is simply not found.
bool validName(const char* name) {
  if (name == nullptr) return false;
  const std::size_t length = std::strlen(name);
  return length > 0 && length <= kMaxNameLength && std::strpbrk(name, "\\/:!") == nullptr;
}

// Compares the access field as a value and does not test a bit, because read, write and read-write
// are the numbers 0, 1 and 2 and not independent flags.
bool writableMode(DWORD mode) {
  const DWORD access = mode & STGM_ACCESS_MASK;
  return access == STGM_WRITE || access == STGM_READWRITE;
}

// The access field has room for one value more than the three accesses; with all its bits set it
// names none of them and is refused.
bool validMode(DWORD mode) { return (mode & STGM_ACCESS_MASK) != STGM_ACCESS_MASK; }

// The element of `storage` named `name`, or the end of its list.
std::vector<Element>::iterator findChild(CompoundElement& storage, const char* name) {
  // A linear search that ignores letter case. `name` must not be null, as the comparison takes its
  // length. The iterator is good until the list of children changes.
  return std::find_if(storage.children.begin(), storage.children.end(),
                      [name](const Element& child) { return compoundSameName(child->name, name); });
}

// Fills `record` for `element`, named `name` unless the flags leave it out.
HRESULT fillStat(STATSTG* record, const CompoundElement& element, const std::string& name, DWORD mode, DWORD flags,
                 uint64_t size) {
  // The record is filled from zeros, so pwcsName is null when the caller asked for no name or when
  // the copy of the name fails.
  if (record == nullptr) return STG_E_INVALIDPOINTER;
  *record = STATSTG{};
  record->type = element.isStorage ? STGTY_STORAGE : STGTY_STREAM;
  record->cbSize.QuadPart = size;
  record->mtime = element.modified;
  record->ctime = element.created;
  record->grfMode = mode;
  record->clsid = element.classId;
  record->grfStateBits = element.stateBits;
  if ((flags & STATFLAG_NONAME) == 0) {
    // The name becomes the caller's, to be freed through the task allocator. It is the last step
    // and the only one that can fail after the record is accepted.
    record->pwcsName = taskAllocatorCopyText(name.c_str());
    if (record->pwcsName == nullptr) return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

// The reference count and QueryInterface that every object here shares.
// Derived names its interface identifier and may act on its last release.
template <typename Derived, typename Interface>
class CountedObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    // An object answers to IUnknown and to the one interface its class names through
    // interfaceId(); for anything else *out stays null and no reference is added.
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, Derived::interfaceId())) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    if (--references_ > 0) return references_;
    // The cast to Derived lets lastRelease be chosen at compile time and makes the delete run the
    // complete class's destructor, so the interfaces need no virtual one. lastRelease comes first,
    // while the members it uses still exist.
    auto* self = static_cast<Derived*>(this);
    self->lastRelease();
    delete self;
    return 0;
  }

 protected:
  // The default for classes with nothing to do at the end. CompoundStorage hides it with its own;
  // it is not virtual, and Release reaches the right one through its cast.
  void lastRelease() {}

 private:
  // Starts at one, the reference handed to whoever asked for the object, so the creating functions
  // store the new pointer without calling AddRef.
  ULONG references_ = 1;
};

// A seek position and a mode over an element of the shared tree. The bytes belong to the element,
// so streams open on the same one see each other's writes at once. Holding the element keeps its
// bytes valid after it is destroyed or replaced in its storage, though what is written then is no
// longer part of the tree that gets saved. Holding the document lets each call see that the root
// has closed it.
class CompoundStream final : public CountedObject<CompoundStream, IStream> {
 public:
  CompoundStream(Document document, Element element, DWORD mode, uint64_t position)
      : document_(std::move(document)), element_(std::move(element)), mode_(mode), position_(position) {}

  static const IID& interfaceId() { return IID_IStream; }

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (read != nullptr) *read = 0;
    if (document_->closed) return STG_E_REVERTED;
    if (buffer == nullptr) return STG_E_INVALIDPOINTER;
    const auto& bytes = element_->bytes;
    // The position may lie past the end after a Seek or a shrinking SetSize; without the test the
    // unsigned subtraction would wrap to a huge count.
    const uint64_t left = position_ < bytes.size() ? bytes.size() - position_ : 0;
    // Reading at the end is no error: with 10 bytes, position 8 and a count of 5, two bytes are
    // copied, *read is 2 and the result is S_OK. The next call gives 0, again with S_OK.
    const auto taken = static_cast<ULONG>(std::min<uint64_t>(count, left));
    if (taken > 0) std::memcpy(buffer, bytes.data() + position_, taken);
    position_ += taken;
    if (read != nullptr) *read = taken;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written != nullptr) *written = 0;
    if (document_->closed) return STG_E_REVERTED;
    if (buffer == nullptr) return STG_E_INVALIDPOINTER;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    // Checked before anything changes, so a write that would pass the limit stores nothing and
    // leaves the position alone; there are no partial writes here.
    if (position_ + count > kMaxStreamSize) return STG_E_MEDIUMFULL;
    auto& bytes = element_->bytes;
    // Growing fills with zeros, which also covers a gap left by seeking past the end: 3 bytes,
    // position 10 and a write of 2 give 12 bytes, with 3 to 9 zero. Writing inside the stream
    // never shortens it.
    if (bytes.size() < position_ + count) bytes.resize(position_ + count);
    if (count > 0) std::memcpy(bytes.data() + position_, buffer, count);
    position_ += count;
    if (written != nullptr) *written = count;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    if (document_->closed) return STG_E_REVERTED;
    int64_t base = 0;
    if (origin == STREAM_SEEK_CUR)
      base = static_cast<int64_t>(position_);
    else if (origin == STREAM_SEEK_END)
      base = static_cast<int64_t>(element_->bytes.size());
    else if (origin != STREAM_SEEK_SET)
      return STG_E_INVALIDFUNCTION;
    // The offset is signed for all three origins, so a move of -4 from the end of a 10-byte stream
    // gives 6. The end is the element's present size, including growth made through another
    // stream.
    const int64_t target = base + move.QuadPart;
    // Targets past the end are allowed up to the size limit and do not grow the stream; a later
    // Write does. A refused seek keeps the old position.
    if (target < 0 || static_cast<uint64_t>(target) > kMaxStreamSize) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(target);
    if (newPosition != nullptr) newPosition->QuadPart = position_;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (document_->closed) return STG_E_REVERTED;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    if (size.QuadPart > kMaxStreamSize) return STG_E_MEDIUMFULL;
    // Growth adds zeros and shrinking drops the tail. The position is not moved, so it may end up
    // past the new end, which Read and CopyTo allow for.
    element_->bytes.resize(static_cast<std::size_t>(size.QuadPart));
    return S_OK;
  }

  HRESULT CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    if (read != nullptr) read->QuadPart = 0;
    if (written != nullptr) written->QuadPart = 0;
    if (document_->closed) return STG_E_REVERTED;
    if (destination == nullptr) return STG_E_INVALIDPOINTER;
    const auto& bytes = element_->bytes;
    const uint64_t left = position_ < bytes.size() ? bytes.size() - position_ : 0;
    // The count has 64 bits, so a caller may pass the largest value to copy all that is left. The
    // smaller of the two fits a ULONG because a stream is held to the 32-bit limit.
    const auto taken = static_cast<ULONG>(std::min<uint64_t>(count.QuadPart, left));
    // The source may be the destination's element: copy the bytes out first.
    const std::vector<uint8_t> piece(
        bytes.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(position_, bytes.size())),
        bytes.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(position_, bytes.size()) + taken));
    // The source moves on by what was taken from it, whatever the destination does with it. It
    // must happen before the Write: if the destination is this same stream, the piece then lands
    // after the part just read.
    position_ += taken;
    ULONG put = 0;
    const HRESULT result = destination->Write(piece.data(), taken, &put);
    // Both counts are reported even when the write failed, so a caller can compare what was taken
    // with what was stored.
    if (read != nullptr) read->QuadPart = taken;
    if (written != nullptr) written->QuadPart = put;
    return result;
  }

  // Writes go straight into the shared tree, so a stream has nothing of its own to commit or
  // revert; the root storage moves the tree to and from the file.
  HRESULT Commit(DWORD) override { return document_->closed ? STG_E_REVERTED : S_OK; }
  HRESULT Revert() override { return document_->closed ? STG_E_REVERTED : S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* record, DWORD flags) override {
    if (document_->closed) return STG_E_REVERTED;
    return fillStat(record, *element_, element_->name, mode_, flags, element_->bytes.size());
  }

  // The clone starts at the same position and then moves independently. It shares the element, so
  // bytes written through one are read through the other.
  HRESULT Clone(IStream** out) override {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (document_->closed) return STG_E_REVERTED;
    *out = new CompoundStream(document_, element_, mode_, position_);
    return S_OK;
  }

 private:
  Document document_;
  Element element_;
  DWORD mode_;
  uint64_t position_;
};

// Walks a copy of the list of children taken when it was made, so elements created or destroyed
// meanwhile neither shift the walk nor appear in or vanish from it. The elements themselves are
// shared: a rename or a change of size before Next reaches one does show. It holds no document and
// therefore goes on working after the root is released.
class CompoundEnumerator final : public CountedObject<CompoundEnumerator, IEnumSTATSTG> {
 public:
  CompoundEnumerator(std::vector<Element> elements, std::size_t next) : elements_(std::move(elements)), next_(next) {}

  static const IID& interfaceId() { return IID_IEnumSTATSTG; }

  HRESULT Next(ULONG count, STATSTG* records, ULONG* fetched) override {
    if (fetched != nullptr) *fetched = 0;
    if (records == nullptr) return STG_E_INVALIDPOINTER;
    ULONG done = 0;
    while (done < count && next_ < elements_.size()) {
      const CompoundElement& element = *elements_[next_];
      const HRESULT result = fillStat(&records[done], element, element.name, 0, STATFLAG_DEFAULT,
                                      element.isStorage ? 0 : element.bytes.size());
      if (FAILED(result)) {
        // On failure the caller is told that nothing was fetched and would not free the names
        // already handed out in this call, so they are freed here.
        for (ULONG index = 0; index < done; ++index) taskAllocatorFree(records[index].pwcsName);
        return result;
      }
      ++done;
      ++next_;
    }
    if (fetched != nullptr) *fetched = done;
    // S_FALSE means fewer than asked for: with three elements left and a count of 5, three records
    // are filled, *fetched is 3, and the loop of the caller can end.
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t left = elements_.size() - next_;
    // Held to the end of the list, so next_ never exceeds the size and the subtraction above
    // cannot wrap.
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumSTATSTG** out) override {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = new CompoundEnumerator(elements_, next_);
    return S_OK;
  }

 private:
  std::vector<Element> elements_;
  std::size_t next_;
};

// A view of one storage element in the document's tree. The functions that open or create a
// document make its single root object, which alone saves, reverts and closes; objects for inner
// storages change the same tree directly, and their changes reach the file when the root writes
// it. The mode belongs to the object, not to the element.
class CompoundStorage final : public CountedObject<CompoundStorage, IStorage> {
 public:
  CompoundStorage(Document document, Element element, DWORD mode, bool isRoot)
      : document_(std::move(document)), element_(std::move(element)), mode_(mode), isRoot_(isRoot) {}

  static const IID& interfaceId() { return IID_IStorage; }
  // The root's last release: a writable direct-mode root writes its file;
  // a temporary one is deleted; open elements are reverted.
  void lastRelease() {
    if (isRoot_) closeDocument();
  }

  HRESULT CreateStream(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** out) override {
    Element element;
    // createElement does the checks and the change to the tree, and this method adds the object
    // for it. On failure *out has already been set to null, provided `out` itself was not null.
    const HRESULT result = createElement(name, mode, reserved1, reserved2, out, false, &element);
    if (SUCCEEDED(result)) *out = new CompoundStream(document_, element, mode, 0);
    return result;
  }

  HRESULT OpenStream(const char* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** out) override {
    Element element;
    const HRESULT result = openElement(name, reserved1 != nullptr || reserved2 != 0, mode, out, false, &element);
    if (SUCCEEDED(result)) *out = new CompoundStream(document_, element, mode, 0);
    return result;
  }

  HRESULT CreateStorage(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStorage** out) override {
    Element element;
    const HRESULT result = createElement(name, mode, reserved1, reserved2, out, true, &element);
    if (SUCCEEDED(result)) *out = new CompoundStorage(document_, element, mode, false);
    return result;
  }

  HRESULT OpenStorage(const char* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                      IStorage** out) override {
    Element element;
    const bool badReserved = priority != nullptr || exclude != nullptr || reserved != 0;
    const HRESULT result = openElement(name, badReserved, mode, out, true, &element);
    if (SUCCEEDED(result)) *out = new CompoundStorage(document_, element, mode, false);
    return result;
  }

  HRESULT CopyTo(DWORD excludeCount, const IID* excludeIds, SNB excludeNames, IStorage* destination) override {
    if (document_->closed) return STG_E_REVERTED;
    if (destination == nullptr) return STG_E_INVALIDPOINTER;
    // A copy into the storage itself or one of its own would never end.
    const auto* target = dynamic_cast<CompoundStorage*>(destination);
    // The cast gives null for a storage of another implementation, which cannot be part of this
    // tree. For one of ours the elements are compared and not the objects, since several objects
    // may be open on one storage.
    if (target != nullptr && contains(*element_, target->element_.get())) return STG_E_ACCESSDENIED;
    bool skipStreams = false;
    bool skipStorages = false;
    for (DWORD index = 0; excludeIds != nullptr && index < excludeCount; ++index) {
      skipStreams = skipStreams || IsEqualGUID(excludeIds[index], IID_IStream);
      skipStorages = skipStorages || IsEqualGUID(excludeIds[index], IID_IStorage);
    }
    // A copy of the list, because copying can change the original: the destination may be this
    // storage's parent, and a child bearing this storage's own name is then merged back into it.
    const std::vector<Element> children = element_->children;
    for (const Element& child : children) {
      // The excluded interface identifiers and names apply to this storage's direct children.
      // copyElement passes no exclusions on, so an included storage is copied with everything in
      // it.
      if (child->isStorage ? skipStorages : skipStreams) continue;
      if (excluded(excludeNames, child->name)) continue;
      const HRESULT result = copyElement(child, destination, child->name.c_str());
      if (FAILED(result)) return result;
    }
    // The class goes with the content: a copied object stays of its class.
    if (IsEqualGUID(element_->classId, CLSID_NULL)) return S_OK;
    return destination->SetClass(element_->classId);
  }

  HRESULT MoveElementTo(const char* name, IStorage* destination, const char* newName, DWORD flags) override {
    if (document_->closed) return STG_E_REVERTED;
    if (destination == nullptr) return STG_E_INVALIDPOINTER;
    if (!validName(name) || !validName(newName)) return STG_E_INVALIDNAME;
    if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY) return STG_E_INVALIDFLAG;
    // Moving takes the element out of this storage and so needs write access to it; copying only
    // reads it.
    if (flags == STGMOVE_MOVE && !writableMode(mode_)) return STG_E_ACCESSDENIED;
    auto found = findChild(*element_, name);
    if (found == element_->children.end()) return STG_E_FILENOTFOUND;
    const Element moved = *found;
    const HRESULT result = copyElement(moved, destination, newName);
    if (FAILED(result) || flags == STGMOVE_COPY) return result;
    // Searched again because the copy may have changed this very list when the destination is the
    // same storage, leaving the first iterator invalid.
    found = findChild(*element_, name);
    // The identity test protects a stream moved onto its own name: the copy has replaced the
    // original, so what is found now is the new element, and erasing it would lose the data.
    if (found != element_->children.end() && *found == moved) element_->children.erase(found);
    return S_OK;
  }

  HRESULT Commit(DWORD) override {
    if (document_->closed) return STG_E_REVERTED;
    // An inner storage's changes are already in the shared tree, so its Commit has nothing to do
    // and reports success, as does a root opened for reading.
    if (!isRoot_ || !document_->writable) return S_OK;
    return saveDocument(*document_);
  }

  HRESULT Revert() override {
    if (document_->closed) return STG_E_REVERTED;
    if (!isRoot_ || !document_->transacted) return S_OK;
    std::shared_ptr<CompoundElement> saved;
    // Read completely before the tree is touched, so a file that cannot be read leaves the present
    // content in place. There is always a saved state to go back to, since creating a document
    // writes its empty root.
    const HRESULT result = readSavedTree(*document_, &saved);
    if (FAILED(result)) return result;
    // The root element is kept and only its content replaced, because the document and this object
    // both point to it. Streams and storages opened earlier keep the old elements, which are no
    // longer in the tree.
    element_->children = std::move(saved->children);
    element_->classId = saved->classId;
    return S_OK;
  }

  HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** out) override {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (document_->closed) return STG_E_REVERTED;
    if (reserved1 != 0 || reserved2 != nullptr || reserved3 != 0) return STG_E_INVALIDPARAMETER;
    *out = new CompoundEnumerator(element_->children, 0);
    return S_OK;
  }

  HRESULT DestroyElement(const char* name) override {
    if (document_->closed) return STG_E_REVERTED;
    if (name == nullptr) return STG_E_INVALIDNAME;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    const auto found = findChild(*element_, name);
    if (found == element_->children.end()) return STG_E_FILENOTFOUND;
    // Removes the element from the tree, with all below it if it is a storage. Objects open on it
    // keep it alive and usable, but it is no longer saved.
    element_->children.erase(found);
    return S_OK;
  }

  HRESULT RenameElement(const char* oldName, const char* newName) override {
    if (document_->closed) return STG_E_REVERTED;
    if (oldName == nullptr || !validName(newName)) return STG_E_INVALIDNAME;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    const auto found = findChild(*element_, oldName);
    if (found == element_->children.end()) return STG_E_FILENOTFOUND;
    const auto clash = findChild(*element_, newName);
    // Finding the element itself is no clash, which allows a change of letter case alone, such as
    // "data" to "Data". Both iterators stay valid because the list does not change between the
    // searches.
    if (clash != element_->children.end() && clash != found) return STG_E_FILEALREADYEXISTS;
    (*found)->name = newName;
    return S_OK;
  }

  HRESULT SetElementTimes(const char* name, const FILETIME* created, const FILETIME*,
                          const FILETIME* modified) override {
    if (document_->closed) return STG_E_REVERTED;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    // A null name means this storage itself. The access time is accepted and ignored, and a null
    // time leaves the stored one unchanged.
    CompoundElement* target = element_.get();
    if (name != nullptr) {
      const auto found = findChild(*element_, name);
      if (found == element_->children.end()) return STG_E_FILENOTFOUND;
      target = found->get();
    }
    if (created != nullptr) target->created = *created;
    if (modified != nullptr) target->modified = *modified;
    return S_OK;
  }

  HRESULT SetClass(REFCLSID classId) override {
    if (document_->closed) return STG_E_REVERTED;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    element_->classId = classId;
    return S_OK;
  }

  HRESULT SetStateBits(DWORD bits, DWORD mask) override {
    if (document_->closed) return STG_E_REVERTED;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    // Bits outside the mask keep their value: with 0xC stored, bits 0x5 and mask 0x3, the result
    // is 0xC | 0x1 = 0xD.
    element_->stateBits = (element_->stateBits & ~mask) | (bits & mask);
    return S_OK;
  }

  HRESULT Stat(STATSTG* record, DWORD flags) override {
    if (document_->closed) return STG_E_REVERTED;
    // The root reports the path the document was opened under and not its "Root Entry" name; the
    // path is filled in for documents kept in files.
    return fillStat(record, *element_, isRoot_ ? document_->path : element_->name, mode_, flags, 0);
  }

 private:
  void closeDocument() {
    // A transacted document is left as its last Commit wrote it, and one about to be deleted is
    // not worth writing.
    if (document_->writable && !document_->transacted && !document_->deleteOnRelease) saveDocument(*document_);
    if (document_->deleteOnRelease) removeFile(document_->path.c_str());
    // Set last, after the save. Streams and storages still open share the document and answer
    // STG_E_REVERTED from now on, instead of changing a tree that will not be written again.
    document_->closed = true;
  }

  static bool contains(const CompoundElement& tree, const CompoundElement* target) {
    // Compares addresses, so two storages with equal names or content are still distinct. The tree
    // itself counts as contained, which rules out copying a storage onto itself.
    if (&tree == target) return true;
    for (const Element& child : tree.children) {
      if (child->isStorage && contains(*child, target)) return true;
    }
    return false;
  }

  static bool excluded(SNB names, const std::string& name) {
    // The list ends with a null pointer, and a null list excludes nothing.
    for (char** at = names; at != nullptr && *at != nullptr; ++at) {
      if (compoundSameName(name, *at)) return true;
    }
    return false;
  }

  // Copies `source` into `destination` as `name`, merging into a storage of
  // that name when there is one.
  HRESULT copyElement(const Element& source, IStorage* destination, const char* name) {
    const DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    if (!source->isStorage) {
      IStream* stream = nullptr;
      // STGM_CREATE lets the copy replace an element of that name in the destination, where plain
      // creation would be refused.
      HRESULT result = destination->CreateStream(name, mode | STGM_CREATE, 0, 0, &stream);
      if (FAILED(result)) return result;
      ULONG written = 0;
      result = stream->Write(source->bytes.data(), static_cast<ULONG>(source->bytes.size()), &written);
      stream->Release();
      return result;
    }
    IStorage* storage = nullptr;
    // Opening comes first so that an existing storage keeps its other elements and is merged into.
    // If that fails, for instance because the name is missing or belongs to a stream, a new
    // storage is created in its place.
    HRESULT result = destination->OpenStorage(name, nullptr, mode, nullptr, 0, &storage);
    if (FAILED(result)) result = destination->CreateStorage(name, mode | STGM_CREATE, 0, 0, &storage);
    if (FAILED(result)) return result;
    // A passing object over the source element, so that CopyTo can do the next level down; the two
    // methods recurse through each other. It must not be marked as root, or its Release would
    // close the whole document.
    auto* inner = new CompoundStorage(document_, source, mode_, false);
    result = inner->CopyTo(0, nullptr, nullptr, storage);
    inner->Release();
    storage->Release();
    return result;
  }

  // The shared part of CreateStream and CreateStorage. Each check comes before the tree is
  // changed, so a refused call leaves it as it was. The right to create comes from this storage's
  // mode; the mode passed in governs the new object.
  template <typename Out>
  HRESULT createElement(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2, Out** out, bool isStorage,
                        Element* made) {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (document_->closed) return STG_E_REVERTED;
    if (reserved1 != 0 || reserved2 != 0) return STG_E_INVALIDPARAMETER;
    if (!validName(name)) return STG_E_INVALIDNAME;
    if (!validMode(mode)) return STG_E_INVALIDFLAG;
    if (!writableMode(mode_)) return STG_E_ACCESSDENIED;
    const auto found = findChild(*element_, name);
    if (found != element_->children.end()) {
      if ((mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
      // Replacing ignores the kind: a stream may take the place of a storage, whose whole content
      // then goes with it. Objects open on the old element keep it, detached from the tree.
      element_->children.erase(found);
    }
    auto element = std::make_shared<CompoundElement>();
    element->name = name;
    element->isStorage = isStorage;
    element_->children.push_back(element);
    *made = std::move(element);
    return S_OK;
  }

  // The shared part of OpenStream and OpenStorage. An element of the other kind counts as not
  // found, so opening a storage as a stream gives STG_E_FILENOTFOUND.
  template <typename Out>
  HRESULT openElement(const char* name, bool badReserved, DWORD mode, Out** out, bool isStorage, Element* found) {
    if (out == nullptr) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (document_->closed) return STG_E_REVERTED;
    if (badReserved) return STG_E_INVALIDPARAMETER;
    if (name == nullptr) return STG_E_INVALIDNAME;
    if (!validMode(mode)) return STG_E_INVALIDFLAG;
    // An element cannot be opened with more rights than its storage: under a root opened with
    // STGM_READ, a request for STGM_READWRITE is refused.
    if (writableMode(mode) && !writableMode(mode_)) return STG_E_ACCESSDENIED;
    const auto at = findChild(*element_, name);
    if (at == element_->children.end() || (*at)->isStorage != isStorage) return STG_E_FILENOTFOUND;
    *found = *at;
    return S_OK;
  }

  Document document_;
  Element element_;
  DWORD mode_;
  bool isRoot_;
};

// The name is a path as the emulated system writes it and has to be turned into a native one
// before the host is asked.
bool fileExists(const char* name) { return access(nativePath(name).c_str(), F_OK) == 0; }

}  // namespace

// `right` must not be null. Lengths are compared first, so the loop never runs past either text,
// and both sides are raised to upper case with the ANSI rules, the same for stored and requested
// names.
bool compoundSameName(const std::string& left, const char* right) {
  const std::size_t length = std::strlen(right);
  if (left.size() != length) return false;
  for (std::size_t index = 0; index < length; ++index) {
    if (AnsiUpperChar(left[index]) != AnsiUpperChar(right[index])) return false;
  }
  return true;
}

HRESULT StgIsStorageFile(const char* name) {
  if (name == nullptr) return STG_E_INVALIDNAME;
  HFILE file = _lopen(name, OF_READ);
  if (file == HFILE_ERROR) return STG_E_FILENOTFOUND;
  static constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  uint8_t head[8] = {};
  const UINT got = _lread(file, head, sizeof head);
  _lclose(file);
  // A file shorter than eight bytes gives S_FALSE like any other that is no compound file; so does
  // a failed read, whose count cannot be 8.
  return got == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0 ? S_OK : S_FALSE;
}

HRESULT StgOpenStorage(const char* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (name == nullptr) return STG_E_INVALIDNAME;
  if (priority != nullptr || exclude != nullptr || reserved != 0) return STG_E_INVALIDPARAMETER;
  if (!validMode(mode)) return STG_E_INVALIDFLAG;
  Document document = newDocument();
  document->path = name;
  document->writable = writableMode(mode);
  document->transacted = (mode & STGM_TRANSACTED) != 0;
  // Fills document->root on success. On failure the document goes out of scope without a storage
  // object, so nothing is written back to the file.
  const HRESULT result = compoundReadTree(name, &document->root);
  if (FAILED(result)) return result;
  *out = new CompoundStorage(document, document->root, mode, true);
  return S_OK;
}

HRESULT StgCreateDocfile(const char* name, DWORD mode, DWORD reserved, IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (reserved != 0) return STG_E_INVALIDPARAMETER;
  // Creating needs write access, so STGM_READ is refused here although opening accepts it.
  if (!validMode(mode) || !writableMode(mode)) return STG_E_INVALIDFLAG;
  Document document = newDocument();
  if (name == nullptr) {
    char temporary[kTempFileNameSize];
    // An empty name means failure. On success the file is marked for deletion when the root is
    // released.
    if (GetTempFileName(0, "~stg", 0, temporary) == 0) return STG_E_ACCESSDENIED;
    document->path = temporary;
    document->deleteOnRelease = true;
  } else {
    if ((mode & STGM_CREATE) == 0 && fileExists(name)) return STG_E_FILEALREADYEXISTS;
    document->path = name;
    document->deleteOnRelease = (mode & STGM_DELETEONRELEASE) != 0;
  }
  document->writable = true;
  document->transacted = (mode & STGM_TRANSACTED) != 0;
  document->root = std::make_shared<CompoundElement>();
  document->root->name = "Root Entry";
  document->root->isStorage = true;
  // The empty root is written at once, so an unwritable path is reported here and not at the last
  // release, and Revert has a saved state to read.
  const HRESULT result = compoundWriteTree(*document->root, document->path);
  if (FAILED(result)) {
    if (document->deleteOnRelease) removeFile(document->path.c_str());
    return result;
  }
  *out = new CompoundStorage(document, document->root, mode, true);
  return S_OK;
}

HRESULT StgIsStorageILockBytes(ILockBytes* bytes) {
  if (bytes == nullptr) return STG_E_INVALIDPOINTER;
  static constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  uint8_t head[8] = {};
  ULONG got = 0;
  ULARGE_INTEGER start{};
  // Reads from offset zero without asking for the size; an array with fewer than eight bytes shows
  // in the count and gives S_FALSE, while an error from the array is passed on.
  const HRESULT result = bytes->ReadAt(start, head, sizeof head, &got);
  if (FAILED(result)) return result;
  return got == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0 ? S_OK : S_FALSE;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD reserved, IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (bytes == nullptr) return STG_E_INVALIDPOINTER;
  if (reserved != 0) return STG_E_INVALIDPARAMETER;
  if (!validMode(mode) || !writableMode(mode)) return STG_E_INVALIDFLAG;
  // Without STGM_CREATE an array that already holds a compound file is protected. Other content is
  // not, and is replaced by the save below.
  if ((mode & STGM_CREATE) == 0 && StgIsStorageILockBytes(bytes) == S_OK) return STG_E_FILEALREADYEXISTS;
  Document document = newDocument();
  // The document's own reference, released by the deleter set in newDocument. Nothing may return
  // between this and the next line, or the reference would be lost.
  bytes->AddRef();
  document->lockBytes = bytes;
  document->writable = true;
  document->transacted = (mode & STGM_TRANSACTED) != 0;
  document->root = std::make_shared<CompoundElement>();
  document->root->name = "Root Entry";
  document->root->isStorage = true;
  const HRESULT result = saveDocument(*document);
  if (FAILED(result)) return result;
  *out = new CompoundStorage(document, document->root, mode, true);
  return S_OK;
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                                   IStorage** out) {
  if (out == nullptr) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (bytes == nullptr) return STG_E_INVALIDPOINTER;
  if (priority != nullptr || exclude != nullptr || reserved != 0) return STG_E_INVALIDPARAMETER;
  if (!validMode(mode)) return STG_E_INVALIDFLAG;
  Document document = newDocument();
  bytes->AddRef();
  document->lockBytes = bytes;
  document->writable = writableMode(mode);
  document->transacted = (mode & STGM_TRANSACTED) != 0;
  // The tree is read whole here, and later calls work on it in memory; the array is used again
  // when the document is saved or reverted.
  const HRESULT result = readLockBytesTree(bytes, &document->root);
  if (FAILED(result)) return result;
  *out = new CompoundStorage(document, document->root, mode, true);
  return S_OK;
}

int compoundLiveDocuments() { return liveDocuments; }
