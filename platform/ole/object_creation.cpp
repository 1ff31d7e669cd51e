// Creating, loading, saving, drawing and running embedded objects.
#include "platform/ole/object_creation.h"

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/data_cache.h"
#include "platform/ole/link_object.h"
#include "platform/ole/message_filter.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

// The icon picture's size in logical units (HIMETRIC at the screen's
// resolution): a 32-pixel square and a line of label below.
constexpr int kIconPixels = 32;
// The picture is 32 + 16 = 48 pixels high; its width is taken as twice the icon, 64, which leaves
// a longer label room on both sides of the square.
constexpr int kLabelPixels = 16;

// Failures that mean the class cannot be created here, so that a stored
// object is shown by the default handler instead.
bool classUnavailable(HRESULT result) {
  // Any failure outside this list goes back to the caller of OleLoad unchanged instead of falling
  // back to the default handler.
  return result == REGDB_E_CLASSNOTREG || result == CO_E_DLLNOTFOUND || result == CO_E_ERRORINDLL ||
         result == E_ACCESSDENIED || result == CLASS_E_CLASSNOTAVAILABLE;
}

// A failed query reads as no flags set, so such an object gets its client site after its storage,
// the ordinary order.
DWORD miscStatusOf(IOleObject* object) {
  DWORD status = 0;
  if (FAILED(object->GetMiscStatus(DVASPECT_CONTENT, &status))) status = 0;
  return status;
}

// Returns a new reference that the caller must release, or null when the object is null or lacks
// the interface. The cast is unchecked, so `iid` must be the identifier of `Interface`.
template <typename Interface>
Interface* ask(IUnknown* object, REFIID iid) {
  Interface* found = nullptr;
  if (object == nullptr || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&found)))) return nullptr;
  return found;
}

// Hands `iid` of `object` to *out and drops the caller's reference.
HRESULT handOver(IUnknown* object, REFIID iid, void** out) {
  // The query takes its own reference before the caller's is dropped, so on success the object
  // lives on through *out. On failure the Release gives up the creating reference and nothing is
  // left for the caller to free.
  const HRESULT result = object->QueryInterface(iid, out);
  object->Release();
  return result;
}

// Asks `data` for the embedded object of `format` straight into `storage`,
// or as a storage that is then copied there.
HRESULT copyEmbeddedObject(IDataObject* data, CLIPFORMAT format, IStorage* storage) {
  FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  // `here` only lends the caller's storage to the data object, so it must not go through
  // ReleaseStgMedium, which would release a storage this function doesn't own.
  STGMEDIUM here{};
  here.tymed = TYMED_ISTORAGE;
  here.pstg = storage;
  if (SUCCEEDED(data->GetDataHere(&asked, &here))) return S_OK;
  STGMEDIUM given{};
  HRESULT result = data->GetData(&asked, &given);
  if (FAILED(result)) return result;
  // The zero count and null exclusions copy every element. The medium's type is checked first
  // because `pstg` is just one member of a union.
  result = given.tymed == TYMED_ISTORAGE && given.pstg != nullptr ? given.pstg->CopyTo(0, nullptr, nullptr, storage)
                                                                  : DV_E_TYMED;
  // The medium may own the storage, so it is released only after the copy is done.
  ReleaseStgMedium(&given);
  return result;
}

// Compares with S_OK exactly, since S_FALSE also passes SUCCEEDED but is not a yes.
bool offersStorage(IDataObject* data, CLIPFORMAT format) {
  FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  return data->QueryGetData(&asked) == S_OK;
}

}  // namespace

// Registering a name again yields the same identifier, so nothing needs to be kept between calls.
CLIPFORMAT oleEmbeddedObjectFormat() { return static_cast<CLIPFORMAT>(RegisterClipboardFormat("Embedded Object")); }

CLIPFORMAT oleEmbedSourceFormat() { return static_cast<CLIPFORMAT>(RegisterClipboardFormat("Embed Source")); }

HRESULT OleCreate(REFCLSID classId, REFIID iid, DWORD renderOption, FORMATETC* format, IOleClientSite* site,
                  IStorage* storage, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  IOleObject* object = nullptr;
  HRESULT result =
      CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, reinterpret_cast<void**>(&object));
  if (FAILED(result)) return result;
  // The flag must be read before InitNew: an object that sets it needs its site, and what it
  // learns from there, while it initializes. Other objects get the site after their storage.
  const bool siteFirst = (miscStatusOf(object) & OLEMISC_SETCLIENTSITEFIRST) != 0;
  if (siteFirst && site != nullptr) result = object->SetClientSite(site);
  // With a null storage InitNew is skipped and creation goes on; with a storage, an object lacking
  // IPersistStorage fails with E_NOINTERFACE.
  if (SUCCEEDED(result) && storage != nullptr) {
    auto* persist = ask<IPersistStorage>(object, IID_IPersistStorage);
    result = persist != nullptr ? persist->InitNew(storage) : E_NOINTERFACE;
    if (persist != nullptr) persist->Release();
  }
  if (SUCCEEDED(result) && !siteFirst && site != nullptr) result = object->SetClientSite(site);
  if (SUCCEEDED(result) && (renderOption == OLERENDER_DRAW || renderOption == OLERENDER_FORMAT)) {
    // Caching is optional: an object without IOleCache, or one whose Cache call fails, is still
    // created.
    if (auto* cache = ask<IOleCache>(object, IID_IOleCache)) {
      FORMATETC drawing{0, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
      DWORD connection = 0;
      cache->Cache(format != nullptr ? format : &drawing, ADVF_PRIMEFIRST, &connection);
      cache->Release();
    }
  }
  if (FAILED(result)) {
    object->Release();
    return result;
  }
  return handOver(object, iid, out);
}

HRESULT OleLoad(IStorage* storage, REFIID iid, IOleClientSite* site, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (storage == nullptr) return E_INVALIDARG;
  CLSID classId{};
  HRESULT result = ReadClassStg(storage, &classId);
  if (FAILED(result)) return result;
  IOleObject* object = nullptr;
  // A stored link is recognized by the storage's contents, so its class identifier does not decide
  // which object is created.
  if (oleStorageHoldsLink(storage)) {
    result = oleCreateLinkObject(IID_IOleObject, reinterpret_cast<void**>(&object));
  } else {
    result =
        CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, reinterpret_cast<void**>(&object));
  }
  if (classUnavailable(result)) {
    // The handler receives the stored class identifier, so it stands in for the class that could
    // not be created.
    result = OleCreateDefaultHandler(classId, nullptr, IID_IOleObject, reinterpret_cast<void**>(&object));
  }
  if (FAILED(result)) return result;
  const bool siteFirst = (miscStatusOf(object) & OLEMISC_SETCLIENTSITEFIRST) != 0;
  if (siteFirst && site != nullptr) object->SetClientSite(site);
  auto* persist = ask<IPersistStorage>(object, IID_IPersistStorage);
  // Load needs the storage already filled, unlike InitNew in OleCreate, which starts a new object
  // in it.
  result = persist != nullptr ? persist->Load(storage) : E_NOINTERFACE;
  if (persist != nullptr) persist->Release();
  if (SUCCEEDED(result) && !siteFirst && site != nullptr) result = object->SetClientSite(site);
  if (FAILED(result)) {
    object->Release();
    return result;
  }
  return handOver(object, iid, out);
}

HRESULT OleSave(IPersistStorage* object, IStorage* storage, BOOL sameAsLoad) {
  if (object == nullptr || storage == nullptr) return E_INVALIDARG;
  CLSID classId{};
  HRESULT result = object->GetClassID(&classId);
  // The class identifier goes into the storage because OleLoad reads it back to choose what to
  // create. A failure here stops before the object writes its data.
  if (SUCCEEDED(result)) result = WriteClassStg(storage, classId);
  // After Save the object may not write to its storage until SaveCompleted, a call left to the
  // caller.
  if (SUCCEEDED(result)) result = object->Save(storage, sameAsLoad);
  return result;
}

HRESULT OleDraw(IUnknown* object, DWORD aspect, HDC hdc, const RECT* bounds) {
  if (object == nullptr || bounds == nullptr) return E_INVALIDARG;
  auto* view = ask<IViewObject>(object, IID_IViewObject);
  if (view == nullptr) return E_NOINTERFACE;
  const RECTL box{bounds->left, bounds->top, bounds->right, bounds->bottom};
  // Index -1 draws the whole object, and the null callback means that drawing cannot be
  // interrupted partway.
  const HRESULT result = view->Draw(aspect, -1, nullptr, nullptr, 0, hdc, &box, nullptr, nullptr, 0);
  view->Release();
  return result;
}

HRESULT OleRun(IUnknown* object) {
  if (object == nullptr) return E_INVALIDARG;
  auto* runnable = ask<IRunnableObject>(object, IID_IRunnableObject);
  // An object without IRunnableObject has no separate running state, so it counts as running
  // already; OleIsRunning answers TRUE for the same reason.
  if (runnable == nullptr) return S_OK;
  // The lambda holds a bare pointer, so the reference is released only once the call has returned.
  const HRESULT result = oleCallWithRetry(0, [runnable] { return runnable->Run(nullptr); });
  runnable->Release();
  return result;
}

BOOL OleIsRunning(IOleObject* object) {
  if (object == nullptr) return FALSE;
  auto* runnable = ask<IRunnableObject>(object, IID_IRunnableObject);
  if (runnable == nullptr) return TRUE;
  const BOOL running = runnable->IsRunning();
  runnable->Release();
  return running;
}

HRESULT OleLockRunning(IUnknown* object, BOOL lock, BOOL lastUnlockCloses) {
  if (object == nullptr) return E_INVALIDARG;
  auto* runnable = ask<IRunnableObject>(object, IID_IRunnableObject);
  if (runnable == nullptr) return S_OK;
  // `lastUnlockCloses` matters only when `lock` is false and the last lock goes away.
  const HRESULT result =
      oleCallWithRetry(0, [runnable, lock, lastUnlockCloses] { return runnable->LockRunning(lock, lastUnlockCloses); });
  runnable->Release();
  return result;
}

HRESULT OleSetContainedObject(IUnknown* object, BOOL contained) {
  if (object == nullptr) return E_INVALIDARG;
  auto* runnable = ask<IRunnableObject>(object, IID_IRunnableObject);
  if (runnable == nullptr) return S_OK;
  const HRESULT result = runnable->SetContainedObject(contained);
  runnable->Release();
  return result;
}

HRESULT OleQueryCreateFromData(IDataObject* data) {
  if (data == nullptr) return E_INVALIDARG;
  // Both answers are success codes, so callers must compare with S_OK; SUCCEEDED would accept
  // S_FALSE too.
  return offersStorage(data, oleEmbeddedObjectFormat()) || offersStorage(data, oleEmbedSourceFormat()) ? S_OK
                                                                                                        : S_FALSE;
}

HRESULT OleCreateFromData(IDataObject* data, REFIID iid, DWORD, FORMATETC*, IOleClientSite* site, IStorage* storage,
                          void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (data == nullptr || storage == nullptr) return E_INVALIDARG;
  CLIPFORMAT format = oleEmbeddedObjectFormat();
  if (!offersStorage(data, format)) format = oleEmbedSourceFormat();
  // Checks whichever format was chosen. If only Embed Source is offered, the line above switches
  // to it and this passes; if neither is, the call ends before `storage` is touched.
  if (!offersStorage(data, format)) return DV_E_FORMATETC;
  const HRESULT result = copyEmbeddedObject(data, format, storage);
  if (FAILED(result)) return result;
  // OleLoad takes the class from the storage just filled, so the copy has to come first.
  return OleLoad(storage, iid, site, out);
}

HGLOBAL OleGetIconOfClass(REFCLSID classId, const char* label, BOOL useTypeAsLabel) {
  std::string text = label != nullptr ? label : "";
  if (useTypeAsLabel || label == nullptr) {
    char* type = nullptr;
    // The name is copied into `text` before its task-allocator memory is freed.
    text = SUCCEEDED(OleRegGetUserType(classId, USERCLASSTYPE_SHORT, &type)) ? type : "Object";
    taskAllocatorFree(type);
  }
  // A null file name keeps the metafile in memory.
  const HDC recorder = CreateMetaFile(nullptr);
  if (recorder == 0) return 0;
  const int width = kIconPixels * 2;
  const int height = kIconPixels + kLabelPixels;
  SetWindowOrg(recorder, 0, 0);
  // The window makes the recorded coordinates relative to a 64 by 48 area, so playback can scale
  // the picture to any size.
  SetWindowExt(recorder, width, height);
  // The square runs from x = 16 to 48, centered in the width of 64.
  Rectangle(recorder, kIconPixels / 2, 0, kIconPixels / 2 + kIconPixels, kIconPixels);
  SetTextAlign(recorder, TA_CENTER);
  // With centered alignment x = 32 is the middle of the text, and y = 32 puts its top just under
  // the square.
  TextOut(recorder, width / 2, kIconPixels, text.c_str(), static_cast<int>(text.size()));
  const HMETAFILE metafile = CloseMetaFile(recorder);
  if (metafile == 0) return 0;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(METAFILEPICT));
  if (block == 0) {
    // Until the block holds the metafile, nothing else owns it, so it is deleted here.
    DeleteMetaFile(metafile);
    return 0;
  }
  *static_cast<METAFILEPICT*>(GlobalLock(block)) =
      METAFILEPICT{MM_ANISOTROPIC, olePixelsToHimetric(width), olePixelsToHimetric(height), metafile};
  GlobalUnlock(block);
  // The caller owns both the block and the metafile inside; freeing the block alone does not
  // delete the metafile.
  return block;
}
