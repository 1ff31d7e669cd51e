// The default handler: an object of a class that cannot run here. Its
// presentation cache draws the pictures the object's storage holds; its
// storage is copied whole when the object is saved elsewhere, so that the
// native data survive; every call that would need the server answers why
// the class cannot run.
#include "platform/ole/advise_sinks.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/presentation_front.h"
#include "platform/ole/stream_bytes.h"
#include "platform/ole/task_allocator.h"

namespace {

// Stands in for an object whose class cannot run, answering from an inherited presentation cache
// and from the storage the container gave it. Data and drawing calls go straight to the cache,
// while calls that need a server return the one failure code chosen when the handler was made.
// InitNew or Load keeps the storage and hands it to the cache as well. A later Save to another
// storage copies the kept one first and then writes the class, the "\1Ole" stream and the cache
// over the copy.
constexpr char kOleStream[] = "\1Ole";
constexpr uint32_t kOleStreamVersion = 0x02000001;

// Holds one reference each on site_ and storage_ while they are not null. The cache is reached
// through cache_, cacheData_, cachePersist_ and view_, which are inherited.
class DefaultHandler final : public CountedUnknown<DefaultHandler, IOleObject, IDataObject, PresentationFront,
                                                   IPersistStorage, IRunnableObject> {
 public:
  DefaultHandler(REFCLSID classId, HRESULT cannotRun)
      : CountedUnknown(oleLiveObjectCounter()), classId_(classId), cannotRun_(cannotRun) {}
  ~DefaultHandler() override {
    if (site_ != nullptr) site_->Release();
    if (storage_ != nullptr) storage_->Release();
  }

  // CountedUnknown's QueryInterface asks here which base pointer serves an interface id; null
  // means the interface is not offered. IUnknown goes through the IOleObject base every time,
  // because COM compares IUnknown pointers to tell whether two interfaces belong to the same
  // object.
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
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
  // With no server to shut down, closing only notifies the sinks taken by Advise, and the save
  // option is ignored. The site, the storage and the cache stay as they are.
  HRESULT Close(DWORD) override {
    sinks_.each([](IAdviseSink* sink) { sink->OnClose(); });
    return S_OK;
  }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return S_OK; }
  // The handler keeps no moniker of its own, so the container's site must supply it. Without a
  // site the answer is E_UNEXPECTED, with *out already null.
  HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (site_ == nullptr) return E_UNEXPECTED;
    return site_->GetMoniker(assign, which, out);
  }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return cannotRun(); }
  HRESULT GetClipboardData(DWORD, IDataObject** out) override {
    if (out != nullptr) *out = nullptr;
    return cannotRun();
  }
  HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override { return cannotRun(); }
  // OLE_S_USEREG is a success code that tells the caller to read the verbs from the registry, so
  // *out is null even though the call did not fail.
  HRESULT EnumVerbs(IEnumOLEVERB** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_S_USEREG;
  }
  HRESULT Update() override { return cannotRun(); }
  HRESULT IsUpToDate() override { return OLE_E_NOTRUNNING; }
  HRESULT GetUserClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = classId_;
    return S_OK;
  }
  HRESULT GetUserType(DWORD form, char** out) override { return OleRegGetUserType(classId_, form, out); }
  HRESULT SetExtent(DWORD, SIZEL*) override { return OLE_E_NOTRUNNING; }
  // The view's GetExtent stays callable beside the object's own.
  using PresentationFront::GetExtent;
  // The size comes from the cached picture: -1 asks for the whole picture rather than one page or
  // band, and the null stands for no particular target device.
  HRESULT GetExtent(DWORD aspect, SIZEL* size) override { return view_->GetExtent(aspect, -1, nullptr, size); }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override { return sinks_.add(sink, connection); }
  HRESULT Unadvise(DWORD connection) override { return sinks_.remove(connection); }
  HRESULT EnumAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override {
    const HRESULT result = OleRegGetMiscStatus(classId_, aspect, status);
    // A class missing from the registry is an expected case for this handler, so it is not
    // reported as an error; *status is then whatever OleRegGetMiscStatus left there. Other
    // failures pass through.
    return result == REGDB_E_CLASSNOTREG ? S_OK : result;
  }
  HRESULT SetColorScheme(LOGPALETTE*) override { return OLE_E_NOTRUNNING; }

  // IDataObject, from the cache
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override { return cacheData_->GetData(format, medium); }
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
    return cacheData_->GetDataHere(format, medium);
  }
  HRESULT QueryGetData(FORMATETC* format) override { return cacheData_->QueryGetData(format); }
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override {
    return cacheData_->GetCanonicalFormatEtc(format, canonical);
  }
  // IDataObject::SetData and IOleCache::SetData alike.
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    return cache_->SetData(format, medium, release);
  }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    return cacheData_->EnumFormatEtc(direction, out);
  }
  // These connections belong to the cache and are numbered by it, whereas those of Advise live in
  // sinks_. A connection must therefore go back through DUnadvise, not Unadvise.
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override {
    return cacheData_->DAdvise(format, advf, sink, connection);
  }
  HRESULT DUnadvise(DWORD connection) override { return cacheData_->DUnadvise(connection); }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override { return cacheData_->EnumDAdvise(out); }

  // IPersistStorage
  HRESULT GetClassID(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT IsDirty() override { return cachePersist_->IsDirty(); }
  HRESULT InitNew(IStorage* storage) override {
    keepStorage(storage);
    return cachePersist_->InitNew(storage);
  }
  // The storage is kept before the cache reads it, and stays kept if that read fails, so a later
  // Save elsewhere can still copy the native data.
  HRESULT Load(IStorage* storage) override {
    keepStorage(storage);
    return cachePersist_->Load(storage);
  }
  // Saving elsewhere copies the object's storage first: its native data are
  // the server's, which the handler cannot write itself.
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override {
    if (storage == nullptr) return E_INVALIDARG;
    // Copying is needed only when the target differs from the kept storage. For example, Save(B,
    // FALSE) with A kept copies A to B, while Save(A, TRUE) skips the copy because the native data
    // are already there.
    if (!sameAsLoad && storage_ != nullptr && storage_ != storage) {
      const HRESULT copied = storage_->CopyTo(0, nullptr, nullptr, storage);
      if (FAILED(copied)) return copied;
    }
    // These writes must follow the copy, since CopyTo replaces streams of the same name and would
    // put the old class, "\1Ole" stream and pictures back over the new ones. The first failure
    // ends the chain and is returned, leaving what was written before it in place.
    HRESULT result = WriteClassStg(storage, classId_);
    if (SUCCEEDED(result)) result = writeOleStream(storage);
    if (SUCCEEDED(result)) result = cachePersist_->Save(storage, sameAsLoad);
    return result;
  }
  // A null storage means that the object goes on with the one it has. Otherwise the new storage
  // becomes the source that later saves copy from.
  HRESULT SaveCompleted(IStorage* storage) override {
    if (storage != nullptr) keepStorage(storage);
    return cachePersist_->SaveCompleted(storage);
  }
  // The container needs every reference on the storage gone, so both the handler and the cache let
  // go. Until InitNew, Load or SaveCompleted supplies another, storage_ is null and Save has
  // nothing to copy.
  HRESULT HandsOffStorage() override {
    if (storage_ != nullptr) storage_->Release();
    storage_ = nullptr;
    return cachePersist_->HandsOffStorage();
  }

  // IRunnableObject: the class never runs here.
  HRESULT GetRunningClass(CLSID* classId) override { return GetUserClassID(classId); }
  // Run and LockRunning give the stored reason, in keeping with IsRunning, which answers FALSE for
  // the handler's whole life.
  HRESULT Run(IBindCtx*) override { return cannotRun(); }
  BOOL IsRunning() override { return FALSE; }
  HRESULT LockRunning(BOOL, BOOL) override { return cannotRun(); }
  HRESULT SetContainedObject(BOOL) override { return S_OK; }

 private:
  HRESULT cannotRun() const { return cannotRun_; }

  void keepStorage(IStorage* storage) {
    holdReference(storage_, storage);
  }

  // The embedded object's "\1Ole" stream: version, flags 0 (embedded), no
  // update option, no moniker.
  static HRESULT writeOleStream(IStorage* storage) {
    ByteWriter writer;
    writer.u32(kOleStreamVersion);
    // Four zero words follow the version word, which makes the stream 5 * 4 = 20 bytes long.
    for (int field = 0; field < 4; ++field) writer.u32(0);
    return storageWriteStream(storage, kOleStream, writer.bytes);
  }

  CLSID classId_;
  HRESULT cannotRun_;  // why the class cannot run: refused for content from outside, or not here
  IOleClientSite* site_ = nullptr;
  // The storage last given by InitNew, Load or SaveCompleted, and the only place from which the
  // handler can get the server's native data. Null before the first of these and after
  // HandsOffStorage.
  IStorage* storage_ = nullptr;
  AdviseSinks sinks_;
};

}  // namespace

HRESULT OleCreateDefaultHandler(REFCLSID classId, IUnknown* outer, REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  // The reason is settled once, here: E_ACCESSDENIED if outside content is refused at this moment,
  // otherwise REGDB_E_CLASSNOTREG. A later change of that setting does not alter an existing
  // handler.
  auto* handler = new DefaultHandler(classId, oleOutsideContentRefused() ? E_ACCESSDENIED : REGDB_E_CLASSNOTREG);
  const HRESULT result = handler->QueryInterface(iid, out);
  // Gives up the reference held since creation. After a successful query the caller's reference
  // keeps the handler alive; after a failed one this release destroys it, and *out stays null.
  static_cast<IOleObject*>(handler)->Release();
  return result;
}
