// The USER handle counter.
#include "platform/user/windows/user_handles.h"

namespace {

// Counts upward from 0x10 and never back; after 0xFFFD has been given, calls return 0.
constexpr unsigned firstHandle = 0x0010;
constexpr unsigned lastHandle = 0xFFFD;
unsigned nextHandle = firstHandle;

}  // namespace

HANDLE allocateUserHandle() {
  if (nextHandle > lastHandle) return 0;
  return static_cast<HANDLE>(nextHandle++);
}
