// The keyboard layout: the United States layout of Windows 3.1, mapping
// virtual keys and the shift state to characters (TranslateMessage) and
// characters back to the keys a person presses to type them.
#pragma once

#include "platform/win_types.h"

// The character the key makes under `keyState` (256 bytes, as
// GetKeyboardState): Shift and Caps Lock for letters, Shift for the rest,
// Ctrl+letter the control codes 1..26. -1 for a key that makes none.
int characterForKey(int virtualKey, const BYTE* keyState);

struct KeyStroke {
  int virtualKey;  // 0 when the character cannot be typed
  bool shift;
  bool control;
};

// How a person types `character` (Ctrl for the control codes).
KeyStroke keyForCharacter(unsigned char character);
