// The stand-in link source: a document kept in a compound file of its class
// (its text in "Contents"), loaded through IPersistFile when a file moniker
// is bound, whose items ("Sheet1", or any name) bind through its item
// container to objects giving the item's text.
#include <cstring>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/enumerators.h"
#include "platform/ole/monikers.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"
#include "standins/oleservers/server_support.h"

namespace {

// A text offered as CF_TEXT.
class TextData final : public CountedUnknown<TextData, IDataObject> {
 public:
  // Passing standinLiveObjects() ties each text object to the library's live count, which
  // DllCanUnloadNow reads, so a client still holding one keeps the library loaded.
  explicit TextData(std::string text) : CountedUnknown(standinLiveObjects()), text_(std::move(text)) {}
  void* findInterface(REFIID iid) {
    return IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject) ? static_cast<IDataObject*>(this)
                                                                                : nullptr;
  }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    // tymed is a mask of the media the caller accepts, so the bit is tested rather than the whole
    // value compared: a request for TYMED_HGLOBAL | TYMED_ISTREAM still succeeds.
    if (format->cfFormat != CF_TEXT || (format->tymed & TYMED_HGLOBAL) == 0) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    // CF_TEXT ends at a zero byte, so the block holds one byte more than the text: "abc" takes 4.
    // Each call allocates a new block, and with no release object in the medium it is the
    // receiver's to free.
    medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<DWORD>(text_.size() + 1));
    if (medium->hGlobal == 0) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(medium->hGlobal), text_.c_str(), text_.size() + 1);
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    return format != nullptr && format->cfFormat == CF_TEXT ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // Only DATADIR_GET has an enumerator, with the one format GetData serves. For DATADIR_SET the
  // caller gets null and E_NOTIMPL, in line with SetData.
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (out == nullptr) return E_POINTER;
    *out = direction == DATADIR_GET
               ? oleCreateFormatEnumerator({{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}})
               : nullptr;
    return *out != nullptr ? S_OK : E_NOTIMPL;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::string text_;
};

// One object answers as file, container and data source. Load reads the text, and from then on the
// IDataObject methods pass to data_, while GetObject builds a separate TextData for each item from
// text_.
class StandinLinkSource final : public CountedUnknown<StandinLinkSource, IPersistFile, IOleItemContainer, IDataObject> {
 public:
  // data_ starts as an empty text, so the forwarding IDataObject methods need no null test even
  // before Load.
  StandinLinkSource() : CountedUnknown(standinLiveObjects()), data_(new TextData("")) {}
  ~StandinLinkSource() override { data_->Release(); }

  void* findInterface(REFIID iid) {
    // The three interfaces are separate bases with their own addresses, so each answer is cast to
    // the matching one before it becomes void*. IUnknown must keep giving the same pointer,
    // because COM clients compare it to tell whether two interfaces belong to one object.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPersistFile) || IsEqualGUID(iid, IID_IPersist)) {
      return static_cast<IPersistFile*>(this);
    }
    if (IsEqualGUID(iid, IID_IOleItemContainer) || IsEqualGUID(iid, IID_IOleContainer) ||
        IsEqualGUID(iid, IID_IParseDisplayName)) {
      return static_cast<IOleItemContainer*>(this);
    }
    if (IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    return nullptr;
  }

  // IPersistFile
  HRESULT GetClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = CLSID_StandinLinkSource;
    return S_OK;
  }
  // Nothing can edit the text through these interfaces, as SetData answers E_NOTIMPL, so there is
  // never a change to save.
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(const char* fileName, DWORD) override {
    // Recorded before the file is opened, so a load that fails also leaves its line, and a null
    // name is written as "null".
    standinRecord(std::string("link Load ") + (fileName != nullptr ? fileName : "null"));
    IStorage* storage = nullptr;
    HRESULT result = StgOpenStorage(fileName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage);
    if (FAILED(result)) return result;
    IStream* stream = nullptr;
    // Compound files require their streams to be opened with exclusive sharing, whatever mode the
    // storage itself has.
    result = storage->OpenStream("Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (SUCCEEDED(result)) {
      char buffer[4096];
      ULONG got = 0;
      result = stream->Read(buffer, sizeof buffer, &got);
      stream->Release();
      // The bytes are not zero-terminated, so the length comes from got.
      text_.assign(buffer, got);
    }
    storage->Release();
    // The name and data object change only after a successful read; when the file or its stream
    // cannot be opened, the object goes on serving what it had.
    if (SUCCEEDED(result)) {
      file_ = fileName;
      data_->Release();
      // A TextData's text is fixed when it is built, so new content needs a new object. An item
      // handed out earlier by GetObject likewise keeps its old text.
      data_ = new TextData(text_);
    }
    return result;
  }
  HRESULT Save(const char*, BOOL) override { return E_NOTIMPL; }
  HRESULT SaveCompleted(const char*) override { return S_OK; }
  HRESULT GetCurFile(char** fileName) override {
    if (fileName == nullptr) return E_INVALIDARG;
    *fileName = taskAllocatorCopyText(file_.c_str());
    return *fileName != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // IOleItemContainer: each item is an object giving its own text.
  HRESULT ParseDisplayName(IBindCtx*, char*, ULONG* eaten, IMoniker** out) override {
    // Zero characters eaten tells the caller that no part of the name was understood.
    if (eaten != nullptr) *eaten = 0;
    if (out != nullptr) *out = nullptr;
    return MK_E_SYNTAX;
  }
  HRESULT EnumObjects(DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
  HRESULT LockContainer(BOOL) override { return S_OK; }
  HRESULT GetObject(char* item, DWORD, IBindCtx*, REFIID iid, void** out) override {
    if (out == nullptr || item == nullptr) return E_INVALIDARG;
    *out = nullptr;
    standinRecord(std::string("link GetObject ") + item);
    // Names that begin with "Missing", in this exact case, stand for absent items: "Missing1" is
    // refused, while "NotMissing" binds.
    if (std::string(item).rfind("Missing", 0) == 0) return MK_E_NOOBJECT;
    // With the document text "abc", the item "Sheet1" gives "Sheet1 of abc", so a reader can tell
    // both the item and the document it came from.
    auto* itemData = new TextData(std::string(item) + " of " + text_);
    const HRESULT result = itemData->QueryInterface(iid, out);
    // QueryInterface took the caller's reference, so this drops the one from construction. If iid
    // was not supported, it was the last and the item is destroyed here.
    itemData->Release();
    return result;
  }
  HRESULT GetObjectStorage(char*, IBindCtx*, REFIID, void** out) override {
    if (out != nullptr) *out = nullptr;
    return MK_E_NOOBJECT;
  }
  HRESULT IsRunning(char*) override { return S_OK; }

  // IDataObject: the document's text.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override { return data_->GetData(format, medium); }
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override { return data_->GetDataHere(format, medium); }
  HRESULT QueryGetData(FORMATETC* format) override { return data_->QueryGetData(format); }
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override {
    return data_->GetCanonicalFormatEtc(format, canonical);
  }
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    return data_->SetData(format, medium, release);
  }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override { return data_->EnumFormatEtc(direction, out); }
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override {
    return data_->DAdvise(format, advf, sink, connection);
  }
  HRESULT DUnadvise(DWORD connection) override { return data_->DUnadvise(connection); }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override { return data_->EnumDAdvise(out); }

 private:
  std::string file_;
  std::string text_;
  // Owns one reference, exchanged in Load and dropped in the destructor. It is not handed to
  // clients, since a query for IDataObject returns this object itself.
  TextData* data_;
};

}  // namespace

// IUnknown is a base three times over, so a direct conversion would be ambiguous. The path through
// IPersistFile gives the same pointer findInterface answers for IUnknown.
IUnknown* standinMakeLinkSource() { return static_cast<IPersistFile*>(new StandinLinkSource); }
