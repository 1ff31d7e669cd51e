// Counters behind the fault points. One counter pair per point, reset by
// faultReset; the layer is single-threaded like the system it stands in for.
#include "platform/fault_points.h"

#include <array>

namespace {

struct FaultState {
  int callsUntilFailure = 0;  // 0 = disarmed
  int failuresLeft = 0;       // -1 = fail for good once reached
};

std::array<FaultState, static_cast<int>(FaultPoint::Count)> faultStates;

}  // namespace

void faultArm(FaultPoint point, int firstFailingCall, int failures) {
  FaultState& state = faultStates[static_cast<int>(point)];
  state.callsUntilFailure = firstFailingCall;
  state.failuresLeft = failures;
}

void faultReset() { faultStates = {}; }

bool faultShouldFail(FaultPoint point) {
  FaultState& state = faultStates[static_cast<int>(point)];
  if (state.callsUntilFailure == 0) return false;
  if (state.callsUntilFailure > 1) {
    --state.callsUntilFailure;
    return false;
  }
  if (state.failuresLeft > 0 && --state.failuresLeft == 0) state.callsUntilFailure = 0;
  return true;
}
