// The data object the task puts on the OLE clipboard to offer a copy of one
// OLE object: it answers the object descriptor, the embedded object's
// storage and the user type as text itself and passes every other request
// to the object's own data object. Beside it, the enumerator over a fixed
// table of formats that it (and the transfer object) hands out.
#pragma once

#include <cstdint>

#include "platform/ole/object_interfaces.h"

class OleApplication;

// The formats the clipboard object offers, in enumeration order; the last
// two only while a link is offered.
constexpr int kClipboardFormatCount = 7;
constexpr int kClipboardFormatsWithoutLink = 5;

class ZTOLECLIPBOARDDATAOBJECT final : public IDataObject {
 public:
  // Registers the five OLE clipboard formats and fills the format table.
  ZTOLECLIPBOARDDATAOBJECT();
  // Flushes the clipboard when an offer is held and lets go of it.
  ~ZTOLECLIPBOARDDATAOBJECT();
  ZTOLECLIPBOARDDATAOBJECT(const ZTOLECLIPBOARDDATAOBJECT&) = delete;
  ZTOLECLIPBOARDDATAOBJECT& operator=(const ZTOLECLIPBOARDDATAOBJECT&) = delete;

  void SetOwner(OleApplication* application) { owner = application; }

  // Offers `offered` (its data object, whose reference the call takes over
  // on success), a storage holding a copy of it and a global block with its
  // object descriptor (both owned from then on) on the OLE clipboard, with
  // the link formats when `link` is set. An earlier offer is dropped first.
  // On a refusal nothing is kept, the caller keeps all three, and the
  // runtime's code comes back.
  HRESULT PutOnClipboard(IDataObject* offered, IStorage* copy, HGLOBAL objectDescriptor, int16_t link);

  // 1 while an offer is held.
  int16_t IsOffering() const { return source != nullptr ? 1 : 0; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override;

  ULONG referenceCount = 0;
  IDataObject* source = nullptr;
  IStorage* storage = nullptr;
  HGLOBAL descriptor = 0;
  int16_t linkOffered = 0;
  FORMATETC formats[kClipboardFormatCount];
  CLIPFORMAT objectDescriptorFormat;
  CLIPFORMAT embeddedObjectFormat;
  CLIPFORMAT embedSourceFormat;
  CLIPFORMAT linkSourceFormat;
  CLIPFORMAT linkSourceDescriptorFormat;
  OleApplication* owner = nullptr;

 private:
  // Lets go of the storage and the descriptor and clears the offer.
  void dropOffer();
};

class ZTENUMFORMATETC final : public IEnumFORMATETC {
 public:
  // Over `count` records of `table` (not owned); every reference it holds
  // holds one of `owner` too (null: none).
  ZTENUMFORMATETC(IUnknown* owner, int32_t count, const FORMATETC* table, OleApplication* application);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Copies up to `wanted` records from the current index on. E_FAIL with 0
  // fetched when there is no room or nothing is left; S_OK otherwise, also
  // when fewer than wanted were left.
  HRESULT Next(ULONG wanted, FORMATETC* records, ULONG* fetched) override;
  // Moves on by `count`; E_FAIL with the index kept when that reaches or
  // passes the end.
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** out) override;

  const FORMATETC* table;
  IUnknown* owner;
  ULONG referenceCount = 0;
  ULONG index = 0;
  ULONG count;
  OleApplication* application;  // its pool heap holds the enumerator
};

// A new enumerator in `application`'s pool heap over `count` records of
// `table`, with one reference (and one of `owner`); null without memory.
ZTENUMFORMATETC* CreateFormatEnumerator(IUnknown* owner, OleApplication* application, int32_t count,
                                        const FORMATETC* table);
