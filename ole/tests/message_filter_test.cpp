// The message filter of a session's application: its answers to rejected
// calls over time, the runtime's retry wait ending at the time-out on a
// fixed clock, what it does with waiting input and paint messages, and the
// filter it replaced, which gets every pending-message call and is put
// back when the session ends.
#include <gtest/gtest.h>

#include "ole/ole_application.h"
#include "ole/ole_message_filter.h"
#include "ole/tests/ole_fixture.h"
#include "platform/kernel/clock.h"
#include "platform/ole/message_filter.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

int gPaints = 0;

LRESULT CALLBACK paintCounter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++gPaints;
  return DefWindowProc(window, message, wParam, lParam);
}

class OleMessageFilter : public OleLayerTest {
 protected:
  void SetUp() override {
    OleLayerTest::SetUp();
    ASSERT_EQ(ztoleSessionStart(), 0);
    application_ = ztoleCurrentSession()->application;
    filter_ = application_->messageFilter;
    ASSERT_NE(filter_, nullptr);
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = paintCounter;
    windowClass.lpszClassName = "FilterTestWindow";
    RegisterClass(&windowClass);
    window_ = CreateWindow("FilterTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, 0, 0, 0, nullptr);
    ASSERT_NE(window_, 0);
    emptyQueue();
    gPaints = 0;
  }
  void TearDown() override {
    DestroyWindow(window_);
    UnregisterClass("FilterTestWindow", 0);
    emptyQueue();
    OleLayerTest::TearDown();
  }

  static void emptyQueue() {
    MSG message{};
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (message.message == WM_PAINT) DispatchMessage(&message);
    }
  }
  static bool waiting(UINT first, UINT last) {
    MSG message{};
    return PeekMessage(&message, 0, first, last, PM_NOREMOVE | PM_NOYIELD) != FALSE;
  }

  OleApplication* application_ = nullptr;
  ZTOLEMESSAGEFILTER* filter_ = nullptr;
  HWND window_ = 0;
};

TEST_F(OleMessageFilter, RejectedCallsAreRetriedAtOnceThenEvery300msUntilTheTimeOut) {
  const struct {
    DWORD elapsed;
    DWORD answer;
  } cases[] = {{0, 0},        {250, 0},      {300, 0},           {301, 300},
               {299999, 300}, {300000, 300}, {300001, 0xFFFFFFFF}, {0x90000000u, 300}};  // t above 2^31 compares signed
  for (const auto& c : cases) {
    EXPECT_EQ(filter_->RetryRejectedCall(0, c.elapsed, SERVERCALL_RETRYLATER), c.answer) << c.elapsed;
  }
  EXPECT_EQ(filter_->HandleInComingCall(0, 0, 0, 0), SERVERCALL_ISHANDLED);
  EXPECT_EQ(filter_->AddRef(), 999u);
  EXPECT_EQ(filter_->Release(), 0u);
  IUnknown* asked = nullptr;
  EXPECT_EQ(filter_->QueryInterface(IID_IMessageFilter, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(asked, static_cast<IUnknown*>(filter_));
  EXPECT_EQ(filter_->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&asked)), E_NOINTERFACE);
  EXPECT_EQ(asked, nullptr);
}

TEST_F(OleMessageFilter, ABusyServerIsGivenUpOnAtTheApplicationsTimeOut) {
  clockFix(LocalTime{1996, 12, 31, 10, 0, 0, 0, 2}, 5000);
  for (int32_t timeout : {300000, 2000}) {
    application_->callTimeout = timeout;
    const DWORD start = GetTickCount();
    int calls = 0;
    EXPECT_EQ(oleCallWithRetry(0, [&] {
                ++calls;
                return RPC_E_CALL_REJECTED;
              }),
              RPC_E_CALL_REJECTED);
    const DWORD waited = GetTickCount() - start;
    EXPECT_GT(waited, static_cast<DWORD>(timeout)) << timeout;
    EXPECT_LE(waited, static_cast<DWORD>(timeout) + kFilterRetryDelay) << timeout;
    // About one try a millisecond for the first 300 ms, then one every 300 ms.
    EXPECT_NEAR(calls, 301 + (timeout - 300) / 300, 2) << timeout;
  }
  // A server that answers on the third try is waited for.
  int tries = 0;
  EXPECT_EQ(oleCallWithRetry(0, [&] { return ++tries < 3 ? RPC_E_CALL_REJECTED : S_OK; }), S_OK);
  clockRelease();
}

TEST_F(OleMessageFilter, ATopLevelCallIsCancelledPastTheTimeOutANestedOneNever) {
  EXPECT_EQ(filter_->MessagePending(0, 300001, PENDINGTYPE_TOPLEVEL), PENDINGMSG_CANCELCALL);
  EXPECT_EQ(filter_->MessagePending(0, 300001, PENDINGTYPE_NESTED), PENDINGMSG_WAITNOPROCESS);
  EXPECT_EQ(filter_->MessagePending(0, 300000, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
  EXPECT_EQ(filter_->busy, 0);
}

TEST_F(OleMessageFilter, InputWaitingAfterThreeSecondsIsThrownAwayAutoRepeatDoesNotCount) {
  PostMessage(window_, WM_MOUSEMOVE, 0, 0);
  PostMessage(window_, WM_KEYDOWN, 'A', 0);
  // Early in the wait nothing is thrown away.
  EXPECT_EQ(filter_->MessagePending(0, 2500, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
  EXPECT_TRUE(waiting(WM_KEYDOWN, WM_KEYDOWN));
  emptyQueue();

  // A key held down repeats: that is no new input.
  PostMessage(window_, WM_MOUSEMOVE, 0, 0);
  PostMessage(window_, WM_KEYDOWN, 'A', 1 << 30);
  EXPECT_EQ(filter_->MessagePending(0, 3001, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
  EXPECT_TRUE(waiting(WM_KEYDOWN, WM_KEYDOWN));
  EXPECT_TRUE(waiting(WM_MOUSEMOVE, WM_MOUSEMOVE));

  // A new press counts, and all mouse and keyboard messages go.
  emptyQueue();
  PostMessage(window_, WM_MOUSEMOVE, 0, 0);
  PostMessage(window_, WM_CHAR, 'A', 0);
  PostMessage(window_, WM_KEYDOWN, 'B', 0);
  PostMessage(window_, WM_LBUTTONUP, 0, 0);
  PostMessage(window_, WM_TIMER, 1, 0);
  EXPECT_EQ(filter_->MessagePending(0, 3001, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
  EXPECT_FALSE(waiting(WM_KEYFIRST, WM_KEYLAST));
  EXPECT_FALSE(waiting(WM_MOUSEFIRST, WM_MOUSELAST));
  EXPECT_TRUE(waiting(WM_TIMER, WM_TIMER));
  EXPECT_EQ(filter_->busy, 0);

  // While input is being thrown away, a call that comes in waits.
  filter_->busy = 1;
  EXPECT_EQ(filter_->MessagePending(0, 3001, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITDEFPROCESS);
  filter_->busy = 0;
}

TEST_F(OleMessageFilter, WaitingPaintsAreDispatchedAndOneMoreIsPosted) {
  EXPECT_EQ(filter_->MessagePending(0, 100, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
  EXPECT_EQ(gPaints, 0);
  EXPECT_FALSE(waiting(WM_PAINT, WM_PAINT));  // nothing was painted, nothing posted

  InvalidateRect(window_, nullptr, TRUE);
  EXPECT_EQ(filter_->MessagePending(0, 100, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
  EXPECT_EQ(gPaints, 1);
  MSG posted{};
  ASSERT_TRUE(PeekMessage(&posted, 0, WM_PAINT, WM_PAINT, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(posted.hwnd, window_);
  EXPECT_EQ(posted.wParam, 0u);
  EXPECT_EQ(posted.lParam, 0);
}

// A filter registered before the session's, answering every pending call.
class EarlierFilter final : public IMessageFilter {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  DWORD HandleInComingCall(DWORD, HTASK, DWORD, DWORD) override { return SERVERCALL_ISHANDLED; }
  DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return 0xFFFFFFFF; }
  DWORD MessagePending(HTASK, DWORD tickCount, DWORD) override {
    lastTick = tickCount;
    return PENDINGMSG_WAITDEFPROCESS;
  }
  ULONG references = 1;
  DWORD lastTick = 0;
};

TEST_F(OleMessageFilter, TheFilterItReplacedGetsPendingCallsAndIsPutBackAtTheEnd) {
  ASSERT_EQ(ztoleSessionEnd(), 0);
  // Another user of OLE keeps it initialised, and the filter registered.
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  EarlierFilter earlier;
  ASSERT_EQ(CoRegisterMessageFilter(&earlier, nullptr), S_OK);
  ASSERT_EQ(ztoleSessionStart(), 0);
  ZTOLEMESSAGEFILTER* filter = ztoleCurrentSession()->application->messageFilter;
  EXPECT_EQ(filter->previous, &earlier);
  EXPECT_EQ(filter->MessagePending(0, 400000, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITDEFPROCESS);
  EXPECT_EQ(earlier.lastTick, 400000u);

  // A second task's filter chains to the first; ending the first leaves
  // the second registered, chained to the earlier one.
  task() = 2;
  ASSERT_EQ(ztoleSessionStart(), 0);
  ZTOLEMESSAGEFILTER* second = ztoleCurrentSession()->application->messageFilter;
  EXPECT_EQ(second->previous, static_cast<IMessageFilter*>(filter));
  task() = 1;
  ASSERT_EQ(ztoleSessionEnd(), 0);
  EXPECT_EQ(second->previous, &earlier);
  task() = 2;
  ASSERT_EQ(ztoleSessionEnd(), 0);

  IMessageFilter* registered = nullptr;
  ASSERT_EQ(CoRegisterMessageFilter(nullptr, &registered), S_OK);
  EXPECT_EQ(registered, &earlier);
  registered->Release();
  EXPECT_EQ(earlier.references, 1u);
  OleUninitialize();
  task() = 1;
  ASSERT_EQ(ztoleSessionStart(), 0);  // for the fixture's end
}

}  // namespace
