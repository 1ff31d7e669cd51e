// The 256-entry keyboard state table behind GetKeyState.
#include "platform/user/input/keyboard_state.h"

#include <array>
#include <cstring>

#include "platform/user/input/input.h"

namespace {

// Holds one byte per virtual key, bit 0x80 for down and 0x01 for the toggle, all zero at the
// start. Retrieved input updates single entries, while SetKeyboardState overwrites the whole
// table.
std::array<BYTE, 256>& keys() {
  static std::array<BYTE, 256> table{};
  return table;
}

}  // namespace

void noteKeyTransition(int virtualKey, bool pressed) {
  BYTE& key = keys()[static_cast<BYTE>(virtualKey)];
  if (pressed) {
    // From 0x00 a press gives 0x81, the release leaves 0x01, and the next press gives 0x80.
    key = static_cast<BYTE>((key ^ 0x01) | 0x80);
    return;
  }
  key = static_cast<BYTE>(key & ~0x80);
}

int GetKeyState(int virtualKey) {
  BYTE key = keys()[static_cast<BYTE>(virtualKey)];
  uint16_t state = static_cast<uint16_t>(((key & 0x80) ? 0x8000 : 0) | (key & 0x01));
  // The signed conversion makes a key that is down read as negative, which callers test with < 0.
  return static_cast<int16_t>(state);
}

void GetKeyboardState(BYTE* state) { std::memcpy(state, keys().data(), keys().size()); }

void SetKeyboardState(const BYTE* state) { std::memcpy(keys().data(), state, keys().size()); }
