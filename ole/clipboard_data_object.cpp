// The clipboard data object's offer and its twelve data-object methods, and
// the format enumerator over a fixed table, allocated in the application's
// pool heap.
#include "ole/clipboard_data_object.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ole/ole_application.h"
#include "ole/ole_session.h"
#include "ole/transfer/object_descriptor.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

constexpr UINT kSharedZeroedMemory = GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT;
constexpr DWORD kTemporaryStorageMode = STGM_DELETEONRELEASE | STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Windows hands back the same id for the same name to each program that registers it, so these ids
// match those other applications and OleApplication get for the same formats.
CLIPFORMAT registerFormat(const char* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name)); }

// The full user type name of the object behind `source`, in task-allocator
// memory; null when it has none.
char* fullUserType(IDataObject* source) {
  // The user type is reached through IOleObject, so a source that exposes no such interface has no
  // name and CF_TEXT cannot be rendered for it. The reference taken here is dropped before
  // returning; the name outlives it, and the caller must free it with taskAllocatorFree.
  IOleObject* object = nullptr;
  if (FAILED(source->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) return nullptr;
  char* name = OleFullUserTypeOf(object);
  object->Release();
  return name;
}

}  // namespace

ZTOLECLIPBOARDDATAOBJECT::ZTOLECLIPBOARDDATAOBJECT()
    : formats{},
      objectDescriptorFormat(0),
      embeddedObjectFormat(registerFormat("Embedded Object")),
      embedSourceFormat(registerFormat("Embed Source")) {
  objectDescriptorFormat = registerFormat("Object Descriptor");
  linkSourceFormat = registerFormat("Link Source");
  linkSourceDescriptorFormat = registerFormat("Link Source Descriptor");
  // The ids must be registered before this table reads them. The order is part of the contract:
  // the two link formats stand last so that EnumFormatEtc can hide them just by passing a smaller
  // count.
  const struct {
    CLIPFORMAT format;
    DWORD medium;
  } offered[kClipboardFormatCount] = {{objectDescriptorFormat, TYMED_HGLOBAL}, {embeddedObjectFormat, TYMED_ISTORAGE},
                                      {CF_METAFILEPICT, TYMED_MFPICT},         {CF_BITMAP, TYMED_GDI},
                                      {CF_TEXT, TYMED_HGLOBAL},                {linkSourceFormat, TYMED_ISTORAGE},
                                      {linkSourceDescriptorFormat, TYMED_HGLOBAL}};
  for (int i = 0; i < kClipboardFormatCount; ++i) {
    // An index of -1 with the content aspect means the whole object, and the null target device
    // leaves the rendering independent of a printer or screen.
    formats[i] = FORMATETC{offered[i].format, nullptr, DVASPECT_CONTENT, -1, offered[i].medium};
  }
}

// Flushing makes the runtime render the formats and release its reference, which may come back
// through Release and clear `source`. That is why `source` is tested again before it is released
// here.
ZTOLECLIPBOARDDATAOBJECT::~ZTOLECLIPBOARDDATAOBJECT() {
  if (source != nullptr) OleFlushClipboard();
  if (source != nullptr) source->Release();
  source = nullptr;
  dropOffer();
}

// Each field is cleared as it is let go, so a second call, such as the destructor's after Release
// has already dropped the offer, frees nothing twice.
void ZTOLECLIPBOARDDATAOBJECT::dropOffer() {
  if (storage != nullptr) storage->Release();
  storage = nullptr;
  if (descriptor != 0) GlobalFree(descriptor);
  descriptor = 0;
  linkOffered = 0;
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::PutOnClipboard(IDataObject* offered, IStorage* copy, HGLOBAL objectDescriptor,
                                                 int16_t link) {
  // Emptying the clipboard makes the runtime give up the earlier offer while the fields still
  // describe it. Release can then free the old storage and descriptor before the lines below
  // overwrite them.
  if (source != nullptr) OleSetClipboard(nullptr);
  source = offered;
  storage = copy;
  descriptor = objectDescriptor;
  linkOffered = link;
  // The runtime renders the offered formats before it takes its reference,
  // and the enumerator it asks for holds references of its own: this one
  // keeps the offer alive until the runtime has taken it.
  AddRef();
  const HRESULT answer = OleSetClipboard(this);
  // On a refusal the caller keeps the storage and the descriptor, so both are forgotten before
  // Release below; otherwise dropOffer would free them when the count reaches 0.
  if (FAILED(answer)) {
    storage = nullptr;
    descriptor = 0;
  }
  Release();
  // The caller's own reference goes last. By now the runtime's references have been mirrored onto
  // the source by AddRef, and they keep it alive for as long as the offer stands.
  if (SUCCEEDED(answer)) offered->Release();
  return answer;
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // Without an offer there is nothing to hand out, and AddRef would count nothing, so even
  // IUnknown is refused.
  if (source == nullptr) return E_FAIL;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject)) {
    AddRef();
    *out = static_cast<IDataObject*>(this);
    return S_OK;
  }
  // Any other interface comes from the source itself, so the pointer returned belongs to that
  // object and not to this one.
  return source->QueryInterface(iid, out);
}

// Each reference is counted here and also taken on the source, so the source lives at least as
// long as its users. The result is the source's count, not `referenceCount`; with no offer nothing
// is counted and 0 comes back.
ULONG ZTOLECLIPBOARDDATAOBJECT::AddRef() {
  if (source == nullptr) return 0;
  ++referenceCount;
  return source->AddRef();
}

// The object is never deleted here, since it is a member of OleApplication; reaching 0 only ends
// the offer. The source needs no extra release at that point because each counted reference was
// already paired with one of its own. The result is 0 whatever the count, so callers cannot read
// the remaining references from it.
ULONG ZTOLECLIPBOARDDATAOBJECT::Release() {
  if (source == nullptr) return 0;
  source->Release();
  if (--referenceCount == 0) {
    source = nullptr;
    dropOffer();
  }
  return 0;
}

// The three formats rendered here are accepted without asking the source, and whether or not their
// data is present; GetData checks that later. The medium must match exactly: a request that
// combines several medium flags goes on to the source.
HRESULT ZTOLECLIPBOARDDATAOBJECT::QueryGetData(FORMATETC* format) {
  if (format == nullptr) return E_INVALIDARG;
  if (format->cfFormat == objectDescriptorFormat && format->tymed == TYMED_HGLOBAL) return S_OK;
  if (format->cfFormat == embeddedObjectFormat && format->tymed == TYMED_ISTORAGE) return S_OK;
  if (format->cfFormat == CF_TEXT && format->tymed == TYMED_HGLOBAL) return S_OK;
  if (source == nullptr) return E_FAIL;
  return source->QueryGetData(format);
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
  HRESULT answer = E_FAIL;
  if (format->cfFormat == objectDescriptorFormat && format->tymed == TYMED_HGLOBAL && descriptor != 0) {
    // The receiver gets a copy, because the offer keeps its own descriptor for later requests. The
    // size is that of the block, which may be rounded up from what was first asked for.
    const DWORD size = GlobalSize(descriptor);
    const HGLOBAL copy = GlobalAlloc(kSharedZeroedMemory, size);
    if (copy != 0) {
      std::memcpy(GlobalLock(copy), GlobalLock(descriptor), size);
      GlobalUnlock(descriptor);
      GlobalUnlock(copy);
      *medium = STGMEDIUM{};
      // The cleared record leaves pUnkForRelease null, which tells the receiver that it owns the
      // block and frees it through ReleaseStgMedium.
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = copy;
      answer = S_OK;
    }
  } else if (format->cfFormat == embeddedObjectFormat && format->tymed == TYMED_ISTORAGE && storage != nullptr) {
    IStorage* temporary = nullptr;
    // With no name given, the system makes a temporary file, and the delete-on-release mode
    // removes it when the last reference goes. The receiver can therefore change its copy without
    // touching the offered storage.
    answer = StgCreateDocfile(nullptr, kTemporaryStorageMode, 0, &temporary);
    if (SUCCEEDED(answer)) answer = storage->CopyTo(0, nullptr, nullptr, temporary);
    if (SUCCEEDED(answer)) {
      *medium = STGMEDIUM{};
      medium->tymed = TYMED_ISTORAGE;
      medium->pstg = temporary;
    } else if (temporary != nullptr) {
      // Reached when the copy fails after the file was made; releasing it here also deletes the
      // file.
      temporary->Release();
    }
  } else if (format->cfFormat == CF_TEXT && format->tymed == TYMED_HGLOBAL && source != nullptr) {
    char* name = fullUserType(source);
    if (name != nullptr) {
      // The terminating zero is part of CF_TEXT, so a name of 5 characters takes 6 bytes.
      const DWORD size = static_cast<DWORD>(std::strlen(name) + 1);
      const HGLOBAL text = GlobalAlloc(kSharedZeroedMemory, size);
      if (text != 0) {
        std::memcpy(GlobalLock(text), name, size);
        GlobalUnlock(text);
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = text;
        answer = S_OK;
      }
      taskAllocatorFree(name);
    }
  }
  // Pictures are not rendered here: no branch above handles these two formats, so `answer` is
  // still E_FAIL and the source draws them into the medium.
  if (FAILED(answer) && (format->cfFormat == CF_METAFILEPICT || format->cfFormat == CF_BITMAP) && source != nullptr) {
    return source->GetData(format, medium);
  }
  return answer;
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  if (source == nullptr) return E_FAIL;
  if (format->cfFormat == embeddedObjectFormat && format->tymed == TYMED_ISTORAGE) {
    // The caller supplies the target storage and keeps it; the contents are copied into it and no
    // new storage is made.
    if (storage == nullptr || medium->pstg == nullptr) return E_FAIL;
    return storage->CopyTo(0, nullptr, nullptr, medium->pstg);
  }
  if (format->cfFormat == objectDescriptorFormat && format->tymed == TYMED_HGLOBAL) {
    if (medium->hGlobal == 0 || descriptor == 0) return E_FAIL;
    // Only what both blocks hold: the caller's block may be larger than the
    // descriptor.
    const DWORD size = std::min(GlobalSize(medium->hGlobal), GlobalSize(descriptor));
    std::memcpy(GlobalLock(medium->hGlobal), GlobalLock(descriptor), size);
    GlobalUnlock(descriptor);
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  }
  if (format->cfFormat == CF_TEXT && format->tymed == TYMED_HGLOBAL) {
    if (medium->hGlobal == 0) return E_FAIL;
    char* name = fullUserType(source);
    if (name == nullptr) return E_FAIL;
    const DWORD size = static_cast<DWORD>(std::strlen(name) + 1);
    // The caller's block is resized to fit the name exactly, which may move it to a new handle.
    // The medium is updated only on success, because a failed reallocation leaves the old block
    // valid and still the caller's.
    const HGLOBAL resized = GlobalReAlloc(medium->hGlobal, size, kSharedZeroedMemory);
    HRESULT answer = E_FAIL;
    if (resized != 0) {
      std::memcpy(GlobalLock(resized), name, size);
      GlobalUnlock(resized);
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = resized;
      medium->pUnkForRelease = nullptr;
      answer = S_OK;
    }
    taskAllocatorFree(name);
    return answer;
  }
  return source->GetDataHere(format, medium);
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) {
  if (source == nullptr) return E_FAIL;
  return source->GetCanonicalFormatEtc(format, canonical);
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return DV_E_FORMATETC; }

HRESULT ZTOLECLIPBOARDDATAOBJECT::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (out == nullptr) return E_POINTER;
  if (source == nullptr) return E_FAIL;
  *out = nullptr;
  if (direction != DATADIR_GET) return E_FAIL;
  // A count of 5 stops the enumerator before the two link formats, and 7 includes them. The
  // enumerator reads `formats` in place, so this object is passed as its owner to keep the offer
  // held while the enumerator lives.
  const int32_t count = linkOffered != 0 ? kClipboardFormatCount : kClipboardFormatsWithoutLink;
  *out = CreateFormatEnumerator(this, owner, count, formats);
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) {
  if (source == nullptr) return E_FAIL;
  return source->DAdvise(format, advf, sink, connection);
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::DUnadvise(DWORD connection) {
  if (source == nullptr) return E_FAIL;
  return source->DUnadvise(connection);
}

HRESULT ZTOLECLIPBOARDDATAOBJECT::EnumDAdvise(IEnumSTATDATA** out) {
  if (source == nullptr) return E_FAIL;
  return source->EnumDAdvise(out);
}

ZTENUMFORMATETC::ZTENUMFORMATETC(IUnknown* owner, int32_t count, const FORMATETC* table,
                                 OleApplication* application)
    : table(table), owner(owner), count(static_cast<ULONG>(count)), application(application) {}

HRESULT ZTENUMFORMATETC::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IEnumFORMATETC)) {
    AddRef();
    *out = static_cast<IEnumFORMATETC*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG ZTENUMFORMATETC::AddRef() {
  ++referenceCount;
  if (owner != nullptr) owner->AddRef();
  return referenceCount;
}

// The heap and the owner are read before the destructor runs, as the members are gone afterwards.
// The owner is released last, since it may hold the table; each call gives back one owner
// reference, matching AddRef.
ULONG ZTENUMFORMATETC::Release() {
  const ULONG left = --referenceCount;
  IUnknown* const heldOwner = owner;
  if (left == 0) {
    PoolHeap* heap = application->heap;
    this->~ZTENUMFORMATETC();
    shPoolFree(heap, this);
  }
  if (heldOwner != nullptr) heldOwner->Release();
  return left;
}

// With 5 records and the index at 3, asking for 4 copies 2, leaves the index at 5 and answers
// S_OK; the call after that gets E_FAIL. Callers must go by `fetched`, not by the result, to learn
// how many records arrived.
HRESULT ZTENUMFORMATETC::Next(ULONG wanted, FORMATETC* records, ULONG* fetched) {
  if (table == nullptr) return E_FAIL;
  if (fetched != nullptr) *fetched = 0;
  if (records == nullptr || index >= count) return E_FAIL;
  ULONG copied = 0;
  while (copied < wanted && index < count) records[copied++] = table[index++];
  if (fetched != nullptr) *fetched = copied;
  return S_OK;
}

HRESULT ZTENUMFORMATETC::Skip(ULONG skipped) {
  // The index must stay on a record: with 5 records and the index at 2, skipping 2 moves to 4,
  // while skipping 3 would reach 5 and fails.
  if (table == nullptr || index + skipped >= count) return E_FAIL;
  index += skipped;
  return S_OK;
}

HRESULT ZTENUMFORMATETC::Reset() {
  index = 0;
  return S_OK;
}

HRESULT ZTENUMFORMATETC::Clone(IEnumFORMATETC** out) {
  if (out == nullptr) return E_POINTER;
  ZTENUMFORMATETC* clone = CreateFormatEnumerator(owner, application, static_cast<int32_t>(count), table);
  *out = clone;
  if (clone == nullptr) return E_OUTOFMEMORY;
  // The clone shares the table, holds its own owner reference and goes on from the same position;
  // after that the two advance independently.
  clone->index = index;
  return S_OK;
}

ZTENUMFORMATETC* CreateFormatEnumerator(IUnknown* owner, OleApplication* application, int32_t count,
                                        const FORMATETC* table) {
  // The application supplies the heap, so a clipboard object whose SetOwner was not called gets
  // null here and its EnumFormatEtc reports E_OUTOFMEMORY.
  if (application == nullptr) return nullptr;
  void* memory = nullptr;
  ztoleRunWithoutMemoryBox(application->heap, [&] {
    memory = shPoolAlloc(application->heap, sizeof(ZTENUMFORMATETC), application->ownerTag);
  });
  if (memory == nullptr) return nullptr;
  auto* enumerator = new (memory) ZTENUMFORMATETC(owner, count, table, application);
  // The constructor leaves the count at 0; this first AddRef gives the caller its reference and
  // takes the matching one on the owner. Release undoes the placement construction with an
  // explicit destructor call and shPoolFree.
  enumerator->AddRef();
  return enumerator;
}
