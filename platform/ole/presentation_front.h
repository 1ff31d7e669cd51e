// The presentation side that the default handler and linked objects share:
// a presentation cache of their own whose drawing, extents and entries they
// hand on as their IViewObject2 and IOleCache. Private to platform/ole.
#pragma once

#include "platform/ole/object_interfaces.h"

// A base of such objects, between CountedUnknown and the interfaces it
// implements; the object answers IUnknown itself, and its own SetData (of
// IDataObject) serves IOleCache's too.
class PresentationFront : public IViewObject2, public IOleCache {
 public:
  // Makes the cache; the object answers its own class.
  PresentationFront();
  virtual ~PresentationFront();
  PresentationFront(const PresentationFront&) = delete;
  PresentationFront& operator=(const PresentationFront&) = delete;

  HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo, HDC hdc,
               const RECTL* bounds, const RECTL* metafileBounds, ViewContinueFunction carryOn,
               DWORD argument) override;
  HRESULT GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                      LOGPALETTE** colors) override;
  HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
  HRESULT Unfreeze(DWORD freeze) override;
  HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) override;
  HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) override;
  HRESULT GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, SIZEL* size) override;

  HRESULT Cache(FORMATETC* format, DWORD advf, DWORD* connection) override;
  HRESULT Uncache(DWORD connection) override;
  HRESULT EnumCache(IEnumSTATDATA** out) override;
  HRESULT InitCache(IDataObject* data) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;

 protected:
  IOleCache* cache_ = nullptr;
  IDataObject* cacheData_ = nullptr;
  IViewObject2* view_ = nullptr;
  IPersistStorage* cachePersist_ = nullptr;
};
