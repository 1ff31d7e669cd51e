// The catch points of report controls. A control's catch point is its catch
// buffer: a Throw aimed at it (ThrowSignal, carrying the buffer and the code)
// unwinds to the innermost activation of that control, which ends its
// message with -1. Every activation pushes a frame naming the buffer on one
// stack of the thread, so that an activation can tell whether an outer one
// will catch a signal aimed elsewhere; a barrier frame stands where control
// passes into host code, and no signal is let through a barrier or out of
// the outermost frame.
#pragma once

#include <cstdint>

#include "platform/kernel/catch_throw.h"

struct ReportObject;

// The control's catch buffer, taken from its pool on first use.
CATCHBUF* gfCtlCatchBuffer(ReportObject* report);

// Unwinds to the control's catch point with `code` when it has one; returns
// (doing nothing) when it has none, as while its window is being created.
void gfCtlThrow(const ReportObject* report, int code);

// The same for a catch point saved before the control's record could go
// (a host that destroys the control frees the record): unwinds to `point`
// with `code`, or returns (doing nothing) for a null point, as on an API
// path that set none. Callers that return then answer as their caller
// expects of a control that is gone.
void gfCtlThrowTo(const CATCHBUF* point, int code);

// One frame on the stack: an activation of a control (or an API function
// with a catch point) while it lives.
class CatchFrame {
 public:
  explicit CatchFrame(const CATCHBUF* point);
  ~CatchFrame();
  CatchFrame(const CatchFrame&) = delete;
  CatchFrame& operator=(const CatchFrame&) = delete;

  // Whether a signal that reached this frame's try block goes on to an outer
  // frame: it is aimed at another point that a frame above the nearest
  // barrier holds. A signal aimed at this frame's point, or at a point that
  // nobody holds, stops here.
  bool passesOn(const ThrowSignal& signal) const;

 private:
  const CATCHBUF* point_;
  size_t depth_;
};

// A barrier while host code runs (a notification's receiver, the host
// routine): signals never unwind through it.
class HostCallBarrier {
 public:
  HostCallBarrier();
  ~HostCallBarrier();
  HostCallBarrier(const HostCallBarrier&) = delete;
  HostCallBarrier& operator=(const HostCallBarrier&) = delete;
};

// Runs `body` under a frame for `point`. Returns false when a Throw ended it
// and that Throw stops here (see CatchFrame::passesOn); signals bound for an
// outer frame propagate.
template <typename Body>
bool gfCtlRunCaught(const CATCHBUF* point, Body&& body) {
  CatchFrame frame(point);
  try {
    body();
    return true;
  } catch (const ThrowSignal& signal) {
    if (frame.passesOn(signal)) throw;
    return false;
  }
}
