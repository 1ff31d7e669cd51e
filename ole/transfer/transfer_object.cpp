// The transfer object's copy and its twelve data-object methods, and the
// metafile pictures and storage media it hands out.
#include "ole/transfer/transfer_object.h"

#include "ole/clipboard_data_object.h"
#include "ole/ole_application.h"
#include "ole/ole_session.h"
#include "ole/transfer/object_descriptor.h"
#include "ole/utility/ole_helpers.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/storage_medium.h"
#include "platform/user/clipboard.h"
#include "platform/user/input/input.h"

namespace {

// Carries a private copy of an OLE object as a data object and renders it on request.
// ztoleCreateTransferObject saves or copies the source into a temporary compound file and loads a
// second object from it, so later changes to the source do not reach the transfer. Each request
// goes through formatIndex, whose answer selects a storage save, an object descriptor or a
// metafile picture. The format table is static and filled by the constructor, so an instance must
// exist before it is used. A new transfer object has count 0, and its creator has to AddRef it
// before others take and release references.
constexpr DWORD kCopyStorageMode = STGM_DELETEONRELEASE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// Transacted mode keeps changes pending until a commit, which OleSave performs after saving the
// object.
constexpr DWORD kMediumStorageMode =
    STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// Gives way to the link's source name when the copy is a link that can tell it.
constexpr const char* kSourceOfCopy = "Zanthor";

// Which table entry `format` asks for: 0 to 3, or -1. The target device
// and index are not compared.
int formatIndex(const FORMATETC* format) {
  const FORMATETC* table = ZTOLEXFEROBJ::formats;
  // The two picture entries differ only in their aspect, so the aspect chooses: DVASPECT_DOCPRINT
  // gives 3, DVASPECT_ICON gives -1.
  if (format->cfFormat == CF_METAFILEPICT) {
    if (format->tymed != TYMED_MFPICT) return -1;
    if (format->dwAspect == DVASPECT_CONTENT) return 2;
    return format->dwAspect == DVASPECT_DOCPRINT ? 3 : -1;
  }
  for (int index = 0; index < 2; ++index) {
    if (format->cfFormat == table[index].cfFormat && format->dwAspect == DVASPECT_CONTENT &&
        format->tymed == table[index].tymed) {
      // The medium type must match exactly, so a request that combines several TYMED bits is not
      // matched.
      return index;
    }
  }
  return -1;
}

// Saves `object` into `medium` through its IPersistStorage.
HRESULT saveObjectInto(IOleObject* object, FORMATETC* format, STGMEDIUM* medium) {
  IPersistStorage* persist = nullptr;
  HRESULT answer = object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
  if (FAILED(answer)) return answer;
  answer = ZTOLE_GETOLEOBJECTDATA(persist, format, medium, 0);
  persist->Release();
  // Keeps the severity bit and the low 20 bits and clears bits 20 to 30. S_OK stays 0, and
  // DV_E_FORMATETC, 0x80040064, passes unchanged.
  return static_cast<HRESULT>(static_cast<uint32_t>(answer) & 0x800FFFFFu);
}

}  // namespace

FORMATETC ZTOLEXFEROBJ::formats[kTransferFormatCount] = {};

ZTOLEXFEROBJ::ZTOLEXFEROBJ() {
  // Registering a name again returns the same format number, so each new instance writes the same
  // values into the shared table.
  const auto embedded = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Embedded Object"));
  const auto descriptor = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Object Descriptor"));
  formats[0] = FORMATETC{embedded, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  formats[1] = FORMATETC{descriptor, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  formats[2] = FORMATETC{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  formats[3] = FORMATETC{CF_METAFILEPICT, nullptr, DVASPECT_DOCPRINT, -1, TYMED_MFPICT};
}

ZTOLEXFEROBJ::~ZTOLEXFEROBJ() {
  // The object goes before the storage it was loaded from; the last release of the storage deletes
  // the temporary file.
  if (object != nullptr) object->Release();
  if (storage != nullptr) storage->Release();
}

HRESULT ZTOLEXFEROBJ::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject)) {
    AddRef();
    *out = static_cast<IDataObject*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG ZTOLEXFEROBJ::AddRef() { return ++referenceCount; }

ULONG ZTOLEXFEROBJ::Release() {
  // The count is kept in a local because the member is gone after the delete.
  const ULONG left = --referenceCount;
  if (left == 0) delete this;
  return left;
}

HRESULT ZTOLEXFEROBJ::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  const int index = formatIndex(format);
  if (index < 0) return DV_E_FORMATETC;
  if (object == nullptr) return E_FAIL;
  // The medium was cleared above, so its TYMED_NULL makes the save create a temporary storage that
  // the receiver then owns.
  if (index == 0) return saveObjectInto(object, format, medium);
  if (index == 1) {
    // The stored size is always passed, even when it is zero, so the object's own extent is not
    // asked for here.
    const HGLOBAL descriptor =
        GetObjectDescriptorFromObject(object, kSourceOfCopy, DVASPECT_CONTENT, dragPoint, &size);
    if (descriptor == 0) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = descriptor;
    return S_OK;
  }
  // The null size makes the picture use the object's own extent for the aspect, unlike the
  // descriptor, which reports the stored size.
  const HGLOBAL picture = ZTOLE_GETMETAFILEPICTFROMOLEOBJECT(object, format->dwAspect, nullptr, format->ptd);
  if (picture == 0) return E_OUTOFMEMORY;
  medium->tymed = TYMED_MFPICT;
  medium->hGlobal = picture;
  return S_OK;
}

HRESULT ZTOLEXFEROBJ::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  // Only the embedded object can be written into a medium the caller supplies. The medium is not
  // cleared here, as it holds the caller's storage.
  if (formatIndex(format) != 0) return DV_E_FORMATETC;
  if (object == nullptr) return E_FAIL;
  return saveObjectInto(object, format, medium);
}

HRESULT ZTOLEXFEROBJ::QueryGetData(FORMATETC* format) {
  if (format == nullptr) return E_INVALIDARG;
  // Looks at the format alone: S_OK does not promise data, since GetData still answers E_FAIL when
  // the copy was not loaded.
  return formatIndex(format) >= 0 ? S_OK : DV_E_FORMATETC;
}

HRESULT ZTOLEXFEROBJ::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) {
  // The target device is cleared even though the call is not implemented, so a caller reading the
  // record finds no stray pointer.
  if (canonical != nullptr) canonical->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT ZTOLEXFEROBJ::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT ZTOLEXFEROBJ::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  OleSession* session = ztoleCurrentSession();
  if (session == nullptr) return E_OUTOFMEMORY;
  *out = CreateFormatEnumerator(this, session->application, kTransferFormatCount, formats);
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ZTOLEXFEROBJ::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT ZTOLEXFEROBJ::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT ZTOLEXFEROBJ::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

int16_t ZTOLEXFEROBJ::RUNOBJECT() {
  // Having no copy counts as nothing to do and also answers 1; the result does not tell whether
  // OleRun succeeded.
  if (object == nullptr || OleIsRunning(object)) return 1;
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  OleRun(object);
  SetCursor(previous);
  return 1;
}

ZTOLEXFEROBJ* ztoleCreateTransferObject(IOleObject* object, IStorage* storage, LONG dragX, LONG dragY,
                                        const SIZEL* size) {
  auto* transfer = new ZTOLEXFEROBJ;
  if (FAILED(StgCreateDocfile(nullptr, kCopyStorageMode, 0, &transfer->storage))) {
    transfer->storage = nullptr;
    // Deleting directly is right here because the count is still 0 and nobody else holds the
    // object.
    delete transfer;
    return nullptr;
  }
  // `object` takes precedence; `storage` is used only when there is no object.
  if (object != nullptr) {
    IPersistStorage* persist = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)))) {
      OleSave(persist, transfer->storage, FALSE);
      // Ends the state in which the object may not write to its storage after a save; null means
      // that it keeps its present storage.
      persist->SaveCompleted(nullptr);
      persist->Release();
    }
  } else if (storage != nullptr) {
    storage->CopyTo(0, nullptr, nullptr, transfer->storage);
  }
  // A failed load does not fail the creation: the transfer object is returned without a copy, and
  // GetData and GetDataHere answer E_FAIL.
  if (FAILED(OleLoad(transfer->storage, IID_IOleObject, nullptr, reinterpret_cast<void**>(&transfer->object)))) {
    transfer->object = nullptr;
  }
  transfer->dragPoint = POINTL{dragX, dragY};
  if (size != nullptr) transfer->size = *size;
  return transfer;
}

HGLOBAL ZTOLE_GETMETAFILEPICTFROMOLEOBJECT(IUnknown* object, DWORD aspect, const SIZEL* size,
                                           DVTARGETDEVICE* device) {
  auto* view = static_cast<IViewObject2*>(ZTOLE_OLESTDQUERYINTERFACE(object, IID_IViewObject2));
  if (view == nullptr) return 0;
  SIZEL extent{0, 0};
  if (size != nullptr) {
    extent = *size;
  } else if (FAILED(view->GetExtent(aspect, -1, device, &extent))) {
    extent = SIZEL{0, 0};
  }
  // A null file name records the metafile in memory.
  const HDC recorder = CreateMetaFile(nullptr);
  SetWindowOrg(recorder, 0, 0);
  // Window units equal HIMETRIC units, so an extent of 2540 by 1270 is one inch by half an inch,
  // and the bounds below cover the whole picture.
  SetWindowExt(recorder, extent.cx, extent.cy);
  const RECTL bounds{0, 0, extent.cx, extent.cy};
  const HRESULT drawn = view->Draw(aspect, -1, nullptr, device, 0, recorder, &bounds, &bounds, nullptr, 0);
  ZTOLE_OLESTDRELEASE(view);
  // The recorder is closed before the result is tested, because only the closed metafile gives the
  // handle that can be deleted.
  const HMETAFILE metafile = CloseMetaFile(recorder);
  if (FAILED(drawn)) {
    DeleteMetaFile(metafile);
    return 0;
  }
  // The block holds just the record with the metafile's handle; whoever frees it must delete the
  // metafile as well, as ReleaseStgMedium does for TYMED_MFPICT.
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
  if (block == 0) {
    DeleteMetaFile(metafile);
    return 0;
  }
  auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
  *picture = METAFILEPICT{MM_ANISOTROPIC, static_cast<int>(extent.cx), static_cast<int>(extent.cy), metafile};
  GlobalUnlock(block);
  return block;
}

HRESULT ZTOLE_GETOLEOBJECTDATA(IPersistStorage* object, FORMATETC* format, STGMEDIUM* medium, int16_t) {
  // With no release object set, ReleaseStgMedium releases the storage itself.
  medium->pUnkForRelease = nullptr;
  bool made = false;
  if (medium->tymed == TYMED_NULL) {
    if ((format->tymed & TYMED_ISTORAGE) == 0) return DV_E_FORMATETC;
    IStorage* temporary = nullptr;
    if (FAILED(StgCreateDocfile(nullptr, kMediumStorageMode, 0, &temporary))) return E_OUTOFMEMORY;
    medium->tymed = TYMED_ISTORAGE;
    medium->pstg = temporary;
    made = true;
  } else if (medium->tymed != TYMED_ISTORAGE) {
    return DV_E_FORMATETC;
  }
  const HRESULT saved = OleSave(object, medium->pstg, FALSE);
  // Called even after a failed save, so that the object leaves its saving state; the save's error
  // is still the one reported first.
  const HRESULT completed = object->SaveCompleted(nullptr);
  const HRESULT answer = FAILED(saved) ? saved : FAILED(completed) ? completed : S_OK;
  // A storage the caller brought is left in the medium on failure; only one made here is released.
  if (FAILED(answer) && made) ReleaseStgMedium(medium);
  return answer;
}
