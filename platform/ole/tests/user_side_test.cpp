// The user side of the object runtime: the OLE clipboard over the platform
// clipboard, drag and drop as a scripted modal loop, the message filter's
// retry wait, and menu descriptors routing the object's menu messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/drag_drop.h"
#include "platform/ole/enumerators.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/menu_descriptor.h"
#include "platform/ole/message_filter.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/tests/runtime_fixture.h"
#include "platform/ole/tests/storage_test_streams.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// Runs the object runtime's clipboard, drag and drop, call retry and menu routing against small
// COM objects that give fixed answers or log what they are told. OfferedData feeds the clipboard
// and drag tests; the drag source and target append to the shared dragCalls, while a message
// filter keeps its own log. The tests compare these logs and the returned data with expected
// values. Each object class here hands this counter to CountedUnknown, and the fixture's teardown
// expects zero, so a reference still held by then fails the test.
int liveTestObjects = 0;

// A data object offering a text and an embedded object whose storage holds
// one stream.
class OfferedData final : public CountedUnknown<OfferedData, IDataObject> {
 public:
  explicit OfferedData(std::string text) : CountedUnknown(liveTestObjects), text_(std::move(text)) {}
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    return nullptr;
  }
  // Hands out a fresh global block on each call, which the caller frees through ReleaseStgMedium.
  // The block includes the terminating zero, so "report rows" takes 12 bytes and textOf can read
  // it as a C string.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format->cfFormat != CF_TEXT || (format->tymed & TYMED_HGLOBAL) == 0) return DV_E_FORMATETC;
    *medium = STGMEDIUM{};
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text_.size() + 1));
    std::memcpy(GlobalLock(medium->hGlobal), text_.c_str(), text_.size() + 1);
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  }
  // The caller brings the storage, so the check is on the medium's type and not on the format's.
  // The "embedded " prefix lets a test tell this content from the plain text.
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
    if (format->cfFormat != oleEmbeddedObjectFormat() || medium->tymed != TYMED_ISTORAGE) return DV_E_FORMATETC;
    writeStream(medium->pstg, "Contents", "embedded " + text_);
    return S_OK;
  }
  HRESULT QueryGetData(FORMATETC* format) override {
    return format->cfFormat == CF_TEXT || format->cfFormat == oleEmbeddedObjectFormat() ? S_OK : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // Lists CF_TEXT twice, as content and as icon, so that a flush has one entry it is expected to
  // leave out. The direction argument is ignored.
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
    *out = oleCreateFormatEnumerator({{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                                      {oleEmbeddedObjectFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE},
                                      {CF_TEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}});
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::string text_;
};

std::string textOf(IDataObject* data) {
  FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return "<none>";
  std::string text = static_cast<const char*>(GlobalLock(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return text;
}

class UserSide : public ObjectRuntimeTest {
 protected:
  // Empties the clipboard so that the next test starts without this one's data. The count is
  // checked last, after the base class has torn down, because references held until then are
  // legitimate.
  void TearDown() override {
    if (OpenClipboard(0)) {
      EmptyClipboard();
      CloseClipboard();
    }
    ObjectRuntimeTest::TearDown();
    EXPECT_EQ(liveTestObjects, 0);
  }
};

TEST_F(UserSide, TheClipboardHoldsTheObjectAndItsRenderedFormats) {
  auto* offered = new OfferedData("report rows");
  ASSERT_EQ(OleSetClipboard(offered), S_OK);
  EXPECT_EQ(OleIsCurrentClipboard(offered), S_OK);
  // Other programs read the rendered text from the platform clipboard.
  ASSERT_TRUE(OpenClipboard(0));
  // The handle stays the clipboard's property: it is locked to be read and unlocked on the next
  // line, but must not be freed here.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "report rows");
  GlobalUnlock(GetClipboardData(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(oleEmbeddedObjectFormat()));
  CloseClipboard();

  IDataObject* got = nullptr;
  ASSERT_EQ(OleGetClipboard(&got), S_OK);
  // While the object is still on the clipboard the very same pointer comes back, with a reference
  // of its own that the test has to release.
  EXPECT_EQ(got, offered);
  got->Release();

  // Flushing replaces the live object by rendered copies. The test's own reference is then the
  // last one, which is why the count drops to zero right after the Release below.
  ASSERT_EQ(OleFlushClipboard(), S_OK);
  EXPECT_EQ(OleIsCurrentClipboard(offered), S_FALSE);
  offered->Release();
  EXPECT_EQ(liveTestObjects, 0);  // the clipboard let the object go

  // The source object is gone by now, so whatever this new data object delivers must come from
  // what the flush stored, both the text and the embedded storage.
  ASSERT_EQ(OleGetClipboard(&got), S_OK);
  EXPECT_EQ(textOf(got), "report rows");
  EXPECT_EQ(OleQueryCreateFromData(got), S_OK);
  FORMATETC embedded{oleEmbeddedObjectFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  ASSERT_EQ(got->GetData(&embedded, &medium), S_OK);
  EXPECT_EQ(readStream(medium.pstg, "Contents"), "embedded report rows");
  ReleaseStgMedium(&medium);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(got->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  // Room for four entries, more than are expected, so that an extra format would show in the
  // count. Next reports S_FALSE when it returns fewer than asked, so only the count is checked.
  FORMATETC listed[4]{};
  ULONG fetched = 0;
  formats->Next(4, listed, &fetched);
  ASSERT_EQ(fetched, 2u);  // the marker stays private, the icon aspect was not rendered
  EXPECT_EQ(listed[0].cfFormat, CF_TEXT);
  EXPECT_EQ(listed[1].cfFormat, oleEmbeddedObjectFormat());
  formats->Release();
  got->Release();
}

TEST_F(UserSide, ClipboardChangingHandsOrBusyIsReported) {
  auto* offered = new OfferedData("first");
  ASSERT_EQ(OleSetClipboard(offered), S_OK);
  ASSERT_TRUE(OpenClipboard(0));  // another program copies
  EmptyClipboard();
  // Six bytes hold "other" and its terminating zero. Once SetClipboardData succeeds the block
  // belongs to the clipboard, so the test does not free it.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(text), "other", 6);
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  EXPECT_EQ(OleIsCurrentClipboard(offered), S_FALSE);
  IDataObject* got = nullptr;
  ASSERT_EQ(OleGetClipboard(&got), S_OK);
  // The runtime must notice that its object was displaced and wrap the platform clipboard's
  // content instead. That content is plain text only, so no object can be created from it.
  EXPECT_NE(got, offered);
  EXPECT_EQ(textOf(got), "other");
  EXPECT_EQ(OleQueryCreateFromData(got), S_FALSE);
  got->Release();

  HWND holder = CreateWindow(plainWindowClass(), "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // With a window holding the clipboard open, the runtime cannot open it for itself. It has to be
  // closed again before the next case, which would otherwise fail with this error and not its own.
  ASSERT_TRUE(OpenClipboard(holder));
  EXPECT_EQ(OleSetClipboard(offered), CLIPBRD_E_CANT_OPEN);
  CloseClipboard();
  DestroyWindow(holder);

  auto* empty = new OfferedData("");
  // A data object that lists a bitmap but refuses each request for data, so nothing can be
  // rendered from it. OleSetClipboard is expected to answer CLIPBRD_E_CANT_SET, not to succeed
  // with an empty clipboard.
  struct Nothing final : CountedUnknown<Nothing, IDataObject> {
    Nothing() : CountedUnknown(liveTestObjects) {}
    void* findInterface(REFIID) { return static_cast<IDataObject*>(this); }
    HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
      *out = oleCreateFormatEnumerator({{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI}});
      return S_OK;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  };
  auto* nothing = new Nothing;
  EXPECT_EQ(OleSetClipboard(nothing), CLIPBRD_E_CANT_SET);
  nothing->Release();
  empty->Release();
  offered->Release();
}

// What the drag's source and target were told, one line a call.
std::vector<std::string> dragCalls;

class RecordingSource final : public CountedUnknown<RecordingSource, IDropSource> {
 public:
  RecordingSource() : CountedUnknown(liveTestObjects) {}
  void* findInterface(REFIID iid) {
    return IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDropSource) ? static_cast<IDropSource*>(this)
                                                                                : nullptr;
  }
  // Escape is tested first, so it cancels even when the button has been let go too. Otherwise the
  // drag goes on for as long as the left button is down. These queries are not logged; only the
  // feedback is.
  HRESULT QueryContinueDrag(BOOL escape, DWORD keyState) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keyState & MK_LBUTTON) == 0 ? DRAGDROP_S_DROP : S_OK;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    dragCalls.push_back("feedback " + std::to_string(effect));
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

// Narrows the offered effects to the ones it accepts. The drag offers copy and move, 1 | 2 = 3,
// and a target accepting copy leaves 3 & 1 = 1, which the source then logs as "feedback 1".
class RecordingTarget final : public CountedUnknown<RecordingTarget, IDropTarget> {
 public:
  explicit RecordingTarget(DWORD accepts) : CountedUnknown(liveTestObjects), accepts_(accepts) {}
  void* findInterface(REFIID iid) {
    return IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDropTarget) ? static_cast<IDropTarget*>(this)
                                                                                : nullptr;
  }
  HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    dragCalls.push_back("enter " + textOf(data));
    *effect &= accepts_;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    dragCalls.push_back("over");
    *effect &= accepts_;
    return S_OK;
  }
  HRESULT DragLeave() override {
    dragCalls.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
    dragCalls.push_back("drop " + textOf(data) + " at " + std::to_string(point.x) + "," + std::to_string(point.y));
    *effect &= accepts_;
    return S_OK;
  }

 private:
  DWORD accepts_;
};

TEST_F(UserSide, DragAndDropRunsTheScriptedLoop) {
  HWND from = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND to = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, 0, 0, 0, nullptr);
  // The child covers 210 to 260 across and 10 to 60 down on the screen, so the scripts' points
  // 230,30, 240,40 and 250,50 all hit it. Only its parent is registered, so the loop has to climb
  // from the window under the mouse to find the target.
  HWND child = CreateWindow(plainWindowClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, to, 0, 0, nullptr);
  pumpPendingMessages();
  auto* target = new RecordingTarget(DROPEFFECT_COPY);
  ASSERT_EQ(RegisterDragDrop(to, target), S_OK);
  EXPECT_EQ(RegisterDragDrop(to, target), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RegisterDragDrop(0x7777, target), DRAGDROP_E_INVALIDHWND);
  auto* data = new OfferedData("row 3");
  auto* source = new RecordingSource;

  // Each script queues the input before DoDragDrop starts, and the loop then consumes it. The
  // point 50,50 lies in the first window, which has no target, hence the opening "feedback 0" in
  // each list. In the third case the source answers "drop" there, yet the result is a cancel
  // because no target takes it. The last case shows that a drag whose input ends is cancelled,
  // with the target told to leave, and does not wait forever.
  struct Case {
    const char* name;
    void (*script)();
    HRESULT expected;
    DWORD effect;
    std::vector<std::string> calls;
  } cases[] = {
      {"drop on the child of the target",
       [] {
         userMoveMouse({230, 30});
         userReleaseMouse({240, 40});
       },
       DRAGDROP_S_DROP, DROPEFFECT_COPY,
       // the release moves there first, then lets go
       {"feedback 0", "enter row 3", "feedback 1", "over", "feedback 1", "over", "feedback 1", "drop row 3 at 240,40"}},
      {"escape over the target",
       [] {
         userMoveMouse({250, 50});
         userKeyDown(VK_ESCAPE);
       },
       DRAGDROP_S_CANCEL, DROPEFFECT_NONE, {"feedback 0", "enter row 3", "feedback 1", "leave"}},
      {"released where nothing is registered",
       [] {
         userMoveMouse({250, 50});
         userReleaseMouse({50, 50});
       },
       DRAGDROP_S_CANCEL, DROPEFFECT_NONE, {"feedback 0", "enter row 3", "feedback 1", "leave", "feedback 0", "feedback 0"}},
      {"input runs out",
       [] {
         userMoveMouse({250, 50});
       },
       DRAGDROP_S_CANCEL, DROPEFFECT_NONE,
       {"feedback 0", "enter row 3", "feedback 1", "leave"}},
  };
  for (const Case& entry : cases) {
    // The press is pumped before the log is cleared and the script runs, so the loop starts with
    // the button already down and sees only the scripted input.
    userPressMouse({50, 50});  // the drag begins with the button held
    pumpPendingMessages();
    dragCalls.clear();
    entry.script();
    // A value that no case expects, so the comparison also proves that DoDragDrop writes the
    // effect when the drag is cancelled.
    DWORD effect = 99;
    EXPECT_EQ(DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), entry.expected) << entry.name;
    EXPECT_EQ(effect, entry.effect) << entry.name;
    EXPECT_EQ(dragCalls, entry.calls) << entry.name;
    pumpPendingMessages();
  }
  // Revoking gives back the reference that registration took; the test's own is released below. A
  // second revoke finds nothing registered.
  EXPECT_EQ(RevokeDragDrop(to), S_OK);
  EXPECT_EQ(RevokeDragDrop(to), DRAGDROP_E_NOTREGISTERED);
  target->Release();
  source->Release();
  data->Release();
  DestroyWindow(child);
  DestroyWindow(to);
  DestroyWindow(from);
}

class RecordingFilter final : public CountedUnknown<RecordingFilter, IMessageFilter> {
 public:
  RecordingFilter(DWORD retry, DWORD pending) : CountedUnknown(liveTestObjects), retry_(retry), pending_(pending) {}
  void* findInterface(REFIID) { return static_cast<IMessageFilter*>(this); }
  DWORD HandleInComingCall(DWORD, HTASK, DWORD, DWORD) override { return SERVERCALL_ISHANDLED; }
  // The answer is a wait in milliseconds, and 0xFFFFFFFF gives the call up. With a retry of 300
  // the filter is asked at 0, 300, 600 and 900, and at 1200 it is past its limit of 1000.
  DWORD RetryRejectedCall(HTASK, DWORD tickCount, DWORD rejectType) override {
    calls.push_back("retry " + std::to_string(tickCount) + " " + std::to_string(rejectType));
    return tickCount > 1000 ? 0xFFFFFFFF : retry_;
  }
  DWORD MessagePending(HTASK, DWORD tickCount, DWORD pendingType) override {
    calls.push_back("pending " + std::to_string(tickCount) + " " + std::to_string(pendingType));
    return pending_;
  }
  std::vector<std::string> calls;

 private:
  DWORD retry_;
  DWORD pending_;
};

TEST_F(UserSide, RejectedCallsWaitAsTheMessageFilterSays) {
  // The clock stands at tick 5000 and moves only as the waits move it, so elapsed times can be
  // compared exactly and the test takes no real time.
  clockFix(LocalTime{1996, 12, 31, 10, 0, 0, 0, 2}, 5000);
  int attempts = 0;
  auto busyTwice = [&attempts] { return ++attempts <= 2 ? RPC_E_CALL_REJECTED : S_OK; };
  EXPECT_EQ(oleCallWithRetry(0, busyTwice), RPC_E_CALL_REJECTED);  // no filter: at once
  EXPECT_EQ(attempts, 1);
  attempts = 0;

  auto* patient = new RecordingFilter(300, PENDINGMSG_WAITNOPROCESS);
  // Starts as a non-null value so that the null check below proves the call wrote it, as no filter
  // was registered before. It is never dereferenced.
  IMessageFilter* previous = reinterpret_cast<IMessageFilter*>(1);
  ASSERT_EQ(CoRegisterMessageFilter(patient, &previous), S_OK);
  EXPECT_EQ(previous, nullptr);
  EXPECT_EQ(oleCallWithRetry(0, busyTwice), S_OK);
  EXPECT_EQ(attempts, 3);
  // Two rejections lead to two questions, asked after 0 and 300 ms, and the third attempt
  // succeeds. The trailing 2 is SERVERCALL_RETRYLATER. Two waits of 300 ms take the clock from
  // 5000 to 5600.
  EXPECT_EQ(patient->calls, (std::vector<std::string>{"retry 0 2", "retry 300 2"}));
  EXPECT_EQ(GetTickCount(), 5600u);

  patient->calls.clear();
  auto alwaysBusy = [] { return RPC_E_CALL_REJECTED; };
  EXPECT_EQ(oleCallWithRetry(0, alwaysBusy), RPC_E_CALL_REJECTED);  // its time-out gives up
  EXPECT_EQ(patient->calls.back(), "retry 1200 2");

  auto* impatient = new RecordingFilter(0, PENDINGMSG_CANCELCALL);
  ASSERT_EQ(CoRegisterMessageFilter(impatient, &previous), S_OK);
  // The replaced filter comes back with a reference for the caller, released on the next line; the
  // one from creating it is released at the end.
  EXPECT_EQ(previous, patient);
  previous->Release();
  // A message waiting in the queue makes the runtime ask MessagePending. The filter's log holds no
  // "retry" line, so this cancel ends the call before RetryRejectedCall is consulted.
  PostMessage(0, WM_USER, 0, 0);
  EXPECT_EQ(oleCallWithRetry(0, alwaysBusy), RPC_E_CALL_CANCELED);
  EXPECT_EQ(impatient->calls, (std::vector<std::string>{"pending 0 1"}));
  MSG drained{};
  // The cancelled call left the posted message in the queue; it is removed here so that it does
  // not reach a later test.
  while (PeekMessage(&drained, 0, 0, 0, PM_REMOVE)) {
  }
  patient->Release();
  impatient->Release();
  clockRelease();
}

TEST_F(UserSide, AMenuDescriptorSendsTheObjectsGroupsToTheObject) {
  HWND frame = CreateWindow(plainWindowClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
  HWND object = CreateWindow(plainWindowClass(), "", WS_CHILD, 0, 0, 50, 50, frame, 0, 0, nullptr);
  HMENU shared = CreateMenu();
  HMENU file = CreatePopupMenu();
  HMENU edit = CreatePopupMenu();
  HMENU help = CreatePopupMenu();
  AppendMenu(shared, MF_POPUP, file, "&File");
  AppendMenu(shared, MF_POPUP, edit, "&Edit");
  AppendMenu(shared, MF_POPUP, help, "&Help");
  // The six groups alternate between the frame and the object, starting with the frame. File is
  // the one popup of group 0 and stays with the frame; Edit in group 1 and Help in group 5 belong
  // to the object.
  OLEMENUGROUPWIDTHS widths{{1, 1, 0, 0, 0, 1}};
  HOLEMENU descriptor = OleCreateMenuDescriptor(shared, &widths);
  ASSERT_NE(descriptor, 0);
  // Kept so that the end of the test can check that removing the descriptor leaves the frame with
  // its own window procedure.
  const LONG_PTR ownProcedure = GetWindowLong(frame, GWL_WNDPROC);
  ASSERT_EQ(OleSetMenuDescriptor(descriptor, frame, object, nullptr, nullptr), S_OK);

  MessageRecorder recorder;
  recorder.name(frame, "frame");
  recorder.name(object, "object");
  recorder.only({WM_INITMENUPOPUP, WM_COMMAND});
  // The last argument is the popup's position in the bar, 1 for Edit. The popups have no items, so
  // a command's number says nothing about its owner; it goes where the popup opened just before it
  // went. So 501 and 901 reach the object and 101 does not.
  SendMessage(frame, WM_INITMENUPOPUP, edit, 1);
  SendMessage(frame, WM_COMMAND, 501, 0);
  SendMessage(frame, WM_INITMENUPOPUP, file, 0);
  SendMessage(frame, WM_COMMAND, 101, 0);
  SendMessage(frame, WM_INITMENUPOPUP, help, 2);
  SendMessage(frame, WM_COMMAND, 901, 0);
  // The frame sees each message first, as it was sent there. For the object's groups a second
  // entry follows, sent on with the same menu handle or command number.
  EXPECT_EQ(recorder.compare({
                {"frame", WM_INITMENUPOPUP},
                {"object", WM_INITMENUPOPUP, MessageKind::Sent, static_cast<WPARAM>(edit)},
                {"frame", WM_COMMAND},
                {"object", WM_COMMAND, MessageKind::Sent, 501},
                {"frame", WM_INITMENUPOPUP},
                {"frame", WM_COMMAND},
                {"frame", WM_INITMENUPOPUP},
                {"object", WM_INITMENUPOPUP},
                {"frame", WM_COMMAND},
                {"object", WM_COMMAND, MessageKind::Sent, 901},
            }),
            "");
  EXPECT_EQ(OleSetMenuDescriptor(descriptor, frame, 0x7777, nullptr, nullptr), E_INVALIDARG);
  // A zero descriptor takes the routing off the frame. This comes before the descriptor is
  // destroyed, so the frame never routes through a dead one.
  ASSERT_EQ(OleSetMenuDescriptor(0, frame, 0, nullptr, nullptr), S_OK);
  EXPECT_EQ(GetWindowLong(frame, GWL_WNDPROC), ownProcedure);
  EXPECT_EQ(OleDestroyMenuDescriptor(descriptor), S_OK);
  DestroyMenu(shared);
  DestroyWindow(frame);
}

}  // namespace
