// The message filter's answers: retries and time-outs of rejected calls,
// and what happens to the messages that arrive while a call waits.
#include "ole/ole_message_filter.h"

#include <algorithm>
#include <vector>

#include "ole/ole_application.h"
#include "platform/ole/message_filter.h"
#include "platform/user/messages/messages.h"

namespace {

constexpr DWORD kCancelCall = 0xFFFFFFFF;
constexpr LPARAM kKeyWasDown = 1 << 30;

// The input messages whose arrival counts as the user wanting something.
constexpr UINT kInputMessages[] = {
    WM_KEYDOWN,       WM_SYSKEYDOWN,    WM_LBUTTONDOWN,   WM_RBUTTONDOWN,   WM_MBUTTONDOWN,
    WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK,
    WM_MBUTTONDBLCLK, WM_NCLBUTTONDBLCLK, WM_NCRBUTTONDBLCLK, WM_NCMBUTTONDBLCLK};

// True when one of the input messages waits in the queue; a key held down
// (its auto-repeat) does not count.
bool inputWaiting() {
  for (UINT message : kInputMessages) {
    MSG waiting{};
    if (!PeekMessage(&waiting, 0, message, message, PM_NOREMOVE | PM_NOYIELD)) continue;
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && (waiting.lParam & kKeyWasDown) != 0) continue;
    return true;
  }
  return false;
}

void discardMessages(UINT first, UINT last) {
  MSG thrownAway{};
  while (PeekMessage(&thrownAway, 0, first, last, PM_REMOVE | PM_NOYIELD)) {
  }
}

// Dispatches the waiting paint messages and posts one more to the window
// of the last, so that painting goes on after the wait. A window whose
// paint leaves it invalid comes straight back; it is painted once.
void dispatchPaints() {
  MSG paint{};
  HWND last = 0;
  bool dispatched = false;
  while (PeekMessage(&paint, 0, WM_PAINT, WM_PAINT, PM_REMOVE | PM_NOYIELD)) {
    if (dispatched && paint.hwnd == last) break;
    DispatchMessage(&paint);
    last = paint.hwnd;
    dispatched = true;
  }
  if (dispatched) PostMessage(last, WM_PAINT, 0, 0);
}

// The filters of the layer alive now, one a session.
std::vector<ZTOLEMESSAGEFILTER*>& liveFilters() {
  static std::vector<ZTOLEMESSAGEFILTER*> filters;
  return filters;
}

}  // namespace

ZTOLEMESSAGEFILTER::ZTOLEMESSAGEFILTER(OleApplication* application) : application(application) {
  CoRegisterMessageFilter(this, &previous);
  liveFilters().push_back(this);
}

// A filter registered after this one chains to it; it chains to this one's
// previous filter from now on. The registration is put back only while this
// filter is the one registered, so that a later filter stays registered.
ZTOLEMESSAGEFILTER::~ZTOLEMESSAGEFILTER() {
  std::vector<ZTOLEMESSAGEFILTER*>& live = liveFilters();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  for (ZTOLEMESSAGEFILTER* later : live) {
    if (later->previous != static_cast<IMessageFilter*>(this)) continue;
    later->previous = previous;
    if (previous != nullptr) previous->AddRef();
  }
  IMessageFilter* current = nullptr;
  CoRegisterMessageFilter(previous, &current);
  if (current != nullptr && current != static_cast<IMessageFilter*>(this)) {
    CoRegisterMessageFilter(current, nullptr);
    current->Release();
  }
  if (previous != nullptr) previous->Release();
  previous = nullptr;
}

HRESULT ZTOLEMESSAGEFILTER::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IMessageFilter)) {
    AddRef();
    *out = static_cast<IMessageFilter*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG ZTOLEMESSAGEFILTER::AddRef() { return 999; }

ULONG ZTOLEMESSAGEFILTER::Release() { return 0; }

DWORD ZTOLEMESSAGEFILTER::HandleInComingCall(DWORD, HTASK, DWORD, DWORD) { return SERVERCALL_ISHANDLED; }

DWORD ZTOLEMESSAGEFILTER::RetryRejectedCall(HTASK, DWORD tickCount, DWORD) {
  if (tickCount <= kFilterRetryAtOnce) return 0;
  if (static_cast<int32_t>(tickCount) > application->callTimeout) return kCancelCall;
  return kFilterRetryDelay;
}

DWORD ZTOLEMESSAGEFILTER::MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) {
  if (previous != nullptr) return previous->MessagePending(callee, tickCount, pendingType);
  if (static_cast<int32_t>(tickCount) > application->callTimeout && pendingType == PENDINGTYPE_TOPLEVEL) {
    busy = 0;
    return PENDINGMSG_CANCELCALL;
  }
  if (tickCount > kFilterDiscardInputAfter && busy == 0 && inputWaiting()) {
    busy = 1;
    discardMessages(WM_MOUSEFIRST, WM_MOUSELAST);
    discardMessages(WM_KEYFIRST, WM_KEYLAST);
    busy = 0;
  }
  if (busy != 0) return PENDINGMSG_WAITDEFPROCESS;
  dispatchPaints();
  return PENDINGMSG_WAITNOPROCESS;
}
