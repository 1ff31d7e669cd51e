// The presentation cache's entries, their drawing and data, and their
// presentation streams: a stored clipboard format, no target device (a
// size of 4), the aspect, index, advise flags, a reserved 0, the extent in
// HIMETRIC and the picture's bytes (a Windows metafile, or a packed DIB).
#include "platform/ole/data_cache.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/enumerators.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/stream_bytes.h"
#include "platform/user/clipboard.h"

namespace {

// The size field counts its own four bytes, so 4 means that no device data follows it. loadEntry
// subtracts this value to find how many bytes to skip.
constexpr uint32_t kNoTargetDevice = 4;
// Stream indexes run from 0 to 999, which keeps them within the three digits that
// presentationStreamName pads to.
constexpr int kMaxPresentationStreams = 1000;
constexpr LONG kScreenPixelsPerInch = 96;
constexpr LONG kHimetricPerInch = 2540;

// Copying an entry copies the handle, not the picture, so just one copy may be treated as the
// owner. There is no destructor: whoever drops an entry must call freeEntryData first. A zero
// `data` marks a blank entry, one that is registered but has no picture yet.
struct CacheEntry {
  FORMATETC format{};
  DWORD advf = 0;
  DWORD connection = 0;
  HGLOBAL data = 0;  // a METAFILEPICT block or a packed DIB, owned by the entry
  SIZEL extent{};
};

void freeEntryData(CacheEntry& entry) {
  if (entry.data == 0) return;
  // A METAFILEPICT block holds a second handle, the metafile itself. ReleaseStgMedium frees both,
  // where GlobalFree would leave the metafile behind.
  if (entry.format.cfFormat == CF_METAFILEPICT) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_MFPICT;
    medium.hGlobal = entry.data;
    ReleaseStgMedium(&medium);
  } else {
    GlobalFree(entry.data);
  }
  // Clearing the handle makes the entry blank again and a second call harmless.
  entry.data = 0;
}

// The form a format takes in the cache: bitmaps are kept as DIBs, and "draw"
// (format 0) as a metafile picture.
CLIPFORMAT cachedFormat(CLIPFORMAT format) {
  if (format == CF_BITMAP) return CF_DIB;
  if (format == 0) return CF_METAFILEPICT;
  // Other formats pass through unchanged, so Cache tests the result before making an entry, and in
  // `find` they simply match none of the entries Cache makes. The two cached forms map to
  // themselves, so applying this twice changes nothing.
  return format;
}

DWORD mediumOf(CLIPFORMAT format) { return format == CF_METAFILEPICT ? TYMED_MFPICT : TYMED_HGLOBAL; }

// The pixels of a packed DIB follow its header and colour table. A zero biClrUsed at 8 bits or
// fewer means a full table: an 8-bit DIB with a 40-byte header has 256 colours of 4 bytes, so its
// pixels start at 40 + 1024 = 1064. A 24-bit DIB with no colours listed starts them at 40.
std::size_t dibBitsOffset(const BITMAPINFOHEADER& header) {
  std::size_t colours = header.biClrUsed;
  if (colours == 0 && header.biBitCount <= 8) colours = std::size_t{1} << header.biBitCount;
  return header.biSize + colours * sizeof(RGBQUAD);
}

// A packed 24-bit DIB of `bitmap` in new global memory; 0 on failure.
HGLOBAL packedDibOf(HBITMAP bitmap) {
  BITMAP record{};
  if (GetObject(bitmap, sizeof record, &record) == 0) return 0;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = record.bmWidth;
  info.bmiHeader.biHeight = record.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  // DIB rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes, and (15 + 3) / 4
  // * 4 gives 16; a width of 4 needs 12 and stays at 12.
  const DWORD stride = ((static_cast<DWORD>(record.bmWidth) * 3 + 3) / 4) * 4;
  const DWORD imageSize = stride * static_cast<DWORD>(record.bmHeight);
  info.bmiHeader.biSizeImage = imageSize;
  // A 24-bit DIB needs no colour table, so the block is just the header and the pixels, which
  // agrees with what dibBitsOffset computes when the block is read back.
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + imageSize);
  if (block == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  std::memcpy(bytes, &info.bmiHeader, sizeof(BITMAPINFOHEADER));
  const HDC screen = CreateCompatibleDC(0);
  const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(record.bmHeight), bytes + sizeof(BITMAPINFOHEADER),
                              &info, DIB_RGB_COLORS);
  DeleteDC(screen);
  GlobalUnlock(block);
  // GetDIBits answers the number of rows it copied, so zero means the block holds no picture and
  // must not be handed out.
  if (lines == 0) {
    GlobalFree(block);
    return 0;
  }
  return block;
}

// A bitmap made from a packed DIB; 0 on failure.
HBITMAP bitmapOfPackedDib(HGLOBAL dib) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
  if (bytes == nullptr) return 0;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
  const HDC screen = CreateCompatibleDC(0);
  // CBM_INIT has the pixels copied into the new bitmap, so the bitmap does not depend on the block
  // afterwards. `info` and the pixel pointer both point into the block, which is why it is
  // unlocked only after this call.
  const HBITMAP bitmap =
      CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bytes + dibBitsOffset(info->bmiHeader), info, DIB_RGB_COLORS);
  DeleteDC(screen);
  GlobalUnlock(dib);
  return bitmap;
}

// The data an entry keeps for `medium` (format `format` as the caller gave
// it) and the extent it shows; 0 when the medium cannot give it.
HGLOBAL entryDataOf(CLIPFORMAT format, const STGMEDIUM& medium, SIZEL* extent) {
  *extent = SIZEL{};
  if (format == CF_METAFILEPICT || format == 0) {
    // A metafile picture is accepted in its own medium only. On refusal the extent stays zero and
    // the caller keeps its old data.
    if (medium.tymed != TYMED_MFPICT) return 0;
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(medium.hGlobal));
    if (picture == nullptr) return 0;
    *extent = SIZEL{picture->xExt, picture->yExt};
    GlobalUnlock(medium.hGlobal);
    // The entry gets a duplicate, so the caller's medium can be released or changed without
    // touching the cache.
    return OleDuplicateData(medium.hGlobal, CF_METAFILEPICT, GMEM_MOVEABLE);
  }
  HGLOBAL dib = 0;
  // Each format is paired with one medium. Any other pairing, such as CF_BITMAP in global memory,
  // leaves `dib` at 0 and is refused below.
  if (format == CF_BITMAP && medium.tymed == TYMED_GDI) dib = packedDibOf(medium.hBitmap);
  if (format == CF_DIB && medium.tymed == TYMED_HGLOBAL) dib = OleDuplicateData(medium.hGlobal, CF_DIB, GMEM_MOVEABLE);
  if (dib == 0) return 0;
  // A DIB states its size in pixels, so the extent is converted to HIMETRIC. The height may be
  // negative, which marks rows stored from the top down, hence the absolute value.
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  if (header == nullptr || GlobalSize(dib) < sizeof(BITMAPINFOHEADER)) {
    GlobalFree(dib);
    return 0;
  }
  *extent = SIZEL{olePixelsToHimetric(header->biWidth), olePixelsToHimetric(std::abs(header->biHeight))};
  GlobalUnlock(dib);
  return dib;
}

// The bytes a presentation stream holds for an entry's picture.
std::vector<uint8_t> pictureBytes(const CacheEntry& entry) {
  std::vector<uint8_t> bytes;
  // A blank entry gives no bytes. Its stream is still written with a picture size of 0, so the
  // registration outlives a save and load.
  if (entry.data == 0) return bytes;
  if (entry.format.cfFormat == CF_METAFILEPICT) {
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(entry.data));
    if (picture == nullptr) return bytes;
    // GetMetaFileBits turns the metafile it is given into a memory block and ends the handle's
    // life. It therefore works on a copy, and the entry's own metafile remains usable.
    const HMETAFILE copy = CopyMetaFile(picture->hMF, nullptr);
    GlobalUnlock(entry.data);
    const HGLOBAL bits = copy != 0 ? GetMetaFileBits(copy) : 0;
    if (bits == 0) return bytes;
    const auto* from = static_cast<const uint8_t*>(GlobalLock(bits));
    bytes.assign(from, from + GlobalSize(bits));
    GlobalUnlock(bits);
    GlobalFree(bits);
    return bytes;
  }
  const auto* from = static_cast<const uint8_t*>(GlobalLock(entry.data));
  if (from != nullptr) bytes.assign(from, from + GlobalSize(entry.data));
  GlobalUnlock(entry.data);
  return bytes;
}

// The entry's data made from a presentation stream's picture bytes.
HGLOBAL pictureFromBytes(CLIPFORMAT format, const uint8_t* bytes, std::size_t size, const SIZEL& extent) {
  // No bytes means the entry was blank when saved, and it comes back blank.
  if (size == 0) return 0;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
  if (block == 0) return 0;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  // For a DIB the block is already in the form an entry keeps.
  if (format != CF_METAFILEPICT) return block;
  // The block itself becomes the metafile's storage here, so it is not freed after the
  // METAFILEPICT has been built.
  const HMETAFILE metafile = SetMetaFileBits(block);
  if (metafile == 0) return 0;
  // Raw metafile bits carry no picture size, so the wrapper takes its extents from the ones stored
  // in the stream.
  const HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  if (picture == 0) {
    DeleteMetaFile(metafile);
    return 0;
  }
  *static_cast<METAFILEPICT*>(GlobalLock(picture)) = METAFILEPICT{MM_ANISOTROPIC, extent.cx, extent.cy, metafile};
  GlobalUnlock(picture);
  return picture;
}

// Index 7 gives a byte of value 2 followed by "OlePres007". That is 11 characters and a
// terminator, within the 16 of the buffer.
std::string presentationStreamName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "\2OlePres%03d", index);
  return name;
}

// Cache registers a format and aspect as a blank entry; SetData, InitCache or Load supplies
// pictures, and GetData, Draw and GetExtent answer from them. SetData and InitCache go through
// `store`, which replaces the picture, marks the cache dirty and tells the view sink. Save and
// Load turn entries into numbered streams and back. Entries own their handles, and the object
// holds one reference each on its storage and its view sink.
class DataCache final
    : public CountedUnknown<DataCache, IOleCache, IDataObject, IViewObject2, IPersistStorage> {
 public:
  explicit DataCache(REFCLSID classId) : CountedUnknown(oleLiveObjectCounter()), classId_(classId) {}
  ~DataCache() override {
    for (CacheEntry& entry : entries_) freeEntryData(entry);
    if (viewSink_ != nullptr) viewSink_->Release();
    if (storage_ != nullptr) storage_->Release();
  }

  void* findInterface(REFIID iid) {
    // IUnknown is answered with the same base pointer on each request, because COM clients compare
    // IUnknown pointers to tell whether two interfaces belong to one object. The casts matter:
    // each interface is a separate base with its own address. The reference is added by
    // QueryInterface.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleCache)) return static_cast<IOleCache*>(this);
    if (IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    if (IsEqualGUID(iid, IID_IViewObject) || IsEqualGUID(iid, IID_IViewObject2)) {
      return static_cast<IViewObject2*>(this);
    }
    if (IsEqualGUID(iid, IID_IPersist) || IsEqualGUID(iid, IID_IPersistStorage)) {
      return static_cast<IPersistStorage*>(this);
    }
    return nullptr;
  }

  // IOleCache
  HRESULT Cache(FORMATETC* format, DWORD advf, DWORD* connection) override {
    if (connection != nullptr) *connection = 0;
    if (format == nullptr) return E_INVALIDARG;
    // The rest of the method works with the kept form, so asking for CF_BITMAP registers a CF_DIB
    // entry and asking for format 0 a metafile one.
    const CLIPFORMAT kept = cachedFormat(format->cfFormat);
    if (kept != CF_METAFILEPICT && kept != CF_DIB) return DV_E_FORMATETC;
    if (format->lindex != -1) return DV_E_LINDEX;
    // A second request for the same kept format and aspect shares the first entry. CF_BITMAP after
    // CF_DIB, for example, gets the DIB's connection and CACHE_S_SAMECACHE, and its advise flags
    // are not taken over.
    if (CacheEntry* existing = find(kept, format->dwAspect)) {
      if (connection != nullptr) *connection = existing->connection;
      return CACHE_S_SAMECACHE;
    }
    CacheEntry entry;
    entry.format = FORMATETC{kept, nullptr, format->dwAspect, -1, mediumOf(kept)};
    entry.advf = advf;
    // Numbers start at 1, which leaves the 0 written to *connection at the top to mean that no
    // connection was made.
    entry.connection = nextConnection_++;
    entries_.push_back(entry);
    if (connection != nullptr) *connection = entry.connection;
    return S_OK;
  }

  HRESULT Uncache(DWORD connection) override {
    for (auto at = entries_.begin(); at != entries_.end(); ++at) {
      if (at->connection != connection) continue;
      // Erasing the entry does not free its picture, so this must come first. The erase then
      // invalidates the iterator, which is why the method returns at once.
      freeEntryData(*at);
      entries_.erase(at);
      dirty_ = true;
      return S_OK;
    }
    return OLE_E_NOCONNECTION;
  }

  HRESULT EnumCache(IEnumSTATDATA** out) override {
    if (out == nullptr) return E_POINTER;
    std::vector<STATDATA> records;
    // Blank entries are listed too, unlike in EnumFormatEtc, because a connection exists before it
    // has a picture.
    for (const CacheEntry& entry : entries_) records.push_back(STATDATA{entry.format, entry.advf, nullptr, entry.connection});
    *out = oleCreateStatDataEnumerator(records);
    return S_OK;
  }

  HRESULT InitCache(IDataObject* data) override {
    if (data == nullptr) return E_INVALIDARG;
    HRESULT answer = S_OK;
    for (CacheEntry& entry : entries_) {
      // GetData takes a pointer it could write through, so it is given a copy and the entry's own
      // format stays as registered.
      FORMATETC asked = entry.format;
      STGMEDIUM medium{};
      const HRESULT result = data->GetData(&asked, &medium);
      if (FAILED(result)) {
        // One refusal does not stop the others from being filled. The caller gets the last
        // failure, or S_OK when each request succeeded.
        answer = result;
        continue;
      }
      store(entry, entry.format.cfFormat, medium);
      // `store` keeps a duplicate, so the medium received from the data object is still ours to
      // release.
      ReleaseStgMedium(&medium);
    }
    return answer;
  }

  // IOleCache::SetData and IDataObject::SetData alike.
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    // The entry is looked up by its kept form, but `store` gets the format as the caller gave it,
    // since a CF_BITMAP medium has to be converted to a DIB first. Data for a format that was not
    // registered is refused rather than added.
    CacheEntry* entry = find(cachedFormat(format->cfFormat), format->dwAspect);
    if (entry == nullptr) return OLE_E_BLANK;
    const HRESULT result = store(*entry, format->cfFormat, *medium) ? S_OK : DV_E_TYMED;
    // Ownership passes only on success. After a failure the caller still owns the medium, even if
    // `release` was set.
    if (SUCCEEDED(result) && release) ReleaseStgMedium(medium);
    return result;
  }

  // IDataObject
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    CacheEntry* entry = find(cachedFormat(format->cfFormat), format->dwAspect);
    // DV_E_FORMATETC means there is no such entry, while OLE_E_BLANK means there is one without a
    // picture. QueryGetData draws the same distinction.
    if (entry == nullptr) return DV_E_FORMATETC;
    if (entry->data == 0) return OLE_E_BLANK;
    // Bitmaps are not stored as such, so a new one is made from the DIB for each request, and it
    // belongs to the caller.
    if (format->cfFormat == CF_BITMAP) {
      medium->tymed = TYMED_GDI;
      medium->hBitmap = bitmapOfPackedDib(entry->data);
      return medium->hBitmap != 0 ? S_OK : E_OUTOFMEMORY;
    }
    // The medium follows the entry, not the request: format 0 is answered with a METAFILEPICT. The
    // caller receives a duplicate to release.
    medium->tymed = entry->format.tymed;
    medium->hGlobal = OleDuplicateData(entry->data, entry->format.cfFormat, GMEM_MOVEABLE);
    return medium->hGlobal != 0 ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    const CacheEntry* entry = find(cachedFormat(format->cfFormat), format->dwAspect);
    if (entry == nullptr) return DV_E_FORMATETC;
    return entry->data != 0 ? S_OK : OLE_E_BLANK;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const CacheEntry& entry : entries_) {
      // Blank entries are left out, since GetData could not deliver them.
      if (entry.data != 0) formats.push_back(entry.format);
    }
    *out = oleCreateFormatEnumerator(formats);
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) override {
    if (connection != nullptr) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

  // IViewObject2
  HRESULT Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, const RECTL* bounds, const RECTL*,
               ViewContinueFunction, DWORD) override {
    if (bounds == nullptr) return E_INVALIDARG;
    // Drawing goes by aspect alone; the caller does not choose between a metafile and a DIB.
    const CacheEntry* entry = drawable(aspect);
    if (entry == nullptr) return OLE_E_BLANK;
    return oleDrawPicture(hdc, entry->format.cfFormat, entry->data, *bounds) ? S_OK : E_FAIL;
  }
  HRESULT GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) override {
    if (colors != nullptr) *colors = nullptr;
    return S_FALSE;
  }
  HRESULT Freeze(DWORD aspect, LONG, void*, DWORD* freeze) override {
    if (freeze == nullptr) return E_INVALIDARG;
    *freeze = aspect;
    return drawable(aspect) != nullptr ? S_OK : OLE_E_BLANK;
  }
  HRESULT Unfreeze(DWORD) override { return S_OK; }
  HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) override {
    // There is one view sink at a time. A new one replaces the old, and null ends the
    // notifications.
    holdReference(viewSink_, sink);
    viewAspects_ = aspects;
    viewAdvf_ = advf;
    return S_OK;
  }
  HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) override {
    if (aspects != nullptr) *aspects = viewAspects_;
    if (advf != nullptr) *advf = viewAdvf_;
    if (sink != nullptr) {
      *sink = viewSink_;
      // The caller receives a reference of its own and has to release it.
      if (viewSink_ != nullptr) viewSink_->AddRef();
    }
    return S_OK;
  }
  HRESULT GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) override {
    if (size == nullptr) return E_INVALIDARG;
    *size = SIZEL{};
    const CacheEntry* entry = drawable(aspect);
    if (entry == nullptr) return OLE_E_BLANK;
    *size = entry->extent;
    return S_OK;
  }

  // IPersistStorage
  HRESULT GetClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = classId_;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT InitNew(IStorage* storage) override { return keepStorage(storage); }
  HRESULT Load(IStorage* storage) override {
    const HRESULT result = keepStorage(storage);
    if (FAILED(result)) return result;
    // Streams are read from index 0 until one cannot be read, which is the normal end, so a
    // storage with no presentation streams loads successfully. Numbering must have no gaps, or
    // later pictures would not be found.
    for (int index = 0; index < kMaxPresentationStreams; ++index) {
      std::vector<uint8_t> bytes;
      if (FAILED(storageReadStream(storage, presentationStreamName(index).c_str(), &bytes))) break;
      if (!loadEntry(bytes)) return STG_E_DOCFILECORRUPT;
    }
    dirty_ = false;
    return S_OK;
  }
  HRESULT Save(IStorage* storage, BOOL) override {
    if (storage == nullptr) return E_INVALIDARG;
    int index = 0;
    for (const CacheEntry& entry : entries_) {
      // Streams are numbered by position in `entries_`, so the numbers may shift after an Uncache;
      // they are not connection numbers.
      const HRESULT result = storageWriteStream(storage, presentationStreamName(index++).c_str(), streamOf(entry));
      if (FAILED(result)) return result;
    }
    // Streams left by an earlier, longer save are removed, or Load would bring back dropped
    // entries. With two entries now and three before, 000 and 001 are rewritten, 002 is destroyed,
    // and the failure on 003 ends the loop.
    while (index < kMaxPresentationStreams && SUCCEEDED(storage->DestroyElement(presentationStreamName(index).c_str()))) {
      ++index;
    }
    return S_OK;
  }
  HRESULT SaveCompleted(IStorage* storage) override {
    // The dirty mark is cleared here and not in Save, so it stays set until the container reports
    // that the save is complete. A null storage means going on with the one already held.
    dirty_ = false;
    return storage != nullptr ? keepStorage(storage) : S_OK;
  }
  HRESULT HandsOffStorage() override {
    if (storage_ != nullptr) storage_->Release();
    // The null lets a later keepStorage or the destructor run without releasing the storage twice.
    storage_ = nullptr;
    return S_OK;
  }

 private:
  // `format` must already be in its kept form, so callers pass it through cachedFormat first. The
  // pointer leads into the vector and is good only until an entry is added or removed.
  CacheEntry* find(CLIPFORMAT format, DWORD aspect) {
    for (CacheEntry& entry : entries_) {
      if (entry.format.cfFormat == format && entry.format.dwAspect == aspect) return &entry;
    }
    return nullptr;
  }

  // The entry that draws `aspect`: a metafile picture before a DIB.
  const CacheEntry* drawable(DWORD aspect) {
    const CacheEntry* dib = nullptr;
    for (const CacheEntry& entry : entries_) {
      if (entry.format.dwAspect != aspect || entry.data == 0) continue;
      if (entry.format.cfFormat == CF_METAFILEPICT) return &entry;
      // The first DIB is only remembered while the search goes on, because a metafile may still
      // follow it.
      if (dib == nullptr) dib = &entry;
    }
    return dib;
  }

  // The new data is made before the old is freed, so a medium that cannot be used leaves the
  // entry, its extent and the dirty mark as they were.
  bool store(CacheEntry& entry, CLIPFORMAT format, const STGMEDIUM& medium) {
    SIZEL extent{};
    const HGLOBAL data = entryDataOf(format, medium, &extent);
    if (data == 0) return false;
    freeEntryData(entry);
    entry.data = data;
    entry.extent = extent;
    dirty_ = true;
    // The sink is told last, so if it asks for the picture during the call it finds the new one.
    // `viewAspects_` is a mask of the aspects it asked about.
    if (viewSink_ != nullptr && (viewAspects_ & entry.format.dwAspect) != 0) viewSink_->OnViewChange(entry.format.dwAspect, -1);
    return true;
  }

  HRESULT keepStorage(IStorage* storage) {
    if (storage == nullptr) return E_INVALIDARG;
    // The new reference is taken before the old is dropped, so passing the storage already held
    // cannot destroy it in between.
    storage->AddRef();
    if (storage_ != nullptr) storage_->Release();
    storage_ = storage;
    return S_OK;
  }

  // The order and widths of these fields must match loadEntry, which reads them back one by one.
  static std::vector<uint8_t> streamOf(const CacheEntry& entry) {
    const std::vector<uint8_t> picture = pictureBytes(entry);
    ByteWriter writer;
    writeClipboardFormat(writer, entry.format.cfFormat);
    writer.u32(kNoTargetDevice);
    writer.u32(entry.format.dwAspect);
    writer.u32(static_cast<uint32_t>(entry.format.lindex));
    writer.u32(entry.advf);
    writer.u32(0);
    writer.u32(static_cast<uint32_t>(entry.extent.cx));
    writer.u32(static_cast<uint32_t>(entry.extent.cy));
    writer.u32(static_cast<uint32_t>(picture.size()));
    writer.raw(picture.data(), picture.size());
    // A member is not moved out of a local object automatically, so without std::move the whole
    // buffer would be copied.
    return std::move(writer.bytes);
  }

  bool loadEntry(const std::vector<uint8_t>& bytes) {
    ByteReader reader{bytes};
    CacheEntry entry;
    const CLIPFORMAT format = readClipboardFormat(reader);
    const uint32_t deviceSize = reader.u32();
    // A size below 4 could not cover its own field, and the unsigned subtraction would wrap round
    // to a huge value. For a size of 20, 16 bytes must remain, and they are skipped.
    if (deviceSize < kNoTargetDevice || deviceSize - kNoTargetDevice > reader.left()) return false;
    reader.at += deviceSize - kNoTargetDevice;
    entry.format.dwAspect = reader.u32();
    entry.format.lindex = static_cast<LONG>(reader.u32());
    entry.advf = reader.u32();
    // The reserved field is read only to move past it.
    reader.u32();
    entry.extent.cx = static_cast<LONG>(reader.u32());
    entry.extent.cy = static_cast<LONG>(reader.u32());
    const uint32_t size = reader.u32();
    // The read failures are checked once, after the last field, and before the picture size is
    // used to take bytes from the buffer.
    if (reader.failed || size > reader.left()) return false;
    entry.format.cfFormat = cachedFormat(format);
    entry.format.tymed = mediumOf(entry.format.cfFormat);
    // The stored index is not kept: entries have -1, the one value Cache accepts.
    entry.format.lindex = -1;
    // Connection numbers are not saved, so a loaded entry gets a new one, and numbers kept from
    // before the save do not apply to it.
    entry.connection = nextConnection_++;
    // An entry of another format is still added, but blank.
    if (entry.format.cfFormat == CF_METAFILEPICT || entry.format.cfFormat == CF_DIB) {
      entry.data = pictureFromBytes(entry.format.cfFormat, bytes.data() + reader.at, size, entry.extent);
    }
    entries_.push_back(entry);
    return true;
  }

  CLSID classId_;
  // The order matters: it decides the stream numbers in Save and which of several equal matches
  // `find` returns.
  std::vector<CacheEntry> entries_;
  DWORD nextConnection_ = 1;
  IAdviseSink* viewSink_ = nullptr;
  DWORD viewAspects_ = 0;
  DWORD viewAdvf_ = 0;
  IStorage* storage_ = nullptr;
  // Set when a picture is stored or an entry is removed; cleared by Load and SaveCompleted.
  bool dirty_ = false;
};

}  // namespace

// Multiplying before dividing keeps the precision: 96 pixels give 2540 and 48 give 1270. The
// division drops the fraction, so 1 pixel gives 26, not 26.46.
LONG olePixelsToHimetric(LONG pixels) { return pixels * kHimetricPerInch / kScreenPixelsPerInch; }

bool oleDrawPicture(HDC hdc, CLIPFORMAT format, HGLOBAL data, const RECTL& bounds) {
  const int width = static_cast<int>(bounds.right - bounds.left);
  const int height = static_cast<int>(bounds.bottom - bounds.top);
  if (format == CF_METAFILEPICT) {
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data));
    if (picture == nullptr) return false;
    // The fields are copied so that the block can be unlocked before the metafile plays.
    const METAFILEPICT copy = *picture;
    GlobalUnlock(data);
    // The mapping changes below, and whatever the metafile's own records alter, are undone by
    // RestoreDC, so the caller's device context comes back as it was.
    const int saved = SaveDC(hdc);
    // The mode has to be set first, since the extent calls have no effect in the fixed mapping
    // modes. The picture's extents are then stretched over the bounds: with an xExt of 2540 and a
    // width of 96 pixels, x = 1270 lands 48 pixels from the left edge.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrg(hdc, 0, 0);
    SetWindowExt(hdc, copy.xExt, copy.yExt);
    SetViewportOrg(hdc, static_cast<int>(bounds.left), static_cast<int>(bounds.top));
    SetViewportExt(hdc, width, height);
    const BOOL played = PlayMetaFile(hdc, copy.hMF);
    RestoreDC(hdc, saved);
    return played != FALSE;
  }
  if (format != CF_DIB) return false;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
  if (bytes == nullptr) return false;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
  // The order of the tests matters: the block must be long enough for a header before
  // dibBitsOffset reads it, and must reach the pixels before they are drawn.
  const bool good = GlobalSize(data) >= sizeof(BITMAPINFOHEADER) &&
                    GlobalSize(data) >= dibBitsOffset(info->bmiHeader) &&
                    StretchDIBits(hdc, static_cast<int>(bounds.left), static_cast<int>(bounds.top), width, height, 0, 0,
                                  info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight),
                                  bytes + dibBitsOffset(info->bmiHeader), info, DIB_RGB_COLORS, SRCCOPY) != 0;
  GlobalUnlock(data);
  return good;
}

HRESULT CreateDataCache(IUnknown* outer, REFCLSID classId, REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  auto* cache = new DataCache(classId);
  const HRESULT result = cache->QueryInterface(iid, out);
  // The object starts with one reference, owned by this function. After a successful
  // QueryInterface the caller's reference keeps it alive; after a failed one this Release deletes
  // it, and *out is null.
  static_cast<IOleCache*>(cache)->Release();
  return result;
}
