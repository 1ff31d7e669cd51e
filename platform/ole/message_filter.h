// The task's message filter and the wait it governs: when an object rejects
// a call because it is busy, the runtime waits and retries as the filter
// says, letting the platform clock pass and asking the filter what to do
// with the messages that arrive meanwhile.
#pragma once

#include <functional>

#include "platform/ole/object_interfaces.h"

// Registers `filter` (null: none) for the task, holding a reference, and
// hands the one it replaces to *previous with its reference (previous may
// be null, in which case that reference is dropped).
HRESULT CoRegisterMessageFilter(IMessageFilter* filter, IMessageFilter** previous);

// Makes `call` to an object of task `callee`, again while it answers
// RPC_E_CALL_REJECTED and the filter asks for a retry: before each retry
// the filter's MessagePending is asked when input or other messages wait
// (PENDINGMSG_CANCELCALL ends the wait with RPC_E_CALL_CANCELED), then
// RetryRejectedCall with the milliseconds since the first attempt; 0xFFFFFFFF
// gives up with RPC_E_CALL_REJECTED, any other answer is the delay that
// passes (at least one millisecond, so that a filter's time-out is reached
// on a fixed clock too). Without a filter a rejection is returned at once.
HRESULT oleCallWithRetry(HTASK callee, const std::function<HRESULT()>& call);
