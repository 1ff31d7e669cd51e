// The shared presentation side: every call handed to the object's cache.
#include "platform/ole/presentation_front.h"

#include "platform/ole/data_cache.h"

// Takes one cache object and keeps four interfaces of it. Each QueryInterface that succeeds adds a
// reference of its own, so the creating reference is surplus at the end and the four members keep
// the cache alive.
PresentationFront::PresentationFront() {
  IUnknown* cache = nullptr;
  // No outer object is passed, so the cache counts its own references and answers QueryInterface
  // itself. The interfaces kept here therefore lead to the cache and hold no reference on the
  // owner, which would otherwise form a cycle.
  CreateDataCache(nullptr, CLSID_NULL, IID_IUnknown, reinterpret_cast<void**>(&cache));
  cache->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache_));
  cache->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&cacheData_));
  cache->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view_));
  cache->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&cachePersist_));
  // Has to follow the queries: released earlier, the cache could be destroyed before the members
  // hold it.
  cache->Release();
}

// Gives back the four references taken in the constructor, one for each interface, as they all
// count towards the same cache.
PresentationFront::~PresentationFront() {
  cache_->Release();
  cacheData_->Release();
  view_->Release();
  cachePersist_->Release();
}

HRESULT PresentationFront::Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                                HDC hdc, const RECTL* bounds, const RECTL* metafileBounds,
                                ViewContinueFunction carryOn, DWORD argument) {
  return view_->Draw(aspect, index, aspectInfo, device, targetInfo, hdc, bounds, metafileBounds, carryOn, argument);
}

HRESULT PresentationFront::GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
                                       HDC targetInfo, LOGPALETTE** colors) {
  return view_->GetColorSet(aspect, index, aspectInfo, device, targetInfo, colors);
}

// The number stored in `freeze` is issued by the cache's view, so it has meaning only for Unfreeze
// on this same object.
HRESULT PresentationFront::Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) {
  return view_->Freeze(aspect, index, aspectInfo, freeze);
}

HRESULT PresentationFront::Unfreeze(DWORD freeze) { return view_->Unfreeze(freeze); }

HRESULT PresentationFront::SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) {
  return view_->SetAdvise(aspects, advf, sink);
}

HRESULT PresentationFront::GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) {
  return view_->GetAdvise(aspects, advf, sink);
}

HRESULT PresentationFront::GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, SIZEL* size) {
  return view_->GetExtent(aspect, index, device, size);
}

// The connection number likewise comes from the cache and is what Uncache expects back.
HRESULT PresentationFront::Cache(FORMATETC* format, DWORD advf, DWORD* connection) {
  return cache_->Cache(format, advf, connection);
}

HRESULT PresentationFront::Uncache(DWORD connection) { return cache_->Uncache(connection); }

HRESULT PresentationFront::EnumCache(IEnumSTATDATA** out) { return cache_->EnumCache(out); }

HRESULT PresentationFront::InitCache(IDataObject* data) { return cache_->InitCache(data); }

// `release` goes on unchanged, so the cache decides the fate of the medium; freeing it here as
// well would free it twice.
HRESULT PresentationFront::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
  return cache_->SetData(format, medium, release);
}
