// The task's message filter while it waits for OLE servers: incoming calls
// are accepted, rejected calls retried for a limited time, the report's
// windows kept painted, input that arrives during a long wait thrown away,
// and a call that waits past the application's time-out cancelled.
#pragma once

#include <cstdint>

#include "platform/ole/object_interfaces.h"

class OleApplication;

// Milliseconds up to which a rejected call is retried at once, the delay
// of later retries, and the wait after which pending input is discarded.
constexpr DWORD kFilterRetryAtOnce = 300;
constexpr DWORD kFilterRetryDelay = 300;
constexpr DWORD kFilterDiscardInputAfter = 3000;

class ZTOLEMESSAGEFILTER final : public IMessageFilter {
 public:
  // Registers the filter for the task, keeping the one it replaces.
  explicit ZTOLEMESSAGEFILTER(OleApplication* application);
  // Puts the filter it replaced back.
  ~ZTOLEMESSAGEFILTER();
  ZTOLEMESSAGEFILTER(const ZTOLEMESSAGEFILTER&) = delete;
  ZTOLEMESSAGEFILTER& operator=(const ZTOLEMESSAGEFILTER&) = delete;

  // IUnknown and IMessageFilter answer the filter itself.
  HRESULT QueryInterface(REFIID iid, void** out) override;
  // The filter lives as long as its application, not by its count: 999.
  ULONG AddRef() override;
  // Always 0; the filter is never freed through its count.
  ULONG Release() override;
  // Always SERVERCALL_ISHANDLED.
  DWORD HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount, DWORD reserved) override;
  // 0 (retry now) up to 300 ms, 0xFFFFFFFF (cancel) past the time-out, else
  // 300 (retry in 300 ms).
  DWORD RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) override;
  // Passed on to the filter this one replaced, when there is one; else
  // cancels a top-level call past the time-out, throws away mouse and
  // keyboard input that waits after 3 seconds, and dispatches the waiting
  // paint messages.
  DWORD MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) override;

  IMessageFilter* previous = nullptr;  // with the reference the registration handed back
  OleApplication* application;
  int16_t busy = 0;
};
