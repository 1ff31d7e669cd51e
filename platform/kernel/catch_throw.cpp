// Throw, raising the signal that catchPoint receives.
#include "platform/kernel/catch_throw.h"

void Throw(const CATCHBUF* target, int code) { throw ThrowSignal(target, code == 0 ? 1 : code); }
