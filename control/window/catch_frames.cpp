// The stack of catch frames of the thread and the controls' catch buffers.
#include "control/window/catch_frames.h"

#include <cstring>
#include <vector>

#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

// A null point marks a barrier.
std::vector<const CATCHBUF*>& frames() {
  thread_local std::vector<const CATCHBUF*> stack;
  return stack;
}

}  // namespace

CATCHBUF* gfCtlCatchBuffer(ReportObject* report) {
  if (report->catchBuffer != nullptr) return report->catchBuffer;
  // The buffer is built in place in the report's own pool, so its memory goes when that pool does.
  void* piece = shPoolAlloc(report->heap, sizeof(CATCHBUF), report->allocTag);
  report->catchBuffer = new (piece) CATCHBUF{};
  return report->catchBuffer;
}

void gfCtlThrow(const ReportObject* report, int code) { gfCtlThrowTo(report->catchBuffer, code); }

void gfCtlThrowTo(const CATCHBUF* point, int code) {
  if (point != nullptr) Throw(point, code);
}

// The depth is taken before the push, so it is both this frame's index and the number of frames
// outside it.
CatchFrame::CatchFrame(const CATCHBUF* point) : point_(point), depth_(frames().size()) { frames().push_back(point); }

CatchFrame::~CatchFrame() { frames().resize(depth_); }

bool CatchFrame::passesOn(const ThrowSignal& signal) const {
  if (signal.target() == point_) return false;
  const std::vector<const CATCHBUF*>& stack = frames();
  // Searches from the next outer frame outwards. With frames A, barrier, B, C, a signal reaching C
  // goes on if aimed at B, but stops if aimed at A because the barrier is met first.
  for (size_t index = depth_; index-- > 0;) {
    if (stack[index] == nullptr) return false;
    if (stack[index] == signal.target()) return true;
  }
  return false;
}

HostCallBarrier::HostCallBarrier() { frames().push_back(nullptr); }

HostCallBarrier::~HostCallBarrier() { frames().pop_back(); }
