// The OLE clipboard: rendering a data object's formats onto the platform
// clipboard, a private marker format that tells whether the clipboard still
// holds what was set, and the data object that reads the clipboard back.
#include "platform/ole/ole_clipboard.h"

#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/enumerators.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/storage_medium.h"
#include "platform/user/clipboard.h"

namespace {

constexpr DWORD kStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Both fields are set together once the marker is on the clipboard and cleared together by
// dropHeld, so a held object has a marker to be checked against.
struct OleClipboardState {
  IDataObject* held = nullptr;  // the object set, with a reference
  HGLOBAL marker = 0;           // the marker datum that was set with it
};

OleClipboardState& state() {
  static OleClipboardState instance;
  return instance;
}

// Registering the same name again gives the same number, so nothing needs to be kept between
// calls.
CLIPFORMAT markerFormat() { return static_cast<CLIPFORMAT>(RegisterClipboardFormat("OLE Clipboard Owner")); }

bool isStorageFormat(CLIPFORMAT format) {
  return format == oleEmbeddedObjectFormat() || format == oleEmbedSourceFormat();
}

// True while the clipboard holds the marker set with the held object.
bool clipboardStillOurs() {
  // Compares the handle, not its contents: once anyone else empties the clipboard, our marker is
  // no longer there. A clipboard that cannot be opened counts as not ours. This opens and closes
  // the clipboard itself, so OleSetClipboard, which already has it open, makes the comparison on
  // its own.
  if (state().marker == 0) return false;
  if (!OpenClipboard(0)) return false;
  const bool ours = GetClipboardData(markerFormat()) == state().marker;
  CloseClipboard();
  return ours;
}

// Lets go of the object only; the data already rendered stays on the clipboard.
void dropHeld() {
  if (state().held != nullptr) state().held->Release();
  state().held = nullptr;
  state().marker = 0;
}

// The object's data of `format` in a storage, as a compound file in new
// global memory; 0 when it gives none.
HGLOBAL renderStorage(IDataObject* data, FORMATETC format) {
  ILockBytes* bytes = nullptr;
  // FALSE keeps the memory alive when the byte array is released, so that it can be handed to the
  // clipboard.
  if (FAILED(CreateILockBytesOnHGlobal(0, FALSE, &bytes))) return 0;
  IStorage* storage = nullptr;
  HRESULT result = StgCreateDocfileOnILockBytes(bytes, kStorageMode, 0, &storage);
  if (SUCCEEDED(result)) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTORAGE;
    medium.pstg = storage;
    format.tymed = TYMED_ISTORAGE;
    // The object is first asked to write straight into our storage. If it refuses, GetData may
    // still give a storage of its own, which is copied into ours and released.
    result = data->GetDataHere(&format, &medium);
    if (FAILED(result)) {
      STGMEDIUM given{};
      result = data->GetData(&format, &given);
      if (SUCCEEDED(result)) {
        result = given.tymed == TYMED_ISTORAGE ? given.pstg->CopyTo(0, nullptr, nullptr, storage) : DV_E_TYMED;
        ReleaseStgMedium(&given);
      }
    }
    if (SUCCEEDED(result)) result = storage->Commit(0);
    storage->Release();
  }
  HGLOBAL memory = 0;
  // Fetched only after the storage has been committed and released, so the handle covers the
  // finished file.
  GetHGlobalFromILockBytes(bytes, &memory);
  bytes->Release();
  if (FAILED(result)) {
    // The byte array does not own the memory, so a failed rendering has to free it here.
    GlobalFree(memory);
    return 0;
  }
  return memory;
}

// The handle the platform clipboard keeps for one offered format; 0 when
// the object cannot give it in a medium the clipboard holds.
HANDLE renderFormat(IDataObject* data, FORMATETC format) {
  // A storage format offered without TYMED_ISTORAGE goes on to the handle path below.
  if ((format.tymed & TYMED_ISTORAGE) != 0 && isStorageFormat(format.cfFormat)) return renderStorage(data, format);
  // Asks only for media the clipboard can keep: an offer of TYMED_HGLOBAL | TYMED_ISTREAM is
  // requested as TYMED_HGLOBAL, and one of TYMED_ISTREAM alone gives 0.
  format.tymed &= TYMED_HGLOBAL | TYMED_MFPICT | TYMED_GDI;
  if (format.tymed == 0) return 0;
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return 0;
  HANDLE handle = 0;
  if (medium.tymed == TYMED_HGLOBAL || medium.tymed == TYMED_MFPICT || medium.tymed == TYMED_GDI) {
    handle = medium.hGlobal;
    // With pUnkForRelease set, the data still belongs to its provider, so the clipboard needs a
    // copy before the medium is released. Without it the handle is ours and passes on as it is.
    if (medium.pUnkForRelease != nullptr) {
      handle = OleDuplicateData(handle, format.cfFormat, GMEM_MOVEABLE | GMEM_SHARE);
      ReleaseStgMedium(&medium);
    }
  } else {
    ReleaseStgMedium(&medium);
  }
  return handle;
}

// The medium the platform clipboard's data of `format` travels in.
DWORD clipboardMedium(CLIPFORMAT format) {
  if (format == CF_METAFILEPICT) return TYMED_MFPICT;
  if (format == CF_BITMAP || format == CF_PALETTE) return TYMED_GDI;
  // The clipboard holds these as a compound file in global memory, so a caller may ask for an
  // opened storage or for the raw bytes.
  if (isStorageFormat(format)) return TYMED_ISTORAGE | TYMED_HGLOBAL;
  return TYMED_HGLOBAL;
}

// The data object that reads the platform clipboard as it is when asked.
class ClipboardReader final : public CountedUnknown<ClipboardReader, IDataObject> {
 public:
  ClipboardReader() : CountedUnknown(oleLiveObjectCounter()) {}

  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    return nullptr;
  }

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    // Keeps the media both sides know: a bitmap asked for as TYMED_HGLOBAL leaves 0 and is refused
    // before the clipboard is opened.
    const DWORD kinds = clipboardMedium(format->cfFormat) & format->tymed;
    if (kinds == 0) return DV_E_TYMED;
    if (!OpenClipboard(0)) return CLIPBRD_E_CANT_OPEN;
    const HANDLE held = GetClipboardData(format->cfFormat);
    HRESULT result = held == 0 ? DV_E_FORMATETC : S_OK;
    if (SUCCEEDED(result)) {
      // When the caller accepts both a storage and global memory, the storage wins.
      if ((kinds & TYMED_ISTORAGE) != 0) {
        result = openStorage(held, medium);
      } else {
        medium->tymed = kinds & (TYMED_HGLOBAL | TYMED_MFPICT | TYMED_GDI);
        // The clipboard goes on owning `held`, so the caller gets a copy, made while the clipboard
        // is still open.
        medium->hGlobal = OleDuplicateData(held, format->cfFormat, GMEM_MOVEABLE);
        if (medium->hGlobal == 0) result = E_OUTOFMEMORY;
      }
    }
    CloseClipboard();
    // The medium kind may already be set when the copy fails; clearing it leaves the caller
    // nothing to release.
    if (FAILED(result)) *medium = STGMEDIUM{};
    return result;
  }

  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    if (medium->tymed != TYMED_ISTORAGE || medium->pstg == nullptr) return DV_E_TYMED;
    // Works on a copy so that the caller's format keeps its own medium flags.
    FORMATETC asked = *format;
    asked.tymed = TYMED_ISTORAGE;
    STGMEDIUM given{};
    HRESULT result = GetData(&asked, &given);
    if (FAILED(result)) return result;
    result = given.pstg->CopyTo(0, nullptr, nullptr, medium->pstg);
    ReleaseStgMedium(&given);
    return result;
  }

  HRESULT QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    if ((clipboardMedium(format->cfFormat) & format->tymed) == 0) return DV_E_TYMED;
    return IsClipboardFormatAvailable(format->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }

  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    if (!OpenClipboard(0)) return CLIPBRD_E_CANT_OPEN;
    std::vector<FORMATETC> formats;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
      // The marker is private to this code and is not offered as a format.
      if (format == markerFormat()) continue;
      const auto clip = static_cast<CLIPFORMAT>(format);
      formats.push_back(FORMATETC{clip, nullptr, DVASPECT_CONTENT, -1, clipboardMedium(clip)});
    }
    CloseClipboard();
    *out = oleCreateFormatEnumerator(formats);
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  // A storage over a copy of the compound file the clipboard holds.
  static HRESULT openStorage(HANDLE held, STGMEDIUM* medium) {
    // The storage is opened for writing, so it works on a copy and leaves the clipboard's data
    // unchanged.
    const HGLOBAL copy = OleDuplicateData(held, 0, GMEM_MOVEABLE);
    if (copy == 0) return E_OUTOFMEMORY;
    ILockBytes* bytes = nullptr;
    // TRUE hands the copy to the byte array, which frees it when released; only when this call
    // fails must it be freed by hand.
    HRESULT result = CreateILockBytesOnHGlobal(copy, TRUE, &bytes);
    if (FAILED(result)) {
      GlobalFree(copy);
      return result;
    }
    result = StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                        &medium->pstg);
    bytes->Release();
    if (SUCCEEDED(result)) medium->tymed = TYMED_ISTORAGE;
    return result;
  }
};

}  // namespace

HRESULT OleSetClipboard(IDataObject* data) {
  if (!OpenClipboard(0)) return CLIPBRD_E_CANT_OPEN;
  if (data == nullptr) {
    // Empties the clipboard only if it still holds our data; what another program has put there
    // stays. The held object is dropped either way.
    const bool ours = state().marker != 0 && GetClipboardData(markerFormat()) == state().marker;
    if (ours) EmptyClipboard();
    CloseClipboard();
    dropHeld();
    return S_OK;
  }
  // Emptied before dropHeld, so a failure here leaves the earlier object and marker in place.
  if (!EmptyClipboard()) {
    CloseClipboard();
    return CLIPBRD_E_CANT_EMPTY;
  }
  dropHeld();
  IEnumFORMATETC* formats = nullptr;
  int rendered = 0;
  if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &formats))) {
    FORMATETC format{};
    ULONG fetched = 0;
    while (formats->Next(1, &format, &fetched) == S_OK && fetched == 1) {
      // The first offer of a format that gets onto the clipboard wins and later ones are skipped.
      // If the first could not be rendered, a later offer in another medium still gets its turn.
      if (format.dwAspect != DVASPECT_CONTENT || IsClipboardFormatAvailable(format.cfFormat)) continue;
      const HANDLE handle = renderFormat(data, format);
      if (handle != 0 && SetClipboardData(format.cfFormat, handle) != 0) ++rendered;
    }
    formats->Release();
  }
  // By now the clipboard is empty and the earlier object is gone; the caller's object has not been
  // taken.
  if (rendered == 0) {
    CloseClipboard();
    return CLIPBRD_E_CANT_SET;
  }
  // The contents of this byte do not matter, only its handle. If the marker cannot be set, the
  // call still succeeds, but no object is held and OleGetClipboard then gives a reader.
  const HGLOBAL marker = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 1);
  if (marker != 0 && SetClipboardData(markerFormat(), marker) != 0) {
    data->AddRef();
    state().held = data;
    state().marker = marker;
  }
  CloseClipboard();
  return S_OK;
}

HRESULT OleGetClipboard(IDataObject** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  // Checked first because clipboardStillOurs answers false when the clipboard cannot be opened,
  // which would give the caller a reader in place of the held object.
  if (GetOpenClipboardWindow() != 0) return CLIPBRD_E_CANT_OPEN;
  if (state().held != nullptr && clipboardStillOurs()) {
    *out = state().held;
    (*out)->AddRef();
    return S_OK;
  }
  *out = new ClipboardReader;
  return S_OK;
}

HRESULT OleFlushClipboard() {
  // OleSetClipboard has already rendered the data, so nothing needs writing out; from here on
  // OleGetClipboard reads the platform clipboard.
  dropHeld();
  return S_OK;
}

HRESULT OleIsCurrentClipboard(IDataObject* data) {
  // The pointer is compared first, so the clipboard is opened only for the object that is held.
  return data != nullptr && data == state().held && clipboardStillOurs() ? S_OK : S_FALSE;
}
