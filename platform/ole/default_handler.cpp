// The default handler: an object of a class that cannot run here. Its
// presentation cache draws the pictures the object's storage holds; its
// storage is copied whole when the object is saved elsewhere, so that the
// native data survive; every call that would need the server answers why
// the class cannot run.
#include <string>
#include <vector>

#include "platform/ole/counted_unknown.h"
#include "platform/ole/data_cache.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/stream_bytes.h"
#include "platform/ole/task_allocator.h"

namespace {

constexpr char kOleStream[] = "\1Ole";
constexpr uint32_t kOleStreamVersion = 0x02000001;

class DefaultHandler final : public CountedUnknown<DefaultHandler, IOleObject, IDataObject, IViewObject2,
                                                   IPersistStorage, IOleCache, IRunnableObject> {
 public:
  DefaultHandler(REFCLSID classId, IUnknown* cache, HRESULT cannotRun)
      : CountedUnknown(oleLiveObjectCounter()), classId_(classId), cannotRun_(cannotRun) {
    cache->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache_));
    cache->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data_));
    cache->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view_));
    cache->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist_));
  }
  ~DefaultHandler() override {
    dropSinks();
    if (site_ != nullptr) site_->Release();
    if (storage_ != nullptr) storage_->Release();
    cache_->Release();
    data_->Release();
    view_->Release();
    persist_->Release();
  }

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
    if (site != nullptr) site->AddRef();
    if (site_ != nullptr) site_->Release();
    site_ = site;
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
    for (const auto& sink : sinks_) sink.second->OnClose();
    return S_OK;
  }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return S_OK; }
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
  HRESULT GetExtent(DWORD aspect, SIZEL* size) override { return view_->GetExtent(aspect, -1, nullptr, size); }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override {
    if (sink == nullptr || connection == nullptr) return E_INVALIDARG;
    sink->AddRef();
    *connection = nextConnection_++;
    sinks_.emplace_back(*connection, sink);
    return S_OK;
  }
  HRESULT Unadvise(DWORD connection) override {
    for (auto at = sinks_.begin(); at != sinks_.end(); ++at) {
      if (at->first != connection) continue;
      at->second->Release();
      sinks_.erase(at);
      return S_OK;
    }
    return OLE_E_NOCONNECTION;
  }
  HRESULT EnumAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override {
    const HRESULT result = OleRegGetMiscStatus(classId_, aspect, status);
    return result == REGDB_E_CLASSNOTREG ? S_OK : result;
  }
  HRESULT SetColorScheme(LOGPALETTE*) override { return OLE_E_NOTRUNNING; }

  // IDataObject, from the cache
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override { return data_->GetData(format, medium); }
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override { return data_->GetDataHere(format, medium); }
  HRESULT QueryGetData(FORMATETC* format) override { return data_->QueryGetData(format); }
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override {
    return data_->GetCanonicalFormatEtc(format, canonical);
  }
  // IDataObject::SetData and IOleCache::SetData alike.
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    return cache_->SetData(format, medium, release);
  }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    return data_->EnumFormatEtc(direction, out);
  }
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override {
    return data_->DAdvise(format, advf, sink, connection);
  }
  HRESULT DUnadvise(DWORD connection) override { return data_->DUnadvise(connection); }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override { return data_->EnumDAdvise(out); }

  // IViewObject2, from the cache
  HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo, HDC hdc,
               const RECTL* bounds, const RECTL* metafileBounds, ViewContinueFunction carryOn,
               DWORD argument) override {
    return view_->Draw(aspect, index, aspectInfo, device, targetInfo, hdc, bounds, metafileBounds, carryOn, argument);
  }
  HRESULT GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                      LOGPALETTE** colors) override {
    return view_->GetColorSet(aspect, index, aspectInfo, device, targetInfo, colors);
  }
  HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override {
    return view_->Freeze(aspect, index, aspectInfo, freeze);
  }
  HRESULT Unfreeze(DWORD freeze) override { return view_->Unfreeze(freeze); }
  HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) override {
    return view_->SetAdvise(aspects, advf, sink);
  }
  HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) override {
    return view_->GetAdvise(aspects, advf, sink);
  }
  HRESULT GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, SIZEL* size) override {
    return view_->GetExtent(aspect, index, device, size);
  }

  // IPersistStorage
  HRESULT GetClassID(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT IsDirty() override { return persist_->IsDirty(); }
  HRESULT InitNew(IStorage* storage) override {
    keepStorage(storage);
    return persist_->InitNew(storage);
  }
  HRESULT Load(IStorage* storage) override {
    keepStorage(storage);
    return persist_->Load(storage);
  }
  // Saving elsewhere copies the object's storage first: its native data are
  // the server's, which the handler cannot write itself.
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override {
    if (storage == nullptr) return E_INVALIDARG;
    if (!sameAsLoad && storage_ != nullptr && storage_ != storage) {
      const HRESULT copied = storage_->CopyTo(0, nullptr, nullptr, storage);
      if (FAILED(copied)) return copied;
    }
    HRESULT result = WriteClassStg(storage, classId_);
    if (SUCCEEDED(result)) result = writeOleStream(storage);
    if (SUCCEEDED(result)) result = persist_->Save(storage, sameAsLoad);
    return result;
  }
  HRESULT SaveCompleted(IStorage* storage) override {
    if (storage != nullptr) keepStorage(storage);
    return persist_->SaveCompleted(storage);
  }
  HRESULT HandsOffStorage() override {
    if (storage_ != nullptr) storage_->Release();
    storage_ = nullptr;
    return persist_->HandsOffStorage();
  }

  // IOleCache
  HRESULT Cache(FORMATETC* format, DWORD advf, DWORD* connection) override {
    return cache_->Cache(format, advf, connection);
  }
  HRESULT Uncache(DWORD connection) override { return cache_->Uncache(connection); }
  HRESULT EnumCache(IEnumSTATDATA** out) override { return cache_->EnumCache(out); }
  HRESULT InitCache(IDataObject* data) override { return cache_->InitCache(data); }

  // IRunnableObject: the class never runs here.
  HRESULT GetRunningClass(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT Run(IBindCtx*) override { return cannotRun(); }
  BOOL IsRunning() override { return FALSE; }
  HRESULT LockRunning(BOOL, BOOL) override { return cannotRun(); }
  HRESULT SetContainedObject(BOOL) override { return S_OK; }

 private:
  HRESULT cannotRun() const { return cannotRun_; }

  void keepStorage(IStorage* storage) {
    if (storage != nullptr) storage->AddRef();
    if (storage_ != nullptr) storage_->Release();
    storage_ = storage;
  }

  void dropSinks() {
    for (const auto& sink : sinks_) sink.second->Release();
    sinks_.clear();
  }

  // The embedded object's "\1Ole" stream: version, flags 0 (embedded), no
  // update option, no moniker.
  static HRESULT writeOleStream(IStorage* storage) {
    ByteWriter writer;
    writer.u32(kOleStreamVersion);
    for (int field = 0; field < 4; ++field) writer.u32(0);
    return storageWriteStream(storage, kOleStream, writer.bytes);
  }

  CLSID classId_;
  HRESULT cannotRun_;  // why the class cannot run: refused for content from outside, or not here
  IOleCache* cache_ = nullptr;
  IDataObject* data_ = nullptr;
  IViewObject2* view_ = nullptr;
  IPersistStorage* persist_ = nullptr;
  IOleClientSite* site_ = nullptr;
  IStorage* storage_ = nullptr;
  std::vector<std::pair<DWORD, IAdviseSink*>> sinks_;
  DWORD nextConnection_ = 1;
};

}  // namespace

HRESULT OleCreateDefaultHandler(REFCLSID classId, IUnknown* outer, REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  IUnknown* cache = nullptr;
  HRESULT result = CreateDataCache(nullptr, classId, IID_IUnknown, reinterpret_cast<void**>(&cache));
  if (FAILED(result)) return result;
  auto* handler = new DefaultHandler(classId, cache, oleOutsideContentRefused() ? E_ACCESSDENIED : REGDB_E_CLASSNOTREG);
  cache->Release();
  result = handler->QueryInterface(iid, out);
  static_cast<IOleObject*>(handler)->Release();
  return result;
}
