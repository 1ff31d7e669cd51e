// The data object against the stand-in servers: every creation path, saved
// into a data block and loaded back with the same bytes; an OLE control
// recognised by its marker stream and made again from its state; report
// content whose classes the untrusted-content policy refuses, shown by its
// stored picture; verbs as the servers receive them; and the interface
// objects, attached and detached.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ole/site/ole_data_object.h"
#include "ole/tests/ole_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Must equal the id under which gfolesrv.dll registers its control. It differs from the document's
// id only in the last digit of the first group, 21 against 20.
const CLSID kControl = {0x5A1C7E21, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
// Serves for the root storage as well as for the streams and storages inside it, which a compound
// file requires to be opened with exclusive sharing. The test that needs a temporary file adds
// STGM_DELETEONRELEASE.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// A host that answers each request from a table (0 with no data when the
// request is not in it) and records the requests it was sent.
struct Host {
  // Rectangles are given as left, top, right, bottom. The default site therefore measures 100 by
  // 50 and lies inside a clip rectangle of 400 by 300. Tests replace single rows to move the site,
  // set a window or turn on design mode.
  std::map<uint32_t, std::vector<int16_t>> answers{
      {OLE_REQ_DESIGN_MODE, {0}},          {OLE_REQ_DOCUMENT_WINDOW, {0}},        {OLE_REQ_SITE_WINDOW, {0}},
      {OLE_REQ_SCROLLED_RECT, {10, 10, 110, 60}}, {OLE_REQ_CLIP_RECT, {0, 0, 400, 300}}, {OLE_REQ_WINDOW_RELATIVE, {1}}};
  // Holds requests in the order they came, including those without a row in the table. Tests clear
  // it right before the step they watch.
  std::vector<uint32_t> requests;

  // Static, so that it can serve as a plain callback; the host travels in the argument that SetUp
  // stores in the site. Only as many words as the row holds are written, so a row must fit the
  // record's data, and an unknown request leaves the data as it was.
  static int32_t notify(OleNotifyRecord* record, void* argument) {
    auto* host = static_cast<Host*>(argument);
    host->requests.push_back(record->request);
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
  // Without a root the base class answers, and opening from the document then fails. With one, a
  // reference is added for the caller, who has to release it.
  int32_t GetDocumentStorage(IStorage** storage) override {
    if (root == nullptr) return OleSiteBase::GetDocumentStorage(storage);
    root->AddRef();
    *storage = root;
    return 0;
  }
  // The site does not own this pointer. The test that sets it releases the storage and puts null
  // back before the site is deleted.
  IStorage* root = nullptr;
};

// A data block is a little-endian count of four bytes followed by that many bytes. The count stays
// in the result: a block starting 8, 0, 0, 0 gives 12 bytes. The top byte is made unsigned before
// the shift, since shifting a value of 128 or more by 24 would overflow an int.
std::vector<uint8_t> blockBytes(const uint8_t* block) {
  const uint32_t count = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
  return {block, block + 4 + count};
}

// Copies the bytes into a moveable block. The test hands the block to CreateFromGlobal and does
// not free it afterwards.
HGLOBAL globalOf(const std::vector<uint8_t>& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return memory;
}

// Counts the ScriptedLink objects alive. The verb test expects 0 after its last case, which holds
// only if ExecuteVerb keeps no reference besides the one in oleLink.
int gLiveFakes = 0;

// A linked object whose DoVerb answers from a script and whose link records
// each bind.
class ScriptedLink final : public CountedUnknown<ScriptedLink, IOleObject, IOleLink> {
 public:
  ScriptedLink() : CountedUnknown(gLiveFakes) {}
  // The object has two COM bases at different addresses, so IUnknown must be answered through the
  // same base each time for its identity to hold. IOleObject was picked for that.
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualGUID(iid, IID_IOleLink)) return static_cast<IOleLink*>(this);
    return nullptr;
  }
  // Takes the answers from the front of the script and gives S_OK once it is used up. A script of
  // one OLE_E_CLASSDIFF thus fails the first verb and lets the second succeed.
  HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override {
    ++verbs;
    if (script.empty()) return S_OK;
    const HRESULT answer = script.front();
    script.erase(script.begin());
    return answer;
  }
  // Records the flags before answering, so a bind that is refused is counted as well.
  HRESULT BindToSource(DWORD flags, IBindCtx*) override {
    binds.push_back(flags);
    return bindAnswer;
  }

  std::vector<HRESULT> script;
  std::vector<DWORD> binds;
  HRESULT bindAnswer = S_OK;
  int verbs = 0;

  // The methods from here on have fixed answers and record nothing, so the test's counts rest on
  // DoVerb and BindToSource alone.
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
  // A second Update beside the one without arguments: that one belongs to IOleObject, this one to
  // IOleLink. Both have to be overridden for the class to be complete.
  HRESULT Update(IBindCtx*) override { return S_OK; }
};

class OleDataObjects : public OleLayerTest {
 protected:
  // The directory has to be known before the server is registered, and the session has to run
  // before the site can be made from its heap. The last call throws away what the servers logged
  // so far, so each test starts with an empty log.
  void SetUp() override {
    setServerDirectory(GF_OLE_SERVER_DIR);
    OleLayerTest::SetUp();
    ASSERT_EQ(ztoleSessionStart(), 0);
    session_ = ztoleCurrentSession();
    ASSERT_EQ(oleRegisterServer("gfolesrv.dll"), S_OK);
    OleSiteSetup setup{};
    std::strncpy(setup.objectName, "Chart", sizeof setup.objectName);
    setup.callback = Host::notify;
    // The site keeps this address for its callbacks, so the host must outlive it. As a member of
    // the fixture it does, since TearDown deletes the site.
    setup.callbackArgument = &host_;
    site_ = shObjectNew<DocumentSite>(session_->heap, session_->ownerTag, &setup);
    // Loading a data block counts as report content, whose classes the policy can refuse. Most
    // tests need the real servers, so they are allowed here and refused again in TearDown.
    untrustedAllowOleObjects(true);
    calls();
  }
  // The saved blocks and the site live in the session's heap, so they go before the session ends.
  // The server can be unloaded only after the last object is gone, which the count of loaded
  // servers then checks.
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
    // GetModuleHandle does not add a reference to the DLL, so looking at the log never keeps it
    // loaded. Before the first object is made the DLL may not be there, and the log then counts as
    // empty.
    HMODULE server = GetModuleHandle("gfolesrv.dll");
    if (server == 0) return "";
    using Log = const char* (*)();
    using Clear = void (*)();
    auto log = reinterpret_cast<Log>(reinterpret_cast<void (*)()>(GetProcAddress(server, "StandinCallLog")));
    auto clear = reinterpret_cast<Clear>(reinterpret_cast<void (*)()>(GetProcAddress(server, "StandinClearCallLog")));
    // The text is copied before the log is cleared, because the pointer leads into memory that
    // belongs to the server.
    std::string text = log();
    clear();
    return text;
  }

  // The object's data block, freed with the test.
  std::vector<uint8_t> saved(ZTOLEDATAOBJECT* object) {
    // The block stays in the session's pool and is listed for TearDown to free, while the test
    // receives a copy that still begins with the four count bytes. If no block was made the result
    // is empty.
    uint8_t* block = nullptr;
    EXPECT_EQ(object->SaveToDataBlock(site_, &block), 0);
    if (block == nullptr) return {};
    blocks_.push_back(block);
    return blockBytes(block);
  }

  // The caller owns the one reference the new object starts with and gives it back through drop.
  // After a failure the result is null, so tests check it before use.
  ZTOLEDATAOBJECT* newDocument() {
    ZTOLEDATAOBJECT* object = nullptr;
    EXPECT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.StandinDocument", &object), 0);
    return object;
  }

  // Lets the object go as its site does: closed, then the site's reference
  // released.
  static void drop(ZTOLEDATAOBJECT* object) {
    // CLOSE lets go of the server's object and detaches the interface objects but leaves the
    // reference count alone. RELEASE then gives up the caller's reference, after which the pointer
    // must not be used.
    object->CLOSE();
    object->RELEASE();
  }

  // The expected code is checked here, so a test of a refused block passes that code and then only
  // has to look for null.
  ZTOLEDATAOBJECT* fromBlock(const std::vector<uint8_t>& bytes, int32_t expected = 0) {
    ZTOLEDATAOBJECT* object = nullptr;
    EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromDataBlock(site_, bytes.data(), &object), expected);
    return object;
  }

  // A storage as a report keeps a control: the marker stream `marker` and
  // the control's state in "ZTOCXSTORAGE", as a data block.
  std::vector<uint8_t> controlBlock(const char* marker) {
    // FALSE keeps the memory alive when the byte array is released, so it can still be read below.
    // In return it has to be freed by hand at the end.
    ILockBytes* bytes = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(0, FALSE, &bytes), S_OK);
    IStorage* root = nullptr;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, kCreate, 0, &root), S_OK);
    IStream* stream = nullptr;
    // The marker stream is left empty: the name alone is what distinguishes the two kinds of block
    // the tests build.
    EXPECT_EQ(root->CreateStream(marker, kCreate, 0, 0, &stream), S_OK);
    stream->Release();
    IStorage* state = nullptr;
    EXPECT_EQ(root->CreateStorage("ZTOCXSTORAGE", kCreate, 0, 0, &state), S_OK);
    IPersistStorage* control = nullptr;
    EXPECT_EQ(CoCreateInstance(kControl, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStorage,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    // The state is written into the storage that InitNew was given. SaveCompleted ends the save
    // before the control and then the storage are released.
    EXPECT_EQ(control->InitNew(state), S_OK);
    EXPECT_EQ(OleSave(control, state, FALSE), S_OK);
    control->SaveCompleted(nullptr);
    control->Release();
    // The inner storage is committed and released before the root, and the root before the memory
    // is read. Read earlier, the block could lack parts that had not been written out yet.
    state->Commit(0);
    state->Release();
    root->Release();
    HGLOBAL memory = 0;
    // The handle has to be fetched while the byte array still exists; the memory itself outlives
    // it.
    GetHGlobalFromILockBytes(bytes, &memory);
    bytes->Release();
    const auto* data = static_cast<const uint8_t*>(GlobalLock(memory));
    const DWORD size = GlobalSize(memory);
    // Puts the size in front, lowest byte first, in the layout blockBytes reads. A size of 4608,
    // which is 0x1200, becomes 0, 18, 0, 0.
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
  // Blocks handed out by saved, owned by the fixture until TearDown returns them to the session's
  // pool.
  std::vector<uint8_t*> blocks_;
};

TEST_F(OleDataObjects, ANewObjectSavesIntoABlockThatLoadsBackToTheSameBytes) {
  ZTOLEDATAOBJECT* object = newDocument();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->constructionState, OLE_DATA_READY);
  EXPECT_EQ(object->linkKind, OLE_LINK_EMBEDDED);
  const std::string made = calls();
  // The log shows that creation ran through the server: its storage was set up, the advise
  // connection was made and the extent was given. The whole log is printed when a line is missing.
  EXPECT_NE(made.find("document InitNew"), std::string::npos) << made;
  EXPECT_NE(made.find("document Advise"), std::string::npos) << made;
  EXPECT_NE(made.find("document SetExtent"), std::string::npos) << made;
  const std::vector<uint8_t> first = saved(object);
  drop(object);

  ZTOLEDATAOBJECT* loaded = fromBlock(first);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(calls().find("document Load"), std::string::npos);
  const std::vector<uint8_t> second = saved(loaded);
  // The comparison covers whole blocks, so a save may contain nothing that changes from one run to
  // the next, such as a time or leftover memory.
  EXPECT_EQ(second, first);
  drop(loaded);
}

TEST_F(OleDataObjects, AnObjectNamesItsClassAsText) {
  ZTOLEDATAOBJECT* object = newDocument();
  ShString* text = nullptr;
  // The text is a new string that the caller deletes. It holds the class id in braces with capital
  // hexadecimal digits, the usual registry form.
  ASSERT_EQ(object->GetClassIdText(&text), 0);
  EXPECT_STREQ(text->text, "{5A1C7E20-6B3D-4F8A-9C21-7D4E0B9F3A11}");
  text->shObjectDelete(SH_DELETE_FREE);
  object->CLOSE();
  // After CLOSE there is no server object left to ask. The pointer must be set to null on this
  // failure, as it still holds the address of the string deleted two lines earlier.
  EXPECT_EQ(object->GetClassIdText(&text), OLE_ERR_CLASS_QUERY);
  EXPECT_EQ(text, nullptr);
  object->RELEASE();
}

TEST_F(OleDataObjects, AnUnknownClassMakesNoObjectAndEachStateHasItsCode) {
  ZTOLEDATAOBJECT* object = nullptr;
  // The name is not registered, so creation stops with its own error code and leaves the caller no
  // object to release.
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.NoSuchThing", &object), OLE_ERR_UNKNOWN_CLASS);
  EXPECT_EQ(object, nullptr);
  // Each construction state that stands for a failure maps to a fixed number. Three are checked by
  // value, so a change to the mapping shows even if the constants change with it.
  EXPECT_EQ(ztoleDataStateCode(OLE_DATA_NO_APPLICATION), -4004);
  EXPECT_EQ(ztoleDataStateCode(OLE_DATA_CONTROL_FAILED), -6010);
  EXPECT_EQ(ztoleDataStateCode(OLE_DATA_DESTROYING), -6281);
}

TEST_F(OleDataObjects, EveryOtherCreationPathGivesAnObjectThatRoundTrips) {
  ZTOLEDATAOBJECT* source = newDocument();
  const std::vector<uint8_t> block = saved(source);

  // From the data the server offers, directly and through the clipboard.
  IDataObject* data = nullptr;
  // Asks the server's object itself for its data interface. This reference keeps the server's
  // document alive and is released before the source is dropped.
  ASSERT_EQ(source->oleObject->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
  ZTOLEDATAOBJECT* fromData = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromDataObject(site_, data, 0, &fromData), 0);
  ASSERT_NE(fromData, nullptr);
  EXPECT_EQ(fromData->linkKind, OLE_LINK_EMBEDDED);
  // The copy is compared with its own reloaded form and not with the source's block; the test
  // makes no claim that those two agree.
  const std::vector<uint8_t> fromDataBlock = saved(fromData);
  ZTOLEDATAOBJECT* again = fromBlock(fromDataBlock);
  EXPECT_EQ(saved(again), fromDataBlock);
  drop(again);
  drop(fromData);

  ASSERT_EQ(OleSetClipboard(data), S_OK);
  ZTOLEDATAOBJECT* pasted = nullptr;
  // The third argument chooses between an embedded object with 0 and a link with 1. The same
  // clipboard content serves both calls, and only the link is refused.
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromClipboard(site_, 0, &pasted), 0);
  ASSERT_NE(pasted, nullptr);
  drop(pasted);
  // The document offers no link source, so no link can be pasted.
  EXPECT_EQ(ZTOLEDATAOBJECT::CreateFromClipboard(site_, 1, &pasted), OLE_ERR_CLIPBOARD_CANNOT_GIVE);
  EXPECT_EQ(pasted, nullptr);
  // Takes the data object off the clipboard so that its reference goes too. Left there, it would
  // keep the server's document alive and the DLL could not be unloaded in TearDown.
  ASSERT_EQ(OleSetClipboard(nullptr), S_OK);
  data->Release();
  drop(source);

  // From global memory and from a compound file.
  ZTOLEDATAOBJECT* fromMemory = nullptr;
  // Skipping four bytes drops the count of the data block. What remains is the bare compound file,
  // which is the form that global memory and files hold.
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
  // The object is dropped before the same path is written again, so that it no longer has the file
  // open.
  drop(opened);
  file = std::fopen(path.c_str(), "wb");
  std::fputs("no compound file", file);
  std::fclose(file);
  // The file exists but does not have the format of a compound file, which is reported with a code
  // of its own.
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromFile(site_, path.c_str(), 1, &opened), OLE_ERR_NOT_COMPOUND);
}

TEST_F(OleDataObjects, AnObjectMadeInTheDocumentOpensFromItsSubStorage) {
  ZTOLEDATAOBJECT* object = nullptr;
  // The site has no root storage yet, so the base class answers. Once the root is set below, the
  // failure changes to the missing sub-storage, which tells the two steps of opening apart.
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromDocument(site_, &object), OLE_ERR_NO_DOCUMENT_STORAGE_SITE);
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_DELETEONRELEASE | kCreate, 0, &site_->root), S_OK);
  // Names the sub-storage inside the root. Creating an object writes under this name and opening
  // one reads from it, so it must stay the same for the whole test.
  shStringAssignText("Object1", site_->storageName);
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromDocument(site_, &object), OLE_ERR_SUBSTORAGE_NOT_OPENED);
  object = newDocument();
  const std::vector<uint8_t> block = saved(object);
  // Saves the object into the storage it already works on, hence TRUE. Without this the
  // sub-storage would not hold the content that is read back after the drop.
  ASSERT_EQ(object->SaveObject(object->storage, TRUE), 0);
  drop(object);
  ZTOLEDATAOBJECT* opened = nullptr;
  EXPECT_EQ(ZTOLEDATAOBJECT::OpenFromDocument(site_, &opened), 0);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(saved(opened), block);
  drop(opened);
  // The test holds the only reference left to the root. The pointer is cleared because the site is
  // used again by TearDown.
  site_->root->Release();
  site_->root = nullptr;
}

TEST_F(OleDataObjects, AControlIsRecognisedByItsMarkerStreamAndMadeFromItsState) {
  // The name begins with the single character of code 3. The octal escape ends at Z, which is no
  // octal digit, so the letters after it stay as written.
  const std::vector<uint8_t> block = controlBlock("\3ZTOCXSTREAM");
  // Building the block ran a control of its own, whose calls would otherwise be mistaken for those
  // of the object under test.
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
  // The control is saved and made again from its own block, so the marker and the state storage
  // must both survive a save.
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
  // Gives the document a nonzero window; the default answer is 0. Activation in place needs a
  // window to happen in.
  host_.answers[OLE_REQ_DOCUMENT_WINDOW] = {0x41};
  ZTOLEDATAOBJECT* inserted = nullptr;
  ASSERT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.StandinControl", &inserted), 0);
  // Verb -5 is OLEIVERB_INPLACEACTIVATE. It is sent because the object was newly inserted and the
  // host is not in design mode.
  EXPECT_NE(calls().find("control DoVerb -5"), std::string::npos);
  const std::vector<uint8_t> block = saved(inserted);
  drop(inserted);
  ZTOLEDATAOBJECT* loaded = fromBlock(block);
  ASSERT_NE(loaded, nullptr);
  // The host answers as before, so what differs is the way the object came about: loading from a
  // block sends no verb.
  EXPECT_EQ(calls().find("control DoVerb"), std::string::npos);
  drop(loaded);

  // In design mode nothing is activated.
  host_.answers[OLE_REQ_DESIGN_MODE] = {1};
  ASSERT_EQ(ZTOLEDATAOBJECT::CreateNewObject(site_, "Gridform.StandinControl", &inserted), 0);
  EXPECT_EQ(calls().find("control DoVerb"), std::string::npos);
  drop(inserted);
}

TEST_F(OleDataObjects, WithoutSizeToSiteTheObjectIsShownAsItsClassIcon) {
  // Read when the object is created, so it has to be cleared before newDocument. An icon is drawn
  // from a metafile picture, which explains the medium checked below.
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
  // Both blocks are made while the classes are still allowed. The switch comes afterwards, so only
  // loading runs under refusal, and the log is emptied to show that it stays so.
  untrustedAllowOleObjects(false);
  calls();

  ZTOLEDATAOBJECT* shown = fromBlock(document);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(calls(), "");  // the server was never asked
  HDC hdc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, 100, 50);
  // The old bitmap is kept and selected back after drawing, because a bitmap cannot be deleted
  // while it is selected into a device context.
  HGDIOBJ previous = SelectObject(hdc, bitmap);
  const RECT bounds{0, 0, 100, 50};
  // Drawing succeeds without the server, since the picture saved in the block takes its place.
  EXPECT_EQ(OleDraw(shown->oleObject, DVASPECT_CONTENT, hdc, &bounds), S_OK);
  SelectObject(hdc, previous);
  DeleteObject(bitmap);
  DeleteDC(hdc);
  drop(shown);

  ZTOLEDATAOBJECT* refusedControl = fromBlock(control);
  ASSERT_NE(refusedControl, nullptr);
  // The marker stream is still recognised, so the object counts as a control, but no control was
  // made and the pointer stays null. Code that uses oleControl must check the pointer and not only
  // the flag.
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
  // Kinds 0 to 3 and 5 stand for fixed OLE verbs: open (-2), show (-1), hide (-3), UI activate
  // (-4) and discard undo (-6). Kinds 4 and 7 send the primary verb 0, and kind 6 sends the number
  // in the record, here 3.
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
    // Looks for the text at position 0 only, so the verb must be the first call the server sees.
    // The space at the end of each entry stops -1 from matching a longer number.
    EXPECT_EQ(sent.rfind(each.sent, 0), 0u) << "kind " << each.kind << ": " << sent;
  }
  OleVerbRecord deactivate{};
  deactivate.kind = 8;
  EXPECT_EQ(object->ExecuteVerb(&deactivate), 0);
  OleVerbRecord unknown{};
  unknown.kind = 9;
  // Neither kind 8 nor an unknown kind may reach the server. Nothing is in place, so kind 8 has
  // nothing to do and still answers 0.
  EXPECT_EQ(object->ExecuteVerb(&unknown), OLE_ERR_UNKNOWN_VERB_KIND);
  EXPECT_EQ(calls(), "");
  drop(object);
}

TEST_F(OleDataObjects, AVerbFailureIsMappedAndALinkOfAnotherClassIsBoundAgainOnce) {
  ZTOLEDATAOBJECT* object = newDocument();
  // The real document is set aside while scripted links take its place, and is put back before the
  // drop. Otherwise its reference would never be released.
  IOleObject* document = object->oleObject;
  // A class difference is met by one bind and one more try. One such answer gives two verbs, one
  // bind and success. Two in a row end in the general failure without a second bind. If the bind
  // itself fails, the verb is not repeated.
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
      // Flag 1 is OLELINKBIND_EVENIFCLASSDIFF. Without it the bind would be refused for the same
      // reason as the verb.
      EXPECT_EQ(link->binds[0], 1u);  // even if the class differs
    }
    // ExecuteVerb leaves the link interface it asked for in oleLink. It is released and cleared
    // after each case, so the next one starts without a link and the old link object can go.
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
  // These kinds send verbs -2, 0 and the record's own number to a document. For a control they
  // lead to the same verb, -7, which is OLEIVERB_PROPERTIES.
  for (int16_t kind : {0, 4, 6}) {
    OleVerbRecord record{};
    record.kind = kind;
    // The control refuses PROPERTIES and no property frame can be shown.
    EXPECT_EQ(control->ExecuteVerb(&record), OLE_ERR_VERB_NOTIMPL);
    const std::string sent = calls();
    EXPECT_NE(sent.find("control DoVerb -7"), std::string::npos) << sent;
  }
  // Starts at -1, a value the call does not give here, so the 0 below shows that the answer was
  // written.
  int16_t invisible = -1;
  EXPECT_EQ(control->IsInvisibleAtRuntime(&invisible), 0);
  EXPECT_EQ(invisible, 0);
  drop(control);
}

TEST_F(OleDataObjects, AControlsExtentFollowsTheSitesSizeNotItsPosition) {
  ZTOLEDATAOBJECT* control = fromBlock(controlBlock("\3ZTOCXSTREAM"));
  ASSERT_NE(control, nullptr);
  SIZEL first{};
  // The first update takes the default rectangle, 110 - 10 = 100 pixels wide, and gives the
  // control an extent that the later steps are measured against.
  EXPECT_EQ(control->UpdateExtent(0), 0);
  ASSERT_EQ(control->oleObject->GetExtent(DVASPECT_CONTENT, &first), S_OK);
  EXPECT_EQ(control->objectRect.right - control->objectRect.left, 100);
  EXPECT_GT(first.cx, 0);

  // The new rectangle is still 100 by 50, so nothing is sent on and objectRect keeps its old left
  // edge of 10. It therefore tells the size of the object but not where it now is.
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
  // The width doubles from 100 to 200 pixels. Converting pixels to OLE's units rounds, so the
  // result may be off by one; the height is unchanged and must match exactly.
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
  // Two objects are about to hold this pointer and each releases its own reference, so the one
  // from QueryInterface is not enough.
  inPlace->AddRef();
  // The control borrows the document's in-place object, so a deactivation appears in the log under
  // "document" even when the control caused it.
  control->inPlaceObject = inPlace;
  document->inPlaceObject = inPlace;
  calls();

  // Without force a control is left active and the call still reports success. A caller who needs
  // it gone has to pass 1.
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
  // Deactivation also clears the pointer, so a second attempt would find nothing in place.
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
  // The host's answers are 16-bit words, so the window handle is passed as one of them.
  host_.answers[OLE_REQ_DOCUMENT_WINDOW] = {static_cast<int16_t>(document)};
  host_.answers[OLE_REQ_CLIP_RECT] = {0, 0, 200, 200};
  ZTOLEDATAOBJECT* object = newDocument();
  // With nothing in place the answer is 1, although the point (150, 20) lies outside the window
  // made above. The same point gives 0 once the object is in place.
  EXPECT_EQ(object->IsPointInObjectWindow(150, 20), 1);  // nothing is in place
  // The interface is stored directly in the object, which owns the reference from then on; the
  // test does not release it.
  ASSERT_EQ(object->oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&object->inPlaceObject)),
            S_OK);
  object->inPlaceWindow = inPlaceWindow;
  // The window covers 10 to 110 across and 10 to 60 down. (20, 20) is in it; (150, 20) and (20,
  // 80) miss it but lie in the clip rectangle, giving 0. (200, 200) also gives 0, so the clip's
  // edge belongs to it, while (20, 201) is past the edge and gives 1.
  const struct {
    int16_t x, y, inside;
  } kCases[] = {{20, 20, 1}, {150, 20, 0}, {20, 80, 0}, {200, 200, 0}, {300, 250, 1}, {20, 201, 1}};
  for (const auto& each : kCases) {
    EXPECT_EQ(object->IsPointInObjectWindow(each.x, each.y), each.inside) << each.x << "," << each.y;
  }
  drop(object);
  // Destroying the document window destroys its child as well. The object was dropped first, so it
  // no longer refers to either.
  DestroyWindow(document);
}

TEST_F(OleDataObjects, TheLinksDialogsSelectionIsKeptByItsFirstWord) {
  ZTOLEDATAOBJECT* object = newDocument();
  int16_t selected = -1;
  object->IsLinkSelected(&selected);
  EXPECT_EQ(selected, 0);
  // A first word other than 0 makes the object keep a copy of the whole record, the last of the
  // trailing numbers included. A record whose first word is 0 removes the copy, after which the
  // selection reads 0 again.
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
  // Each interface lives in its own member object, and all of them answer for one COM object.
  // IUnknown is therefore the client site's pointer, which gives the object a single identity.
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
    // Starts as a non-null value, so the last case shows that a refused interface sets the pointer
    // to null.
    void* found = reinterpret_cast<void*>(1);
    const ULONG before = object->referenceCount;
    EXPECT_EQ(object->QUERYINTERFACE(*each.iid, &found), each.expected != nullptr ? S_OK : E_NOINTERFACE);
    EXPECT_EQ(found, each.expected);
    // The release goes through the member object but lowers the count of the owner, which must be
    // back at its earlier value afterwards.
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
  // Sets by hand the flag that a running save holds. While it is set, neither the host is told nor
  // viewChanged recorded, so the change is dropped and not delivered later.
  object->busy = 1;
  object->adviseSink.OnViewChange(DVASPECT_CONTENT, -1);
  EXPECT_FALSE(host_.asked(OLE_REQ_VIEW_CHANGE));
  EXPECT_EQ(object->viewChanged, 0);
  object->busy = 0;
  object->adviseSink.OnViewChange(DVASPECT_CONTENT, -1);
  EXPECT_TRUE(host_.asked(OLE_REQ_VIEW_CHANGE));
  EXPECT_EQ(object->viewChanged, 1);

  // The status text travels by address; the drop source reads the keys.
  EXPECT_EQ(object->inPlaceFrame.SetStatusText("Ready"), S_OK);
  EXPECT_TRUE(host_.asked(OLE_REQ_STATUS_TEXT));
  // Escape cancels whatever the keys say. Otherwise key state 1, the left button, keeps the drag
  // going, and 0 means the button was let go and the drop takes place.
  EXPECT_EQ(object->dropSource.QueryContinueDrag(TRUE, 1), DRAGDROP_S_CANCEL);
  EXPECT_EQ(object->dropSource.QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(object->dropSource.QueryContinueDrag(FALSE, 1), S_OK);
  // The walk over links starts with 0 and ends with 0. One object stands for one link, so 1 is
  // followed by the end.
  EXPECT_EQ(object->linkContainer.GetNextLink(0), 1u);
  EXPECT_EQ(object->linkContainer.GetNextLink(1), 0u);
  drop(object);
}

TEST_F(OleDataObjects, DetachedInterfaceObjectsAnswerWithoutTheirOwner) {
  ZTOLEDATAOBJECT* object = newDocument();
  // The interface objects are members, so they still exist after CLOSE while a server may go on
  // calling them. They have lost their owner and have to answer by themselves.
  object->CLOSE();
  EXPECT_EQ(object->oleObject, nullptr);
  EXPECT_EQ(object->referenceCount, 1u);
  host_.requests.clear();
  // These start with values the calls must replace: the pointer has to become null and the count 9
  // has to become 0, even though the calls fail.
  void* out = reinterpret_cast<void*>(1);
  RECT rect{1, 2, 3, 4};
  HWND window = 0;
  MSG message{};
  DWORD cookie = 0;
  LRESULT result = 0;
  VARIANT value{};
  UINT count = 9;
  // The calls run while the table is being built, in the order of its rows, since a braced list is
  // evaluated from left to right. The loop below only compares the answers. The counts of AddRef
  // and Release are cast to HRESULT to share the column and are 0 here.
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
  // Nothing reached the host, and the AddRef and Release calls in the table left the owner's count
  // at 1.
  EXPECT_TRUE(host_.requests.empty());
  EXPECT_EQ(object->referenceCount, 1u);
  // This closes the object a second time, so CLOSE must accept an object that is already closed.
  drop(object);
}

}  // namespace
