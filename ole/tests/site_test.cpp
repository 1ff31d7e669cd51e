// The site base's requests through a recording host callback (with and
// without a callback, and while the site is destroyed), the document-window
// entries that sites share, and container documents that keep their
// elements and free themselves when the last one lets go.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ole/site/container_document_base.h"
#include "ole/site/ole_doc_window.h"
#include "ole/site/ole_site_base.h"
#include "ole/tests/ole_fixture.h"
#include "platform/user/windows/window.h"

namespace {

// A host that records each request with the data it was sent, fills its
// answer into the record and answers the code set for the request.
struct RecordingHost {
  // The four data words are copied as they arrive, because notify writes its answer into the same
  // record afterwards.
  struct Call {
    uint32_t request;
    std::vector<int16_t> data;
  };
  std::vector<Call> calls;
  int16_t reply[4] = {0, 0, 0, 0};
  // Returned for every request but the one for the document window. Zero means the request was
  // answered; the tests use -1 for a refusal.
  int32_t answer = 0;
  // By default just a number to look entries up by; no window is created for it.
  HWND documentWindow = 0x41;

  // The callback takes a plain function, so the host comes back through the argument. The document
  // window is answered apart from reply and answer: a test can change those two without moving the
  // site to another entry or making that request fail.
  static int32_t notify(OleNotifyRecord* record, void* argument) {
    auto* host = static_cast<RecordingHost*>(argument);
    host->calls.push_back(Call{record->request, {record->data, record->data + 4}});
    if (record->request == OLE_REQ_DOCUMENT_WINDOW) {
      record->data[0] = static_cast<int16_t>(host->documentWindow);
      return 0;
    }
    std::memcpy(record->data, host->reply, sizeof host->reply);
    return host->answer;
  }
};

// Value initialisation leaves the callback and its argument null when no host is given. The site
// keeps calling the host after construction, so a host must outlive its site; the tests declare it
// first and delete the site before they return.
OleSiteSetup setupFor(RecordingHost* host, const char* objectName = "Chart") {
  OleSiteSetup setup{};
  std::strncpy(setup.objectName, objectName, sizeof setup.objectName);
  std::strncpy(setup.containerName, "Gridform", sizeof setup.containerName);
  if (host != nullptr) {
    setup.callback = RecordingHost::notify;
    setup.callbackArgument = host;
  }
  return setup;
}

// A site whose object, when it holds one, is released with the answer set.
class TestSite : public OleSiteBase {
 public:
  TestSite(PoolHeap* heap, uint32_t tag, const OleSiteSetup* setup) : OleSiteBase(heap, tag, setup) {}
  // Reports through noObject whether there was nothing to release, which is what CloseObject goes
  // by when it decides to tell the host. Clearing holdsObject makes a second release report 1.
  int32_t ReleaseObject(int16_t* noObject) override {
    *noObject = holdsObject ? 0 : 1;
    holdsObject = false;
    return 0;
  }
  bool holdsObject = false;
};

class TestStream : public OleDocumentStream {
 public:
  using OleDocumentStream::OleDocumentStream;
  // Leaves the state at 2, which CheckClosed reads as closed, and counts the calls so a test can
  // tell a closed stream from one that was passed over.
  int32_t Close() override {
    state = 2;
    ++closes;
    return 0;
  }
  int closes = 0;
};

// Gives each test a running session for task 1, from whose heap the sites, documents and streams
// are made. The end in TearDown must answer 0, which it does only when no second start is
// outstanding.
class OleSites : public OleLayerTest {
 protected:
  void SetUp() override {
    OleLayerTest::SetUp();
    ASSERT_EQ(ztoleSessionStart(), 0);
    session_ = ztoleCurrentSession();
  }
  void TearDown() override {
    ASSERT_EQ(ztoleSessionEnd(), 0);
    OleLayerTest::TearDown();
  }

  // The setup is often a temporary that dies with the calling statement, so the site may use it
  // only while it is being constructed. The caller deletes the site with
  // shObjectDelete(SH_DELETE_FREE).
  TestSite* newSite(const OleSiteSetup& setup) {
    return shObjectNew<TestSite>(session_->heap, session_->ownerTag, &setup);
  }
  template <typename T>
  T* make() {
    return shObjectNew<T>(session_->heap, session_->ownerTag);
  }

  OleSession* session_ = nullptr;
};

TEST_F(OleSites, ConstructionAsksForDesignModeAndTheDocumentWindow) {
  RecordingHost host;
  // The site reads its second host value through this pointer, so 77 must come out as hostValue2.
  const int32_t hostRecord[] = {77};
  OleSiteSetup setup = setupFor(&host);
  setup.hostValue1 = 5;
  setup.hostRecord = hostRecord;
  TestSite* site = newSite(setup);
  // Both requests are made by the constructor, in this order. Tests that count requests clear the
  // list after making a site for that reason.
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].request, OLE_REQ_DESIGN_MODE);
  EXPECT_EQ(host.calls[1].request, OLE_REQ_DOCUMENT_WINDOW);
  EXPECT_EQ(site->siteState, OLE_SITE_READY);
  EXPECT_EQ(site->referenceCount, 1);
  EXPECT_EQ(site->hostValue1, 5);
  EXPECT_EQ(site->hostValue2, 77);
  EXPECT_EQ(site->hostValue3, 0xFFFF);
  EXPECT_EQ(site->sizeToSite, 1);
  EXPECT_STREQ(site->objectName->text, "Chart");
  EXPECT_STREQ(site->containerName->text, "Gridform");
  EXPECT_EQ(site->Reserved36(1, 2, 3), 1);
  EXPECT_EQ(site->DragObjectOut(), OLE_ERR_DRAG_NOT_IMPLEMENTED);
  EXPECT_EQ(site->ApplyDropTarget(), 0);
  // Starts at -1 to show that the call writes the 0.
  int32_t handle = -1;
  EXPECT_EQ(site->GetDocumentHandle(&handle), 0);
  EXPECT_EQ(handle, 0);
  site->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, NamesFillingTheirWholeFieldAreCutAtIt) {
  OleSiteSetup setup = setupFor(nullptr);
  // The constructor must stop at the field's 128 characters, as no NUL ends the name. The two
  // fields hold different letters, so reading on past the first would show in the text.
  std::memset(setup.objectName, 'o', sizeof setup.objectName);  // no NUL within the field
  std::memset(setup.containerName, 'c', sizeof setup.containerName);
  setup.callback = nullptr;
  TestSite* site = newSite(setup);
  EXPECT_EQ(std::string(site->objectName->text), std::string(128, 'o'));
  EXPECT_EQ(std::string(site->containerName->text), std::string(128, 'c'));
  site->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, EachRequestSendsItsDataAndReadsItsAnswer) {
  RecordingHost host;
  TestSite* site = newSite(setupFor(&host));
  host.calls.clear();
  // Four different values show which word of the record each result is taken from: the window and
  // the flag come from word 0, the accelerator count from word 1, a rectangle from all four.
  host.reply[0] = 11;
  host.reply[1] = 12;
  host.reply[2] = 13;
  host.reply[3] = 14;
  const RECT expected{11, 12, 13, 14};
  const RECT widths{1, 2, 3, 4};
  const std::vector<int16_t> none{0, 0, 0, 0};
  const std::vector<int16_t> sentWidths{1, 2, 3, 4};

  HWND window = 0;
  RECT rect{};
  int16_t flag = 0;
  HANDLE table = 0;
  int16_t count = 0;
  // Each row is one request, the words the host must receive and a call that makes it. All calls
  // share one signature so that lambdas without captures fit a plain function pointer; each uses
  // only the parameters it needs. The two border checks copy the widths into the rectangle first,
  // because it carries the widths out and the host's answer back.
  const struct {
    uint32_t request;
    std::vector<int16_t> sent;
    int32_t (*call)(TestSite*, HWND*, RECT*, int16_t*, HANDLE*, int16_t*, const RECT*);
  } cases[] = {
      {OLE_REQ_SITE_WINDOW, none, [](TestSite* s, HWND* w, RECT*, int16_t*, HANDLE*, int16_t*, const RECT*) { return s->GetSiteWindow(w); }},
      {OLE_REQ_FRAME_WINDOW, none, [](TestSite* s, HWND* w, RECT*, int16_t*, HANDLE*, int16_t*, const RECT*) { return s->GetFrameWindow(w); }},
      {OLE_REQ_SCROLLED_RECT, none, [](TestSite* s, HWND*, RECT* r, int16_t*, HANDLE*, int16_t*, const RECT*) { return s->GetScrolledSiteRect(r); }},
      {OLE_REQ_CLIP_RECT, none, [](TestSite* s, HWND*, RECT* r, int16_t*, HANDLE*, int16_t*, const RECT*) { return s->GetClipRect(r); }},
      {OLE_REQ_MDI_FRAME, none, [](TestSite* s, HWND*, RECT*, int16_t* f, HANDLE*, int16_t*, const RECT*) { return s->IsMdiFrame(f); }},
      {OLE_REQ_ACCELERATORS, none, [](TestSite* s, HWND*, RECT*, int16_t*, HANDLE* t, int16_t* c, const RECT*) { return s->GetInPlaceAccelerators(t, c); }},
      {OLE_REQ_FRAME_RECT, none, [](TestSite* s, HWND*, RECT* r, int16_t*, HANDLE*, int16_t*, const RECT*) { return s->GetFrameRect(r); }},
      {OLE_REQ_WINDOW_RECT, none, [](TestSite* s, HWND*, RECT* r, int16_t*, HANDLE*, int16_t*, const RECT*) { return s->GetSiteWindowRect(r); }},
      {OLE_REQ_CHECK_FRAME_BORDER, sentWidths, [](TestSite* s, HWND*, RECT* r, int16_t*, HANDLE*, int16_t*, const RECT* w) { *r = *w; return s->CheckFrameBorderSpace(r); }},
      {OLE_REQ_CHECK_DOCUMENT_BORDER, sentWidths, [](TestSite* s, HWND*, RECT* r, int16_t*, HANDLE*, int16_t*, const RECT* w) { *r = *w; return s->CheckDocumentBorderSpace(r); }},
      {OLE_REQ_SET_FRAME_BORDER, sentWidths, [](TestSite* s, HWND*, RECT*, int16_t*, HANDLE*, int16_t*, const RECT* w) { return s->SetFrameBorderSpace(w); }},
      // The window border widths reach the host as the frame's do.
      {OLE_REQ_SET_DOCUMENT_BORDER, sentWidths, [](TestSite* s, HWND*, RECT*, int16_t*, HANDLE*, int16_t*, const RECT* w) { return s->SetDocumentBorderSpace(w); }},
      {OLE_REQ_WINDOW_RELATIVE, none, [](TestSite* s, HWND*, RECT*, int16_t* f, HANDLE*, int16_t*, const RECT*) { return s->AreRectsWindowRelative(f); }},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    EXPECT_EQ(c.call(site, &window, &rect, &flag, &table, &count, &widths), 0) << c.request;
    // Exactly one request per call: a site that asked for something else on the way would fail
    // here.
    ASSERT_EQ(host.calls.size(), 1u) << c.request;
    EXPECT_EQ(host.calls[0].request, c.request);
    EXPECT_EQ(host.calls[0].data, c.sent) << c.request;
  }
  // These are the values left by the last row that wrote each variable. The rectangle, for
  // example, was last filled by the check of the document border, whose sent widths 1 to 4 were
  // replaced by the host's 11 to 14.
  EXPECT_EQ(window, 11);
  EXPECT_EQ(rect.left, expected.left);
  EXPECT_EQ(rect.bottom, expected.bottom);
  EXPECT_EQ(flag, 11);
  EXPECT_EQ(table, 11);
  EXPECT_EQ(count, 12);

  host.calls.clear();
  EXPECT_EQ(site->NotifyDrag(OLE_REQ_DRAG_OVER, 30, 40), 0);
  const RECT hostRect{5, 6, 7, 8};
  EXPECT_EQ(site->NotifyHostRect(&hostRect), 0);
  EXPECT_EQ(site->NotifyInPlaceLeft(), 0);
  ASSERT_EQ(host.calls.size(), 3u);
  // The drag position goes in the first two words, and the other two are sent as 0.
  EXPECT_EQ(host.calls[0].data, (std::vector<int16_t>{30, 40, 0, 0}));
  EXPECT_EQ(host.calls[1].request, OLE_REQ_HOST_RECT);
  EXPECT_EQ(host.calls[1].data, (std::vector<int16_t>{5, 6, 7, 8}));
  EXPECT_EQ(host.calls[2].request, OLE_REQ_INPLACE_LEFT);

  // A refusing host: data requests give their codes and leave the out
  // values alone; notices pass its answer on; the new-object notice ignores it.
  host.answer = -1;
  // Put back from 11 to 0, so that the check after the loop proves the refused request did not
  // write the host's word.
  window = 0;
  // The calls run while this table is being filled, in the order of the rows, all with the host
  // refusing. The loop below only compares what they gave.
  const struct {
    int32_t got;
    int32_t expected;
  } refused[] = {
      {site->GetSiteWindow(&window), OLE_ERR_SITE_WINDOW},
      {site->GetSiteRect(&rect), OLE_ERR_SITE_RECT},
      {site->QueryDesignMode(&flag), OLE_ERR_DESIGN_MODE},
      {site->SetDocumentBorderSpace(&widths), OLE_ERR_SET_DOCUMENT_BORDER},
      {site->NotifyChanged(), -1},
      {site->NotifyObjectClosed(), -1},
      {site->NotifyObjectCreated(), 0},
  };
  for (std::size_t i = 0; i < std::size(refused); ++i) EXPECT_EQ(refused[i].got, refused[i].expected) << i;
  EXPECT_EQ(window, 0);
  site->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, WithoutCallbackEveryRequestFailsWithItsCode) {
  TestSite* site = newSite(setupFor(nullptr));
  // A value that no request would give, so the check further down shows that a failed request
  // leaves the out value alone.
  HWND window = 0x99;
  RECT rect{};
  int16_t flag = 0;
  // Notices share one code for a missing callback, while each data request fails with the code it
  // also gives when the host refuses. A caller of a data request cannot tell the two cases apart.
  EXPECT_EQ(site->NotifyChanged(), OLE_ERR_NO_NOTIFY);
  EXPECT_EQ(site->NotifyObjectClosed(), OLE_ERR_NO_NOTIFY);
  EXPECT_EQ(site->GetSiteWindow(&window), OLE_ERR_SITE_WINDOW);
  EXPECT_EQ(site->GetDocumentWindow(&window), OLE_ERR_DOCUMENT_WINDOW);
  EXPECT_EQ(site->GetClipRect(&rect), OLE_ERR_CLIP_RECT);
  EXPECT_EQ(site->AreRectsWindowRelative(&flag), OLE_ERR_WINDOW_RELATIVE);
  EXPECT_EQ(window, 0x99);
  EXPECT_EQ(ztoleDropFeedback(site, DROPEFFECT_COPY), S_OK);  // the host would have set the cursor
  site->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, TheDocumentWindowFallsBackToTheSiteWindowsParent) {
  WNDCLASS windowClass{};
  // Answers WM_GETFONT with a value of its own, by which GetSiteFont can be seen to have asked a
  // window of this class.
  windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return message == WM_GETFONT ? 0x5A : DefWindowProc(hwnd, message, wParam, lParam);
  };
  windowClass.lpszClassName = "SiteHost";
  RegisterClass(&windowClass);
  // Real windows are needed here, since the fallback looks up the parent of the site window.
  const HWND frame = CreateWindow("SiteHost", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  const HWND child = CreateWindow("SiteHost", "", WS_CHILD, 0, 0, 10, 10, frame, 0, 0, nullptr);
  RecordingHost host;
  // Set before the site is made, because the constructor already asks for the document window. The
  // host answers the request but with no window; the site then asks for the site window, gets the
  // child from reply[0], and takes its parent, the frame.
  host.documentWindow = 0;
  host.reply[0] = static_cast<int16_t>(child);
  TestSite* site = newSite(setupFor(&host));
  HWND window = 0;
  EXPECT_EQ(site->GetDocumentWindow(&window), 0);
  EXPECT_EQ(window, frame);
  EXPECT_EQ(site->GetSiteFont(), 0x5A);  // the document window's font
  // The site registered under the parent too.
  EXPECT_GT(ztoleFindDocWindow(session_, frame), 0);
  site->shObjectDelete(SH_DELETE_FREE);
  EXPECT_EQ(ztoleFindDocWindow(session_, frame), OLE_ERR_DOC_WINDOW_NOT_FOUND);
  // Destroying the frame takes its child with it, and the class can be unregistered only when no
  // window uses it any more.
  DestroyWindow(frame);
  UnregisterClass("SiteHost", 0);
}

// A site's host records what it is asked while the site is destroyed.
class ObservedSite : public TestSite {
 public:
  using TestSite::TestSite;
  ~ObservedSite() override {
    // From here on the site counts every request as answered, without a call.
    host->calls.clear();
  }
  // Must be set before the site is deleted, because the destructor uses it without a check.
  RecordingHost* host = nullptr;
};

TEST_F(OleSites, ADestroyedSiteCallsNobodyAndCountsEveryRequestAnswered) {
  RecordingHost host;
  const OleSiteSetup setup = setupFor(&host);
  auto* site = shObjectNew<ObservedSite>(session_->heap, session_->ownerTag, &setup);
  site->host = &host;
  // A held object and an attached document give the destructor something it would normally tell
  // the host about.
  site->holdsObject = true;
  auto* document = make<OleContainerDocumentBase>();
  // Attaching links the site into the document's list and adds a reference. The pointer from the
  // site back to the document is set separately, and the tests do both each time.
  OleContainerDocumentBase::AttachSite(site, document);
  site->containerDocument = document;
  site->shObjectDelete(SH_DELETE_FREE);
  EXPECT_TRUE(host.calls.empty());  // no object release, no request 23, no window query
  EXPECT_EQ(document->firstSite, nullptr);
  // The site's reference is gone and the creator's is left, which the release below gives up.
  EXPECT_EQ(document->referenceCount, 1);
  EXPECT_EQ(ztoleFindDocWindow(session_, host.documentWindow), OLE_ERR_DOC_WINDOW_NOT_FOUND);
  document->ReleaseReference();

  // The same answers in the destroying state, asked directly.
  TestSite* other = newSite(setup);
  // Set by hand, so that requests can be made from outside in a state that otherwise lasts only as
  // long as the destructor.
  other->siteState = OLE_SITE_DESTROYING;
  host.calls.clear();
  HWND window = 0x7;
  RECT rect{1, 1, 1, 1};
  EXPECT_EQ(other->NotifyChanged(), 0);
  EXPECT_EQ(other->GetSiteWindow(&window), 0);
  // Unlike a refused request, one that is counted as answered does write its out value: zero for
  // the window, and an empty rectangle below.
  EXPECT_EQ(window, 0);
  EXPECT_EQ(other->GetFrameRect(&rect), 0);
  EXPECT_EQ(rect.right, 0);
  EXPECT_EQ(ztoleDropFeedback(other, DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_TRUE(host.calls.empty());
  // Put back so that the deletion starts from the state of a normal site.
  other->siteState = OLE_SITE_READY;
  other->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, ClosingAnObjectTellsTheHostAndForgetsTheFile) {
  RecordingHost host;
  TestSite* site = newSite(setupFor(&host));
  // The source comes first and the target second.
  shStringAssignText("C:\\DATA\\CHART.GFO", site->fileName);
  host.calls.clear();
  // TestSite reports that it holds no object, so CloseObject ends with 0 and leaves the host
  // alone.
  EXPECT_EQ(site->CloseObject(1), 0);  // no object: nothing to tell
  EXPECT_TRUE(host.calls.empty());
  site->holdsObject = true;
  // An unusual value, to show that the result of CloseObject is the host's own answer to the
  // closing notice.
  host.answer = 9;
  EXPECT_EQ(site->CloseObject(1), 9);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].request, OLE_REQ_CLOSED);
  // The string object stays with the site; only its text is dropped.
  EXPECT_EQ(site->fileName->text, nullptr);
  host.answer = 0;
  site->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, FeedbackChoosesItsRequestByEffect) {
  RecordingHost host;
  TestSite* site = newSite(setupFor(&host));
  // Combined effects send a single request, with move before copy and copy before link: move with
  // copy asks for the move feedback, copy with link for the copy feedback.
  const struct {
    DWORD effect;
    uint32_t request;
  } effects[] = {{DROPEFFECT_MOVE | DROPEFFECT_COPY, OLE_REQ_FEEDBACK_MOVE},
                 {DROPEFFECT_COPY | DROPEFFECT_LINK, OLE_REQ_FEEDBACK_COPY},
                 {DROPEFFECT_LINK, OLE_REQ_FEEDBACK_LINK},
                 {DROPEFFECT_NONE, OLE_REQ_FEEDBACK_NONE}};
  for (const auto& e : effects) {
    host.calls.clear();
    EXPECT_EQ(ztoleDropFeedback(site, e.effect), DRAGDROP_S_USEDEFAULTCURSORS);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].request, e.request) << e.effect;
  }
  // An answer of 0 leaves the cursor to OLE, so the result is DRAGDROP_S_USEDEFAULTCURSORS. With 1
  // the result is S_OK, and OLE leaves the cursor as the host set it.
  host.answer = 1;  // the host set the cursor
  EXPECT_EQ(ztoleDropFeedback(site, DROPEFFECT_COPY), S_OK);
  host.answer = 0;
  site->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, SitesOfOneDocumentWindowShareItsEntry) {
  RecordingHost host;
  RecordingHost elsewhere;
  // A second host with another window: three sites then make two entries, one shared by the first
  // two sites.
  elsewhere.documentWindow = 0x52;
  TestSite* first = newSite(setupFor(&host));
  TestSite* second = newSite(setupFor(&host));
  TestSite* third = newSite(setupFor(&elsewhere));
  ASSERT_NE(session_->docWindows, nullptr);
  EXPECT_EQ(session_->docWindows->count, 2);
  // Entries, like the sites within them, are numbered from 1 in the order they were added.
  const int32_t index = ztoleFindDocWindow(session_, host.documentWindow);
  ASSERT_EQ(index, 1);
  OleDocWindow* entry = ztoleDocWindowAt(session_, index);
  EXPECT_EQ(ztoleDocWindowSiteCount(entry), 2);
  EXPECT_EQ(ztoleDocWindowSiteAt(entry, 1), first);
  EXPECT_EQ(ztoleDocWindowSiteAt(entry, 2), second);
  EXPECT_EQ(ztoleDocWindowSiteAt(entry, 3), nullptr);
  // Adding a site again gives its present position and leaves the count alone. Adding a window
  // that has an entry, as below, works the same way.
  EXPECT_EQ(ztoleDocWindowAddSite(first, entry), 1);  // listed once
  EXPECT_EQ(ztoleDocWindowFindSite(nullptr, entry), OLE_ERR_SITE_NOT_LISTED);
  EXPECT_EQ(ztoleDocWindowFindSite(third, entry), OLE_ERR_SITE_NOT_LISTED);
  EXPECT_EQ(ztoleAddDocWindow(session_, host.documentWindow), 1);

  // The entry outlives the first site because the second is still listed, so the pointer to it
  // stays usable. The second site moves up from position 2 to 1.
  first->shObjectDelete(SH_DELETE_FREE);
  EXPECT_EQ(ztoleFindDocWindow(session_, host.documentWindow), 1);
  EXPECT_EQ(ztoleDocWindowSiteCount(entry), 1);
  EXPECT_EQ(ztoleDocWindowSiteAt(entry, 1), second);
  // The last site takes the entry with it, so the entry pointer is not used from here on. The
  // other window's entry moves from index 2 to 1; an index is good only until the next removal.
  second->shObjectDelete(SH_DELETE_FREE);
  EXPECT_EQ(ztoleFindDocWindow(session_, host.documentWindow), OLE_ERR_DOC_WINDOW_NOT_FOUND);
  EXPECT_EQ(ztoleFindDocWindow(session_, elsewhere.documentWindow), 1);
  EXPECT_EQ(ztoleDocWindowAt(session_, 2), nullptr);
  third->shObjectDelete(SH_DELETE_FREE);
  EXPECT_EQ(session_->docWindows->count, 0);
  EXPECT_EQ(ztoleRemoveDocWindow(session_, 0x52), OLE_ERR_DOC_WINDOW_NOT_FOUND);
  OleDocWindow* made = nullptr;
  // Without a session to put the entry in, the call fails with the code of a task that was not
  // initialised.
  EXPECT_EQ(ztoleNewDocWindow(1, nullptr, &made), OLE_ERR_TASK_NOT_INITIALIZED);
}

TEST_F(OleSites, TheDocumentWindowAnswersItsSitesContainer) {
  RecordingHost host;
  // Listed first in the entry but never given a document, so the entry has to pass over it to find
  // the container of the second site.
  TestSite* loose = newSite(setupFor(&host));
  TestSite* attached = newSite(setupFor(&host));
  OleDocWindow* entry = ztoleDocWindowAt(session_, ztoleFindDocWindow(session_, host.documentWindow));
  EXPECT_EQ(entry->GetContainerObject(), nullptr);  // no site has a document yet

  auto* document = make<OleContainerDocumentBase>();
  OleContainerDocumentBase::AttachSite(attached, document);
  attached->containerDocument = document;
  // Hands out the container without adding a reference. The count of 3 below is made up by the
  // creator, the site and QueryInterface alone.
  IOleContainer* container = entry->GetContainerObject();
  ASSERT_NE(container, nullptr);
  IOleContainer* asked = nullptr;
  ASSERT_EQ(container->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(document->referenceCount, 3);  // creator, site, the server's reference
  // A lock is held as one more reference on the document, and unlocking gives it back: 3, 4, then
  // 3 again.
  EXPECT_EQ(asked->LockContainer(TRUE), S_OK);
  EXPECT_EQ(document->referenceCount, 4);
  EXPECT_EQ(asked->LockContainer(FALSE), S_OK);
  // Starts at 9 to show that a name that is not found sets the count of characters used to 0.
  ULONG eaten = 9;
  IMoniker* moniker = nullptr;
  EXPECT_EQ(asked->ParseDisplayName(nullptr, const_cast<char*>("Item"), &eaten, &moniker), MK_E_NOOBJECT);
  EXPECT_EQ(eaten, 0u);

  // The creator lets go and the site closes: the server's reference keeps
  // the document until it releases the container.
  document->ReleaseReference();
  // The site holds no object, yet closing still detaches it from the document. The count goes from
  // 3 to 2 with the creator and to 1 here.
  attached->CloseObject(1);
  EXPECT_EQ(document->referenceCount, 1);
  // Zero means the document has freed itself, so neither pointer to it may be used after this.
  EXPECT_EQ(asked->Release(), 0u);
  loose->shObjectDelete(SH_DELETE_FREE);
  attached->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, ADocumentFreesItselfWithItsLastSite) {
  RecordingHost host;
  TestSite* site = newSite(setupFor(&host));
  // Taken after the site is made and before the document and the stream, so those two have to be
  // gone for the count to match again.
  const uint32_t pieces = session_->heap->livePieces;
  auto* document = make<OleContainerDocumentBase>();
  ASSERT_EQ(document->documentState, OLE_DOC_CLOSED);
  shStringAssignText("REPORT.GFL", document->name);
  auto* stream = make<TestStream>();
  stream->state = OLE_STREAM_OPEN;
  OleContainerDocumentBase::AttachStream(stream, document);
  stream->document = document;
  OleContainerDocumentBase::AttachSite(site, document);
  site->containerDocument = document;
  // One reference each for the creator, the stream and the site.
  EXPECT_EQ(document->referenceCount, 3);

  document->ReleaseReference();  // the creator's
  // Detaching gives back the stream's reference but does not close the stream, unlike closing the
  // document. The count has gone from 3 to 2 and now to 1.
  OleContainerDocumentBase::DetachStream(stream, document);
  EXPECT_EQ(document->referenceCount, 1);
  EXPECT_EQ(stream->closes, 0);
  site->CloseObject(1);  // the last reference: the document is freed
  // The site must forget the document, or its own deletion would reach into freed memory.
  EXPECT_EQ(site->containerDocument, nullptr);
  // The stream was made after the pieces were counted and is not the document's to free, so it has
  // to go before the comparison.
  stream->shObjectDelete(SH_DELETE_FREE);
  EXPECT_EQ(session_->heap->livePieces, pieces);  // the document, its name and its text are gone
  site->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(OleSites, ClosingADocumentClosesItsStreamsSitesAndChildren) {
  RecordingHost host;
  TestSite* site = newSite(setupFor(&host));
  site->holdsObject = true;
  auto* parent = make<OleContainerDocumentBase>();
  auto* child = make<OleContainerDocumentBase>();
  auto* open = make<TestStream>();
  // Stays in the state its constructor leaves it in. Closing the document detaches such a stream
  // without calling its Close.
  auto* unmade = make<TestStream>();
  open->state = OLE_STREAM_OPEN;
  OleContainerDocumentBase::AttachChildDocument(child, parent);
  child->parent = parent;
  OleContainerDocumentBase::AttachStream(open, child);
  open->document = child;
  OleContainerDocumentBase::AttachStream(unmade, child);
  unmade->document = child;
  OleContainerDocumentBase::AttachSite(site, child);
  site->containerDocument = child;
  // Set to non-zero values so that the reset by the close can be seen.
  child->openMode = 1;
  child->modified = 1;
  // The child is held by its creator, two streams and a site, the parent by its creator and the
  // child.
  EXPECT_EQ(child->referenceCount, 4);
  EXPECT_EQ(parent->referenceCount, 2);

  // A child that is not the parent's changes nothing.
  auto* stranger = make<OleContainerDocumentBase>();
  // Must not lower the count: the reference lost would be one that the real child or the creator
  // still relies on.
  OleContainerDocumentBase::DetachChildDocument(stranger, parent);
  EXPECT_EQ(parent->referenceCount, 2);
  stranger->ReleaseReference();

  host.calls.clear();
  // Works its way down: the parent closes its child, and the child closes its open stream and its
  // site's object and lets go of them all.
  EXPECT_EQ(parent->CloseDocument(), 0);
  EXPECT_EQ(open->closes, 1);
  EXPECT_EQ(unmade->closes, 0);
  EXPECT_EQ(open->document, nullptr);
  // Only the site has something to tell, the closing of the object it held. The documents and
  // streams make no requests of this host.
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].request, OLE_REQ_CLOSED);
  EXPECT_EQ(parent->firstChild, nullptr);
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_EQ(child->firstSite, nullptr);
  EXPECT_EQ(child->firstStream, nullptr);
  EXPECT_EQ(child->openMode, 0);
  EXPECT_EQ(child->modified, 0);
  EXPECT_EQ(child->documentState, OLE_DOC_CLOSED);
  // Closing frees neither document. Each is left with its creator's reference, so both can be used
  // again below.
  EXPECT_EQ(child->referenceCount, 1);
  EXPECT_EQ(parent->referenceCount, 1);

  int16_t closed = 9;
  // The out value is set even though the call fails: a stream that was never made counts as
  // closed.
  EXPECT_EQ(unmade->CheckClosed(&closed), OLE_ERR_STREAM_UNMADE);
  EXPECT_EQ(closed, 1);
  open->state = OLE_STREAM_OPEN;
  EXPECT_EQ(open->CheckClosed(&closed), 0);
  EXPECT_EQ(closed, 0);
  open->state = OLE_STREAM_DESTROYING;
  EXPECT_EQ(open->CheckClosed(&closed), OLE_ERR_STREAM_DESTROYING);
  // The state that TestStream::Close sets.
  open->state = 2;
  EXPECT_EQ(open->CheckClosed(&closed), 0);
  EXPECT_EQ(closed, 1);

  // A parent freed while a child is still attached detaches it on the way.
  OleContainerDocumentBase::AttachChildDocument(child, parent);
  child->parent = parent;
  parent->ReleaseReference();
  EXPECT_EQ(parent->referenceCount, 1);
  child->ReleaseReference();  // the child lets go of the parent, which goes too

  // Deleted after both documents are gone. The close has cleared the stream's pointer to its
  // document, so its deletion has no freed document to reach.
  open->shObjectDelete(SH_DELETE_FREE);
  unmade->shObjectDelete(SH_DELETE_FREE);
  site->shObjectDelete(SH_DELETE_FREE);
}

}  // namespace
