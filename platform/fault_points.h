// Fault points: places in the platform layer that a test can tell to fail, so
// that out-of-memory loops, failed writes and missing libraries are exercised
// on purpose rather than hoped for.
#pragma once

enum class FaultPoint {
  GlobalAlloc,  // GlobalAlloc and GlobalReAlloc return 0
  FileOpen,     // OpenFile, _lopen and _lcreat fail
  FileWrite,    // _lwrite writes nothing
  LoadLibrary,  // LoadLibrary finds no module
  CompatibleBitmap,  // CreateCompatibleBitmap has no memory for the bitmap
  PrintOutput,  // the printer's document file takes no more bytes, as on a full disk
  Count
};

// Makes the calls at `point` fail, starting with the `firstFailingCall`-th call
// from now (1 = the next one), for `failures` calls in a row (-1 = for good).
void faultArm(FaultPoint point, int firstFailingCall, int failures = 1);

// Disarms every fault point.
void faultReset();

// Asked by the platform at each fault point: true when this call must fail.
bool faultShouldFail(FaultPoint point);
