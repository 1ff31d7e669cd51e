// Catch and Throw of our KERNEL as C++ exceptions. A catch point is a
// CATCHBUF whose address identifies it; Throw raises a ThrowSignal aimed at
// that point, and catchPoint runs a body with the point set, returning 0 when
// the body ends normally and the thrown code when a Throw aimed at the point
// unwinds it. Signals aimed at other points pass through. No longjmp, so C++
// frames unwind normally.
#pragma once

#include <exception>

#include "platform/win_types.h"

// Nine words, as the system's catch buffer is, so records that embed one keep
// their size; the contents are never read.
struct CATCHBUF {
  WORD words[9] = {};
};

class ThrowSignal : public std::exception {
 public:
  ThrowSignal(const CATCHBUF* target, int code) : target_(target), code_(code) {}
  const CATCHBUF* target() const { return target_; }
  int code() const { return code_; }
  const char* what() const noexcept override { return "Throw to a catch point"; }

 private:
  const CATCHBUF* target_;
  int code_;
};

// Unwinds to the catch point `target`, which catchPoint then returns `code`
// from. A code of 0 is delivered as 1, as a catch point returns 0 only when it
// is first set.
[[noreturn]] void Throw(const CATCHBUF* target, int code);

// Runs `body` with `point` set. Returns 0 when the body returns, or the code
// of a Throw aimed at `point`.
template <typename Body>
int catchPoint(CATCHBUF& point, Body&& body) {
  try {
    body();
    return 0;
  } catch (const ThrowSignal& signal) {
    if (signal.target() != &point) throw;
    return signal.code();
  }
}
