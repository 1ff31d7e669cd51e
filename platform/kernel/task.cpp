// The task's constant handle, its remembered error mode and its version.
#include "platform/kernel/task.h"

namespace {

constexpr HTASK kTheTask = 0x0100;
UINT errorMode = 0;

}  // namespace

HTASK GetCurrentTask() { return kTheTask; }

UINT SetErrorMode(UINT mode) {
  UINT previous = errorMode;
  errorMode = mode;
  return previous;
}

DWORD GetVersion() { return MAKELONG(0x0A03, 0x0500); }
