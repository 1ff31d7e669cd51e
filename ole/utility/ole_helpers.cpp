// Interfaces released and asked, moniker walks, record copies, display
// aspects and running-object registrations.
#include "ole/utility/ole_helpers.h"

#include <cstring>

#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

// The task allocator's memory of `size` bytes, or null.
void* taskAlloc(ULONG size) {
  IMalloc* allocator = nullptr;
  if (FAILED(CoGetMalloc(MEMCTX_TASK, &allocator))) return nullptr;
  void* block = allocator->Alloc(size);
  // Only the reference to the allocator is given up; the block stays valid until it is freed
  // through the task allocator.
  allocator->Release();
  return block;
}

// Removes every cache entry of `aspect`.
void uncacheAspect(IOleCache* cache, DWORD aspect) {
  IEnumSTATDATA* entries = nullptr;
  if (FAILED(cache->EnumCache(&entries)) || entries == nullptr) return;
  STATDATA entry{};
  ULONG fetched = 0;
  while (entries->Next(1, &entry, &fetched) == S_OK && fetched == 1) {
    // The enumerator hands over a counted sink with each entry, so it is released whether or not
    // the aspect matches.
    if (entry.pAdvSink != nullptr) entry.pAdvSink->Release();
    if (entry.formatetc.dwAspect == aspect) cache->Uncache(entry.dwConnection);
  }
  entries->Release();
}

}  // namespace

ULONG ZTOLE_OLESTDRELEASE(IUnknown* object) { return object->Release(); }

void* ZTOLE_OLESTDQUERYINTERFACE(IUnknown* object, REFIID iid) {
  void* answer = nullptr;
  // On success the caller owns a reference and must release it, for instance with
  // ZTOLE_OLESTDRELEASE.
  if (FAILED(object->QueryInterface(iid, &answer))) return nullptr;
  return answer;
}

IMoniker* FirstMonikerOf(IMoniker* moniker) {
  DWORD kind = MKSYS_NONE;
  if (moniker->IsSystemMoniker(&kind) != S_OK || kind != MKSYS_GENERICCOMPOSITE) {
    // A moniker that is not a generic composite is its own first part. The added reference makes
    // both paths alike: the caller releases any non-null result.
    moniker->AddRef();
    return moniker;
  }
  IEnumMoniker* parts = nullptr;
  // TRUE enumerates from left to right, so the first item is the leftmost part, usually the file
  // of a file and item pair.
  if (FAILED(moniker->Enum(TRUE, &parts)) || parts == nullptr) return nullptr;
  IMoniker* first = nullptr;
  ULONG fetched = 0;
  if (parts->Next(1, &first, &fetched) != S_OK || fetched != 1) first = nullptr;
  parts->Release();
  return first;
}

ULONG GetFileNameLength(IMoniker* moniker) {
  if (moniker == nullptr) return 0;
  IMoniker* first = FirstMonikerOf(moniker);
  if (first == nullptr) return 0;
  ULONG length = 0;
  DWORD kind = MKSYS_NONE;
  IBindCtx* context = nullptr;
  // The context is created last in the condition, so it exists only when the branch is entered and
  // is released there.
  if (first->IsSystemMoniker(&kind) == S_OK && kind == MKSYS_FILEMONIKER && SUCCEEDED(CreateBindCtx(0, &context))) {
    char* name = nullptr;
    if (SUCCEEDED(first->GetDisplayName(context, nullptr, &name)) && name != nullptr) {
      // The NUL is not counted: a composite that begins with the file "C:\a.dat" gives 8.
      length = static_cast<ULONG>(std::strlen(name));
      taskAllocatorFree(name);
    }
    context->Release();
  }
  first->Release();
  return length;
}

DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device) {
  if (device == nullptr) return nullptr;
  auto* copy = static_cast<DVTARGETDEVICE*>(taskAlloc(device->tdSize));
  // The record refers to its names by offsets from its own start, so a flat copy of tdSize bytes
  // stays valid at a new address.
  if (copy != nullptr) std::memcpy(copy, device, device->tdSize);
  return copy;
}

int CopyFormatRecord(const FORMATETC* source, FORMATETC* destination) {
  if (source == nullptr || destination == nullptr) return 0;
  destination->cfFormat = source->cfFormat;
  destination->dwAspect = source->dwAspect;
  destination->lindex = source->lindex;
  destination->tymed = source->tymed;
  // The target device is duplicated, so the destination does not share the source's pointer and
  // has its own block to free.
  destination->ptd = CopyTargetDevice(source->ptd);
  return 1;
}

HRESULT SwitchDisplayAspect(IOleObject* object, DWORD* currentAspect, DWORD newAspect, HGLOBAL iconMetafile,
                            bool deleteOld, bool viewAdvise, IAdviseSink* sink, bool* mustUpdate) {
  IOleCache* cache = nullptr;
  if (FAILED(object->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache)))) return E_INVALIDARG;
  const bool icon = newAspect == DVASPECT_ICON && iconMetafile != 0;
  FORMATETC format{0, nullptr, newAspect, -1, TYMED_NULL};
  DWORD connection = 0;
  // The new cache entry comes first: if it is refused, the current aspect and the old entries are
  // still untouched. An icon's entry asks for no data because the picture is supplied below.
  const HRESULT cached = cache->Cache(&format, icon ? ADVF_NODATA : ADVF_PRIMEFIRST, &connection);
  if (FAILED(cached)) {
    cache->Release();
    return cached;
  }
  // Kept before the overwrite, since uncacheAspect needs the old value at the end.
  const DWORD oldAspect = *currentAspect;
  *currentAspect = newAspect;
  if (icon) {
    FORMATETC picture{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
    STGMEDIUM medium{};
    medium.tymed = TYMED_MFPICT;
    medium.hGlobal = iconMetafile;
    // FALSE leaves the icon metafile in the caller's ownership.
    cache->SetData(&picture, &medium, FALSE);
  } else {
    *mustUpdate = true;
  }
  if (viewAdvise && sink != nullptr) {
    IViewObject* view = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) {
      // The view advise is tied to an aspect, so the sink is registered again for the new one.
      view->SetAdvise(newAspect, 0, sink);
      view->Release();
    }
  }
  if (deleteOld) uncacheAspect(cache, oldAspect);
  cache->Release();
  return S_OK;
}

void RegisterAsRunning(IUnknown* object, IMoniker* moniker, DWORD* registration) {
  IRunningObjectTable* table = nullptr;
  if (FAILED(GetRunningObjectTable(0, &table))) return;
  // The new registration is made before the old one is revoked, so the object does not drop out of
  // the table in between. With a null moniker only the revoking remains and the cookie becomes 0.
  const DWORD old = *registration;
  DWORD cookie = 0;
  if (moniker != nullptr && FAILED(table->Register(0, object, moniker, &cookie))) cookie = 0;
  *registration = cookie;
  if (old != 0) table->Revoke(old);
  table->Release();
}

void RevokeAsRunning(DWORD* registration) {
  // A cookie of 0 stands for not registered, so a second call does nothing.
  if (*registration == 0) return;
  IRunningObjectTable* table = nullptr;
  if (SUCCEEDED(GetRunningObjectTable(0, &table))) {
    table->Revoke(*registration);
    table->Release();
  }
  *registration = 0;
}
