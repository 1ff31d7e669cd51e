// The data object against the stand-in servers: every creation path, saved
// into a data block and loaded back with the same bytes; an OLE control
// recognised by its marker stream and made again from its state; report
// content whose classes the untrusted-content policy refuses, shown by its
// stored picture; verbs as the servers receive them; the interface
// objects, attached and detached; and in-place sessions: the host's
// requests, its menus merged and removed, layouts and locks, and the
// stand-in document active in a control window until a click outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ole/site/ole_data_object.h"
#include "ole/tests/ole_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/policy/untrusted_content.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/window_picture.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

const CLSID kControl = {0x5A1C7E21, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// A host that answers each request from a table (0 with no data when the
// request is not in it) and records the requests it was sent.
struct Host {
  std::map<uint32_t, std::vector<int16_t>> answers{
      {OLE_REQ_DESIGN_MODE, {0}},          {OLE_REQ_DOCUMENT_WINDOW, {0}},        {OLE_REQ_SITE_WINDOW, {0}},
      {OLE_REQ_SCROLLED_RECT, {10, 10, 110, 60}}, {OLE_REQ_CLIP_RECT, {0, 0, 400, 300}}, {OLE_REQ_WINDOW_RELATIVE, {1}}};
  std::vector<uint32_t> requests;
  // Requests answered with -1, and the menus the host contributes.
  std::set<uint32_t> refused;
  std::vector<OleMenuEntry> menus;

  static int32_t notify(OleNotifyRecord* record, void* argument) {
    auto* host = static_cast<Host*>(argument);
    host->requests.push_back(record->request);
    if (host->refused.count(record->request) != 0) return -1;
    if (record->request == OLE_REQ_MENU_COUNT) record->data[0] = static_cast<int16_t>(host->menus.size());
    if (record->request == OLE_REQ_MENU_ENTRIES) {
      std::memcpy(const_cast<void*>(record->pointer), host->menus.data(), host->menus.size() * sizeof(OleMenuEntry));
    }
    auto found = host->answers.find(record->request);
    if (found != host->answers.end()) {
      for (std::size_t i = 0; i < found->second.size(); ++i) record->data[i] = found->second[i];
    }
    return 0;
  }
  bool asked(uint32_t request) const {
    for (uint32_t each : requests)
      if (each == request) return true;
    return false;
  }
};

// A site whose container document's root storage is `root` when set.
class DocumentSite : public OleSiteBase {
 public:
  DocumentSite(PoolHeap* heap, uint32_t tag, const OleSiteSetup* setup) : OleSiteBase(heap, tag, setup) {}
  int32_t GetDocumentStorage(IStorage** storage) override {
    if (root == nullptr) return OleSiteBase::GetDocumentStorage(storage);
    root->AddRef();
    *storage = root;
    return 0;
  }
  IStorage* root = nullptr;
};

std::vector<uint8_t> blockBytes(const uint8_t* block) {
  const uint32_t count = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
  return {block, block + 4 + count};
}

HGLOBAL globalOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return memory;
}

int gLiveFakes = 0;

// A linked object whose DoVerb answers from a script and whose link records
// each bind.
class ScriptedLink final : public CountedUnknown<ScriptedLink, IOleObject, IOleLink> {
 public:
  ScriptedLink() : CountedUnknown(gLiveFakes) {}
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualGUID(iid, IID_IOleLink)) return static_cast<IOleLink*>(this);
    return nullptr;
  }
  HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override {
    ++verbs;
    if (script.empty()) return S_OK;
    const HRESULT answer = script.front();
    script.erase(script.begin());
    return answer;
  }
  HRESULT BindToSource(DWORD flags, IBindCtx*) override {
    binds.push_back(flags);
    return bindAnswer;
  }

  std::vector<HRESULT> script;
  std::vector<DWORD> binds;
  HRESULT bindAnswer = S_OK;
  int verbs = 0;

  HRESULT SetClientSite(IOleClientSite*) override { return S_OK; }
  HRESULT GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
  HRESULT SetHostNames(const char*, const char*) override { return S_OK; }
  HRESULT Close(DWORD) override { return S_OK; }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT GetUserType(DWORD, char**) override { return E_NOTIMPL; }
  HRESULT SetExtent(DWORD, SIZEL*) override { return S_OK; }
  HRESULT GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  HRESULT Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  HRESULT GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
  HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
  HRESULT SetUpdateOptions(DWORD) override { return S_OK; }
  HRESULT GetUpdateOptions(DWORD*) override { return E_NOTIMPL; }
  HRESULT SetSourceMoniker(IMoniker*, REFCLSID) override { return E_NOTIMPL; }
  HRESULT GetSourceMoniker(IMoniker**) override { return E_NOTIMPL; }
  HRESULT SetSourceDisplayName(const char*) override { return E_NOTIMPL; }
  HRESULT GetSourceDisplayName(char**) override { return E_NOTIMPL; }
  HRESULT BindIfRunning() override { return E_NOTIMPL; }
  HRESULT GetBoundSource(IUnknown**) override { return E_NOTIMPL; }
  HRESULT UnbindSource() override { return S_OK; }
  HRESULT Update(IBindCtx*) override { return S_OK; }
};

class OleDataObjects : public OleLayerTest {
 protected:
  void SetUp() override {
    setServerDirectory(GF_OLE_SERVER_DIR);
    OleLayerTest::SetUp();
    ASSERT_EQ(ztoleSessionStart(), 0);
    session_ = ztoleCurrentSession();
    ASSERT_EQ(oleRegisterServer("gfolesrv.dll"), S_OK);
    OleSiteSetup setup{};
    std::strncpy(setup.objectName, "Chart", sizeof setup.objectName);
    setup.callback = Host::notify;
    setup.callbackArgument = &host_;
    site_ = shObjectNew<DocumentSite>(session_->heap, session_->ownerTag, &setup);
    untrustedAllowOleObjects(true);
    calls();
  }
  void TearDown() override {
    untrustedAllowOleObjects(false);
    for (uint8_t* block : blocks_) shPoolFree(session_->heap, block);
    site_->shObjectDelete(SH_DELETE_FREE);
    ASSERT_EQ(ztoleSessionEnd(), 0);
    OleLayerTest::TearDown();
    CoFreeUnusedLibraries();
    EXPECT_EQ(oleLoadedServers(), 0);
    setServerDirectory("");
  }

  // The calls the servers recorded since the last look, and forgets them.
  static std::string calls() {
    HMODULE server = GetModuleHandle("gfolesrv.dll");
    if (server == 0) return "";
    using Log = const char* (*)();
    using Clear = void (*)();
    auto log = reinterpret_cast<Log>(reinterpret_cast<void (*)()>(GetProcAddress(server, "StandinCallLog")));
    auto clear = reinterpret_cast<Clear>(reinterpret_cast<void (*)()>(GetProcAddress(server, "StandinClearCallLog")));
    std::string text = log();
    clear();
    return text;
  }

  // The object's data block, freed with the test.
  std::vector<uint8_t> saved(ZTOLEDATAOBJECT* object) {
    uint8_t* block = nullptr;
    EXPECT_EQ(object->SaveToDataBlock(site_, &block), 0);
    if (block == nullptr) return {};
    blocks_.push_back(block);
    return blockBytes(block);
  }

  ZTOLEDATAOBJECT* newDocument() {
    ZTOLEDATAOBJECT* object = nullptr;
    EXPECT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.StandinDocument", &object), 0);
    return object;
  }

  // Lets the object go as its site does: closed, then the site's reference
  // released.
  static void drop(ZTOLEDATAOBJECT* object) {
    object->CLOSE();
    object->RELEASE();
  }

  ZTOLEDATAOBJECT* fromBlock(const std::vector<uint8_t>& bytes, int32_t expected = 0) {
    ZTOLEDATAOBJECT* object = nullptr;
    EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromDataBlock(site_, bytes.data(), &object), expected);
    return object;
  }

  // A storage as a report keeps a control: the marker stream `marker` and
  // the control's state in "ZTOCXSTORAGE", as a data block.
  std::vector<uint8_t> controlBlock(const char* marker) {
    ILockBytes* bytes = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(0, FALSE, &bytes), S_OK);
    IStorage* root = nullptr;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, kCreate, 0, &root), S_OK);
    IStream* stream = nullptr;
    EXPECT_EQ(root->CreateStream(marker, kCreate, 0, 0, &stream), S_OK);
    stream->Release();
    IStorage* state = nullptr;
    EXPECT_EQ(root->CreateStorage("ZTOCXSTORAGE", kCreate, 0, 0, &state), S_OK);
    IPersistStorage* control = nullptr;
    EXPECT_EQ(CoCreateInstance(kControl, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStorage,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    EXPECT_EQ(control->InitNew(state), S_OK);
    EXPECT_EQ(OleSave(control, state, FALSE), S_OK);
    control->SaveCompleted(nullptr);
    control->Release();
    state->Commit(0);
    state->Release();
    root->Release();
    HGLOBAL memory = 0;
    GetHGlobalFromILockBytes(bytes, &memory);
    bytes->Release();
    const auto* data = static_cast<const uint8_t*>(GlobalLock(memory));
    const DWORD size = GlobalSize(memory);
    std::vector<uint8_t> block{static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                               static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    block.insert(block.end(), data, data + size);
    GlobalUnlock(memory);
    GlobalFree(memory);
    return block;
  }

  Host host_;
  OleSession* session_ = nullptr;
  DocumentSite* site_ = nullptr;
  std::vector<uint8_t*> blocks_;
};

TEST_F(OleDataObjects, ANewObjectSavesIntoABlockThatLoadsBackToTheSameBytes) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->constructionState, OLE_DATA_READY);
  EXPECT_EQ(object->linkKind, OLE_LINK_EMBEDDED);
  const std::string made = calls();
  EXPECT_NE(made.find("document InitNew"), std::string::npos) << made;
  EXPECT_NE(made.find("document Advise"), std::string::npos) << made;
  EXPECT_NE(made.find("document SetExtent"), std::string::npos) << made;
  const std::vector<uint8_t> first = saved(object);
  drop(object);

  ZTOLEDATAOBJECT* loaded = fromBlock(first);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(calls().find("document Load"), std::string::npos);
  const std::vector<uint8_t> second = saved(loaded);
  EXPECT_EQ(second, first);
  drop(loaded);
}

TEST_F(OleDataObjects, AnObjectNamesItsClassAsText) {
  ZTOLEDATAOBJECT* object = newDocument();
  ShString* text = nullptr;
  ASSERT_EQ(object->GetClassIdText(&text), 0);
  EXPECT_STREQ(text->text, "{5A1C7E20-6B3D-4F8A-9C21-7D4E0B9F3A11}");
  text->shObjectDelete(SH_DELETE_FREE);
  object->CLOSE();
  EXPECT_EQ(object->GetClassIdText(&text), OLE_ERR_CLASS_QUERY);
  EXPECT_EQ(text, nullptr);
  object->RELEASE();
}

TEST_F(OleDataObjects, AnUnknownClassMakesNoObjectAndEachStateHasItsCode) {
  ZTOLEDATAOBJECT* object = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.NoSuchThing", &object), OLE_ERR_UNKNOWN_CLASS);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(ztoleDataStateCode(OLE_DATA_NO_APPLICATION), -4004);
  EXPECT_EQ(ztoleDataStateCode(OLE_DATA_CONTROL_FAILED), -6010);
  EXPECT_EQ(ztoleDataStateCode(OLE_DATA_DESTROYING), -6281);
}

TEST_F(OleDataObjects, EveryOtherCreationPathGivesAnObjectThatRoundTrips) {
  ZTOLEDATAOBJECT* source = newDocument();
  const std::vector<uint8_t> block = saved(source);

  // From the data the server offers, directly and through the clipboard.
  IDataObject* data = nullptr;
  ASSERT_EQ(source->oleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
  ZTOLEDATAOBJECT* fromData = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromDataObject(site_, data, 0, &fromData), 0);
  ASSERT_NE(fromData, nullptr);
  EXPECT_EQ(fromData->linkKind, OLE_LINK_EMBEDDED);
  const std::vector<uint8_t> fromDataBlock = saved(fromData);
  ZTOLEDATAOBJECT* again = fromBlock(fromDataBlock);
  EXPECT_EQ(saved(again), fromDataBlock);
  drop(again);
  drop(fromData);

  ASSERT_EQ(OleSetClipboard(data), S_OK);
  ZTOLEDATAOBJECT* pasted = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromClipboard(site_, 0, &pasted), 0);
  ASSERT_NE(pasted, nullptr);
  drop(pasted);
  // The document offers no link source, so no link can be pasted.
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromClipboard(site_, 1, &pasted), OLE_ERR_CLIPBOARD_CANNOT_GIVE);
  EXPECT_EQ(pasted, nullptr);
  ASSERT_EQ(OleSetClipboard(nullptr), S_OK);
  data->Release();
  drop(source);

  // From global memory and from a compound file.
  ZTOLEDATAOBJECT* fromMemory = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromGlobal(site_, globalOf({block.begin() + 4, block.end()}), &fromMemory), 0);
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(saved(fromMemory), block);
  drop(fromMemory);

  const std::string path = settings_.path() + "/object.ole";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(block.data() + 4, 1, block.size() - 4, file);
  std::fclose(file);
  ZTOLEDATAOBJECT* opened = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromFile(site_, path.c_str(), 0, &opened), 0);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(saved(opened), block);
  drop(opened);
  file = std::fopen(path.c_str(), "wb");
  std::fputs("no compound file", file);
  std::fclose(file);
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromFile(site_, path.c_str(), 1, &opened), OLE_ERR_NOT_COMPOUND);
}

TEST_F(OleDataObjects, AnObjectMadeInTheDocumentOpensFromItsSubStorage) {
  ZTOLEDATAOBJECT* object = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromDocument(site_, &object), OLE_ERR_NO_DOCUMENT_STORAGE_SITE);
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_DELETEONRELEASE | kCreate, 0, &site_->root), S_OK);
  shStringAssignText("Object1", site_->storageName);
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromDocument(site_, &object), OLE_ERR_SUBSTORAGE_NOT_OPENED);
  object = newDocument();
  const std::vector<uint8_t> block = saved(object);
  ASSERT_EQ(object->SAVEOBJECT(1, nullptr, nullptr), 0);
  drop(object);
  ZTOLEDATAOBJECT* opened = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromDocument(site_, &opened), 0);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(saved(opened), block);
  drop(opened);
  site_->root->Release();
  site_->root = nullptr;
}

TEST_F(OleDataObjects, AControlIsRecognisedByItsMarkerStreamAndMadeFromItsState) {
  const std::vector<uint8_t> block = controlBlock("\3ZTOCXSTREAM");
  calls();
  ZTOLEDATAOBJECT* control = fromBlock(block);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->isOleControl, 1);
  EXPECT_NE(control->oleControl, nullptr);
  const std::string made = calls();
  EXPECT_NE(made.find("control SetClientSite site"), std::string::npos) << made;
  EXPECT_NE(made.find("control Load"), std::string::npos) << made;
  // The control asks to be active when visible, but it came with a report:
  // it waits for the user.
  EXPECT_EQ(made.find("control DoVerb"), std::string::npos) << made;
  const std::vector<uint8_t> first = saved(control);
  drop(control);
  ZTOLEDATAOBJECT* again = fromBlock(first);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->isOleControl, 1);
  EXPECT_EQ(saved(again), first);
  drop(again);

  // Without the leading character the stream marks nothing: OLE loads the
  // storage, which names no class of its own.
  const std::vector<uint8_t> unmarked = controlBlock("ZTOCXSTREAM");
  calls();
  ZTOLEDATAOBJECT* plain = fromBlock(unmarked);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->isOleControl, 0);
  EXPECT_EQ(calls().find("control Load"), std::string::npos);
  drop(plain);
}

TEST_F(OleDataObjects, OnlyAnObjectTheUserMadeIsActivatedWhenVisible) {
  host_.answers[OLE_REQ_DOCUMENT_WINDOW] = {0x41};
  ZTOLEDATAOBJECT* inserted = nullptr;
  ASSERT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.StandinControl", &inserted), 0);
  EXPECT_NE(calls().find("control DoVerb -5"), std::string::npos);
  const std::vector<uint8_t> block = saved(inserted);
  drop(inserted);
  ZTOLEDATAOBJECT* loaded = fromBlock(block);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(calls().find("control DoVerb"), std::string::npos);
  drop(loaded);

  // In design mode nothing is activated.
  host_.answers[OLE_REQ_DESIGN_MODE] = {1};
  ASSERT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.StandinControl", &inserted), 0);
  EXPECT_EQ(calls().find("control DoVerb"), std::string::npos);
  drop(inserted);
}

TEST_F(OleDataObjects, WithoutSizeToSiteTheObjectIsShownAsItsClassIcon) {
  site_->sizeToSite = 0;
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->presentationFormat.dwAspect, DVASPECT_ICON);
  EXPECT_EQ(object->presentationFormat.tymed, TYMED_MFPICT);
  // Its extent is left to the object.
  EXPECT_EQ(calls().find("document SetExtent"), std::string::npos);
  drop(object);
}

TEST_F(OleDataObjects, ReportContentOfRefusedClassesShowsItsStoredPicture) {
  ZTOLEDATAOBJECT* source = newDocument();
  const std::vector<uint8_t> document = saved(source);
  drop(source);
  const std::vector<uint8_t> control = controlBlock("\3ZTOCXSTREAM");
  untrustedAllowOleObjects(false);
  calls();

  ZTOLEDATAOBJECT* shown = fromBlock(document);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(calls(), "");  // the server was never asked
  HDC hdc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, 100, 50);
  HGDIOBJ previous = SelectObject(hdc, bitmap);
  const RECT bounds{0, 0, 100, 50};
  EXPECT_EQ(OleDraw(shown->oleObject, DVASPECT_CONTENT, hdc, &bounds), S_OK);
  SelectObject(hdc, previous);
  DeleteObject(bitmap);
  DeleteDC(hdc);
  drop(shown);

  ZTOLEDATAOBJECT* refusedControl = fromBlock(control);
  ASSERT_NE(refusedControl, nullptr);
  EXPECT_EQ(refusedControl->isOleControl, 1);
  EXPECT_EQ(refusedControl->oleControl, nullptr);
  EXPECT_EQ(calls(), "");
  drop(refusedControl);

  // Bytes that are no compound file are refused, never tried as OLE 1 data.
  const std::vector<uint8_t> junk{8, 0, 0, 0, 'O', 'L', 'E', '1', 'D', 'A', 'T', 'A'};
  EXPECT_EQ(fromBlock(junk, OLE_ERR_GLOBAL_NOT_COMPOUND), nullptr);
}

TEST_F(OleDataObjects, VerbKindsReachTheServerAsTheirVerbs) {
  ZTOLEDATAOBJECT* object = newDocument();
  calls();
  const struct {
    int16_t kind;
    int16_t verb;
    const char* sent;
  } kCases[] = {{0, 0, "document DoVerb -2 "}, {1, 0, "document DoVerb -1 "}, {2, 0, "document DoVerb -3 "},
                {3, 0, "document DoVerb -4 "}, {4, 0, "document DoVerb 0 "},  {5, 0, "document DoVerb -6 "},
                {6, 3, "document DoVerb 3 "},  {7, 0, "document DoVerb 0 "}};
  for (const auto& each : kCases) {
    OleVerbRecord record{};
    record.kind = each.kind;
    record.verb = each.verb;
    object->ExecuteVerb(&record);
    const std::string sent = calls();
    EXPECT_EQ(sent.rfind(each.sent, 0), 0u) << "kind " << each.kind << ": " << sent;
  }
  OleVerbRecord deactivate{};
  deactivate.kind = 8;
  EXPECT_EQ(object->ExecuteVerb(&deactivate), 0);
  // The activating verbs left the document in place; kind 8 ends that.
  EXPECT_NE(calls().find("document InPlaceDeactivate"), std::string::npos);
  OleVerbRecord unknown{};
  unknown.kind = 9;
  EXPECT_EQ(object->ExecuteVerb(&unknown), OLE_ERR_UNKNOWN_VERB_KIND);
  EXPECT_EQ(calls(), "");
  drop(object);
}

TEST_F(OleDataObjects, AVerbFailureIsMappedAndALinkOfAnotherClassIsBoundAgainOnce) {
  ZTOLEDATAOBJECT* object = newDocument();
  IOleObject* document = object->oleObject;
  const struct {
    std::vector<HRESULT> script;
    HRESULT bindAnswer;
    int32_t expected;
    int verbs;
    std::size_t binds;
  } kCases[] = {
      {{E_NOTIMPL}, S_OK, OLE_ERR_VERB_NOTIMPL, 1, 0},
      {{DV_E_LINDEX}, S_OK, OLE_ERR_VERB_LINDEX, 1, 0},
      {{OLEOBJ_E_NOVERBS}, S_OK, OLE_ERR_VERB_NOVERBS, 1, 0},
      {{E_FAIL}, S_OK, OLE_ERR_VERB_FAILED, 1, 0},
      {{OLE_E_CLASSDIFF}, S_OK, 0, 2, 1},
      {{OLE_E_CLASSDIFF, OLE_E_CLASSDIFF}, S_OK, OLE_ERR_VERB_FAILED, 2, 1},
      {{OLE_E_CLASSDIFF}, E_FAIL, OLE_ERR_VERB_REBIND, 1, 1},
  };
  for (const auto& each : kCases) {
    auto* link = new ScriptedLink;
    link->script = each.script;
    link->bindAnswer = each.bindAnswer;
    object->oleObject = link;
    OleVerbRecord record{};
    record.kind = 1;
    EXPECT_EQ(object->ExecuteVerb(&record), each.expected);
    EXPECT_EQ(link->verbs, each.verbs);
    ASSERT_EQ(link->binds.size(), each.binds);
    if (each.binds != 0) {
      EXPECT_EQ(link->binds[0], 1u);  // even if the class differs
    }
    if (object->oleLink != nullptr) object->oleLink->Release();
    object->oleLink = nullptr;
    link->Release();
  }
  EXPECT_EQ(gLiveFakes, 0);
  object->oleObject = document;
  drop(object);
}

TEST_F(OleDataObjects, EveryVerbOfAControlAsksForItsProperties) {
  ZTOLEDATAOBJECT* control = fromBlock(controlBlock("\3ZTOCXSTREAM"));
  ASSERT_NE(control, nullptr);
  calls();
  for (int16_t kind : {0, 4, 6}) {
    OleVerbRecord record{};
    record.kind = kind;
    // The control refuses PROPERTIES and no property frame can be shown.
    EXPECT_EQ(control->ExecuteVerb(&record), OLE_ERR_VERB_NOTIMPL);
    const std::string sent = calls();
    EXPECT_NE(sent.find("control DoVerb -7"), std::string::npos) << sent;
  }
  int16_t invisible = -1;
  EXPECT_EQ(control->IsInvisibleAtRuntime(&invisible), 0);
  EXPECT_EQ(invisible, 0);
  drop(control);
}

TEST_F(OleDataObjects, AControlsExtentFollowsTheSitesSizeNotItsPosition) {
  ZTOLEDATAOBJECT* control = fromBlock(controlBlock("\3ZTOCXSTREAM"));
  ASSERT_NE(control, nullptr);
  SIZEL first{};
  EXPECT_EQ(control->UpdateExtent(0), 0);
  ASSERT_EQ(control->oleObject->GetExtent(DVASPECT_CONTENT, &first), S_OK);
  EXPECT_EQ(control->objectRect.right - control->objectRect.left, 100);
  EXPECT_GT(first.cx, 0);

  host_.answers[OLE_REQ_SCROLLED_RECT] = {60, 40, 160, 90};  // moved only
  EXPECT_EQ(control->UpdateExtent(0), 0);
  SIZEL moved{};
  control->oleObject->GetExtent(DVASPECT_CONTENT, &moved);
  EXPECT_EQ(moved.cx, first.cx);
  EXPECT_EQ(control->objectRect.left, 10);

  host_.answers[OLE_REQ_SCROLLED_RECT] = {60, 40, 260, 90};  // twice as wide
  EXPECT_EQ(control->UpdateExtent(0), 0);
  SIZEL resized{};
  control->oleObject->GetExtent(DVASPECT_CONTENT, &resized);
  EXPECT_NEAR(resized.cx, 2 * first.cx, 1);
  EXPECT_EQ(resized.cy, first.cy);
  drop(control);
}

TEST_F(OleDataObjects, InPlaceDeactivationLeavesAControlActiveUnlessForced) {
  ZTOLEDATAOBJECT* document = newDocument();
  ZTOLEDATAOBJECT* control = fromBlock(controlBlock("\3ZTOCXSTREAM"));
  ASSERT_NE(control, nullptr);
  IOleInPlaceObject* inPlace = nullptr;
  ASSERT_EQ(document->oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)), S_OK);
  inPlace->AddRef();
  control->inPlaceObject = inPlace;
  document->inPlaceObject = inPlace;
  calls();

  EXPECT_EQ(control->DeactivateInPlace(0), 0);
  EXPECT_EQ(control->inPlaceObject, inPlace);
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(control->DeactivateInPlace(1), 0);
  EXPECT_EQ(control->inPlaceObject, nullptr);
  EXPECT_NE(calls().find("document InPlaceDeactivate"), std::string::npos);

  // Verb kind 8 deactivates without running a verb.
  OleVerbRecord deactivate{};
  deactivate.kind = 8;
  EXPECT_EQ(document->ExecuteVerb(&deactivate), 0);
  EXPECT_EQ(document->inPlaceObject, nullptr);
  const std::string sent = calls();
  EXPECT_NE(sent.find("document InPlaceDeactivate"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("DoVerb"), std::string::npos) << sent;
  drop(control);
  drop(document);
}

TEST_F(OleDataObjects, AClickOutsideTheClipRectangleCountsAsInsideTheObjectWindow) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = "DataObjectTestWindow";
  RegisterClass(&windowClass);
  const HWND document = CreateWindow("DataObjectTestWindow", "", WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
  const HWND inPlaceWindow =
      CreateWindow("DataObjectTestWindow", "", WS_CHILD, 10, 10, 100, 50, document, 0, 0, nullptr);
  host_.answers[OLE_REQ_DOCUMENT_WINDOW] = {static_cast<int16_t>(document)};
  host_.answers[OLE_REQ_CLIP_RECT] = {0, 0, 200, 200};
  ZTOLEDATAOBJECT* object = newDocument();
  EXPECT_EQ(object->IsPointInObjectWindow(150, 20), 1);  // nothing is in place
  ASSERT_EQ(object->oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&object->inPlaceObject)),
            S_OK);
  object->inPlaceWindow = inPlaceWindow;
  const struct {
    int16_t x, y, inside;
  } kCases[] = {{20, 20, 1}, {150, 20, 0}, {20, 80, 0}, {200, 200, 0}, {300, 250, 1}, {20, 201, 1}};
  for (const auto& each : kCases) {
    EXPECT_EQ(object->IsPointInObjectWindow(each.x, each.y), each.inside) << each.x << "," << each.y;
  }
  drop(object);
  DestroyWindow(document);
}

TEST_F(OleDataObjects, TheLinksDialogsSelectionIsKeptByItsFirstWord) {
  ZTOLEDATAOBJECT* object = newDocument();
  int16_t selected = -1;
  object->IsLinkSelected(&selected);
  EXPECT_EQ(selected, 0);
  const OleLinkInfo chosen{1, 7, {1, 2, 3, 4}};
  object->SetLinkInfo(&chosen);
  object->IsLinkSelected(&selected);
  EXPECT_EQ(selected, 1);
  ASSERT_NE(object->linkInfo, nullptr);
  EXPECT_EQ(object->linkInfo->rest[3], 4);
  const OleLinkInfo cleared{};
  object->SetLinkInfo(&cleared);
  EXPECT_EQ(object->linkInfo, nullptr);
  object->IsLinkSelected(&selected);
  EXPECT_EQ(selected, 0);
  drop(object);
}

TEST_F(OleDataObjects, TheDataObjectAnswersItsContainerInterfaces) {
  ZTOLEDATAOBJECT* object = newDocument();
  const struct {
    const IID* iid;
    void* expected;
  } kCases[] = {{&IID_IUnknown, static_cast<IOleClientSite*>(&object->clientSite)},
                {&IID_IOleClientSite, static_cast<IOleClientSite*>(&object->clientSite)},
                {&IID_IAdviseSink, static_cast<IAdviseSink*>(&object->adviseSink)},
                {&IID_IOleInPlaceSite, static_cast<IOleInPlaceSite*>(&object->inPlaceSite)},
                {&IID_IOleInPlaceFrame, static_cast<IOleInPlaceFrame*>(&object->inPlaceFrame)},
                {&IID_IOleInPlaceUIWindow, static_cast<IOleInPlaceUIWindow*>(&object->inPlaceUIWindow)},
                {&IID_IOleControlSite, static_cast<IOleControlSite*>(&object->controlSite)},
                {&IID_IPropertyNotifySink, static_cast<IPropertyNotifySink*>(&object->propertyNotifySink)},
                {&IID_IDispatch, static_cast<IDispatch*>(&object->ambientDispatch)},
                {&IID_ISimpleFrameSite, static_cast<ISimpleFrameSite*>(&object->simpleFrameSite)},
                {&IID_IDropSource, nullptr}};
  for (const auto& each : kCases) {
    void* found = reinterpret_cast<void*>(1);
    const ULONG before = object->referenceCount;
    EXPECT_EQ(object->QUERYINTERFACE(*each.iid, &found), each.expected != nullptr ? S_OK : E_NOINTERFACE);
    EXPECT_EQ(found, each.expected);
    if (found != nullptr) static_cast<IUnknown*>(found)->Release();
    EXPECT_EQ(object->referenceCount, before);
  }
  // IOleWindow is the in-place site through the site and the frame through
  // the frame.
  void* window = nullptr;
  EXPECT_EQ(object->inPlaceSite.QueryInterface(IID_IOleWindow, &window), S_OK);
  EXPECT_EQ(window, static_cast<IOleInPlaceSite*>(&object->inPlaceSite));
  static_cast<IUnknown*>(window)->Release();
  EXPECT_EQ(object->inPlaceFrame.QueryInterface(IID_IOleWindow, &window), S_OK);
  EXPECT_EQ(window, static_cast<IOleInPlaceFrame*>(&object->inPlaceFrame));
  static_cast<IUnknown*>(window)->Release();

  // A view change while a save runs is ignored.
  host_.requests.clear();
  object->cachedStale = 0;
  object->busy = 1;
  object->adviseSink.OnViewChange(DVASPECT_CONTENT, -1);
  EXPECT_FALSE(host_.asked(OLE_REQ_VIEW_CHANGE));
  EXPECT_EQ(object->cachedStale, 0);
  object->busy = 0;
  object->adviseSink.OnViewChange(DVASPECT_CONTENT, -1);
  EXPECT_TRUE(host_.asked(OLE_REQ_VIEW_CHANGE));
  EXPECT_EQ(object->cachedStale, 1);

  // The status text travels by address; the drop source reads the keys.
  EXPECT_EQ(object->inPlaceFrame.SetStatusText("Ready"), S_OK);
  EXPECT_TRUE(host_.asked(OLE_REQ_STATUS_TEXT));
  EXPECT_EQ(object->dropSource.QueryContinueDrag(TRUE, 1), DRAGDROP_S_CANCEL);
  EXPECT_EQ(object->dropSource.QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(object->dropSource.QueryContinueDrag(FALSE, 1), S_OK);
  EXPECT_EQ(object->linkContainer.GetNextLink(0), 1u);
  EXPECT_EQ(object->linkContainer.GetNextLink(1), 0u);
  drop(object);
}

TEST_F(OleDataObjects, DetachedInterfaceObjectsAnswerWithoutTheirOwner) {
  ZTOLEDATAOBJECT* object = newDocument();
  object->CLOSE();
  EXPECT_EQ(object->oleObject, nullptr);
  EXPECT_EQ(object->referenceCount, 1u);
  host_.requests.clear();
  void* out = reinterpret_cast<void*>(1);
  RECT rect{1, 2, 3, 4};
  HWND window = 0;
  MSG message{};
  DWORD cookie = 0;
  LRESULT result = 0;
  VARIANT value{};
  UINT count = 9;
  const struct {
    const char* call;
    HRESULT answer;
    HRESULT expected;
  } kCases[] = {
      {"advise QueryInterface", object->adviseSink.QueryInterface(IID_IUnknown, &out), E_FAIL},
      {"advise AddRef", static_cast<HRESULT>(object->adviseSink.AddRef()), 0},
      {"advise Release", static_cast<HRESULT>(object->adviseSink.Release()), 0},
      {"client SaveObject", object->clientSite.SaveObject(), E_FAIL},
      {"client GetContainer", object->clientSite.GetContainer(nullptr), E_FAIL},
      {"client ShowObject", object->clientSite.ShowObject(), S_OK},
      {"client OnShowWindow", object->clientSite.OnShowWindow(TRUE), E_FAIL},
      {"frame GetWindow", object->inPlaceFrame.GetWindow(&window), E_FAIL},
      {"frame ContextSensitiveHelp", object->inPlaceFrame.ContextSensitiveHelp(TRUE), E_FAIL},
      {"frame RequestBorderSpace null", object->inPlaceFrame.RequestBorderSpace(nullptr), S_OK},
      {"frame SetBorderSpace", object->inPlaceFrame.SetBorderSpace(&rect), E_FAIL},
      {"frame SetBorderSpace null", object->inPlaceFrame.SetBorderSpace(nullptr), E_FAIL},
      {"frame SetStatusText", object->inPlaceFrame.SetStatusText("x"), E_FAIL},
      {"frame TranslateAccelerator", object->inPlaceFrame.TranslateAccelerator(&message, 1), E_FAIL},
      {"window GetWindow", object->inPlaceUIWindow.GetWindow(&window), E_FAIL},
      {"window ContextSensitiveHelp", object->inPlaceUIWindow.ContextSensitiveHelp(TRUE), E_NOTIMPL},
      {"window SetBorderSpace null", object->inPlaceUIWindow.SetBorderSpace(nullptr), S_OK},
      {"window SetBorderSpace", object->inPlaceUIWindow.SetBorderSpace(&rect), E_FAIL},
      {"site GetWindow", object->inPlaceSite.GetWindow(&window), E_FAIL},
      {"site CanInPlaceActivate", object->inPlaceSite.CanInPlaceActivate(), E_FAIL},
      {"site OnUIActivate", object->inPlaceSite.OnUIActivate(), E_FAIL},
      {"site Scroll", object->inPlaceSite.Scroll(SIZE{1, 1}), E_NOTIMPL},
      {"site OnInPlaceDeactivate", object->inPlaceSite.OnInPlaceDeactivate(), E_FAIL},
      {"site DiscardUndoState", object->inPlaceSite.DiscardUndoState(), S_OK},
      {"site DeactivateAndUndo", object->inPlaceSite.DeactivateAndUndo(), E_FAIL},
      {"site OnPosRectChange", object->inPlaceSite.OnPosRectChange(&rect), E_FAIL},
      {"drop GiveFeedback", object->dropSource.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS},
      {"links OpenLinkSource", object->linkContainer.OpenLinkSource(0), E_FAIL},
      {"links CancelLink", object->linkContainer.CancelLink(0), E_FAIL},
      {"control OnFocus", object->controlSite.OnFocus(TRUE), E_FAIL},
      {"control ShowPropertyFrame", object->controlSite.ShowPropertyFrame(), E_NOTIMPL},
      {"notify OnChanged", object->propertyNotifySink.OnChanged(1), E_FAIL},
      {"ambient GetTypeInfoCount", object->ambientDispatch.GetTypeInfoCount(&count), E_NOTIMPL},
      {"ambient Invoke", object->ambientDispatch.Invoke(-701, CLSID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &value,
                                                        nullptr, nullptr),
       E_FAIL},
      {"ambient Invoke other iid", object->ambientDispatch.Invoke(-701, IID_IUnknown, 0, DISPATCH_PROPERTYGET,
                                                                  nullptr, &value, nullptr, nullptr),
       E_INVALIDARG},
      {"events QueryInterface", object->eventDispatch.QueryInterface(IID_IDispatch, &out), E_NOINTERFACE},
      {"events Invoke", object->eventDispatch.Invoke(1, CLSID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr,
                                                     nullptr),
       E_FAIL},
      {"frame site QueryInterface", object->simpleFrameSite.QueryInterface(IID_IUnknown, &out), E_FAIL},
      {"frame site PreMessageFilter",
       object->simpleFrameSite.PreMessageFilter(0, 0x111, 0, 0, &result, &cookie), E_NOTIMPL},
      {"frame site other message", object->simpleFrameSite.PreMessageFilter(0, 0x200, 0, 0, &result, &cookie),
       S_OK},
      {"frame site PostMessageFilter", object->simpleFrameSite.PostMessageFilter(0, 0x111, 0, 0, &result, 0), S_OK},
      {"extended Invoke", object->extendedControl.Invoke(1, CLSID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr,
                                                         nullptr, nullptr),
       E_FAIL},
      {"extended AddRef", static_cast<HRESULT>(object->extendedControl.AddRef()), 0},
  };
  for (const auto& each : kCases) EXPECT_EQ(each.answer, each.expected) << each.call;
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(host_.requests.empty());
  EXPECT_EQ(object->referenceCount, 1u);
  drop(object);
}

}  // namespace

// ---- In-place sessions ----

namespace {

OleMenuEntry menuEntry(HMENU menu, int16_t group, const char* text) {
  OleMenuEntry entry{};
  entry.menu = menu;
  entry.group = group;
  std::strncpy(entry.text, text, sizeof entry.text - 1);
  return entry;
}

std::string menuText(HMENU menu) {
  std::string text;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char item[64] = {};
    GetMenuString(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    text += std::string(text.empty() ? "" : "|") + item;
  }
  return text;
}

}  // namespace

TEST_F(OleDataObjects, EachInPlaceQuestionGoesToTheHostAsItsRequest) {
  ZTOLEDATAOBJECT* object = newDocument();
  const RECT widths{1, 2, 3, 4};
  RECT border{};
  const struct {
    const char* name;
    uint32_t request;
    HRESULT answered, refused;
    HRESULT (*call)(ZTOLEDATAOBJECT*, const RECT*, RECT*);
  } kCases[] = {
      {"frame border", OLE_REQ_FRAME_RECT, S_OK, E_FAIL, [](auto* o, auto*, RECT* r) { return o->FRAMEGETBORDER(r); }},
      {"window border", OLE_REQ_WINDOW_RECT, S_OK, E_FAIL,
       [](auto* o, auto*, RECT* r) { return o->UIWINDOWGETBORDER(r); }},
      {"frame space asked", OLE_REQ_CHECK_FRAME_BORDER, S_OK, INPLACE_E_NOTOOLSPACE,
       [](auto* o, const RECT* w, RECT*) { return o->FRAMEREQUESTBORDERSPACE(w); }},
      {"window space asked", OLE_REQ_CHECK_DOCUMENT_BORDER, S_OK, INPLACE_E_NOTOOLSPACE,
       [](auto* o, const RECT* w, RECT*) { return o->UIWINDOWREQUESTBORDERSPACE(w); }},
      {"frame space set", OLE_REQ_SET_FRAME_BORDER, S_OK, INPLACE_E_NOTOOLSPACE,
       [](auto* o, const RECT* w, RECT*) { return o->FRAMESETBORDERSPACE(w); }},
      {"window space set", OLE_REQ_SET_DOCUMENT_BORDER, S_OK, INPLACE_E_NOTOOLSPACE,
       [](auto* o, const RECT* w, RECT*) { return o->UIWINDOWSETBORDERSPACE(w); }},
      {"UI activation", OLE_REQ_UI_ACTIVATED, S_OK, E_FAIL, [](auto* o, auto*, RECT*) { return o->ONUIACTIVATE(); }},
      {"lock", OLE_REQ_INPLACE_LOCK, S_OK, S_OK, [](auto* o, auto*, RECT*) { return o->LOCKINPLACEACTIVE(TRUE); }},
      {"unlock", OLE_REQ_INPLACE_UNLOCK, S_OK, S_OK,
       [](auto* o, auto*, RECT*) { return o->LOCKINPLACEACTIVE(FALSE); }},
  };
  host_.answers[OLE_REQ_FRAME_RECT] = {0, 0, 640, 480};
  for (const auto& each : kCases) {
    for (bool refuse : {false, true}) {
      host_.requests.clear();
      host_.refused.clear();
      if (refuse) host_.refused.insert(each.request);
      EXPECT_EQ(each.call(object, &widths, &border), refuse ? each.refused : each.answered) << each.name << refuse;
      ASSERT_FALSE(host_.requests.empty()) << each.name;
      EXPECT_EQ(host_.requests.back(), each.request) << each.name;
    }
  }
  EXPECT_EQ(object->inPlaceLockCount, 0);

  // Null widths ask nothing.
  host_.requests.clear();
  EXPECT_EQ(object->FRAMEREQUESTBORDERSPACE(nullptr), S_OK);
  EXPECT_EQ(object->UIWINDOWREQUESTBORDERSPACE(nullptr), S_OK);
  EXPECT_TRUE(host_.requests.empty());

  // Only embedded content is activated in place.
  EXPECT_EQ(object->CANINPLACEACTIVATE(), S_OK);
  object->presentationFormat.dwAspect = DVASPECT_ICON;
  EXPECT_EQ(object->CANINPLACEACTIVATE(), S_FALSE);
  object->presentationFormat.dwAspect = DVASPECT_CONTENT;
  object->linkKind = OLE_LINK_LINKED;
  EXPECT_EQ(object->CANINPLACEACTIVATE(), S_FALSE);
  object->linkKind = OLE_LINK_EMBEDDED;

  // Without a frame window there is no window context and no shared menu.
  host_.refused = {OLE_REQ_FRAME_WINDOW};
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = nullptr;
  RECT position{};
  RECT clip{};
  OLEINPLACEFRAMEINFO info{};
  EXPECT_EQ(object->GETWINDOWCONTEXT(&frame, &document, &position, &clip, &info), E_FAIL);
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(object->FRAMESETMENU(CreateMenu(), 0, 0), E_FAIL);
  EXPECT_EQ(object->FRAMESETMENU(0, 0, 0), S_OK);  // nothing installed, nothing asked
  drop(object);
}

TEST_F(OleDataObjects, TheHostsMenusGoIntoTheSharedMenuByGroupAndComeOutAgain) {
  ZTOLEDATAOBJECT* object = newDocument();
  const HMENU file = CreatePopupMenu();
  const HMENU secondFile = CreatePopupMenu();
  const HMENU edit = CreatePopupMenu();
  const HMENU view = CreatePopupMenu();
  const HMENU window = CreatePopupMenu();
  const HMENU other = CreatePopupMenu();
  host_.menus = {menuEntry(other, 1, "Other"),  menuEntry(edit, OLE_MENU_GROUP_CONTAINER, "Edit"),
                 menuEntry(file, 0, "File"),    menuEntry(secondFile, 0, "Second"),
                 menuEntry(0, 4, "Unused"),     menuEntry(window, OLE_MENU_GROUP_WINDOW, "Window"),
                 menuEntry(view, 4, "View"),    menuEntry(other, 5, "Never")};
  const HMENU shared = CreateMenu();
  const HMENU server = CreatePopupMenu();
  AppendMenu(shared, MF_POPUP, server, "Server");
  OLEMENUGROUPWIDTHS widths{{9, 9, 9, 9, 9, 9}};
  ASSERT_EQ(object->FRAMEINSERTMENUS(shared, &widths), S_OK);
  EXPECT_EQ(menuText(shared), "File|Edit|View|Window|Server");
  EXPECT_EQ(widths.width[0], 1);
  EXPECT_EQ(widths.width[2], 3);  // no MDI frame: the Window menu counts as the container's
  EXPECT_EQ(widths.width[4], 0);
  EXPECT_EQ(widths.width[1], 9);  // the object's widths are left alone
  ASSERT_NE(object->menuRecord, nullptr);
  EXPECT_EQ(object->menuRecord->windowMenu, window);
  EXPECT_EQ(object->FRAMEREMOVEMENUS(shared), S_OK);
  EXPECT_EQ(menuText(shared), "Server");
  EXPECT_EQ(object->menuRecord, nullptr);
  EXPECT_EQ(object->FRAMEREMOVEMENUS(shared), E_FAIL);

  // A host that counts menus but fills none in, and a host with no menus:
  // all widths 0, and nothing is removed.
  host_.refused = {OLE_REQ_MENU_ENTRIES};
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(object->FRAMEINSERTMENUS(shared, &widths), S_OK);
    EXPECT_EQ(widths.width[0] + widths.width[2] + widths.width[4], 0);
    EXPECT_EQ(object->FRAMEREMOVEMENUS(shared), S_OK);
    EXPECT_EQ(menuText(shared), "Server");
    host_.refused.clear();
    host_.menus.clear();
  }
  for (HMENU menu : {shared, file, secondFile, edit, view, window, other}) DestroyMenu(menu);
  drop(object);
}

TEST_F(OleDataObjects, ANewLayoutAddsTheExtentInPixelsToTheSitesCorner) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_EQ(object->oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&object->inPlaceObject)),
            S_OK);
  calls();
  ASSERT_EQ(object->REQUESTNEWOBJECTLAYOUT(), S_OK);
  // The extent is in HIMETRIC; the rectangle takes it in the screen's pixels.
  SIZEL extent{};
  ASSERT_EQ(object->view2->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
  ASSERT_GT(extent.cx, 1000);
  const HDC screen = GetDC(0);
  const int across = (extent.cx * GetDeviceCaps(screen, LOGPIXELSX) + 1270) / 2540;
  const int down = (extent.cy * GetDeviceCaps(screen, LOGPIXELSY) + 1270) / 2540;
  ReleaseDC(0, screen);
  const std::string expected = "document SetObjectRects 10,10," + std::to_string(10 + across) + "," +
                               std::to_string(10 + down) + " 0,0,400,300";
  const std::string sent = calls();
  EXPECT_NE(sent.find(expected), std::string::npos) << sent;
  host_.refused = {OLE_REQ_CLIP_RECT};
  EXPECT_EQ(object->REQUESTNEWOBJECTLAYOUT(), E_FAIL);
  drop(object);
}

TEST_F(OleDataObjects, DeactivationWaitsForTheLastInPlaceLock) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_EQ(object->oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&object->inPlaceObject)),
            S_OK);
  object->LOCKINPLACEACTIVE(TRUE);
  object->LOCKINPLACEACTIVE(TRUE);
  calls();
  EXPECT_EQ(object->DeactivateInPlace(0), 0);
  EXPECT_NE(object->inPlaceObject, nullptr);
  EXPECT_EQ(object->inPlaceLockPending, 1);
  object->LOCKINPLACEACTIVE(FALSE);
  EXPECT_NE(object->inPlaceObject, nullptr);
  object->LOCKINPLACEACTIVE(FALSE);
  EXPECT_EQ(object->inPlaceObject, nullptr);
  EXPECT_EQ(object->inPlaceLockPending, 0);
  EXPECT_NE(calls().find("document InPlaceDeactivate"), std::string::npos);
  drop(object);
}

namespace {

// The control window of the in-place test: a click outside the object's
// window deactivates it, as the report's mouse handling does.
ZTOLEDATAOBJECT* gClickedObject = nullptr;

LRESULT controlWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && gClickedObject != nullptr &&
      gClickedObject->IsPointInObjectWindow(static_cast<int16_t>(LOWORD(lParam)),
                                            static_cast<int16_t>(HIWORD(lParam))) == 0) {
    gClickedObject->DeactivateInPlace(0);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

TEST_F(OleDataObjects, TheDocumentIsActiveInPlaceWithItsMenuMergedUntilAClickOutside) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = controlWindowProcedure;
  windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
  windowClass.lpszClassName = "InPlaceControlWindow";
  RegisterClass(&windowClass);
  const HWND frame = CreateWindow("InPlaceControlWindow", "Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                                  200, 0, 0, 0, nullptr);
  const HMENU frameMenu = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenu(frameMenu, MF_POPUP, file, "&File");
  SetMenu(frame, frameMenu);
  const HWND control = CreateWindow("InPlaceControlWindow", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 280, 120,
                                    frame, 0, 0, nullptr);
  host_.answers[OLE_REQ_DOCUMENT_WINDOW] = {static_cast<int16_t>(control)};
  host_.answers[OLE_REQ_SITE_WINDOW] = {static_cast<int16_t>(control)};
  host_.answers[OLE_REQ_FRAME_WINDOW] = {static_cast<int16_t>(frame)};
  host_.answers[OLE_REQ_SCROLLED_RECT] = {20, 20, 180, 70};
  host_.answers[OLE_REQ_CLIP_RECT] = {0, 0, 280, 120};
  host_.menus = {menuEntry(file, OLE_MENU_GROUP_FILE, "&File")};

  ZTOLEDATAOBJECT* object = newDocument();
  gClickedObject = object;
  OleVerbRecord activate{};
  activate.kind = 3;  // UI activation
  activate.window = control;
  activate.rect = RECT{53, -53, 476, -185};  // the site's rectangle in 0.1 mm
  ASSERT_EQ(object->ExecuteVerb(&activate), 0);
  EXPECT_EQ(object->inPlaceActive, 1);
  EXPECT_EQ(object->uiActive, 1);
  EXPECT_NE(object->inPlaceWindow, 0);
  EXPECT_EQ(menuText(GetMenu(frame)), "&File|&Item");
  EXPECT_TRUE(host_.asked(OLE_REQ_INPLACE_ACTIVATING));
  EXPECT_NE(calls().find("document window 20,20,180,70"), std::string::npos);
  std::shared_ptr<Surface> active = captureWindow(frame);
  ASSERT_NE(active, nullptr);
  expectMatchesPicture(*active, GF_TESTDATA "/render/in_place_active.png");

  SendMessage(control, WM_LBUTTONDOWN, 0, MAKELPARAM(250, 100));
  EXPECT_EQ(object->inPlaceObject, nullptr);
  EXPECT_EQ(object->inPlaceActive, 0);
  EXPECT_EQ(object->uiActive, 0);
  EXPECT_EQ(object->sharedMenuInstalled, 0);
  EXPECT_EQ(GetMenu(frame), frameMenu);
  EXPECT_EQ(menuText(frameMenu), "&File");
  EXPECT_TRUE(host_.asked(OLE_REQ_INPLACE_LEFT));
  std::shared_ptr<Surface> left = captureWindow(frame);
  ASSERT_NE(left, nullptr);
  expectMatchesPicture(*left, GF_TESTDATA "/render/in_place_left.png");

  gClickedObject = nullptr;
  drop(object);
  DestroyWindow(frame);
}

TEST_F(OleDataObjects, TheWindowContextHandsOutTheFrameAndTheHostsAnswers) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = "InPlaceContextWindow";
  RegisterClass(&windowClass);
  const HWND frame = CreateWindow("InPlaceContextWindow", "", WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
  const HWND document = CreateWindow("InPlaceContextWindow", "", WS_CHILD, 0, 0, 400, 300, frame, 0, 0, nullptr);
  host_.answers[OLE_REQ_DOCUMENT_WINDOW] = {static_cast<int16_t>(document)};
  host_.answers[OLE_REQ_FRAME_WINDOW] = {static_cast<int16_t>(frame)};
  host_.answers[OLE_REQ_ACCELERATORS] = {7, 3};
  ZTOLEDATAOBJECT* object = newDocument();
  IOleInPlaceFrame* frameObject = nullptr;
  IOleInPlaceUIWindow* documentObject = nullptr;
  RECT position{};
  RECT clip{};
  OLEINPLACEFRAMEINFO info{};
  ASSERT_EQ(object->GETWINDOWCONTEXT(&frameObject, &documentObject, &position, &clip, &info), S_OK);
  EXPECT_EQ(frameObject, &object->inPlaceFrame);
  EXPECT_EQ(documentObject, &object->inPlaceUIWindow);
  // A window's device points are its own.
  EXPECT_EQ(std::vector<LONG>({position.left, position.top, position.right, position.bottom}),
            std::vector<LONG>({10, 10, 110, 60}));
  EXPECT_EQ(std::vector<LONG>({clip.left, clip.top, clip.right, clip.bottom}), std::vector<LONG>({0, 0, 400, 300}));
  EXPECT_EQ(info.fMDIApp, FALSE);
  EXPECT_EQ(info.hwndFrame, frame);
  EXPECT_EQ(info.haccel, 7);
  EXPECT_EQ(info.cAccelEntries, 3);
  frameObject->Release();
  documentObject->Release();
  drop(object);
  DestroyWindow(frame);
}

namespace {

// The WM_MDISETMENU messages an MDI client was sent.
std::vector<std::pair<WPARAM, LPARAM>> gMdiMenus;

LRESULT mdiClientProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDISETMENU) gMdiMenus.emplace_back(wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

TEST_F(OleDataObjects, AnMdiFrameGetsTheSharedMenuThroughItsClientOrNotAtAll) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = "InPlaceMdiFrame";
  RegisterClass(&windowClass);
  windowClass.lpfnWndProc = mdiClientProcedure;
  windowClass.lpszClassName = "MdiClient";
  RegisterClass(&windowClass);
  const HWND frame = CreateWindow("InPlaceMdiFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
  const HMENU frameMenu = CreateMenu();
  SetMenu(frame, frameMenu);
  host_.answers[OLE_REQ_FRAME_WINDOW] = {static_cast<int16_t>(frame)};
  host_.answers[OLE_REQ_MDI_FRAME] = {1};
  const HMENU window = CreatePopupMenu();
  host_.menus = {menuEntry(window, OLE_MENU_GROUP_WINDOW, "Window")};
  ZTOLEDATAOBJECT* object = newDocument();
  const HMENU shared = CreateMenu();
  OLEMENUGROUPWIDTHS widths{};
  ASSERT_EQ(object->FRAMEINSERTMENUS(shared, &widths), S_OK);
  EXPECT_EQ(widths.width[4], 1);
  EXPECT_EQ(widths.width[2], 0);

  // Without a client window nothing changes.
  EXPECT_EQ(object->FRAMESETMENU(shared, 0, 0), E_FAIL);
  EXPECT_EQ(object->sharedMenuInstalled, 0);
  EXPECT_EQ(GetMenu(frame), frameMenu);

  CreateWindow("MdiClient", "", WS_CHILD, 0, 0, 400, 300, frame, 0, 0, nullptr);
  gMdiMenus.clear();
  EXPECT_EQ(object->FRAMESETMENU(shared, 0, 0), S_OK);
  EXPECT_EQ(object->sharedMenuInstalled, 1);
  ASSERT_EQ(gMdiMenus.size(), 2u);
  EXPECT_EQ(gMdiMenus[0], (std::pair<WPARAM, LPARAM>{0, MAKELPARAM(shared, window)}));
  EXPECT_EQ(gMdiMenus[1].first, 1u);
  EXPECT_EQ(object->FRAMESETMENU(0, 0, 0), S_OK);
  EXPECT_EQ(object->sharedMenuInstalled, 0);
  ASSERT_EQ(gMdiMenus.size(), 4u);
  EXPECT_EQ(gMdiMenus[2], (std::pair<WPARAM, LPARAM>{0, MAKELPARAM(frameMenu, window)}));
  EXPECT_EQ(object->FRAMEREMOVEMENUS(shared), S_OK);
  EXPECT_EQ(GetMenuItemCount(shared), 0);
  DestroyMenu(shared);
  DestroyMenu(window);
  drop(object);
  DestroyWindow(frame);
}

namespace {

// The messages the in-place window's own procedure saw.
std::vector<UINT> gInPlaceMessages;

LRESULT inPlaceWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  gInPlaceMessages.push_back(message);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

TEST_F(OleDataObjects, ASubclassedInPlaceWindowReportsItsFocusUntilDeactivation) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = inPlaceWindowProcedure;
  windowClass.lpszClassName = "InPlaceFocusWindow";
  RegisterClass(&windowClass);
  const HWND window = CreateWindow("InPlaceFocusWindow", "", WS_POPUP, 0, 0, 100, 50, 0, 0, 0, nullptr);
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_EQ(object->oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&object->inPlaceObject)),
            S_OK);
  ASSERT_EQ(object->SUBCLASSWINDOW(window), 0);
  const intptr_t subclass = GetWindowLong(window, GWL_WNDPROC);
  EXPECT_EQ(object->SUBCLASSWINDOW(window), 0);  // once is enough
  EXPECT_EQ(GetWindowLong(window, GWL_WNDPROC), subclass);
  EXPECT_NE(GetProp(window, kOleInPlaceProperty), 0);

  struct FocusHost {
    std::vector<std::pair<uint32_t, int16_t>> seen;
    static int32_t notify(OleNotifyRecord* record, void* argument) {
      static_cast<FocusHost*>(argument)->seen.emplace_back(record->request, record->data[0]);
      return 0;
    }
  } focus;
  site_->notifyCallback = FocusHost::notify;
  site_->callbackArgument = &focus;
  gInPlaceMessages.clear();
  SendMessage(window, WM_SETFOCUS, 0x55, 0);
  SendMessage(window, WM_KILLFOCUS, 0x66, 0);
  SendMessage(window, WM_USER, 0, 0);
  EXPECT_EQ(focus.seen, (std::vector<std::pair<uint32_t, int16_t>>{{OLE_REQ_FOCUS_GAINED, 0x55},
                                                                    {OLE_REQ_FOCUS_LOST, 0}}));
  EXPECT_EQ(gInPlaceMessages, (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS, WM_USER}));

  EXPECT_EQ(object->DeactivateInPlace(0), 0);
  EXPECT_NE(GetWindowLong(window, GWL_WNDPROC), subclass);
  EXPECT_EQ(GetProp(window, kOleInPlaceProperty), 0);
  focus.seen.clear();
  SendMessage(window, WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(focus.seen.empty());
  site_->notifyCallback = Host::notify;
  site_->callbackArgument = &host_;
  drop(object);
  DestroyWindow(window);
}

// ---- Drawing, saving, data exchange and closing ----

namespace {

// The pixels of `rect` of `hdc`, row by row.
std::vector<COLORREF> pixelsOf(HDC hdc, const RECT& rect) {
  std::vector<COLORREF> pixels;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) pixels.push_back(GetPixel(hdc, x, y));
  return pixels;
}

// A colour memory DC of 200 by 120 pixels filled white, released with it.
struct ScreenCanvas {
  ScreenCanvas() {
    HDC screen = GetDC(0);
    hdc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 200, 120);
    ReleaseDC(0, screen);
    previous = SelectObject(hdc, bitmap);
    const RECT all{0, 0, 200, 120};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~ScreenCanvas() {
    SelectObject(hdc, previous);
    DeleteObject(bitmap);
    DeleteDC(hdc);
  }
  ScreenCanvas(const ScreenCanvas&) = delete;
  ScreenCanvas& operator=(const ScreenCanvas&) = delete;
  HDC hdc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
};

// The stand-in's own drawing of `object` into `bounds` of `hdc`.
void drawnByServer(ZTOLEDATAOBJECT* object, HDC hdc, const RECT& bounds) {
  const RECTL box{bounds.left, bounds.top, bounds.right, bounds.bottom};
  object->view2->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, 0, hdc, &box, nullptr, nullptr, 0);
}

int count(const std::string& text, const std::string& what) {
  int found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

}  // namespace

TEST_F(OleDataObjects, OnTheScreenTheObjectShowsThroughItsCachedPictureAsTheServerDrawsIt) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->SETDATATEXT(CF_TEXT, "Sales"), 0);
  calls();
  ScreenCanvas drawn;
  const OleDrawRecord record{drawn.hdc, RECT{20, 10, 120, 60}, 0, 0};
  EXPECT_EQ(object->DRAWOBJECT(&record), 0);
  EXPECT_NE(object->cachedBitmap, 0u);
  EXPECT_EQ(count(calls(), "document Draw"), 1);
  // The picture is drawn one pixel wider and higher and copied from its
  // second pixel: the server's box placed one pixel up and left.
  ScreenCanvas expected;
  drawnByServer(object, expected.hdc, RECT{19, 9, 120, 60});
  const RECT shown{20, 10, 121, 61};
  EXPECT_EQ(pixelsOf(drawn.hdc, shown), pixelsOf(expected.hdc, shown));
  EXPECT_EQ(GetPixel(drawn.hdc, 60, 35), GetPixel(expected.hdc, 60, 35));
  EXPECT_NE(GetPixel(drawn.hdc, 60, 35), RGB(255, 255, 255)) << "the box was drawn";
  calls();

  // The same size draws from the cache; one pixel more builds it again, and
  // so does a view change.
  EXPECT_EQ(object->DRAWOBJECT(&record), 0);
  EXPECT_EQ(count(calls(), "document Draw"), 0);
  const OleDrawRecord wider{drawn.hdc, RECT{20, 10, 121, 60}, 0, 0};
  EXPECT_EQ(object->DRAWOBJECT(&wider), 0);
  EXPECT_EQ(count(calls(), "document Draw"), 1);
  host_.requests.clear();
  EXPECT_EQ(object->MARKVIEWCHANGED(), 0);
  EXPECT_EQ(object->cachedStale, 1);
  EXPECT_TRUE(host_.asked(0)) << "the site was asked to repaint";
  EXPECT_EQ(object->DRAWOBJECT(&wider), 0);
  EXPECT_EQ(count(calls(), "document Draw"), 1);

  // While UI active or drawing, nothing is drawn and views stay as they are.
  for (int16_t* flag : {&object->uiActive, &object->drawing}) {
    *flag = 1;
    object->cachedStale = 0;
    EXPECT_EQ(object->MARKVIEWCHANGED(), 0);
    EXPECT_EQ(object->cachedStale, 0);
    EXPECT_EQ(object->DRAWOBJECT(&record), 0);
    EXPECT_EQ(count(calls(), "document Draw"), 0);
    *flag = 0;
  }
  drop(object);
}

TEST_F(OleDataObjects, PrintersAndMetafilesGetTheServersDrawingWithoutTheCache) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->SETDATATEXT(CF_TEXT, "Sales"), 0);
  const RECT box{20, 10, 120, 60};

  // A metafile played back shows what the server draws there.
  HDC recorder = CreateMetaFile(nullptr);
  ASSERT_NE(recorder, 0u);
  const OleDrawRecord intoMetafile{recorder, box, 0, 0};
  EXPECT_EQ(object->DRAWOBJECT(&intoMetafile), 0);
  HMETAFILE metafile = CloseMetaFile(recorder);
  ASSERT_NE(metafile, 0u);
  EXPECT_EQ(object->cachedBitmap, 0u) << "no cached picture for a metafile";
  ScreenCanvas played;
  PlayMetaFile(played.hdc, metafile);
  DeleteMetaFile(metafile);
  ScreenCanvas expected;
  drawnByServer(object, expected.hdc, box);
  const RECT all{0, 0, 200, 120};
  EXPECT_EQ(pixelsOf(played.hdc, all), pixelsOf(expected.hdc, all));
  EXPECT_NE(GetPixel(played.hdc, 60, 35), RGB(255, 255, 255));

  // The printer's page as it stands before the document ends, against the
  // server's drawing on a page of its own.
  const std::string out = settings_.path() + "/printed/";
  std::vector<COLORREF> pages[2];
  for (int which = 0; which < 2; ++which) {
    HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, out.c_str(), nullptr);
    ASSERT_NE(printer, 0u);
    const char* name = which == 0 ? "Object" : "Server";
    ASSERT_GT(Escape(printer, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
    if (which == 0) {
      const OleDrawRecord onPaper{printer, box, 0, 0};
      EXPECT_EQ(object->DRAWOBJECT(&onPaper), 0);
    } else {
      drawnByServer(object, printer, box);
    }
    pages[which] = pixelsOf(printer, all);
    EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(printer);
  }
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_NE(pages[0][35 * 200 + 60], RGB(255, 255, 255)) << "the box was printed";
  EXPECT_EQ(object->cachedBitmap, 0u) << "no cached picture for a printer";
  FILE* pdf = std::fopen((out + "Object.pdf").c_str(), "rb");
  EXPECT_NE(pdf, nullptr) << "the printed document";
  if (pdf != nullptr) std::fclose(pdf);
  drop(object);
}

TEST_F(OleDataObjects, DataTravelsInClipboardFormatsAndTheObjectNamesItsTypes) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  const uint8_t block[] = {6, 0, 0, 0, 'N', 'o', 'r', 't', 'h', 0};
  EXPECT_EQ(object->SETDATABLOCK(CF_TEXT, block), 0);
  EXPECT_NE(calls().find("document SetData CF_TEXT North"), std::string::npos);
  uint8_t* back = nullptr;
  ASSERT_EQ(object->GETDATABLOCK(site_, CF_TEXT, &back), 0);
  ASSERT_NE(back, nullptr);
  blocks_.push_back(back);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back + 4)), "North");
  EXPECT_EQ(back[0], 6) << "the text and its NUL";
  // Formats the object neither takes nor gives.
  EXPECT_EQ(object->SETDATATEXT(CF_BITMAP, "x"), OLE_ERR_SEND_FAILED);
  EXPECT_EQ(object->GETDATABLOCK(site_, CF_BITMAP, &back), OLE_ERR_RENDER_FAILED);

  char full[64];
  char cut[8];
  std::memset(cut, 'x', sizeof cut);
  EXPECT_EQ(object->GETFULLUSERTYPE(full), 0);
  EXPECT_STREQ(full, "Gridform Stand-in Document");
  EXPECT_EQ(object->GETSHORTUSERTYPE(full), 0);
  EXPECT_STREQ(full, "Stand-in Document");
  EXPECT_EQ(object->GETUSERTYPENAME(cut, sizeof cut), 0);
  EXPECT_EQ(std::string(cut, sizeof cut), "Gridform");
  const char* fileName = "unset";
  EXPECT_EQ(object->GETFILENAME(&fileName), 0);
  EXPECT_STREQ(fileName, "") << "the document is no file";

  // A drag whose input runs out is cancelled, and the object stays.
  int16_t moved = 9;
  EXPECT_EQ(object->DRAGOBJECTOUT(&moved), OLE_DRAG_CANCELLED);
  EXPECT_EQ(moved, 0);
  EXPECT_NE(object->oleObject, nullptr);
  drop(object);
}

TEST_F(OleDataObjects, ClosingUndoesTheAdvisesInOrderAndASecondCloseDoesNothing) {
  const int32_t before = ztoleLiveObjectCount();
  // A second document keeps the server loaded, and with it its record.
  ZTOLEDATAOBJECT* keeper = newDocument();
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(ztoleLiveObjectCount(), before + 2);
  ScreenCanvas canvas;
  const OleDrawRecord record{canvas.hdc, RECT{0, 0, 50, 20}, 0, 0};
  object->DRAWOBJECT(&record);
  ASSERT_NE(object->cachedBitmap, 0u);
  calls();
  EXPECT_EQ(object->CLOSE(), 0);
  EXPECT_EQ(calls(),
            "document DUnadvise\n"
            "document Close 1\n"
            "document SetAdvise 1\n"
            "document Unadvise\n"
            "document SetClientSite null\n");
  EXPECT_EQ(object->oleObject, nullptr);
  EXPECT_EQ(object->view2, nullptr);
  EXPECT_EQ(object->storage, nullptr);
  EXPECT_EQ(object->cachedBitmap, 0u);
  EXPECT_EQ(object->dataAdviseConnection, 0u);
  EXPECT_EQ(object->closing, 0);
  EXPECT_EQ(ztoleLiveObjectCount(), before + 1);
  EXPECT_EQ(object->CLOSE(), 0);
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(ztoleLiveObjectCount(), before + 1) << "counted once";
  object->RELEASE();
  drop(keeper);
}

TEST_F(OleDataObjects, AControlsStateIsSavedBesideItsMarkerAndLoadsBack) {
  ZTOLEDATAOBJECT* control = fromBlock(controlBlock("\3ZTOCXSTREAM"));
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->isOleControl, 1);
  // The stand-in control offers no IDataObject: its property set cannot be
  // had, and the save goes through its storage instead.
  ILockBytes* bytes = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, FALSE, &bytes), S_OK);
  IStorage* target = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, kCreate, 0, &target), S_OK);
  EXPECT_EQ(control->SAVECONTROLSTATE(nullptr, target), OLE_ERR_RENDER_NO_DATA_OBJECT);
  calls();
  EXPECT_EQ(control->SAVEOBJECT(0, target, nullptr), 0);
  EXPECT_NE(calls().find("control Save"), std::string::npos);
  IStream* marker = nullptr;
  EXPECT_EQ(target->OpenStream("\3ZTOCXSTREAM", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &marker), S_OK);
  if (marker != nullptr) marker->Release();
  IStorage* state = nullptr;
  ASSERT_EQ(target->OpenStorage("ZTOCXSTORAGE", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &state),
            S_OK);
  CLSID stored{};
  EXPECT_EQ(ReadClassStg(state, &stored), S_OK);
  EXPECT_TRUE(IsEqualGUID(stored, kControl));
  state->Release();

  // Loading the properties falls back to the control storage.
  calls();
  EXPECT_EQ(control->LOADCONTROLSTATE(nullptr, nullptr), 0);
  drop(control);

  // What was saved makes the control again, and saves to the same bytes.
  target->Release();
  HGLOBAL memory = 0;
  GetHGlobalFromILockBytes(bytes, &memory);
  bytes->Release();
  ZTOLEDATAOBJECT* again = nullptr;
  ASSERT_EQ(ZTOLEDATAOBJECT::CreateFromGlobal(site_, memory, &again), 0);
  EXPECT_EQ(again->isOleControl, 1);
  EXPECT_NE(calls().find("control Load"), std::string::npos);
  const std::vector<uint8_t> first = saved(again);
  drop(again);
  ZTOLEDATAOBJECT* third = fromBlock(first);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(saved(third), first);
  drop(third);
}

TEST_F(OleDataObjects, AnOle1FileIsReplacedOnlyByACompleteConversion) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  auto write = [](const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  };
  auto read = [](const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<char>(c));
    std::fclose(file);
    return bytes;
  };
  auto word = [](uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
  };
  auto name = [&](const std::string& text) { return word(static_cast<uint32_t>(text.size() + 1)) + text + '\0'; };
  const std::string ole1 = word(0x0501) + word(2) + name("Gridform.StandinDocument") + name("") + name("") +
                           word(5) + "North";
  const std::string directory = settings_.path() + "/convert";
  ASSERT_EQ(std::system(("mkdir -p '" + directory + "'").c_str()), 0);
  const std::string path = directory + "/object.ole";

  EXPECT_EQ(object->CONVERTOLE1FILE((directory + "/missing.ole").c_str()), OLE_ERR_OLE1_FILE_NOT_OPENED);
  // Bytes that are no OLE 1 object, and an unknown class, leave the file.
  const struct {
    std::string bytes;
    const char* what;
  } kUnconvertible[] = {{"not an object", "no object"},
                        {word(0x0501) + word(2) + name("No.Such.Class") + name("") + name("") + word(0), "class"},
                        {ole1.substr(0, ole1.size() - 2), "cut short"}};
  for (const auto& each : kUnconvertible) {
    write(path, each.bytes);
    EXPECT_EQ(object->CONVERTOLE1FILE(path.c_str()), OLE_ERR_OLE1_NOT_CONVERTED) << each.what;
    EXPECT_EQ(read(path), each.bytes) << each.what;
  }
  // When the converted copy cannot be written (a directory is in the way
  // of the partial file), the user's file stays whole.
  write(path, ole1);
  ASSERT_EQ(std::system(("mkdir '" + path + ".converting'").c_str()), 0);
  EXPECT_EQ(object->CONVERTOLE1FILE(path.c_str()), OLE_ERR_OLE1_NO_TARGET);
  EXPECT_EQ(read(path), ole1);
  ASSERT_EQ(std::system(("rmdir '" + path + ".converting'").c_str()), 0);

  EXPECT_EQ(object->CONVERTOLE1FILE(path.c_str()), 0);
  EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);
  IStorage* converted = nullptr;
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &converted), S_OK);
  CLSID stored{};
  CLSID document{};
  EXPECT_EQ(ReadClassStg(converted, &stored), S_OK);
  ASSERT_EQ(CLSIDFromProgID("Gridform.StandinDocument", &document), S_OK);
  EXPECT_TRUE(IsEqualGUID(stored, document));
  IStream* native = nullptr;
  ASSERT_EQ(converted->OpenStream("\1Ole10Native", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &native), S_OK);
  char bytes[9] = {};
  ULONG got = 0;
  native->Read(bytes, 9, &got);
  EXPECT_EQ(got, 9u);
  EXPECT_EQ(std::string(bytes + 4, 5), "North");
  native->Release();
  converted->Release();
  EXPECT_EQ(read(path + ".converting"), "") << "no partial file is left";
  drop(object);
}
