// The US keyboard layout.
#include "platform/user/input/keyboard_layout.h"

#include <array>

#include "platform/user/input/input.h"

namespace {

// Maps keys to characters and back for the US layout, with both directions reading the same two
// tables so that they agree. characterForKey works from a keyboard state table, and
// keyForCharacter gives the key and modifiers that produce a character. Both handle letters and
// digits by arithmetic, then search the punctuation, and leave the few remaining keys to a switch.
struct PunctuationKey {
  int virtualKey;
  char plain;
  char shifted;
};

constexpr std::array<PunctuationKey, 11> punctuation = {{
    {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},
    {VK_OEM_7, '\'', '"'},
}};

// Indexed by the digit on the key: Shift with 2 gives entry 2, the @ sign.
constexpr char shiftedDigits[] = ")!@#$%^&*(";

bool down(const BYTE* state, int key) { return (state[key] & 0x80) != 0; }

int keypadCharacter(int virtualKey) {
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) return '0' + (virtualKey - VK_NUMPAD0);
  switch (virtualKey) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return -1;
  }
}

}  // namespace

int characterForKey(int virtualKey, const BYTE* keyState) {
  bool shift = down(keyState, VK_SHIFT);
  bool control = down(keyState, VK_CONTROL);
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Ctrl wins over Shift and Caps Lock: Ctrl+C gives 67 - 65 + 1 = 3.
    if (control) return virtualKey - 'A' + 1;
    bool capital = (keyState[VK_CAPITAL] & 0x01) != 0;
    // Shift and Caps Lock cancel each other out, so exactly one of them gives a capital.
    return shift != capital ? virtualKey : virtualKey - 'A' + 'a';
  }
  // From here on Ctrl suppresses the character, even for Enter, Tab and the keypad.
  if (control) return -1;
  if (virtualKey >= '0' && virtualKey <= '9') return shift ? shiftedDigits[virtualKey - '0'] : virtualKey;
  for (const PunctuationKey& key : punctuation)
    if (key.virtualKey == virtualKey) return shift ? key.shifted : key.plain;
  switch (virtualKey) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    default: return keypadCharacter(virtualKey);
  }
}

KeyStroke keyForCharacter(unsigned char character) {
  if (character >= 'a' && character <= 'z') return {character - 'a' + 'A', false, false};
  // Capitals are typed with Shift, which assumes that Caps Lock is off.
  if (character >= 'A' && character <= 'Z') return {character, true, false};
  if (character >= '0' && character <= '9') return {character, false, false};
  for (int digit = 0; digit < 10; ++digit)
    if (shiftedDigits[digit] == character) return {'0' + digit, true, false};
  for (const PunctuationKey& key : punctuation) {
    if (key.plain == static_cast<char>(character)) return {key.virtualKey, false, false};
    if (key.shifted == static_cast<char>(character)) return {key.virtualKey, true, false};
  }
  // Must come before the Ctrl+letter rule: codes 8, 9, 10 and 13 also lie in 1 to 26 but are typed
  // with their own keys.
  switch (character) {
    case ' ': return {VK_SPACE, false, false};
    case '\r':
    case '\n': return {VK_RETURN, false, false};
    case '\b': return {VK_BACK, false, false};
    case '\t': return {VK_TAB, false, false};
    case 0x1B: return {VK_ESCAPE, false, false};
    default: break;
  }
  // Undoes the arithmetic of characterForKey: code 3 becomes 65 + 3 - 1 = 67, the C key with Ctrl.
  if (character >= 1 && character <= 26) return {'A' + character - 1, false, true};
  return {0, false, false};
}
