// The stand-in document server: an embeddable object holding a text that
// the container sends (plain or tab text, or RTF), shown as a framed
// coloured box with the text. It saves its text in "Contents" with its
// user type, its extent in "Extent" (two 32-bit HIMETRIC values, so that a
// loaded document draws at the size it was given) and its picture in the
// presentation cache, activates in place
// with a window of its own and an "&Item" menu in the shared menu, and
// records every call it receives.
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/advise_sinks.h"
#include "platform/ole/data_cache.h"
#include "platform/ole/enumerators.h"
#include "platform/ole/menu_descriptor.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/windows/window.h"
#include "standins/oleservers/server_support.h"
#include "standins/oleservers/standin_exports.h"

namespace {

// The document's colour, so that tests can find its drawing.
constexpr COLORREF kDocumentColour = RGB(0, 0, 160);
// activate passes this name to CreateWindow, so it must match the class that registerWindowClass
// registers.
constexpr char kWindowClass[] = "GfStandinDocument";
constexpr UINT kItemMenuCommand = 0x7100;

// One counter serves every document in the process, not one per object. StandinRejectCalls sets it
// and each rejected Run takes one off: after a count of 2, two Run calls fail and the third
// succeeds, whichever documents receive them.
int rejectedRuns = 0;

// Gives the format a readable name for the call record, and SetData also recognises RTF by this
// name. CF_TEXT is handled first because predefined formats have no registered name to look up.
// Other predefined ones fall through to their number, so CF_METAFILEPICT becomes "3".
std::string formatName(CLIPFORMAT format) {
  if (format == CF_TEXT) return "CF_TEXT";
  char name[128] = {};
  if (GetClipboardFormatName(format, name, sizeof name) > 0) return name;
  return std::to_string(format);
}

// Copies the text out, so the result stays valid after the block is unlocked or freed. A block
// that cannot be locked gives an empty string.
std::string textOf(HGLOBAL memory) {
  const auto* bytes = static_cast<const char*>(GlobalLock(memory));
  if (bytes == nullptr) return {};
  // The length is bounded by the block size because a block may lack a terminator, and it stops at
  // the first null because a block may be larger than its text. A 16-byte block holding "abc" and
  // a null gives three characters.
  std::string text(bytes, strnlen(bytes, GlobalSize(memory)));
  GlobalUnlock(memory);
  return text;
}

// Returns a new movable block that the caller must free, or 0 when memory runs out. The extra byte
// holds the terminator, so an empty text still needs a block of one byte.
HGLOBAL globalText(const std::string& text) {
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<DWORD>(text.size() + 1));
  if (memory != 0) {
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
  }
  return memory;
}

// Lists edges, not a size: a box at 10,20 that is 100 wide and 50 high reads "10,20,110,70". Null
// is accepted because containers may leave out a position.
std::string rectText(const RECT* rect) {
  if (rect == nullptr) return "null";
  return std::to_string(rect->left) + "," + std::to_string(rect->top) + "," + std::to_string(rect->right) + "," +
         std::to_string(rect->bottom);
}

// The document's picture in a box: the colour, a black frame, the text.
void drawDocument(HDC hdc, const RECT& box, const std::string& text) {
  // The order matters: the fill would cover the frame and the text if it came later. Each brush is
  // deleted as soon as it has been used, since the device context does not keep it selected.
  const HBRUSH fill = CreateSolidBrush(kDocumentColour);
  FillRect(hdc, &box, fill);
  DeleteObject(fill);
  const HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(hdc, &box, frame);
  DeleteObject(frame);
  // DrawText takes a rectangle it may modify, so it gets a copy of the caller's constant box.
  RECT inside = box;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(255, 255, 255));
  // DT_VCENTER takes effect only together with DT_SINGLELINE, so the text is drawn on one line.
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// One object carries three kinds of state: the content (text_, extent_, dirty_), the references
// given by the container (site, storage, sinks), and the in-place session that activate builds and
// deactivate takes down. SetData and Load change the text, while Draw, GetData and saveInto all
// render from it, so live and stored views match. Most calls are recorded on entry, before their
// arguments are acted on, so a call that then fails can still appear in the record.
class StandinDocument final
    : public CountedUnknown<StandinDocument, IOleObject, IDataObject, IPersistStorage, IViewObject2,
                            IOleInPlaceObject, IOleInPlaceActiveObject, IRunnableObject> {
 public:
  StandinDocument() : CountedUnknown(standinLiveObjects()) {}
  // An in-place session that is still open is ended first, while the members it uses are intact.
  // Then the remaining references are dropped.
  ~StandinDocument() override {
    deactivate();
    setSite(nullptr);
    if (viewSink_ != nullptr) viewSink_->Release();
    if (storage_ != nullptr) storage_->Release();
  }

  // Each interface is a separate base with its own pointer, so the cast must name the base that
  // was asked for. IUnknown is answered through IOleObject each time, because COM identity
  // requires the same pointer for every IUnknown query.
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    if (IsEqualGUID(iid, IID_IPersist) || IsEqualGUID(iid, IID_IPersistStorage)) {
      return static_cast<IPersistStorage*>(this);
    }
    if (IsEqualGUID(iid, IID_IViewObject) || IsEqualGUID(iid, IID_IViewObject2)) {
      return static_cast<IViewObject2*>(this);
    }
    // Both in-place interfaces derive from IOleWindow, so one has to be picked to answer for it.
    // Either would reach the same GetWindow.
    if (IsEqualGUID(iid, IID_IOleWindow) || IsEqualGUID(iid, IID_IOleInPlaceObject)) {
      return static_cast<IOleInPlaceObject*>(this);
    }
    if (IsEqualGUID(iid, IID_IOleInPlaceActiveObject)) return static_cast<IOleInPlaceActiveObject*>(this);
    if (IsEqualGUID(iid, IID_IRunnableObject)) return static_cast<IRunnableObject*>(this);
    return nullptr;
  }

  // IOleObject
  HRESULT SetClientSite(IOleClientSite* site) override {
    standinRecord(std::string("document SetClientSite ") + (site != nullptr ? "site" : "null"));
    setSite(site);
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = site_;
    // The caller receives its own reference and must release it. With no site set, the call still
    // succeeds and hands out null.
    if (site_ != nullptr) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(const char* application, const char* object) override {
    standinRecord(std::string("document SetHostNames ") + (application ? application : "") + " | " +
                  (object ? object : ""));
    return S_OK;
  }
  // The session ends before the save, and the sinks hear OnClose last, after the container has had
  // its chance to store the content. Only OLECLOSE_SAVEIFDIRTY asks for a save, and only when
  // there are changes and a site to ask.
  HRESULT Close(DWORD saveOption) override {
    standinRecord("document Close " + std::to_string(saveOption));
    deactivate();
    if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_ && site_ != nullptr) site_->SaveObject();
    sinks_.each([](IAdviseSink* sink) { sink->OnClose(); });
    return S_OK;
  }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker** out) override {
    if (out != nullptr) *out = nullptr;
    return OLE_E_CANT_GETMONIKER;
  }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND parent, const RECT* position) override {
    standinRecord("document DoVerb " + std::to_string(verb) + " " + rectText(position));
    // A site passed with the verb replaces the stored one, since activate works from site_ and not
    // from this argument. Null leaves the stored site in place.
    if (site != nullptr && site != site_) setSite(site);
    switch (verb) {
      // These three verbs activate with the menu, whereas OLEIVERB_INPLACEACTIVATE below creates
      // only the window. A later UI verb can then add the menu to that same window.
      case OLEIVERB_PRIMARY:
      case OLEIVERB_SHOW:
      case OLEIVERB_UIACTIVATE:
        return activate(parent, position, true);
      case OLEIVERB_INPLACEACTIVATE:
        return activate(parent, position, false);
      case OLEIVERB_HIDE:
        deactivate();
        return S_OK;
      default:
        return OLEOBJ_E_INVALIDVERB;
    }
  }
  HRESULT EnumVerbs(IEnumOLEVERB** out) override {
    if (out != nullptr) *out = nullptr;
    // This status tells the caller to read the verbs from the registry entry of the class instead
    // of from an enumerator.
    return OLE_S_USEREG;
  }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID* classId) override {
    if (classId == nullptr) return E_INVALIDARG;
    *classId = CLSID_StandinDocument;
    return S_OK;
  }
  HRESULT GetUserType(DWORD form, char** out) override { return OleRegGetUserType(CLSID_StandinDocument, form, out); }
  HRESULT SetExtent(DWORD aspect, SIZEL* size) override {
    if (size == nullptr) return E_INVALIDARG;
    standinRecord("document SetExtent " + std::to_string(aspect) + " " + std::to_string(size->cx) + "x" +
                  std::to_string(size->cy));
    // Only the content aspect has a size here. Icon or thumbnail requests fail and leave the
    // stored extent untouched.
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    extent_ = *size;
    return S_OK;
  }
  HRESULT GetExtent(DWORD aspect, SIZEL* size) override {
    if (size == nullptr) return E_INVALIDARG;
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    *size = extent_;
    return S_OK;
  }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override {
    standinRecord("document Advise");
    return sinks_.add(sink, connection);
  }
  HRESULT Unadvise(DWORD connection) override { return sinks_.remove(connection); }
  HRESULT EnumAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override {
    return OleRegGetMiscStatus(CLSID_StandinDocument, aspect, status);
  }
  HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IDataObject: the text in, the text and the picture out.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    if (format->cfFormat == CF_TEXT && (format->tymed & TYMED_HGLOBAL) != 0) {
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = globalText(text_);
      return medium->hGlobal != 0 ? S_OK : E_OUTOFMEMORY;
    }
    if (format->cfFormat == CF_METAFILEPICT && (format->tymed & TYMED_MFPICT) != 0 &&
        format->dwAspect == DVASPECT_CONTENT) {
      medium->tymed = TYMED_MFPICT;
      medium->hGlobal = picture();
      return medium->hGlobal != 0 ? S_OK : E_OUTOFMEMORY;
    }
    return DV_E_FORMATETC;
  }
  // Unlike GetData, this writes into a storage that the caller already supplies, so medium->tymed
  // is checked as input.
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    const auto embedSource = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Embed Source"));
    if (format->cfFormat != embedSource || medium->tymed != TYMED_ISTORAGE) return DV_E_FORMATETC;
    // saveInto does not write the class id, so it is stamped here. Without it, a reader of the
    // storage could not tell which server to create for it.
    HRESULT result = WriteClassStg(medium->pstg, CLSID_StandinDocument);
    if (SUCCEEDED(result)) result = saveInto(medium->pstg);
    return result;
  }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    if (format->cfFormat == CF_TEXT || format->cfFormat == CF_METAFILEPICT) return S_OK;
    return format->cfFormat == RegisterClipboardFormat("Embed Source") ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    // From here on a rejected call leaves the medium with the caller, whatever the release flag
    // says. Ownership is taken only after the format has been accepted.
    if (medium->tymed != TYMED_HGLOBAL) return DV_E_TYMED;
    const std::string name = formatName(format->cfFormat);
    if (format->cfFormat != CF_TEXT && name != "Rich Text Format") return DV_E_FORMATETC;
    // RTF is stored just as it arrives, control words included, so drawing and saving show its
    // source text and not formatted text.
    text_ = textOf(medium->hGlobal);
    dirty_ = true;
    standinRecord("document SetData " + name + " " + text_);
    // The text has been copied by now, so the block can go. Releasing it any earlier would leave
    // textOf reading freed memory.
    if (release) ReleaseStgMedium(medium);
    dataSinks_.each([format](IAdviseSink* sink) { sink->OnDataChange(format, nullptr); });
    // An index of -1 stands for the whole view, so the container redraws all of it.
    if (viewSink_ != nullptr) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
    return S_OK;
  }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    const auto embedSource = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Embed Source"));
    *out = oleCreateFormatEnumerator({{embedSource, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE},
                                      {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT},
                                      {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}});
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink* sink, DWORD* connection) override {
    standinRecord("document DAdvise");
    return dataSinks_.add(sink, connection);
  }
  HRESULT DUnadvise(DWORD connection) override { return dataSinks_.remove(connection); }
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOTIMPL;
  }

  // IPersistStorage
  HRESULT GetClassID(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT InitNew(IStorage* storage) override {
    standinRecord("document InitNew");
    keepStorage(storage);
    return S_OK;
  }
  // Contents is required and Extent is optional. When Contents cannot be opened or read, the call
  // returns before the text, the extent, the held storage or the dirty flag has changed.
  HRESULT Load(IStorage* storage) override {
    standinRecord("document Load");
    IStream* stream = nullptr;
    HRESULT result = storage->OpenStream("Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(result)) return result;
    char buffer[4096];
    ULONG got = 0;
    result = stream->Read(buffer, sizeof buffer, &got);
    stream->Release();
    if (FAILED(result)) return result;
    text_.assign(buffer, got);
    if (SUCCEEDED(storage->OpenStream("Extent", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
      int32_t size[2] = {0, 0};
      // The stored size is used only if all 8 bytes arrived and both values are positive. A
      // missing stream, a short one, or a pair such as 5080 and 0 leaves the current extent as it
      // was.
      if (SUCCEEDED(stream->Read(size, sizeof size, &got)) && got == sizeof size && size[0] > 0 && size[1] > 0) {
        extent_ = SIZEL{size[0], size[1]};
      }
      stream->Release();
    }
    keepStorage(storage);
    dirty_ = false;
    return S_OK;
  }
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override {
    standinRecord(std::string("document Save ") + (sameAsLoad ? "same" : "other"));
    // The dirty flag stays set here. It is cleared in SaveCompleted, once the container reports
    // that the save has finished.
    return saveInto(storage);
  }
  HRESULT SaveCompleted(IStorage* storage) override {
    standinRecord("document SaveCompleted");
    // Null means that the container gives no new storage, so the reference already held is left
    // alone.
    if (storage != nullptr) keepStorage(storage);
    dirty_ = false;
    sinks_.each([](IAdviseSink* sink) { sink->OnSave(); });
    return S_OK;
  }
  HRESULT HandsOffStorage() override {
    // Drops the held reference, so that the container can rename or replace the storage.
    // SaveCompleted with a storage supplies the next one.
    keepStorage(nullptr);
    return S_OK;
  }

  // IViewObject2
  HRESULT Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, const RECTL* bounds, const RECTL*,
               ViewContinueFunction, DWORD) override {
    if (bounds == nullptr) return E_INVALIDARG;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // RECTL holds LONG values while RECT holds int, so each edge is converted by hand. The box is
    // used in the coordinates of the given device context, without scaling by the extent.
    const RECT box{static_cast<int>(bounds->left), static_cast<int>(bounds->top), static_cast<int>(bounds->right),
                   static_cast<int>(bounds->bottom)};
    drawDocument(hdc, box, text_);
    return S_OK;
  }
  HRESULT GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) override {
    if (colors != nullptr) *colors = nullptr;
    return S_FALSE;
  }
  HRESULT Freeze(DWORD, LONG, void*, DWORD* freeze) override {
    if (freeze != nullptr) *freeze = 0;
    return E_NOTIMPL;
  }
  HRESULT Unfreeze(DWORD) override { return E_NOTIMPL; }
  HRESULT SetAdvise(DWORD aspects, DWORD, IAdviseSink* sink) override {
    standinRecord("document SetAdvise " + std::to_string(aspects));
    // There is one view sink at a time, unlike the advise lists, which take several. The aspects
    // are recorded but not kept, so GetAdvise reports the content aspect.
    holdReference(viewSink_, sink);
    return S_OK;
  }
  HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) override {
    if (aspects != nullptr) *aspects = DVASPECT_CONTENT;
    if (advf != nullptr) *advf = 0;
    if (sink != nullptr) {
      *sink = viewSink_;
      if (viewSink_ != nullptr) viewSink_->AddRef();
    }
    return S_OK;
  }
  HRESULT GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) override {
    // Forwards to the IOleObject version, so that both interfaces report the same size and refuse
    // the same aspects.
    return static_cast<IOleObject*>(this)->GetExtent(aspect, size);
  }

  // IOleInPlaceObject and IOleInPlaceActiveObject
  HRESULT GetWindow(HWND* window) override {
    if (window == nullptr) return E_INVALIDARG;
    *window = window_;
    // A window exists only during an in-place session, so an inactive document reports failure
    // along with a zero handle.
    return window_ != 0 ? S_OK : E_FAIL;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT InPlaceDeactivate() override {
    standinRecord("document InPlaceDeactivate");
    deactivate();
    return S_OK;
  }
  HRESULT UIDeactivate() override {
    standinRecord("document UIDeactivate");
    uiDeactivate();
    return S_OK;
  }
  HRESULT SetObjectRects(const RECT* position, const RECT* clip) override {
    standinRecord("document SetObjectRects " + rectText(position) + " " + rectText(clip));
    if (window_ != 0 && position != nullptr) {
      // MoveWindow wants a width and a height, not a right and bottom edge: 10,20,110,70 becomes a
      // 100 by 50 window at 10,20. Before activation there is no window, and the call is only
      // recorded.
      MoveWindow(window_, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, TRUE);
    }
    return S_OK;
  }
  HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }
  // S_FALSE says the key was not used here, so the caller goes on to handle it.
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
  HRESULT OnFrameWindowActivate(BOOL active) override {
    standinRecord("document OnFrameWindowActivate " + std::to_string(active));
    return S_OK;
  }
  HRESULT OnDocWindowActivate(BOOL active) override {
    standinRecord("document OnDocWindowActivate " + std::to_string(active));
    return S_OK;
  }
  HRESULT ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }

  // IRunnableObject: a busy document rejects Run as often as it was told.
  HRESULT GetRunningClass(CLSID* classId) override { return GetUserClassID(classId); }
  HRESULT Run(IBindCtx*) override {
    if (rejectedRuns > 0) {
      --rejectedRuns;
      standinRecord("document Run rejected");
      return RPC_E_CALL_REJECTED;
    }
    standinRecord("document Run");
    return S_OK;
  }
  BOOL IsRunning() override { return TRUE; }
  HRESULT LockRunning(BOOL lock, BOOL) override {
    standinRecord("document LockRunning " + std::to_string(lock));
    return S_OK;
  }
  HRESULT SetContainedObject(BOOL contained) override {
    standinRecord("document SetContainedObject " + std::to_string(contained));
    return S_OK;
  }

 private:
  void setSite(IOleClientSite* site) {
    holdReference(site_, site);
  }

  void keepStorage(IStorage* storage) {
    holdReference(storage_, storage);
  }

  // The picture as a METAFILEPICT block over the extent.
  HGLOBAL picture() const {
    const HDC recorder = CreateMetaFile(nullptr);
    if (recorder == 0) return 0;
    // These are logical units, not a physical size. The window extent lets a player stretch the
    // recording to any target, and the real size travels in the METAFILEPICT. The default extent
    // of 5080 by 2540 has the same 2 to 1 shape, so it plays back undistorted.
    const RECT box{0, 0, 200, 100};
    SetWindowOrg(recorder, 0, 0);
    SetWindowExt(recorder, box.right, box.bottom);
    drawDocument(recorder, box, text_);
    const HMETAFILE metafile = CloseMetaFile(recorder);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(METAFILEPICT));
    if (block == 0) {
      // No block took over the metafile, so it has to be deleted here.
      DeleteMetaFile(metafile);
      return 0;
    }
    *static_cast<METAFILEPICT*>(GlobalLock(block)) = METAFILEPICT{MM_ANISOTROPIC, extent_.cx, extent_.cy, metafile};
    GlobalUnlock(block);
    return block;
  }

  // Writes the text, the user type and the picture into `storage`.
  HRESULT saveInto(IStorage* storage) {
    if (storage == nullptr) return E_INVALIDARG;
    HRESULT result = WriteFmtUserTypeStg(storage, CF_TEXT, "Gridform Stand-in Document");
    IStream* stream = nullptr;
    if (SUCCEEDED(result)) {
      // STGM_CREATE replaces an existing stream. Saving a shorter text therefore leaves no tail of
      // the longer one behind.
      result = storage->CreateStream("Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    }
    if (SUCCEEDED(result)) {
      ULONG written = 0;
      result = stream->Write(text_.data(), static_cast<ULONG>(text_.size()), &written);
      stream->Release();
    }
    if (SUCCEEDED(result)) {
      result = storage->CreateStream("Extent", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    }
    if (SUCCEEDED(result)) {
      // Fixed 32-bit values keep the stream at 8 bytes whatever the width of LONG, which is the
      // exact length that Load insists on.
      const int32_t size[2] = {static_cast<int32_t>(extent_.cx), static_cast<int32_t>(extent_.cy)};
      ULONG written = 0;
      result = stream->Write(size, sizeof size, &written);
      stream->Release();
    }
    if (SUCCEEDED(result)) result = savePicture(storage);
    return result;
  }

  // Builds a temporary data cache, fills it with the current picture and has it save itself into
  // the storage. The container can then draw the object from there without starting the server.
  HRESULT savePicture(IStorage* storage) {
    IOleCache* cache = nullptr;
    HRESULT result = CreateDataCache(nullptr, CLSID_StandinDocument, IID_IOleCache, reinterpret_cast<void**>(&cache));
    if (FAILED(result)) return result;
    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    DWORD connection = 0;
    STGMEDIUM medium{};
    medium.tymed = TYMED_MFPICT;
    medium.hGlobal = picture();
    result = cache->Cache(&format, ADVF_PRIMEFIRST, &connection);
    // TRUE hands the picture to the cache when the call succeeds, so it must not be released here
    // afterwards.
    if (SUCCEEDED(result)) result = cache->SetData(&format, &medium, TRUE);
    // Failure at this point means that Cache or SetData failed, so the picture still belongs to
    // this method. The check has to stay ahead of the later steps, whose failures come after the
    // cache has taken ownership.
    if (FAILED(result)) ReleaseStgMedium(&medium);
    IPersistStorage* persist = nullptr;
    if (SUCCEEDED(result)) result = cache->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
    if (SUCCEEDED(result)) {
      // FALSE tells the cache that this is not the storage it was loaded from, so it has to write
      // its picture out.
      result = persist->Save(storage, FALSE);
      persist->Release();
    }
    cache->Release();
    return result;
  }

  // In-place activation in the site's window, with the menu when UI active.
  HRESULT activate(HWND parent, const RECT* position, bool userInterface) {
    if (site_ == nullptr) return E_UNEXPECTED;
    if (inPlaceSite_ == nullptr) {
      IOleInPlaceSite* site = nullptr;
      if (FAILED(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&site)))) return E_NOINTERFACE;
      if (site->CanInPlaceActivate() != S_OK) {
        // The site declined, so the reference from QueryInterface is returned. inPlaceSite_ stays
        // null and a later verb can try again.
        site->Release();
        return OLEOBJ_E_INVALIDVERB;
      }
      inPlaceSite_ = site;
      inPlaceSite_->OnInPlaceActivate();
      // The verb's parent window is the starting value, used if the site does not supply its own.
      HWND siteWindow = parent;
      inPlaceSite_->GetWindow(&siteWindow);
      RECT placed{};
      RECT clip{};
      OLEINPLACEFRAMEINFO info{sizeof info, FALSE, 0, 0, 0};
      // The frame and document interfaces arrive with references that deactivate releases later.
      inPlaceSite_->GetWindowContext(&frame_, &document_, &placed, &clip, &info);
      frameWindow_ = info.hwndFrame;
      // A position given with the verb takes precedence over the one from the site.
      if (position != nullptr) placed = *position;
      registerWindowClass();
      window_ = CreateWindow(kWindowClass, "", WS_CHILD | WS_VISIBLE, placed.left, placed.top,
                             placed.right - placed.left, placed.bottom - placed.top, siteWindow, 0, 0, nullptr);
      standinRecord("document window " + rectText(&placed));
    }
    if (userInterface && !uiActive_) {
      uiActive_ = true;
      inPlaceSite_->OnUIActivate();
      if (frame_ != nullptr) {
        frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), "Stand-in Document");
        shared_ = CreateMenu();
        OLEMENUGROUPWIDTHS widths{};
        // The container adds its menus to the empty bar and reports how many went into each of its
        // groups. Those counts are needed to place the item menu next.
        frame_->InsertMenus(shared_, &widths);
        const HMENU item = CreatePopupMenu();
        AppendMenu(item, MF_STRING, kItemMenuCommand, "&Edit Text");
        int position = 0;
        // The object's own group is number 3, so its menu goes after everything in groups 0 to 2.
        // With widths of 1, 0 and 2, "&Item" lands at position 3, ahead of the container's later
        // groups.
        for (int group = 0; group < 3; ++group) position += widths.width[group];
        InsertMenu(shared_, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, item, "&Item");
        // The descriptor routes menu messages by these counts, so the added popup must be counted
        // before the descriptor is built.
        widths.width[3] = 1;
        descriptor_ = OleCreateMenuDescriptor(shared_, &widths);
        frame_->SetMenu(shared_, descriptor_, window_);
        if (frameWindow_ != 0) OleSetMenuDescriptor(descriptor_, frameWindow_, window_, frame_, this);
      }
    }
    return S_OK;
  }

  // Undoes the UI stage and leaves the window and the session in place. The flag is cleared before
  // any outside call, so a nested call returns at once. inPlaceSite_ is set whenever the flag is,
  // because deactivate runs this before clearing the site.
  void uiDeactivate() {
    if (!uiActive_) return;
    uiActive_ = false;
    if (frame_ != nullptr) {
      if (frameWindow_ != 0) OleSetMenuDescriptor(0, frameWindow_, 0, nullptr, nullptr);
      frame_->SetMenu(0, 0, 0);
      // The container must take its own popups out before the bar is destroyed, since DestroyMenu
      // also destroys the submenus still attached. The item popup is left in, so it goes with the
      // bar.
      frame_->RemoveMenus(shared_);
      frame_->SetActiveObject(nullptr, nullptr);
      DestroyMenu(shared_);
      OleDestroyMenuDescriptor(descriptor_);
      shared_ = 0;
      descriptor_ = 0;
    }
    inPlaceSite_->OnUIDeactivate(FALSE);
  }

  // Ends the whole session, and does nothing if none is open, so Close, the hide verb,
  // InPlaceDeactivate and the destructor can all call it.
  void deactivate() {
    if (inPlaceSite_ == nullptr) return;
    uiDeactivate();
    if (window_ != 0) DestroyWindow(window_);
    window_ = 0;
    IOleInPlaceSite* site = inPlaceSite_;
    // The member is cleared before the site is notified. If the container answers with another
    // deactivation, that call finds no session and returns, and the local pointer still holds the
    // reference to release.
    inPlaceSite_ = nullptr;
    site->OnInPlaceDeactivate();
    site->Release();
    if (frame_ != nullptr) frame_->Release();
    if (document_ != nullptr) document_->Release();
    frame_ = nullptr;
    document_ = nullptr;
  }

  static void registerWindowClass() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = kWindowClass;
    // Runs at each new session, so from the second one on the class normally exists already. The
    // result is ignored because CreateWindow finds the class by name either way.
    RegisterClass(&windowClass);  // fails harmlessly once it exists
  }

  std::string text_ = "Stand-in document";
  // HIMETRIC counts hundredths of a millimetre, 2540 to the inch, so a new document is 2 inches
  // wide and 1 inch high.
  SIZEL extent_{5080, 2540};
  // Set by SetData, cleared by Load and SaveCompleted, and read by IsDirty and Close.
  bool dirty_ = false;
  IOleClientSite* site_ = nullptr;
  IStorage* storage_ = nullptr;
  // These sinks hear about saving and closing, while dataSinks_ hears about new text. The two
  // lists give out connections separately, so one must be removed through the interface that added
  // it.
  AdviseSinks sinks_;
  AdviseSinks dataSinks_;
  IAdviseSink* viewSink_ = nullptr;
  IOleInPlaceSite* inPlaceSite_ = nullptr;
  IOleInPlaceFrame* frame_ = nullptr;
  IOleInPlaceUIWindow* document_ = nullptr;
  // Only a handle to the container's window, taken from GetWindowContext. It is not destroyed
  // here, unlike window_, which this object creates and destroys.
  HWND frameWindow_ = 0;
  HWND window_ = 0;
  bool uiActive_ = false;
  // The shared menu and its descriptor exist only while the UI is active with a frame, and both
  // are 0 otherwise.
  HMENU shared_ = 0;
  HOLEMENU descriptor_ = 0;
};

}  // namespace

// IUnknown is reachable through several bases, so the conversion has to name one. IOleObject is
// the one that findInterface uses for IUnknown, which keeps the identity pointer the same from the
// start.
IUnknown* standinMakeDocument() { return static_cast<IOleObject*>(new StandinDocument); }

// Replaces any count still pending instead of adding to it, so 0 ends the rejections.
void StandinRejectCalls(int count) { rejectedRuns = count; }
