// File, item and composite monikers, bind contexts, the running object
// table and display-name parsing.
#include "platform/ole/monikers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kernel/ansi_text.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/enumerators.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/stream_bytes.h"
#include "platform/ole/task_allocator.h"

namespace {

// Names objects and finds them again. A file moniker finds its object in the running object table
// or loads the file, an item moniker asks the object to its left, and a composite hands its last
// part the rest as that left side, so binding works back from the right until it reaches the file.
// The bind context passed along keeps loaded objects alive until it is released. Composites are
// kept flat, which comparing, hashing and naming part by part rely on. Both the table and the
// monikers match names without regard to case.
constexpr HRESULT MK_E_NEEDGENERIC = static_cast<HRESULT>(0x800401E2);
constexpr HRESULT MK_E_NOSTORAGE = static_cast<HRESULT>(0x800401ED);

bool sameText(const std::string& left, const std::string& right) { return lstrcmpi(left.c_str(), right.c_str()) == 0; }

// Letters are raised to upper case first, so that names differing just in case hash alike, as
// sameText finds them equal. "ab" and "AB" both give 65 * 31 + 66 = 2081. Longer texts wrap around
// in 32 bits.
DWORD hashText(const std::string& text) {
  DWORD hash = 0;
  for (char c : text) hash = hash * 31 + static_cast<unsigned char>(AnsiUpperChar(c));
  return hash;
}

// The text is copied into a task allocator block that the caller has to free.
HRESULT copyOut(const std::string& text, char** out) {
  *out = taskAllocatorCopyText(text.c_str());
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The components of a moniker, left to right (a composite's parts, or the
// moniker itself), each with a reference for the caller.
std::vector<IMoniker*> componentsOf(IMoniker* moniker);

// What the file, item and composite monikers share: persistence as a
// stream of their own text and the calls that have no meaning for them.
template <typename Derived>
class MonikerBase : public CountedUnknown<Derived, IMoniker> {
 public:
  MonikerBase() : CountedUnknown<Derived, IMoniker>(oleLiveObjectCounter()) {}

  // One pointer serves all four ids, since IMoniker derives from IPersistStream, IPersist and
  // IUnknown in a single line.
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IMoniker) || IsEqualGUID(iid, IID_IPersistStream) ||
        IsEqualGUID(iid, IID_IPersist)) {
      return static_cast<IMoniker*>(this);
    }
    return nullptr;
  }

  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    if (size == nullptr) return E_INVALIDARG;
    // A fixed answer that does not depend on the text held.
    size->QuadPart = 0x10000;
    return S_OK;
  }
  HRESULT Reduce(IBindCtx*, DWORD, IMoniker** toLeft, IMoniker** reduced) override {
    if (toLeft != nullptr) *toLeft = nullptr;
    if (reduced == nullptr) return E_INVALIDARG;
    *reduced = this;
    this->AddRef();
    return MK_S_REDUCED_TO_SELF;
  }
  HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) override {
    if (composite == nullptr) return E_INVALIDARG;
    *composite = nullptr;
    // Generic composition is the one way of joining offered here, so a caller that rules it out
    // gets an error and a null composite.
    if (onlyIfNotGeneric) return MK_E_NEEDGENERIC;
    return CreateGenericComposite(this, right, composite);
  }
  HRESULT GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return MK_E_UNAVAILABLE; }
  HRESULT Inverse(IMoniker** out) override {
    if (out != nullptr) *out = nullptr;
    return MK_E_NOINVERSE;
  }
  HRESULT CommonPrefixWith(IMoniker*, IMoniker** prefix) override {
    if (prefix != nullptr) *prefix = nullptr;
    return E_NOTIMPL;
  }
  HRESULT RelativePathTo(IMoniker*, IMoniker** path) override {
    if (path != nullptr) *path = nullptr;
    return E_NOTIMPL;
  }
  HRESULT ParseDisplayName(IBindCtx*, IMoniker*, char*, ULONG* eaten, IMoniker** out) override {
    if (eaten != nullptr) *eaten = 0;
    if (out != nullptr) *out = nullptr;
    return MK_E_SYNTAX;
  }
  HRESULT IsRunning(IBindCtx* context, IMoniker* left, IMoniker*) override {
    IMoniker* whole = nullptr;
    // The table is asked for the full name: what lies to the left joined with this moniker. With
    // nothing to the left, the composite function returns this moniker with an added reference, so
    // the release below fits both cases.
    if (FAILED(CreateGenericComposite(left, this, &whole))) return E_OUTOFMEMORY;
    IRunningObjectTable* table = nullptr;
    // Works without a bind context too, which LinkObject::BindIfRunning relies on.
    HRESULT result = context != nullptr ? context->GetRunningObjectTable(&table) : GetRunningObjectTable(0, &table);
    if (SUCCEEDED(result)) {
      result = table->IsRunning(whole);
      table->Release();
    }
    whole->Release();
    return result;
  }

 protected:
  // Asks the running object table for `whole`'s object first.
  static bool runningObject(IBindCtx* context, IMoniker* whole, REFIID iid, void** out, HRESULT* result) {
    IRunningObjectTable* table = nullptr;
    if (FAILED(context->GetRunningObjectTable(&table))) return false;
    IUnknown* running = nullptr;
    const bool found = table->GetObject(whole, &running) == S_OK;
    table->Release();
    if (!found) return false;
    *result = running->QueryInterface(iid, out);
    running->Release();
    return true;
  }
};

// Names a file by its path. It is the leftmost part of a name, so binding it with anything to its
// left is refused as a syntax error.
class FileMoniker final : public MonikerBase<FileMoniker> {
 public:
  explicit FileMoniker(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  HRESULT GetClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = CLSID_FileMoniker;
    return S_OK;
  }
  // Persistence: the path as a length-prefixed text at the stream's position.
  HRESULT Load(IStream* stream) override {
    if (stream == nullptr) return E_INVALIDARG;
    return streamReadText(stream, &path_);
  }
  HRESULT Save(IStream* stream, BOOL) override {
    if (stream == nullptr) return E_INVALIDARG;
    return streamWriteText(stream, path_);
  }

  // Binding: the object running under this name, else one of the file's
  // class loaded from the file.
  HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** out) override {
    if (out == nullptr || context == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (left != nullptr) return MK_E_SYNTAX;
    HRESULT result = S_OK;
    if (runningObject(context, this, iid, out, &result)) return result;
    // Nothing runs under this name, so the class is worked out from the file and a new object
    // loads it. A failure at any step is returned as it is.
    CLSID classId{};
    result = GetClassFile(path_.c_str(), &classId);
    if (FAILED(result)) return result;
    IPersistFile* file = nullptr;
    result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(result)) return result;
    // Opened for reading, with other writers kept out while it is open.
    result = file->Load(path_.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE);
    if (SUCCEEDED(result)) result = file->QueryInterface(iid, out);
    // The context takes its own reference, so the loaded object survives the release below and
    // stays until the context lets go, even if the caller drops its interface sooner.
    if (SUCCEEDED(result)) context->RegisterObjectBound(file);
    file->Release();
    return result;
  }
  HRESULT BindToStorage(IBindCtx*, IMoniker* left, REFIID iid, void** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (left != nullptr) return MK_E_SYNTAX;
    // Storage is the one kind of access offered; a request for a stream, for example, is turned
    // down before the file is opened.
    if (!IsEqualGUID(iid, IID_IStorage)) return MK_E_NOSTORAGE;
    return StgOpenStorage(path_.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                          reinterpret_cast<IStorage**>(out));
  }
  HRESULT Enum(BOOL, IEnumMoniker** out) override {
    // A simple moniker has no parts: success with a null enumerator, which callers have to test
    // for.
    if (out != nullptr) *out = nullptr;
    return S_OK;
  }
  HRESULT IsEqual(IMoniker* other) override {
    // A moniker of another kind, or null, fails the cast and counts as different, not as an error.
    auto* file = dynamic_cast<FileMoniker*>(other);
    return file != nullptr && sameText(file->path_, path_) ? S_OK : S_FALSE;
  }
  HRESULT Hash(DWORD* hash) override {
    if (hash == nullptr) return E_INVALIDARG;
    *hash = hashText(path_);
    return S_OK;
  }
  HRESULT GetDisplayName(IBindCtx*, IMoniker*, char** name) override {
    if (name == nullptr) return E_INVALIDARG;
    return copyOut(path_, name);
  }
  HRESULT IsSystemMoniker(DWORD* kind) override {
    if (kind != nullptr) *kind = MKSYS_FILEMONIKER;
    return S_OK;
  }

 private:
  std::string path_;
};

// Names something inside the object to its left. It cannot be bound alone, because only that
// object, as an IOleItemContainer, knows what the item text refers to.
class ItemMoniker final : public MonikerBase<ItemMoniker> {
 public:
  ItemMoniker(std::string delimiter, std::string item) : delimiter_(std::move(delimiter)), item_(std::move(item)) {}

  HRESULT GetClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = CLSID_ItemMoniker;
    return S_OK;
  }
  // Persistence: the delimiter and the item as length-prefixed texts.
  HRESULT Load(IStream* stream) override {
    if (stream == nullptr) return E_INVALIDARG;
    // The order has to match Save: delimiter first, then item. If the first text cannot be read,
    // the second is not tried.
    const HRESULT result = streamReadText(stream, &delimiter_);
    return SUCCEEDED(result) ? streamReadText(stream, &item_) : result;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    if (stream == nullptr) return E_INVALIDARG;
    const HRESULT result = streamWriteText(stream, delimiter_);
    return SUCCEEDED(result) ? streamWriteText(stream, item_) : result;
  }

  // Binding asks the object to the left for the item.
  HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** out) override {
    if (out == nullptr || context == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (left == nullptr) return E_INVALIDARG;
    IOleItemContainer* container = nullptr;
    // The left moniker already stands for everything before this item, so it is bound with nothing
    // to its own left. This may in turn find it running or load its file.
    HRESULT result = left->BindToObject(context, nullptr, IID_IOleItemContainer, reinterpret_cast<void**>(&container));
    if (FAILED(result)) return result;
    result = container->GetObject(item_.data(), BINDSPEED_INDEFINITE, context, iid, out);
    // The container is needed just for the lookup; whether it stays alive afterwards rests on the
    // references held by the bind context and by the item.
    container->Release();
    return result;
  }
  HRESULT BindToStorage(IBindCtx* context, IMoniker* left, REFIID iid, void** out) override {
    if (out == nullptr || context == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (left == nullptr) return E_INVALIDARG;
    IOleItemContainer* container = nullptr;
    HRESULT result = left->BindToObject(context, nullptr, IID_IOleItemContainer, reinterpret_cast<void**>(&container));
    if (FAILED(result)) return result;
    // Same path as BindToObject, but the container is asked for the item's storage and not for a
    // live object.
    result = container->GetObjectStorage(item_.data(), context, iid, out);
    container->Release();
    return result;
  }
  HRESULT Enum(BOOL, IEnumMoniker** out) override {
    if (out != nullptr) *out = nullptr;
    return S_OK;
  }
  HRESULT IsEqual(IMoniker* other) override {
    auto* item = dynamic_cast<ItemMoniker*>(other);
    // The delimiter takes no part in the comparison, nor in Hash below, so equal items keep equal
    // hashes.
    return item != nullptr && sameText(item->item_, item_) ? S_OK : S_FALSE;
  }
  HRESULT Hash(DWORD* hash) override {
    if (hash == nullptr) return E_INVALIDARG;
    *hash = hashText(item_);
    return S_OK;
  }
  HRESULT GetDisplayName(IBindCtx*, IMoniker*, char** name) override {
    if (name == nullptr) return E_INVALIDARG;
    // The delimiter leads the text, so a composite gets "file!item" by simply joining its parts'
    // names.
    return copyOut(delimiter_ + item_, name);
  }
  HRESULT IsSystemMoniker(DWORD* kind) override {
    if (kind != nullptr) *kind = MKSYS_ITEMMONIKER;
    return S_OK;
  }

 private:
  std::string delimiter_;
  std::string item_;
};

// An ordered list of two or more monikers, each held with one reference and none of them a
// composite itself. CreateGenericComposite and prefixMoniker, which build these, keep both rules.
class CompositeMoniker final : public MonikerBase<CompositeMoniker> {
 public:
  // Takes the references of `parts` (two or more).
  explicit CompositeMoniker(std::vector<IMoniker*> parts) : parts_(std::move(parts)) {}
  ~CompositeMoniker() override {
    for (IMoniker* part : parts_) part->Release();
  }
  const std::vector<IMoniker*>& parts() const { return parts_; }

  HRESULT GetClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = CLSID_CompositeMoniker;
    return S_OK;
  }
  // Composites are not stored as streams here; the link object stores a display name and rebuilds
  // the moniker from it.
  HRESULT Load(IStream*) override { return E_NOTIMPL; }
  HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }

  // Binding: the object running under the whole name, else the last part
  // bound with the rest to its left.
  HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** out) override {
    if (out == nullptr || context == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (left != nullptr) return MK_E_SYNTAX;
    HRESULT result = S_OK;
    // Asked before anything is split, so an object registered under the full name is used
    // directly, without binding its container.
    if (runningObject(context, this, iid, out, &result)) return result;
    IMoniker* prefix = prefixMoniker();
    // For a file with items x and y, y is bound with "file!x" to its left. It binds that
    // composite, which passes through here again with x and the file, and the file moniker ends
    // the chain.
    result = parts_.back()->BindToObject(context, prefix, iid, out);
    prefix->Release();
    return result;
  }
  HRESULT BindToStorage(IBindCtx* context, IMoniker* left, REFIID iid, void** out) override {
    if (out == nullptr || context == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (left != nullptr) return MK_E_SYNTAX;
    // The running object table is not consulted for the full name here, as storage is wanted and
    // not the object; the containers to the left may still be found there.
    IMoniker* prefix = prefixMoniker();
    const HRESULT result = parts_.back()->BindToStorage(context, prefix, iid, out);
    prefix->Release();
    return result;
  }
  // The parts, left to right or (backward) right to left.
  HRESULT Enum(BOOL forward, IEnumMoniker** out) override {
    if (out == nullptr) return E_POINTER;
    // A copy is reversed, so the moniker's own order stays as it is.
    std::vector<IMoniker*> parts = parts_;
    if (!forward) std::reverse(parts.begin(), parts.end());
    *out = oleCreateMonikerEnumerator(parts);
    return S_OK;
  }
  HRESULT IsEqual(IMoniker* other) override {
    auto* composite = dynamic_cast<CompositeMoniker*>(other);
    // Different lengths cannot match, and testing this first keeps the index below within both
    // lists.
    if (composite == nullptr || composite->parts_.size() != parts_.size()) return S_FALSE;
    for (std::size_t index = 0; index < parts_.size(); ++index) {
      if (parts_[index]->IsEqual(composite->parts_[index]) != S_OK) return S_FALSE;
    }
    return S_OK;
  }
  HRESULT Hash(DWORD* hash) override {
    if (hash == nullptr) return E_INVALIDARG;
    *hash = 0;
    // Combined by exclusive or, so equal composites hash alike. The order of the parts does not
    // show in the hash; IsEqual tells such names apart.
    for (IMoniker* part : parts_) {
      DWORD one = 0;
      part->Hash(&one);
      *hash ^= one;
    }
    return S_OK;
  }
  HRESULT GetDisplayName(IBindCtx* context, IMoniker*, char** name) override {
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    std::string whole;
    for (IMoniker* part : parts_) {
      char* piece = nullptr;
      const HRESULT result = part->GetDisplayName(context, nullptr, &piece);
      // The pieces gathered so far have been freed, and *name is still null for the caller.
      if (FAILED(result)) return result;
      whole += piece;
      taskAllocatorFree(piece);
    }
    return copyOut(whole, name);
  }
  HRESULT IsSystemMoniker(DWORD* kind) override {
    if (kind != nullptr) *kind = MKSYS_GENERICCOMPOSITE;
    return S_OK;
  }

 private:
  // Every part but the last, as one moniker with a reference.
  IMoniker* prefixMoniker() const {
    // With two parts the rest is a single moniker, which is returned itself, as a composite of one
    // would break the rule of two or more.
    if (parts_.size() == 2) {
      parts_[0]->AddRef();
      return parts_[0];
    }
    std::vector<IMoniker*> prefix(parts_.begin(), parts_.end() - 1);
    // The new composite releases its parts when destroyed, so each one needs a reference of its
    // own beside the one held here.
    for (IMoniker* part : prefix) part->AddRef();
    return new CompositeMoniker(prefix);
  }

  std::vector<IMoniker*> parts_;
};

std::vector<IMoniker*> componentsOf(IMoniker* moniker) {
  std::vector<IMoniker*> parts;
  // Taking a composite apart here is what keeps composites flat: joining "a!b" with "c" gives
  // three parts, not two.
  if (auto* composite = dynamic_cast<CompositeMoniker*>(moniker)) {
    parts = composite->parts();
  } else {
    parts.push_back(moniker);
  }
  for (IMoniker* part : parts) part->AddRef();
  return parts;
}

// Holds the objects met during a binding, so that containers loaded on the way are not destroyed
// between two steps. They are let go when the context is.
class BindContext final : public CountedUnknown<BindContext, IBindCtx> {
 public:
  BindContext() : CountedUnknown(oleLiveObjectCounter()) {}
  ~BindContext() override { ReleaseBoundObjects(); }

  void* findInterface(REFIID iid) {
    return IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IBindCtx) ? static_cast<IBindCtx*>(this) : nullptr;
  }

  HRESULT RegisterObjectBound(IUnknown* object) override {
    if (object == nullptr) return E_INVALIDARG;
    // One reference for each registration: an object registered twice is held twice and has to be
    // revoked twice.
    object->AddRef();
    bound_.push_back(object);
    return S_OK;
  }
  HRESULT RevokeObjectBound(IUnknown* object) override {
    for (auto at = bound_.begin(); at != bound_.end(); ++at) {
      if (*at != object) continue;
      (*at)->Release();
      bound_.erase(at);
      return S_OK;
    }
    return MK_E_NOTBOUND;
  }
  HRESULT ReleaseBoundObjects() override {
    std::vector<IUnknown*> bound;
    // The list is emptied before the first release, since an object being destroyed may call back
    // into this context while the loop runs.
    bound.swap(bound_);
    for (IUnknown* object : bound) object->Release();
    return S_OK;
  }
  HRESULT SetBindOptions(BIND_OPTS* options) override {
    if (options == nullptr) return E_INVALIDARG;
    options_ = *options;
    return S_OK;
  }
  HRESULT GetBindOptions(BIND_OPTS* options) override {
    if (options == nullptr) return E_INVALIDARG;
    *options = options_;
    return S_OK;
  }
  HRESULT GetRunningObjectTable(IRunningObjectTable** out) override { return ::GetRunningObjectTable(0, out); }
  HRESULT RegisterObjectParam(char*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetObjectParam(char*, IUnknown** out) override {
    if (out != nullptr) *out = nullptr;
    return E_FAIL;
  }
  HRESULT EnumObjectParam(IEnumString** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT RevokeObjectParam(char*) override { return E_FAIL; }

 private:
  static constexpr HRESULT MK_E_NOTBOUND = static_cast<HRESULT>(0x800401E9);
  std::vector<IUnknown*> bound_;
  BIND_OPTS options_{sizeof(BIND_OPTS), 0, STGM_READWRITE, 0};
};

// The task's one table; it lives as long as the process, and the last
// OleUninitialize empties it.
class RunningObjectTable final : public IRunningObjectTable {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IRunningObjectTable)
               ? static_cast<IRunningObjectTable*>(this)
               : nullptr;
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }
  // The table is a static object and is not destroyed by its users, so references are not counted.
  // Callers still release it as they would any interface.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT Register(DWORD, IUnknown* object, IMoniker* name, DWORD* cookie) override {
    if (object == nullptr || name == nullptr || cookie == nullptr) return E_INVALIDARG;
    *cookie = 0;
    // Looked up before the entry is added; afterwards the name would match itself every time.
    const bool already = find(name) != nullptr;
    object->AddRef();
    name->AddRef();
    // A name already present is added all the same, with its own cookie. If one name has cookies 1
    // and 2, lookups find the first, and revoking 1 brings the second to light.
    entries_.push_back(Entry{nextCookie_, object, name, FILETIME{}});
    *cookie = nextCookie_++;
    return already ? MK_S_MONIKERALREADYREGISTERED : S_OK;
  }
  HRESULT Revoke(DWORD cookie) override {
    for (auto at = entries_.begin(); at != entries_.end(); ++at) {
      if (at->cookie != cookie) continue;
      // The entry is copied and erased before its references go, because the last Release may
      // destroy an object that calls the table again, and that could invalidate the iterator.
      Entry gone = *at;
      entries_.erase(at);
      gone.object->Release();
      gone.name->Release();
      return S_OK;
    }
    return E_INVALIDARG;
  }
  HRESULT IsRunning(IMoniker* name) override { return find(name) != nullptr ? S_OK : S_FALSE; }
  HRESULT GetObject(IMoniker* name, IUnknown** out) override {
    if (out == nullptr) return E_INVALIDARG;
    const Entry* entry = find(name);
    *out = entry != nullptr ? entry->object : nullptr;
    if (*out == nullptr) return MK_E_UNAVAILABLE;
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT NoteChangeTime(DWORD cookie, FILETIME* time) override {
    for (Entry& entry : entries_) {
      if (entry.cookie != cookie) continue;
      if (time != nullptr) entry.changed = *time;
      return S_OK;
    }
    return E_INVALIDARG;
  }
  HRESULT GetTimeOfLastChange(IMoniker* name, FILETIME* time) override {
    const Entry* entry = find(name);
    if (entry == nullptr) return MK_E_UNAVAILABLE;
    if (time != nullptr) *time = entry->changed;
    return S_OK;
  }
  HRESULT EnumRunning(IEnumMoniker** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }

  // Starts again from the front each time instead of iterating, since releasing one object may
  // make it revoke others.
  void clear() {
    while (!entries_.empty()) Revoke(entries_.front().cookie);
  }

 private:
  static constexpr HRESULT MK_S_MONIKERALREADYREGISTERED = 0x000401E7;
  struct Entry {
    DWORD cookie;
    IUnknown* object;
    IMoniker* name;
    FILETIME changed;
  };
  const Entry* find(IMoniker* name) const {
    if (name == nullptr) return nullptr;
    // The first match wins. Names are compared by IsEqual and not by pointer, so a moniker made
    // anew from the same path finds an entry registered with another.
    for (const Entry& entry : entries_) {
      if (entry.name->IsEqual(name) == S_OK) return &entry;
    }
    return nullptr;
  }
  std::vector<Entry> entries_;
  // Starts at 1, so the 0 that Register puts in the cookie at first does not name an entry.
  DWORD nextCookie_ = 1;
};

RunningObjectTable& runningObjects() {
  static RunningObjectTable table;
  return table;
}

}  // namespace

const CLSID CLSID_FileMoniker = {0x00000303, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const CLSID CLSID_ItemMoniker = {0x00000304, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const CLSID CLSID_CompositeMoniker = {0x00000309, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

HRESULT CreateFileMoniker(const char* path, IMoniker** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (path == nullptr) return MK_E_SYNTAX;
  *out = new FileMoniker(path);
  return S_OK;
}

HRESULT CreateItemMoniker(const char* delimiter, const char* item, IMoniker** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  // The item text is required, while a null delimiter is taken as an empty one.
  if (item == nullptr) return MK_E_SYNTAX;
  *out = new ItemMoniker(delimiter != nullptr ? delimiter : "", item);
  return S_OK;
}

HRESULT CreateGenericComposite(IMoniker* left, IMoniker* right, IMoniker** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  // With one side missing, the other is returned itself with a reference, so callers may pass a
  // null left side; two missing sides are an error.
  if (left == nullptr || right == nullptr) {
    *out = left != nullptr ? left : right;
    if (*out == nullptr) return E_INVALIDARG;
    (*out)->AddRef();
    return S_OK;
  }
  // componentsOf adds a reference to each part, and the composite takes these over. The caller's
  // references to left and right are untouched and remain the caller's to release.
  std::vector<IMoniker*> parts = componentsOf(left);
  for (IMoniker* part : componentsOf(right)) parts.push_back(part);
  *out = new CompositeMoniker(std::move(parts));
  return S_OK;
}

HRESULT CreateBindCtx(DWORD reserved, IBindCtx** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  *out = new BindContext;
  return S_OK;
}

HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  *out = &runningObjects();
  return S_OK;
}

HRESULT BindMoniker(IMoniker* moniker, DWORD, REFIID iid, void** out) {
  if (moniker == nullptr || out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  IBindCtx* context = nullptr;
  HRESULT result = CreateBindCtx(0, &context);
  if (FAILED(result)) return result;
  result = moniker->BindToObject(context, nullptr, iid, out);
  // Lets go of everything registered during the binding. The result stays alive through the
  // reference returned in *out.
  context->Release();
  return result;
}

HRESULT MkParseDisplayName(IBindCtx* context, const char* name, ULONG* eaten, IMoniker** out) {
  if (eaten != nullptr) *eaten = 0;
  if (out == nullptr || name == nullptr || context == nullptr) return E_INVALIDARG;
  *out = nullptr;
  const std::string text = name;
  // The longest prefix ending before a "!" (or at the end) that is a file.
  std::size_t fileEnd = std::string::npos;
  // Tries the whole text, then shorter prefixes, so a "!" inside a file name is honoured if that
  // file exists. For "C:\a!b.doc!Sheet1" it tries all 17 characters, then the first 10; if that
  // file exists, "Sheet1" is left as an item. Stopping at 0 avoids both an empty name and a wrap
  // of end - 1.
  for (std::size_t end = text.size();; end = text.rfind('!', end - 1)) {
    if (end == std::string::npos || end == 0) break;
    // Just "not found" rules a prefix out. A file that exists but is no storage gives another
    // result and is accepted.
    if (StgIsStorageFile(text.substr(0, end).c_str()) != STG_E_FILENOTFOUND) {
      fileEnd = end;
      break;
    }
  }
  if (fileEnd == std::string::npos) return MK_E_SYNTAX;
  IMoniker* moniker = nullptr;
  HRESULT result = CreateFileMoniker(text.substr(0, fileEnd).c_str(), &moniker);
  if (FAILED(result)) return result;
  std::size_t at = fileEnd;
  while (at < text.size() && text[at] == '!') {
    const std::size_t next = text.find('!', at + 1);
    const std::string item = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    // An empty part ends the parse without an error. For "a.doc!" with an existing a.doc, eaten is
    // 5 of 6, so a caller has to compare it with the length to see that something was left over.
    if (item.empty()) break;
    IMoniker* itemMoniker = nullptr;
    IMoniker* joined = nullptr;
    result = CreateItemMoniker("!", item.c_str(), &itemMoniker);
    if (SUCCEEDED(result)) result = CreateGenericComposite(moniker, itemMoniker, &joined);
    if (itemMoniker != nullptr) itemMoniker->Release();
    // The composite holds its own references to the parts, so the shorter moniker is released,
    // also when joining failed and nothing else would free it.
    moniker->Release();
    if (FAILED(result)) return result;
    moniker = joined;
    at = next == std::string::npos ? text.size() : next;
  }
  *out = moniker;
  if (eaten != nullptr) *eaten = static_cast<ULONG>(at);
  return S_OK;
}

// Gives back the references the table holds on objects and names; the table itself remains usable
// and keeps counting its cookies on.
void oleClearRunningObjects() { runningObjects().clear(); }
