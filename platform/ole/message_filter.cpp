// The registered message filter and the retry wait for rejected calls.
#include "platform/ole/message_filter.h"

#include <chrono>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/user/messages/messages.h"

namespace {

// Repeats a rejected call for as long as the registered filter allows. One filter pointer is
// shared: CoRegisterMessageFilter swaps it together with its reference, and oleCallWithRetry
// consults it between attempts. With no filter registered, the first result is final.
constexpr DWORD kGiveUp = 0xFFFFFFFF;

IMessageFilter*& registered() {
  static IMessageFilter* filter = nullptr;
  return filter;
}

// Lets `milliseconds` pass: the fixed clock of a test is moved on, the
// running clock waited for.
void passTime(DWORD milliseconds) {
  if (clockIsFixed()) {
    clockAdvance(milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

}  // namespace

HRESULT CoRegisterMessageFilter(IMessageFilter* filter, IMessageFilter** previous) {
  if (filter != nullptr) filter->AddRef();
  IMessageFilter* old = registered();
  registered() = filter;
  // The old filter's reference moves to the caller, or is released if the caller does not want it.
  if (previous != nullptr) {
    *previous = old;
  } else if (old != nullptr) {
    old->Release();
  }
  return S_OK;
}

HRESULT oleCallWithRetry(HTASK callee, const std::function<HRESULT()>& call) {
  const DWORD start = GetTickCount();
  HRESULT result = call();
  while (result == RPC_E_CALL_REJECTED && registered() != nullptr) {
    IMessageFilter* filter = registered();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    const DWORD elapsed = GetTickCount() - start;
    MSG waiting{};
    // The waiting message is looked at but left in the queue.
    if (PeekMessage(&waiting, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD) &&
        filter->MessagePending(callee, elapsed, PENDINGTYPE_TOPLEVEL) == PENDINGMSG_CANCELCALL) {
      return RPC_E_CALL_CANCELED;
    }
    const DWORD delay = filter->RetryRejectedCall(callee, elapsed, SERVERCALL_RETRYLATER);
    if (delay == kGiveUp) return RPC_E_CALL_REJECTED;
    passTime(delay == 0 ? 1 : delay);
    result = call();
  }
  return result;
}
