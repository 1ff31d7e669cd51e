// Linked objects: an object that names its source with a moniker instead of
// holding it. It binds the source when asked (or to run a verb), takes the
// source's pictures into its presentation cache on update, hands out the
// source's data while bound and its cached pictures otherwise, and stores
// itself as its source's class, the "\1Ole" stream marked as a link and the
// source's display name in "\3LinkSource".
#include <string>
#include <vector>

#include "platform/ole/advise_sinks.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/link_object.h"
#include "platform/ole/monikers.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/presentation_front.h"
#include "platform/ole/stream_bytes.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

// Keeps a link between an unbound and a bound state. While unbound, a moniker, a class id and the
// presentation cache answer for the source; BindToSource fills bound_, and from then on data
// requests and verbs go to the source itself until UnbindSource. Update binds and refills the
// cache, so pictures outlive the binding. Save and Load turn the moniker into a display name and
// back through monikerOfDisplayName, and OleCreateLink runs the whole sequence once for a new
// link: bind, read the class, add a cache entry, update, attach storage and site.
constexpr char kOleStream[] = "\1Ole";
constexpr char kLinkStream[] = "\3LinkSource";
constexpr uint32_t kOleStreamVersion = 0x02000001;
// Bit of the second word in the "\1Ole" stream. Save writes it and oleStorageHoldsLink tests it.
constexpr uint32_t kLinkFlag = 1;

// A moniker for a display name without asking whether its file exists: the
// file up to the first "!", an item for each "!part" after it.
HRESULT monikerOfDisplayName(const std::string& name, IMoniker** out) {
  *out = nullptr;
  // With "a!b!c" the file is "a" and `at` starts at 1. The first round finds the next "!" at 3 and
  // takes "b", the second finds none and takes "c", and `at` becomes npos, which ends the loop. A
  // name without "!" gives npos here, so substr takes all of it and the loop is skipped.
  const std::size_t bang = name.find('!');
  HRESULT result = CreateFileMoniker(name.substr(0, bang).c_str(), out);
  std::size_t at = bang;
  while (SUCCEEDED(result) && at != std::string::npos) {
    const std::size_t next = name.find('!', at + 1);
    const std::string item = name.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    IMoniker* itemMoniker = nullptr;
    IMoniker* joined = nullptr;
    result = CreateItemMoniker("!", item.c_str(), &itemMoniker);
    if (SUCCEEDED(result)) result = CreateGenericComposite(*out, itemMoniker, &joined);
    // A composite holds its own references to its parts, so both inputs are released and the
    // joined moniker takes their place. After a failure `joined` is null, which leaves the caller
    // with a null pointer and the error.
    if (itemMoniker != nullptr) itemMoniker->Release();
    (*out)->Release();
    *out = joined;
    at = next;
  }
  return result;
}

// The cache side (cache_, cacheData_, cachePersist_, view_) comes from PresentationFront; this
// class adds the moniker, the binding and the client site. moniker_ and bound_ each own one
// reference when not null, and being bound means exactly that bound_ is not null.
class LinkObject final : public CountedUnknown<LinkObject, IOleObject, IOleLink, IDataObject, PresentationFront,
                                               IPersistStorage, IRunnableObject> {
 public:
  LinkObject() : CountedUnknown(oleLiveObjectCounter()) {}
  // The binding is dropped first, then the site and the moniker; each pointer may be null, as an
  // empty link has none of them.
  ~LinkObject() override {
    UnbindSource();
    if (site_ != nullptr) site_->Release();
    if (moniker_ != nullptr) moniker_->Release();
  }

  // Returns the base subobject that matches the id, since each interface has its own vtable
  // pointer. IUnknown is answered through IOleObject every time, because COM compares IUnknown
  // pointers to decide whether two interfaces belong to one object.
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualGUID(iid, IID_IOleLink)) return static_cast<IOleLink*>(this);
    if (IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    if (IsEqualGUID(iid, IID_IViewObject) || IsEqualGUID(iid, IID_IViewObject2)) {
      return static_cast<IViewObject2*>(this);
    }
    if (IsEqualGUID(iid, IID_IPersist) || IsEqualGUID(iid, IID_IPersistStorage)) {
      return static_cast<IPersistStorage*>(this);
    }
    if (IsEqualGUID(iid, IID_IOleCache)) return static_cast<IOleCache*>(this);
    if (IsEqualGUID(iid, IID_IRunnableObject)) return static_cast<IRunnableObject*>(this);
    return nullptr;
  }

  // IOleLink
  HRESULT SetUpdateOptions(DWORD options) override {
    // Any other value is refused, so updateOptions_ holds one of these two; Load applies the same
    // test to a stored value.
    if (options != OLEUPDATE_ALWAYS && options != OLEUPDATE_ONCALL) return E_INVALIDARG;
    updateOptions_ = options;
    return S_OK;
  }
  HRESULT GetUpdateOptions(DWORD* options) override {
    if (options == nullptr) return E_INVALIDARG;
    *options = updateOptions_;
    return S_OK;
  }
  HRESULT SetSourceMoniker(IMoniker* moniker, REFCLSID classId) override {
    if (moniker == nullptr) return E_INVALIDARG;
    // A bound object belongs to the old moniker. Left in place, it would keep answering for the
    // new source, because BindToSource returns at once while something is bound.
    UnbindSource();
    // The new moniker is referenced before the old one is released, so that passing the moniker
    // already held cannot destroy it in between.
    moniker->AddRef();
    if (moniker_ != nullptr) moniker_->Release();
    moniker_ = moniker;
    classId_ = classId;
    return S_OK;
  }
  HRESULT GetSourceMoniker(IMoniker** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = moniker_;
    // The out pointer has already been set to null here, so the caller never sees a stale pointer
    // with the error.
    if (moniker_ == nullptr) return MK_E_UNAVAILABLE;
    moniker_->AddRef();
    return S_OK;
  }
  HRESULT SetSourceDisplayName(const char* name) override {
    if (name == nullptr) return E_INVALIDARG;
    IMoniker* moniker = nullptr;
    const HRESULT result = monikerOfDisplayName(name, &moniker);
    if (FAILED(result)) return result;
    // Changes the name but keeps the present class id, as nothing is bound here to ask for
    // another. SetSourceMoniker takes its own reference, so the local one is released after it.
    SetSourceMoniker(moniker, classId_);
    moniker->Release();
    return S_OK;
  }
  HRESULT GetSourceDisplayName(char** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (moniker_ == nullptr) return MK_E_UNAVAILABLE;
    // The text comes from the moniker as a task allocator block that the caller frees, as Save
    // does.
    return moniker_->GetDisplayName(nullptr, nullptr, out);
  }
  // Binds the source; OLE_E_CANT_BINDTOSOURCE when it cannot be bound.
  HRESULT BindToSource(DWORD, IBindCtx* context) override {
    // A second bind is a no-op that keeps the present object, so callers such as Update and DoVerb
    // may call this without checking first. To bind afresh, UnbindSource has to come before it.
    if (bound_ != nullptr) return S_OK;
    if (moniker_ == nullptr) return OLE_E_CANT_BINDTOSOURCE;
    IBindCtx* own = nullptr;
    // A bind context is needed by the monikers, which refuse a null one. One made here lives just
    // for this call; the caller's is used but not released.
    if (context == nullptr && FAILED(CreateBindCtx(0, &own))) return E_OUTOFMEMORY;
    const HRESULT result = moniker_->BindToObject(context != nullptr ? context : own, nullptr, IID_IUnknown,
                                                  reinterpret_cast<void**>(&bound_));
    // Releasing the context lets go of the objects registered in it during binding. The source
    // stays alive through the reference in bound_.
    if (own != nullptr) own->Release();
    if (FAILED(result)) {
      // The methods of this class take a non-null bound_ as proof of a binding, so it is cleared
      // whatever the moniker left there. The moniker's own error is replaced by the one code
      // callers test for.
      bound_ = nullptr;
      return OLE_E_CANT_BINDTOSOURCE;
    }
    return S_OK;
  }
  HRESULT BindIfRunning() override {
    if (moniker_ == nullptr) return OLE_E_CANT_BINDTOSOURCE;
    // Compared with S_OK and not with SUCCEEDED, because "not running" is S_FALSE, which is a
    // success code. A source that is not running is left alone and reported as S_FALSE.
    return moniker_->IsRunning(nullptr, nullptr, nullptr) == S_OK ? BindToSource(0, nullptr) : S_FALSE;
  }
  HRESULT GetBoundSource(IUnknown** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = bound_;
    if (bound_ == nullptr) return E_FAIL;
    bound_->AddRef();
    return S_OK;
  }
  HRESULT UnbindSource() override {
    if (bound_ != nullptr) bound_->Release();
    bound_ = nullptr;
    return S_OK;
  }
  // Binds the source and takes its pictures into the cache.
  HRESULT Update(IBindCtx* context) override {
    HRESULT result = BindToSource(0, context);
    if (FAILED(result)) return result;
    IDataObject* data = nullptr;
    // A source without IDataObject has no pictures to give. That is no error: the cache keeps what
    // it has and the link stays bound, so Update still succeeds.
    if (SUCCEEDED(bound_->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) {
      cache_->InitCache(data);
      data->Release();
    }
    return S_OK;
  }

  // IOleObject
  HRESULT SetClientSite(IOleClientSite* site) override {
    holdReference(site_, site);
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = site_;
    if (site_ != nullptr) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(const char*, const char*) override { return S_OK; }
  HRESULT Close(DWORD) override {
    // The source is let go before the sinks hear of the closing, so a sink that asks the link for
    // data at that point gets the cached pictures.
    UnbindSource();
    sinks_.each([](IAdviseSink* sink) { sink->OnClose(); });
    return S_OK;
  }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return S_OK; }
  HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    // A link knows no moniker for itself; its site does. Without a site the call fails with the
    // out pointer null.
    return site_ != nullptr ? site_->GetMoniker(assign, which, out) : E_UNEXPECTED;
  }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  // A verb binds the source and runs there, when the source is an object.
  HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent,
                 const RECT* position) override {
    const HRESULT result = BindToSource(0, nullptr);
    if (FAILED(result)) return result;
    IOleObject* object = nullptr;
    // A source that is no IOleObject has no verbs to run. Binding it was the whole effect, and
    // S_OK is returned.
    if (FAILED(bound_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) return S_OK;
    const HRESULT answer = object->DoVerb(verb, message, site, index, parent, position);
    object->Release();
    return answer;
  }
  HRESULT EnumVerbs(IEnumOLEVERB** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_S_USEREG;
  }
  HRESULT Update() override { return Update(nullptr); }
  // Being bound is what counts as up to date here; no change times are compared.
  HRESULT IsUpToDate() override { return bound_ != nullptr ? S_OK : S_FALSE; }
  // Answers with the class of the source, not with one of the link's own. GetClassID and
  // GetRunningClass pass through here, so they give the same id.
  HRESULT GetUserClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = classId_;
    return S_OK;
  }
  HRESULT GetUserType(DWORD form, char** out) override { return OleRegGetUserType(classId_, form, out); }
  HRESULT SetExtent(DWORD, SIZEL*) override { return E_FAIL; }
  // The view's GetExtent stays callable beside the object's own.
  using PresentationFront::GetExtent;
  // The size comes from the cached view, so it can be asked for without binding the source. Index
  // -1 stands for the whole object, and no target device is named.
  HRESULT GetExtent(DWORD aspect, SIZEL* size) override { return view_->GetExtent(aspect, -1, nullptr, size); }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override { return sinks_.add(sink, connection); }
  HRESULT Unadvise(DWORD connection) override { return sinks_.remove(connection); }
  HRESULT EnumAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override {
    if (status == nullptr) return E_INVALIDARG;
    // A class without a registered status counts as having no bits set, and the link bit is added
    // either way, so the call succeeds for an unregistered source too.
    if (FAILED(OleRegGetMiscStatus(classId_, aspect, status))) *status = 0;
    *status |= OLEMISC_ISLINKOBJECT;
    return S_OK;
  }
  HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IDataObject: the source's data while bound, the cache's otherwise.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    // source() hands over a reference whichever object it picks, so each of these calls releases
    // it once, on success and on failure alike.
    IDataObject* data = source();
    const HRESULT result = data->GetData(format, medium);
    data->Release();
    return result;
  }
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
    IDataObject* data = source();
    const HRESULT result = data->GetDataHere(format, medium);
    data->Release();
    return result;
  }
  HRESULT QueryGetData(FORMATETC* format) override {
    IDataObject* data = source();
    const HRESULT result = data->QueryGetData(format);
    data->Release();
    return result;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  // IDataObject::SetData and IOleCache::SetData alike: into the cache.
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    return cache_->SetData(format, medium, release);
  }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    IDataObject* data = source();
    const HRESULT result = data->EnumFormatEtc(direction, out);
    data->Release();
    return result;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) override {
    // The connection is set to zero so that a caller ignoring the error does not keep an undefined
    // number.
    if (connection != nullptr) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

  // IPersistStorage
  HRESULT GetClassID(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT IsDirty() override { return cachePersist_->IsDirty(); }
  HRESULT InitNew(IStorage* storage) override { return cachePersist_->InitNew(storage); }
  HRESULT Load(IStorage* storage) override {
    std::vector<uint8_t> bytes;
    // The link stream is required and is read before anything in the object changes, so a storage
    // without it leaves the link as it was.
    HRESULT result = storageReadStream(storage, kLinkStream, &bytes);
    if (FAILED(result)) return result;
    ByteReader reader{bytes};
    const CLSID classId = reader.guid();
    const std::string name = reader.lengthPrefixedText();
    // Both fields are read first and the failure is checked once. An empty name is refused as
    // well, since no moniker could be made from it that names a source.
    if (reader.failed || name.empty()) return STG_E_DOCFILECORRUPT;
    IMoniker* moniker = nullptr;
    result = monikerOfDisplayName(name, &moniker);
    if (FAILED(result)) return result;
    // Sets moniker and class together and drops any earlier binding. The source is not bound on
    // load; the cache answers until someone binds it.
    SetSourceMoniker(moniker, classId);
    moniker->Release();
    std::vector<uint8_t> ole;
    // The "\1Ole" stream is optional here: if it is missing, too short or holds another value, the
    // update option keeps its present setting.
    if (SUCCEEDED(storageReadStream(storage, kOleStream, &ole))) {
      ByteReader header{ole};
      // Skips the version and the flags to reach the third word, in the order Save writes them.
      header.u32();
      header.u32();
      const uint32_t options = header.u32();
      if (!header.failed && (options == OLEUPDATE_ALWAYS || options == OLEUPDATE_ONCALL)) updateOptions_ = options;
    }
    return cachePersist_->Load(storage);
  }
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override {
    if (storage == nullptr) return E_INVALIDARG;
    char* name = nullptr;
    HRESULT result = GetSourceDisplayName(&name);
    // A link without a moniker has no name to store, so the save ends here with MK_E_UNAVAILABLE
    // before anything is written to the storage.
    if (FAILED(result)) return result;
    ByteWriter link;
    link.guid(classId_);
    link.lengthPrefixedText(name);
    taskAllocatorFree(name);
    ByteWriter ole;
    ole.u32(kOleStreamVersion);
    ole.u32(kLinkFlag);
    // The third of five 32-bit words, 20 bytes in all. Load reads as far as this one, so moving it
    // would change the stored option it finds.
    ole.u32(updateOptions_);
    ole.u32(0);
    ole.u32(0);
    // The storage is marked with the class of the source, so the class alone does not tell a link
    // from an embedded object; the flag in "\1Ole" does. The steps stop at the first failure, and
    // the cache is saved last.
    result = WriteClassStg(storage, classId_);
    if (SUCCEEDED(result)) result = storageWriteStream(storage, kOleStream, ole.bytes);
    if (SUCCEEDED(result)) result = storageWriteStream(storage, kLinkStream, link.bytes);
    if (SUCCEEDED(result)) result = cachePersist_->Save(storage, sameAsLoad);
    return result;
  }
  HRESULT SaveCompleted(IStorage* storage) override { return cachePersist_->SaveCompleted(storage); }
  HRESULT HandsOffStorage() override { return cachePersist_->HandsOffStorage(); }

  // IRunnableObject: running a link is binding its source.
  HRESULT GetRunningClass(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT Run(IBindCtx* context) override { return BindToSource(0, context); }
  BOOL IsRunning() override { return bound_ != nullptr; }
  // Reports whether the source is bound but takes no lock: UnbindSource still lets it go
  // afterwards.
  HRESULT LockRunning(BOOL, BOOL) override { return bound_ != nullptr ? S_OK : OLE_E_NOTRUNNING; }
  HRESULT SetContainedObject(BOOL) override { return S_OK; }

 private:
  // The data object that answers now, with a reference.
  IDataObject* source() {
    IDataObject* data = nullptr;
    // A bound source that lacks IDataObject falls through to the cache, just as an unbound one
    // does.
    if (bound_ != nullptr && SUCCEEDED(bound_->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) {
      return data;
    }
    cacheData_->AddRef();
    return cacheData_;
  }

  // Class of the source, null until SetSourceMoniker or Load sets it. It is written as the
  // storage's class.
  CLSID classId_ = CLSID_NULL;
  IMoniker* moniker_ = nullptr;
  IUnknown* bound_ = nullptr;
  // Kept, answered and saved; no method of this class starts an update because of it.
  DWORD updateOptions_ = OLEUPDATE_ALWAYS;
  IOleClientSite* site_ = nullptr;
  AdviseSinks sinks_;
};

}  // namespace

bool oleStorageHoldsLink(IStorage* storage) {
  std::vector<uint8_t> ole;
  // A missing stream or one shorter than two words means no link, as does a cleared bit. Other
  // bits in the flags are ignored, so 3 marks a link and 2 does not.
  if (FAILED(storageReadStream(storage, kOleStream, &ole))) return false;
  ByteReader reader{ole};
  reader.u32();
  const uint32_t flags = reader.u32();
  return !reader.failed && (flags & kLinkFlag) != 0;
}

HRESULT oleCreateLinkObject(REFIID iid, void** out) {
  // The new object starts with one reference. QueryInterface adds the caller's, and the Release
  // below drops the first, which also destroys the object when the interface is not supported. The
  // cast picks one of the several bases that have a Release.
  auto* link = new LinkObject;
  const HRESULT result = link->QueryInterface(iid, out);
  static_cast<IOleObject*>(link)->Release();
  return result;
}

HRESULT OleCreateLink(IMoniker* source, REFIID iid, DWORD renderOption, FORMATETC* format, IOleClientSite* site,
                      IStorage* storage, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (source == nullptr) return E_INVALIDARG;
  IOleLink* link = nullptr;
  HRESULT result = oleCreateLinkObject(IID_IOleLink, reinterpret_cast<void**>(&link));
  if (FAILED(result)) return result;
  IBindCtx* context = nullptr;
  result = CreateBindCtx(0, &context);
  IUnknown* bound = nullptr;
  if (SUCCEEDED(result)) {
    // This first binding serves to learn the class of the source; the link does its own in Update,
    // with the same context.
    result = source->BindToObject(context, nullptr, IID_IUnknown, reinterpret_cast<void**>(&bound));
    if (FAILED(result)) result = OLE_E_CANT_BINDTOSOURCE;
  }
  // Stays null when the source has no IPersist, and the link is then created with a null class
  // instead of failing.
  CLSID classId = CLSID_NULL;
  if (SUCCEEDED(result)) {
    IPersist* persist = nullptr;
    if (SUCCEEDED(bound->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)))) {
      persist->GetClassID(&classId);
      persist->Release();
    }
    bound->Release();
    result = link->SetSourceMoniker(source, classId);
  }
  if (SUCCEEDED(result) && (renderOption == OLERENDER_DRAW || renderOption == OLERENDER_FORMAT)) {
    // The entry used when the caller names no format: the content aspect of the whole object
    // (index -1) as a metafile picture.
    FORMATETC drawing{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    IOleCache* cache = nullptr;
    link->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    DWORD connection = 0;
    // The entry has to exist before Update below, which fills the cache from the source. Other
    // render options skip this step, and the link starts without an entry of its own.
    cache->Cache(format != nullptr ? format : &drawing, ADVF_PRIMEFIRST, &connection);
    cache->Release();
  }
  if (SUCCEEDED(result)) result = link->Update(context);
  // Released on every path, but not before Update has used it, as it holds what the bindings
  // registered.
  if (context != nullptr) context->Release();
  if (SUCCEEDED(result) && storage != nullptr) {
    IPersistStorage* persist = nullptr;
    link->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
    result = persist->InitNew(storage);
    persist->Release();
  }
  if (SUCCEEDED(result) && site != nullptr) {
    IOleObject* object = nullptr;
    link->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
    result = object->SetClientSite(site);
    object->Release();
  }
  if (SUCCEEDED(result)) result = link->QueryInterface(iid, out);
  // Drops the creating reference. After success the caller's interface keeps the link alive; after
  // a failure this destroys it together with its moniker and binding, and the out pointer stays
  // null.
  link->Release();
  return result;
}

HRESULT OleCreateLinkToFile(const char* fileName, REFIID iid, DWORD renderOption, FORMATETC* format,
                            IOleClientSite* site, IStorage* storage, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  IMoniker* moniker = nullptr;
  // A null file name ends here with MK_E_SYNTAX.
  HRESULT result = CreateFileMoniker(fileName, &moniker);
  if (FAILED(result)) return result;
  result = OleCreateLink(moniker, iid, renderOption, format, site, storage, out);
  // The link holds its own reference to the moniker, so this one is no longer needed, whether or
  // not the link was made.
  moniker->Release();
  return result;
}
