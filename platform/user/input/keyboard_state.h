// The keyboard state as the retrieved key and mouse messages leave it.
#pragma once

#include "platform/win_types.h"

// Records a key or mouse-button message the program has just retrieved: a
// press sets the key down and flips its toggle, a release sets it up.
void noteKeyTransition(int virtualKey, bool pressed);
