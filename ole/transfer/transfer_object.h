// The transfer object: the data object that carries a private copy of an
// OLE object out of a report when the user drags it, as an embedded object
// in a storage, its object descriptor and metafile pictures; with the
// routines that make an object's metafile picture and save an object into
// a storage medium.
#pragma once

#include <cstdint>

#include "platform/ole/object_interfaces.h"

constexpr int kTransferFormatCount = 4;

class ZTOLEXFEROBJ final : public IDataObject {
 public:
  // Registers "Embedded Object" and "Object Descriptor" and fills the
  // format table; count 0, no copy.
  ZTOLEXFEROBJ();
  ~ZTOLEXFEROBJ();
  ZTOLEXFEROBJ(const ZTOLEXFEROBJ&) = delete;
  ZTOLEXFEROBJ& operator=(const ZTOLEXFEROBJ&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  // The last release deletes the object with its copy and storage.
  ULONG Release() override;
  // The copy as an embedded object, its descriptor or its metafile
  // picture; DV_E_FORMATETC for another format, E_FAIL when the copy could
  // not be loaded.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  // The copy saved into the caller's storage medium (the embedded-object
  // format only); E_FAIL without copy.
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  // A format enumerator over the table for DATADIR_GET; E_NOTIMPL for any
  // other direction.
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override;

  // Runs the copy when it does not run, with the wait cursor meanwhile; 1.
  int16_t RUNOBJECT();

  uint16_t referenceCount = 0;
  POINTL dragPoint{0, 0};
  SIZEL size{0, 0};
  IStorage* storage = nullptr;   // a temporary compound file holding the copy
  IOleObject* object = nullptr;  // the copy, loaded without client site; null when that failed
  // The transfer formats: "Embedded Object" in a storage, "Object
  // Descriptor" in global memory, and metafile pictures of the content and
  // of the printed form.
  static FORMATETC formats[kTransferFormatCount];
};

// A transfer object holding a copy of `object` (saved into its storage) or
// of `storage` (copied), with the drag point and the size (zeros without
// `size`); its count is 0. Null when it or its storage cannot be made.
ZTOLEXFEROBJ* ztoleCreateTransferObject(IOleObject* object, IStorage* storage, LONG dragX, LONG dragY,
                                        const SIZEL* size);

// A METAFILEPICT block (the caller owns it) of `object` drawn for `aspect`
// at `size` or at its own extent, in HIMETRIC; 0 when the object cannot be
// drawn or no memory can be had.
HGLOBAL ZTOLE_GETMETAFILEPICTFROMOLEOBJECT(IUnknown* object, DWORD aspect, const SIZEL* size,
                                           DVTARGETDEVICE* device);

// Saves `object` into `medium`'s storage, making a temporary storage for an
// empty medium when `format` allows storages. DV_E_FORMATETC for other
// media, E_OUTOFMEMORY when no storage can be made, else the first failure
// of the save and its completion. A storage made here is released again
// when the save fails.
HRESULT ZTOLE_GETOLEOBJECTDATA(IPersistStorage* object, FORMATETC* format, STGMEDIUM* medium, int16_t unused);
