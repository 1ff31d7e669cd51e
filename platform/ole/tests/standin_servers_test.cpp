// The object runtime against our stand-in servers, loaded from the servers
// directory: creation through class factories, a document saved into a
// compound file that olefile reads and shown by the default handler once
// its server is gone, in-place activation with the container's menus, a
// control's properties, events, ambient reads and property set, a link
// source bound through a file moniker, a busy server and the clipboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/tests/canvas.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/module_table.h"
#include "platform/ole/automation.h"
#include "platform/ole/link_object.h"
#include "platform/ole/message_filter.h"
#include "platform/ole/monikers.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/tests/runtime_fixture.h"
#include "platform/ole/tests/command_output.h"
#include "platform/ole/tests/standin_site.h"
#include "platform/ole/tests/storage_test_streams.h"
#include "platform/user/clipboard.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// The three identifiers differ in the last digit of their first field alone. They have to agree
// with the classes gfolesrv.dll serves, because the tests create objects by them directly.
const CLSID kDocument = {0x5A1C7E20, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
const CLSID kControl = {0x5A1C7E21, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
const CLSID kLinkSource = {0x5A1C7E22, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;


// The pointer comes with a reference that the caller must release. A failed query is recorded and
// gives null; EXPECT is used because ASSERT cannot leave a function that returns a value.
template <typename Interface>
Interface* ask(IUnknown* object, REFIID iid) {
  Interface* found = nullptr;
  EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&found)), S_OK);
  return found;
}

HGLOBAL globalText(const std::string& text) {
  // One byte more than the text, for the terminator that readers of CF_TEXT rely on. The block
  // belongs to the caller until it is passed on with a medium.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  return memory;
}

class StandinServers : public ObjectRuntimeTest {
 protected:
  void SetUp() override {
    // The base comes first: it empties the registry and initialises the runtime, and registering
    // the server before that would lose its keys. The directory must also be set before the
    // library is named without a path.
    ObjectRuntimeTest::SetUp();
    setServerDirectory(GF_OLE_SERVER_DIR);
    ASSERT_EQ(oleRegisterServer("gfolesrv.dll"), S_OK);
  }
  void TearDown() override {
    // The base uninitialises the runtime first, so references the runtime or a server held on a
    // site are gone by the time the live sites are counted.
    ObjectRuntimeTest::TearDown();
    EXPECT_EQ(liveSiteObjects, 0);
    setServerDirectory("");
  }

  // The calls the servers recorded since the last look, and forgets them.
  static std::string calls() {
    // The log lives in the library. Once that is unloaded there is nothing to read, and the
    // placeholder makes a comparison fail with a readable text.
    HMODULE server = GetModuleHandle("gfolesrv.dll");
    if (server == 0) return "<not loaded>";
    using Log = const char* (*)();
    using Clear = void (*)();
    // The detour through void (*)() is the form in which GCC takes a cast between different
    // function types without a warning.
    auto log = reinterpret_cast<Log>(reinterpret_cast<void (*)()>(GetProcAddress(server, "StandinCallLog")));
    auto clear = reinterpret_cast<Clear>(reinterpret_cast<void (*)()>(GetProcAddress(server, "StandinClearCallLog")));
    // The text is copied before the log is cleared, since the pointer refers to the server's own
    // memory.
    std::string text = log();
    clear();
    return text;
  }

  // Makes the server reject its next `count` runs. The library has to be loaded already, so an
  // object must be created first.
  static void rejectRuns(int count) {
    using Reject = void (*)(int);
    auto reject = reinterpret_cast<Reject>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandle("gfolesrv.dll"), "StandinRejectCalls")));
    reject(count);
  }
};

TEST_F(StandinServers, ClassesRegisterAndFactoriesKeepTheirLibraryLoaded) {
  CLSID found{};
  // The name was put into the registry by oleRegisterServer in SetUp.
  ASSERT_EQ(CLSIDFromProgID("Gridform.StandinDocument", &found), S_OK);
  EXPECT_TRUE(IsEqualGUID(found, kDocument));
  char* type = nullptr;
  ASSERT_EQ(OleRegGetUserType(kControl, USERCLASSTYPE_SHORT, &type), S_OK);
  EXPECT_EQ(takeText(type), "Stand-in Control");

  IOleObject* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(oleLoadedServers(), 1);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(kControl, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  EXPECT_EQ(oleLoadedServers(), 1);  // one library for both classes
  IUnknown* outer = object;
  IUnknown* aggregated = nullptr;
  // A non-null outer object asks for aggregation, which these classes do not support. Any object
  // will do as the outer one, as the request is turned down.
  EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void**>(&aggregated)),
            CLASS_E_NOAGGREGATION);
  // The lock must keep the library loaded by itself, so the factory and the object are both
  // released before unused libraries are freed.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  object->Release();
  CoFreeUnusedLibraries();
  EXPECT_EQ(oleLoadedServers(), 1);  // locked
  // The first factory is gone, so a new one is fetched to undo the lock. This works because the
  // lock belongs to the library and not to one factory object.
  ASSERT_EQ(CoGetClassObject(kControl, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_EQ(oleLoadedServers(), 0);

  // A class whose key names the library but which the library lacks.
  const std::string key = "CLSID\\{5A1C7E2F-6B3D-4F8A-9C21-7D4E0B9F3A11}";
  setKey(key, "Not served");
  setKey(key + "\\InprocServer", "gfolesrv.dll");
  // The same identifier as in the key text above. The library is found and loaded, and it is the
  // library itself that says it does not know the class.
  const CLSID unserved = {0x5A1C7E2F, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
  EXPECT_EQ(CoCreateInstance(unserved, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&outer)),
            CLASS_E_CLASSNOTAVAILABLE);
  // The failed creation may leave the library loaded without users.
  CoFreeUnusedLibraries();
}

TEST_F(StandinServers, ADocumentSavedIntoAFileIsReadByOlefileAndShownWithoutItsServer) {
  const std::string path = files_.file("document.gfo");
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreateMode, 0, &storage), S_OK);
  HWND window = CreateWindow(plainWindowClass(), "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
  auto* site = new RecordingSite(window);
  IOleObject* object = nullptr;
  // OLERENDER_DRAW asks for a picture in the cache. It is saved with the document, and the last
  // part of the test draws from it when the server can no longer be used.
  ASSERT_EQ(OleCreate(kDocument, IID_IOleObject, OLERENDER_DRAW, nullptr, site, storage,
                      reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(object->SetHostNames("Gridform", "Report 1"), S_OK);
  auto* data = ask<IDataObject>(object, IID_IDataObject);
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = globalText("Region\tSales\r\nNorth\t12\r\n");
  // TRUE passes the block to the object, so the medium is filled with a new one before each
  // further call.
  ASSERT_EQ(data->SetData(&text, &medium, TRUE), S_OK);
  FORMATETC rich{static_cast<CLIPFORMAT>(RegisterClipboardFormat("Rich Text Format")), nullptr, DVASPECT_CONTENT, -1,
                 TYMED_HGLOBAL};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = globalText("{\\rtf1 North}");
  ASSERT_EQ(data->SetData(&rich, &medium, TRUE), S_OK);
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = globalText("Region\tSales\r\nNorth\t12\r\n");
  // The plain text is set once more after the rich text, and the file must contain this last
  // version.
  ASSERT_EQ(data->SetData(&text, &medium, TRUE), S_OK);
  data->Release();
  auto* persist = ask<IPersistStorage>(object, IID_IPersistStorage);
  // TRUE: the object was created in this very storage. SaveCompleted has to follow before the
  // object goes on using it.
  ASSERT_EQ(OleSave(persist, storage, TRUE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  persist->Release();
  EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
  // The log is read while the library is still loaded. It proves the order of the calls; the
  // double line feed after a table is the text's own line end followed by the log's.
  // OLECLOSE_NOSAVE appears as 1.
  EXPECT_EQ(calls(),
            "document InitNew\n"
            "document SetClientSite site\n"
            "document SetHostNames Gridform | Report 1\n"
            "document SetData CF_TEXT Region\tSales\r\nNorth\t12\r\n\n"
            "document SetData Rich Text Format {\\rtf1 North}\n"
            "document SetData CF_TEXT Region\tSales\r\nNorth\t12\r\n\n"
            "document Save same\n"
            "document SaveCompleted\n"
            "document Close 1\n");
  // The object lets go of the storage and the site, and the storage of the file, before the
  // library is unloaded and another process opens the file.
  object->Release();
  storage->Release();
  site->Release();
  DestroyWindow(window);
  CoFreeUnusedLibraries();
  EXPECT_EQ(oleLoadedServers(), 0);

  // Besides the class and the streams, the script looks in "\1CompObj" for the user type and the
  // programmatic name, each with its terminating zero.
  const std::string script =
      "import sys, olefile\n"
      "f = olefile.OleFileIO(sys.argv[1])\n"
      "print(f.root.clsid)\n"
      "for entry in sorted(f.listdir()):\n"
      "    print(repr('/'.join(entry)))\n"
      "print(repr(f.openstream('Contents').read().decode()))\n"
      "comp = f.openstream('\\x01CompObj').read()\n"
      "print(b'Gridform Stand-in Document\\x00' in comp, b'Gridform.StandinDocument\\x00' in comp)\n";
  files_.write("list.py", script);
  // Errors of the script go into the same output, so a failure shows Python's message in the
  // comparison.
  EXPECT_EQ(commandOutput("/usr/bin/python3 " + files_.file("list.py") + " " + path + " 2>&1"),
            "5A1C7E20-6B3D-4F8A-9C21-7D4E0B9F3A11\n"
            "'\\x01CompObj'\n"
            "'\\x02OlePres000'\n"
            "'Contents'\n"
            "'Extent'\n"
            "'Region\\tSales\\r\\nNorth\\t12\\r\\n'\n"
            "True True\n");

  // The server taken away, the stored picture is still drawn.
  ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{5A1C7E20-6B3D-4F8A-9C21-7D4E0B9F3A11}"), ERROR_SUCCESS);
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
  ASSERT_EQ(OleLoad(storage, IID_IOleObject, nullptr, reinterpret_cast<void**>(&object)), S_OK);
  // Loading found no class key, so the library stays out and the drawing below comes from the
  // stored presentation alone.
  EXPECT_EQ(oleLoadedServers(), 0);
  Canvas canvas(80, 40);
  const RECT bounds{0, 0, 80, 40};
  EXPECT_EQ(OleDraw(object, DVASPECT_CONTENT, canvas.dc(), &bounds), S_OK);
  EXPECT_EQ(canvas.at(20, 5), RGB(0, 0, 160));
  // More than half of the 3200 pixels must have the background colour; the rest is left to the
  // text, whose exact shape does not matter here.
  EXPECT_GT(canvas.count(RGB(0, 0, 160)), 80 * 40 / 2);
  EXPECT_EQ(object->DoVerb(OLEIVERB_PRIMARY, nullptr, nullptr, -1, 0, nullptr), REGDB_E_CLASSNOTREG);
  object->Release();
  storage->Release();
}

TEST_F(StandinServers, ObjectsNamedByOutsideContentRunOnlyWhenThePolicyAllows) {
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &storage), S_OK);
  IOleObject* object = nullptr;
  ASSERT_EQ(OleCreate(kDocument, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage,
                      reinterpret_cast<void**>(&object)),
            S_OK);
  auto* persist = ask<IPersistStorage>(object, IID_IPersistStorage);
  ASSERT_EQ(OleSave(persist, storage, TRUE), S_OK);
  persist->Release();
  object->Release();
  // Unloading here gives both rounds below the same start, with no library loaded and no calls
  // left in the log.
  CoFreeUnusedLibraries();

  for (bool allowed : {false, true}) {
    untrustedAllowOleObjects(allowed);
    {
      OleOutsideContentScope outside;
      // Loading succeeds under either policy. What differs is whether the server is behind the
      // object or the default handler alone.
      ASSERT_EQ(OleLoad(storage, IID_IOleObject, nullptr, reinterpret_cast<void**>(&object)), S_OK);
      IUnknown* created = nullptr;
      // Direct creation inside the scope follows the same policy, but where loading falls back to
      // the handler, this fails.
      EXPECT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 reinterpret_cast<void**>(&created)),
                allowed ? S_OK : E_ACCESSDENIED);
      if (created != nullptr) created->Release();
    }
    EXPECT_EQ(oleLoadedServers(), allowed ? 1 : 0) << allowed;
    // The scope has ended by now, so the refusal comes from what the object kept from its loading.
    EXPECT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, nullptr, -1, 0, nullptr), allowed ? S_OK : E_ACCESSDENIED);
    if (allowed) {
      // The log can be read just in the allowed round, as the other loads no library.
      // OLEIVERB_HIDE is -3, and null stands for the site that was not passed.
      EXPECT_EQ(calls(), "document Load\ndocument DoVerb -3 null\n");
    }
    object->Release();
    CoFreeUnusedLibraries();
  }
  storage->Release();
}

TEST_F(StandinServers, InPlaceActivationMakesAWindowAndMergesTheMenus) {
  HWND window = CreateWindow(plainWindowClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
  auto* site = new RecordingSite(window);
  IOleObject* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  ASSERT_EQ(object->SetClientSite(site), S_OK);
  // This verb gives the object a window in place but no menus or tools; those come with
  // OLEIVERB_UIACTIVATE below. No position is passed, and the site's log shows that it was asked
  // for the window context.
  EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, -1, window, nullptr), S_OK);
  auto* inPlace = ask<IOleInPlaceObject>(object, IID_IOleInPlaceObject);
  HWND objectWindow = 0;
  ASSERT_EQ(inPlace->GetWindow(&objectWindow), S_OK);
  EXPECT_EQ(GetParent(objectWindow), window);
  RECT placed{};
  GetWindowRect(objectWindow, &placed);
  EXPECT_EQ(placed.right - placed.left, 100);
  EXPECT_EQ(site->sharedMenu, 0);  // not UI active yet

  EXPECT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site, -1, window, nullptr), S_OK);
  ASSERT_NE(site->sharedMenu, 0);
  // The shared menu is built by both sides: the container inserts its part first, then the object
  // adds its own, which therefore has position 1.
  EXPECT_EQ(GetMenuItemCount(site->sharedMenu), 2);  // the container's File, the object's Item
  char title[32] = {};
  GetMenuString(site->sharedMenu, 1, title, sizeof title, MF_BYPOSITION);
  EXPECT_STREQ(title, "&Item");
  EXPECT_NE(site->active, nullptr);
  MessageRecorder recorder;
  recorder.name(objectWindow, "object");
  recorder.only({WM_INITMENUPOPUP});
  // The popup at position 1 belongs to the object. The message goes to the container's window, and
  // the menu descriptor set with SetMenu makes sure it reaches the object's window.
  SendMessage(window, WM_INITMENUPOPUP, GetSubMenu(site->sharedMenu, 1), 1);
  EXPECT_EQ(recorder.compare({{"object", WM_INITMENUPOPUP}}), "");

  // The steps are undone in reverse: first the menus and the active object, then the window.
  EXPECT_EQ(inPlace->UIDeactivate(), S_OK);
  EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
  EXPECT_FALSE(IsWindow(objectWindow));
  // The order is part of the contract: the site is asked before it is told, the active object is
  // set before the menus are merged, and the shared menu is taken down from the frame before the
  // container removes its items.
  EXPECT_EQ(site->calls, (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext",
                                                    "OnUIActivate", "SetActiveObject Stand-in Document",
                                                    "InsertMenus", "SetMenu descriptor", "SetMenu none",
                                                    "RemoveMenus", "SetActiveObject null", "OnUIDeactivate",
                                                    "OnInPlaceDeactivate"}));
  // 7 is not among the verbs the document knows.
  EXPECT_EQ(object->DoVerb(7, nullptr, site, -1, window, nullptr), OLEOBJ_E_INVALIDVERB);
  inPlace->Release();
  // The object holds a reference on its site. Taking the site away first lets the releases below
  // destroy both, which TearDown checks by the count of live sites.
  object->SetClientSite(nullptr);
  object->Release();
  site->Release();
  DestroyWindow(window);
}

// Counts the living sinks; the message filter further down uses the same counter.
int liveSinks = 0;

// The container's event sink: records the events and property changes.
class EventSink final : public CountedUnknown<EventSink, IDispatch, IPropertyNotifySink> {
 public:
  // The event interface is not known when this is compiled. Its identifier is read from the
  // control's type information and passed in here.
  explicit EventSink(const IID& events) : CountedUnknown(liveSinks), events_(events) {}
  void* findInterface(REFIID iid) {
    // Both bases derive from IUnknown, so one of them has to be chosen for it, and the same one
    // every time, since COM compares objects by that pointer. The event interface is a dispatch
    // interface and is served by IDispatch too.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, events_)) {
      return static_cast<IDispatch*>(this);
    }
    if (IsEqualGUID(iid, IID_IPropertyNotifySink)) return static_cast<IPropertyNotifySink*>(this);
    return nullptr;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, char**, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  // Just the member is recorded. Events and property changes go into one string, so their order
  // relative to each other can be checked.
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    seen += "event " + std::to_string(member) + ";";
    return S_OK;
  }
  HRESULT OnChanged(DISPID member) override {
    seen += "changed " + std::to_string(member) + ";";
    return S_OK;
  }
  // S_OK permits the change; any other answer would tell the control to leave the property as it
  // is.
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  std::string seen;

 private:
  IID events_;
};

// The event interface as a container finds it: the implemented type that is
// both default and source.
IID eventInterfaceOf(IUnknown* control) {
  // Stays all zero if no type fits, which the caller checks for.
  IID found{};
  auto* info = ask<IProvideClassInfo>(control, IID_IProvideClassInfo);
  ITypeInfo* classInfo = nullptr;
  EXPECT_EQ(info->GetClassInfo(&classInfo), S_OK);
  TYPEATTR* attributes = nullptr;
  EXPECT_EQ(classInfo->GetTypeAttr(&attributes), S_OK);
  for (UINT index = 0; index < attributes->cImplTypes; ++index) {
    int flags = 0;
    if (FAILED(classInfo->GetImplTypeFlags(index, &flags))) continue;
    // Both flags must be set. With the values 1 for default and 2 for source, a type with flags 1
    // is the control's own default interface and one with 2 a further event source; 3 alone is the
    // one wanted.
    if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) {
      continue;
    }
    HREFTYPE reference = 0;
    ITypeInfo* events = nullptr;
    // The way to the identifier takes two steps: the index gives a reference, and the reference
    // gives the type information that holds the attributes.
    EXPECT_EQ(classInfo->GetRefTypeOfImplType(index, &reference), S_OK);
    EXPECT_EQ(classInfo->GetRefTypeInfo(reference, &events), S_OK);
    TYPEATTR* eventAttributes = nullptr;
    events->GetTypeAttr(&eventAttributes);
    // The identifier is copied out, because the attributes belong to the type information and are
    // given back on the next line.
    found = eventAttributes->guid;
    events->ReleaseTypeAttr(eventAttributes);
    events->Release();
  }
  classInfo->ReleaseTypeAttr(attributes);
  classInfo->Release();
  info->Release();
  return found;
}

HRESULT putProperty(IDispatch* dispatch, DISPID member, VARIANT value) {
  // A property put passes its new value as a named argument with this special identifier; without
  // it the call would not count as a put.
  DISPID named = DISPID_PROPERTYPUT;
  // `value` is a shallow copy, so a string in it still belongs to the caller, who has to clear it
  // after the call.
  DISPPARAMS parameters{&value, &named, 1, 1};
  return dispatch->Invoke(member, CLSID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr);
}

TEST_F(StandinServers, AControlTalksThroughDispatchEventsAndAmbientProperties) {
  HWND window = CreateWindow(plainWindowClass(), "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
  auto* site = new RecordingSite(window);
  IOleObject* control = nullptr;
  ASSERT_EQ(CoCreateInstance(kControl, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                             reinterpret_cast<void**>(&control)),
            S_OK);
  DWORD status = 0;
  EXPECT_EQ(control->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  // The flag asks the container to set the site before anything else. The test does so, and the
  // log shows the control reading its ambient properties at that moment.
  EXPECT_NE(status & OLEMISC_SETCLIENTSITEFIRST, 0u);
  ASSERT_EQ(control->SetClientSite(site), S_OK);
  // The numbers are the standard ambient identifiers, such as -709 for user mode, -701 for the
  // background colour and -702 for the display name. The background 16777215 is 0xFFFFFF, white.
  // Those marked as failed are ones the site does not supply, which the control has to bear.
  EXPECT_EQ(calls(),
            "control SetClientSite site\n"
            "control ambient -709 = True\n"
            "control ambient -710 = failed\n"
            "control ambient -701 = 16777215\n"
            "control ambient -704 = failed\n"
            "control ambient -702 = Report 1\n");
  site->userMode = false;
  auto* asControl = ask<IOleControl>(control, IID_IOleControl);
  // The site changes its value first and tells the control second, since the control answers the
  // notice by reading again, and then just the property named.
  EXPECT_EQ(asControl->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE), S_OK);
  EXPECT_EQ(calls(), "control OnAmbientPropertyChange -709\ncontrol ambient -709 = False\n");
  CONTROLINFO info{};
  EXPECT_EQ(asControl->GetControlInfo(&info), S_OK);
  EXPECT_EQ(info.cb, 12u);

  const IID events = eventInterfaceOf(control);
  EXPECT_FALSE(IsEqualGUID(events, CLSID_NULL));
  auto* sink = new EventSink(events);
  auto* points = ask<IConnectionPointContainer>(control, IID_IConnectionPointContainer);
  IConnectionPoint* eventPoint = nullptr;
  IConnectionPoint* changePoint = nullptr;
  ASSERT_EQ(points->FindConnectionPoint(events, &eventPoint), S_OK);
  ASSERT_EQ(points->FindConnectionPoint(IID_IPropertyNotifySink, &changePoint), S_OK);
  IConnectionPoint* none = nullptr;
  // The control offers connection points for the interfaces it calls on others, not for those it
  // implements.
  EXPECT_EQ(points->FindConnectionPoint(IID_IOleObject, &none), CONNECT_E_NOCONNECTION);
  DWORD eventCookie = 0;
  DWORD changeCookie = 0;
  // One sink serves both points. It is passed as IDispatch because its two bases make a direct
  // conversion to IUnknown ambiguous; the point asks it for the interface it needs.
  ASSERT_EQ(eventPoint->Advise(static_cast<IDispatch*>(sink), &eventCookie), S_OK);
  ASSERT_EQ(changePoint->Advise(static_cast<IDispatch*>(sink), &changeCookie), S_OK);

  auto* dispatch = ask<IDispatch>(control, IID_IDispatch);
  char caption[] = "Caption";
  char unknown[] = "Colour";
  char* names[] = {caption};
  DISPID member = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(CLSID_NULL, names, 1, 0, &member), S_OK);
  EXPECT_EQ(member, 1);
  names[0] = unknown;
  EXPECT_EQ(dispatch->GetIDsOfNames(CLSID_NULL, names, 1, 0, &member), DISP_E_UNKNOWNNAME);
  // A failed lookup overwrites the 1 from the call before, so an old identifier cannot be taken
  // for a result.
  EXPECT_EQ(member, DISPID_UNKNOWN);

  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString("Total");
  EXPECT_EQ(putProperty(dispatch, 1, value), S_OK);
  // The control must have made its own copy of the string: this one is freed here, and the
  // property is read back as "Total" further down.
  VariantClear(&value);
  value.vt = VT_I4;
  value.lVal = 12;
  EXPECT_EQ(putProperty(dispatch, 3, value), S_OK);  // Count, an I2, from an I4
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString("many");
  // "many" cannot be turned into a number, so the property keeps 12 and no change is reported.
  EXPECT_EQ(putProperty(dispatch, 3, value), DISP_E_TYPEMISMATCH);
  VariantClear(&value);
  EXPECT_EQ(putProperty(dispatch, 77, value), DISP_E_MEMBERNOTFOUND);
  DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch->Invoke(1, CLSID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &result, nullptr, nullptr), S_OK);
  EXPECT_STREQ(result.bstrVal, "Total");
  VariantClear(&result);
  EXPECT_EQ(dispatch->Invoke(10, CLSID_NULL, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr), S_OK);
  // While events are frozen the method still succeeds, but its event is dropped and not made up
  // for after the thaw.
  asControl->FreezeEvents(TRUE);
  EXPECT_EQ(dispatch->Invoke(10, CLSID_NULL, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr), S_OK);
  asControl->FreezeEvents(FALSE);
  // Two puts succeeded and two failed, and of the two method calls one was frozen: that leaves two
  // changes and one event, in the order of the calls.
  EXPECT_EQ(sink->seen, "changed 1;changed 3;event 1;");

  // The properties as the dispinterface's type information lists them.
  ITypeInfo* typeInfo = nullptr;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0x0400, &typeInfo), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(typeInfo->GetTypeAttr(&attributes), S_OK);
  std::string properties;
  // The properties of a dispatch interface are described as variables. The number after each name
  // is its variant type: 3 is VT_I4, 8 VT_BSTR, 11 VT_BOOL and 2 VT_I2, which is why Count had to
  // convert the I4 it was given.
  for (UINT index = 0; index < attributes->cVars; ++index) {
    VARDESC* variable = nullptr;
    ASSERT_EQ(typeInfo->GetVarDesc(index, &variable), S_OK);
    BSTR name = nullptr;
    typeInfo->GetDocumentation(variable->memid, &name, nullptr, nullptr, nullptr);
    properties += std::string(name) + ":" + std::to_string(variable->elemdescVar.tdesc.vt) + " ";
    // The name is a copy made for the caller; the description goes back to the type information
    // that gave it.
    SysFreeString(name);
    typeInfo->ReleaseVarDesc(variable);
  }
  EXPECT_EQ(properties, "Value:3 Caption:8 Enabled:11 Count:2 ");
  typeInfo->ReleaseTypeAttr(attributes);
  typeInfo->Release();

  // Saved as a property set that olefile reads, and loaded back.
  const std::string path = files_.file("control.gfo");
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreateMode, 0, &storage), S_OK);
  auto* persist = ask<IPersistStorage>(control, IID_IPersistStorage);
  ASSERT_EQ(OleSave(persist, storage, TRUE), S_OK);
  persist->Release();
  storage->Release();
  files_.write("props.py",
               "import sys, olefile\n"
               "f = olefile.OleFileIO(sys.argv[1])\n"
               "p = f.getproperties('\\x05StandinControl')\n"
               "print(sorted((k, v.decode() if isinstance(v, bytes) else v) for k, v in p.items()))\n");
  // Property 1 of a set is its code page. The control's own follow from 2 in the order listed
  // above: Value 0, Caption, Enabled and Count.
  EXPECT_EQ(commandOutput("/usr/bin/python3 " + files_.file("props.py") + " " + path + " 2>&1"),
            "[(1, 1252), (2, 0), (3, 'Total'), (4, True), (5, 12)]\n");
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
  IDispatch* loaded = nullptr;
  // This makes a second control from the saved set. Its Count comes back as an I2, so the type was
  // kept along with the number.
  ASSERT_EQ(OleLoad(storage, IID_IDispatch, nullptr, reinterpret_cast<void**>(&loaded)), S_OK);
  ASSERT_EQ(loaded->Invoke(3, CLSID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I2);
  EXPECT_EQ(result.iVal, 12);
  loaded->Release();
  storage->Release();

  EXPECT_EQ(eventPoint->Unadvise(eventCookie), S_OK);
  // A cookie is used up by the first Unadvise.
  EXPECT_EQ(eventPoint->Unadvise(eventCookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(changePoint->Unadvise(changeCookie), S_OK);
  eventPoint->Release();
  changePoint->Release();
  points->Release();
  dispatch->Release();
  asControl->Release();
  // The control gives up its site, as the points above gave up the sink, so that the releases that
  // follow are the last ones.
  control->SetClientSite(nullptr);
  control->Release();
  sink->Release();
  site->Release();
  DestroyWindow(window);
  EXPECT_EQ(liveSinks, 0);
}

TEST_F(StandinServers, ALinkSourceBindsThroughItsFileMoniker) {
  const std::string path = files_.file("source.gfl");
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreateMode, 0, &storage), S_OK);
  // The class stored in the file tells the file moniker which server has to load it.
  ASSERT_EQ(WriteClassStg(storage, kLinkSource), S_OK);
  writeStream(storage, "Contents", "linked rows");
  storage->Release();

  IBindCtx* context = nullptr;
  ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
  struct Case {
    std::string name;
    HRESULT expected;
    const char* text;
  } cases[] = {
      {path, S_OK, "linked rows"},
      {path + "!Sheet1", S_OK, "Sheet1 of linked rows"},
      {path + "!Missing", MK_E_NOOBJECT, nullptr},
  };
  for (const Case& entry : cases) {
    IMoniker* moniker = nullptr;
    ULONG eaten = 0;
    // Parsing succeeds even for the item that does not exist: the text after the exclamation mark
    // is just turned into a name. Whether the source has such an item shows when it is bound.
    ASSERT_EQ(MkParseDisplayName(context, entry.name.c_str(), &eaten, &moniker), S_OK);
    IDataObject* data = nullptr;
    EXPECT_EQ(moniker->BindToObject(context, nullptr, IID_IDataObject, reinterpret_cast<void**>(&data)),
              entry.expected)
        << entry.name;
    // The failing case leaves this null, so its null text is not compared.
    if (data != nullptr) {
      FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      STGMEDIUM medium{};
      ASSERT_EQ(data->GetData(&format, &medium), S_OK);
      EXPECT_STREQ(static_cast<const char*>(GlobalLock(medium.hGlobal)), entry.text);
      GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
      data->Release();
    }
    moniker->Release();
  }
  // The context may keep bound objects alive until it is told to let them go.
  context->ReleaseBoundObjects();
  // The file is loaded once per case, so no binding reuses an earlier object, and the item is
  // asked for after the loading: three loads, and two items.
  EXPECT_EQ(calls(), "link Load " + path + "\nlink Load " + path + "\nlink GetObject Sheet1\nlink Load " + path +
                         "\nlink GetObject Missing\n");
  context->Release();
}

// The text an object gives as CF_TEXT, or the failure.
std::string textData(IUnknown* object) {
  IDataObject* data = nullptr;
  if (FAILED(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) return "<no data>";
  FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  const HRESULT result = data->GetData(&format, &medium);
  data->Release();
  // The failure is returned as text in angle brackets, so a comparison with the expected text
  // prints the code.
  if (FAILED(result)) return "<" + std::to_string(result) + ">";
  // The medium belongs to the caller and outlives the data object released above; the text is
  // copied before the medium goes.
  std::string text = static_cast<const char*>(GlobalLock(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return text;
}

TEST_F(StandinServers, LinksNameTheirSourceAndBindItAgainAfterLoading) {
  const std::string path = files_.file("linked.gfl");
  IStorage* source = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreateMode, 0, &source), S_OK);
  ASSERT_EQ(WriteClassStg(source, kLinkSource), S_OK);
  writeStream(source, "Contents", "linked rows");
  source->Release();

  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &storage), S_OK);
  IOleObject* object = nullptr;
  ASSERT_EQ(OleCreateLinkToFile(path.c_str(), IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage,
                                reinterpret_cast<void**>(&object)),
            S_OK);
  CLSID classId{};
  // A link answers with the class of its source, not with one of its own; the status flag below is
  // what marks it as a link.
  EXPECT_EQ(object->GetUserClassID(&classId), S_OK);
  EXPECT_TRUE(IsEqualGUID(classId, kLinkSource));
  DWORD status = 0;
  EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  EXPECT_NE(status & OLEMISC_ISLINKOBJECT, 0u);
  EXPECT_EQ(textData(object), "linked rows");
  auto* link = ask<IOleLink>(object, IID_IOleLink);
  ASSERT_EQ(link->SetSourceDisplayName((path + "!Sheet1").c_str()), S_OK);
  EXPECT_EQ(link->SetUpdateOptions(OLEUPDATE_ONCALL), S_OK);
  // A new source name does not by itself fetch new data; binding does, and the text then comes
  // from the sheet.
  EXPECT_EQ(link->BindToSource(0, nullptr), S_OK);
  EXPECT_EQ(textData(object), "Sheet1 of linked rows");
  auto* persist = ask<IPersistStorage>(object, IID_IPersistStorage);
  // What is stored is the source's name and the update option, both read back after loading.
  ASSERT_EQ(OleSave(persist, storage, TRUE), S_OK);
  persist->Release();
  link->Release();
  object->Release();
  CoFreeUnusedLibraries();
  EXPECT_EQ(oleLoadedServers(), 0);

  ASSERT_EQ(OleLoad(storage, IID_IOleLink, nullptr, reinterpret_cast<void**>(&link)), S_OK);
  char* name = nullptr;
  ASSERT_EQ(link->GetSourceDisplayName(&name), S_OK);
  EXPECT_EQ(takeText(name), path + "!Sheet1");
  DWORD options = 0;
  EXPECT_EQ(link->GetUpdateOptions(&options), S_OK);
  EXPECT_EQ(options, OLEUPDATE_ONCALL);
  EXPECT_EQ(oleLoadedServers(), 0);  // nothing bound until asked
  EXPECT_EQ(link->Update(nullptr), S_OK);
  // The update had to bind the link and load the server, from nothing but the stored name.
  EXPECT_EQ(textData(link), "Sheet1 of linked rows");
  EXPECT_EQ(link->UnbindSource(), S_OK);
  // The link is unbound before the file is removed; a link still bound could answer without
  // looking at the file.
  ASSERT_EQ(removeFile(path.c_str()), 0);
  EXPECT_EQ(link->BindToSource(0, nullptr), OLE_E_CANT_BINDTOSOURCE);
  link->Release();
  storage->Release();
  CoFreeUnusedLibraries();

  EXPECT_EQ(OleCreateLinkToFile(path.c_str(), IID_IOleObject, OLERENDER_NONE, nullptr, nullptr, nullptr,
                                reinterpret_cast<void**>(&object)),
            OLE_E_CANT_BINDTOSOURCE);
  // The pointer still held the object released above, so null shows that a failed creation clears
  // it.
  EXPECT_EQ(object, nullptr);
}

class PatientFilter final : public CountedUnknown<PatientFilter, IMessageFilter> {
 public:
  PatientFilter() : CountedUnknown(liveSinks) {}
  void* findInterface(REFIID) { return static_cast<IMessageFilter*>(this); }
  DWORD HandleInComingCall(DWORD, HTASK, DWORD, DWORD) override { return SERVERCALL_ISHANDLED; }
  // A value of 100 or more means wait that many milliseconds and try again; smaller ones mean try
  // at once, and -1 gives up. The filter does not give up by itself, so the server has to accept
  // in the end.
  DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return 300; }
  DWORD MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITNOPROCESS; }
};

TEST_F(StandinServers, ABusyServerIsRunOnceItAccepts) {
  // With the clock fixed at tick 0 the wait can be measured exactly and takes no real time.
  clockFix(LocalTime{1996, 12, 31, 10, 0, 0, 0, 2}, 0);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  // The first rejection is used up by the run without a filter, the second by the first try with
  // one.
  rejectRuns(2);
  EXPECT_EQ(OleRun(object), RPC_E_CALL_REJECTED);  // no filter to wait with
  auto* filter = new PatientFilter;
  ASSERT_EQ(CoRegisterMessageFilter(filter, nullptr), S_OK);
  EXPECT_EQ(OleRun(object), S_OK);
  // One rejected try was followed by one wait of 300 ticks. A second wait would give 600.
  EXPECT_EQ(GetTickCount(), 300u);
  EXPECT_EQ(calls(), "document Run rejected\ndocument Run rejected\ndocument Run\n");
  EXPECT_TRUE(OleIsRunning(static_cast<IOleObject*>(reinterpret_cast<IOleObject*>(object))));
  object->Release();
  filter->Release();
  // The clock is shared by the whole process, so it must run again for the tests that follow.
  clockRelease();
}

TEST_F(StandinServers, AnObjectCopiedToTheClipboardIsPastedAsANewObject) {
  IOleObject* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  auto* data = ask<IDataObject>(object, IID_IDataObject);
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = globalText("copied rows");
  ASSERT_EQ(data->SetData(&text, &medium, TRUE), S_OK);
  ASSERT_EQ(OleSetClipboard(data), S_OK);
  // Until now the clipboard referred to the live object. Flushing renders its data into the
  // clipboard, so the object can be released and still be pasted.
  ASSERT_EQ(OleFlushClipboard(), S_OK);
  data->Release();
  object->Release();
  // Reading the log empties it, so the check after the paste sees the new object's calls alone.
  calls();

  IDataObject* pasted = nullptr;
  ASSERT_EQ(OleGetClipboard(&pasted), S_OK);
  EXPECT_EQ(OleQueryCreateFromData(pasted), S_OK);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &storage), S_OK);
  IDataObject* copy = nullptr;
  ASSERT_EQ(OleCreateFromData(pasted, IID_IDataObject, OLERENDER_DRAW, nullptr, nullptr, storage,
                              reinterpret_cast<void**>(&copy)),
            S_OK);
  // The new object is loaded from the copied storage and not initialised empty, so its native data
  // came along.
  EXPECT_EQ(calls(), "document Load\n");
  STGMEDIUM given{};
  ASSERT_EQ(copy->GetData(&text, &given), S_OK);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(given.hGlobal)), "copied rows");
  GlobalUnlock(given.hGlobal);
  ReleaseStgMedium(&given);
  copy->Release();
  storage->Release();
  pasted->Release();
  // The data left on the clipboard are global memory blocks, which TearDown would otherwise count
  // as leaked.
  if (OpenClipboard(0)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

}  // namespace
