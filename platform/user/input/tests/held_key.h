// A key held down in the keyboard state for the life of a scope, for tests
// of code that reads Shift or Ctrl with GetKeyState.
#pragma once

#include "platform/user/input/input.h"

class HeldKey {
 public:
  explicit HeldKey(int key) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKey() { SetKeyboardState(saved_); }
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

 private:
  BYTE saved_[256];
};
