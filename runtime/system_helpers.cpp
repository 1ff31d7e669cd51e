// Shared blocks, the repeated call, the kept pointer and file deletion.
#include "runtime/system_helpers.h"

#include <cstring>

#include "platform/kernel/file_io.h"
#include "platform/kernel/global_memory.h"

namespace {

// The handle word sits at the end of an 8-byte lead so that the data after it
// stays aligned.
constexpr uint32_t kShareLead = 8;

void* gNearGlobal = nullptr;

void* pastLead(void* block) { return block ? static_cast<unsigned char*>(block) + kShareLead : nullptr; }

}  // namespace

void* shShareAlloc(uint16_t bytes) {
  HGLOBAL handle = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, bytes + kShareLead);
  void* block = GlobalLock(handle);
  if (!block) return nullptr;
  std::memcpy(static_cast<unsigned char*>(block) + kShareLead - sizeof handle, &handle, sizeof handle);
  return pastLead(block);
}

void shShareFree(void* pointer) {
  HGLOBAL handle = shShareHandle(pointer);
  GlobalUnlock(handle);
  GlobalFree(handle);
}

HGLOBAL shShareHandle(const void* pointer) {
  HGLOBAL handle;
  std::memcpy(&handle, static_cast<const unsigned char*>(pointer) - sizeof handle, sizeof handle);
  return handle;
}

void* shShareLock(HGLOBAL handle) { return pastLead(GlobalLock(handle)); }

void shShareUnlock(HGLOBAL handle) { GlobalUnlock(handle); }

void* shRepeatCall(void* value, RepeatedCall call, int count, void* argument) {
  for (int time = 0; time < count && value; ++time) value = call(value, argument);
  return value;
}

void shSetNearGlobal(void* pointer) { gNearGlobal = pointer; }

void* shGetNearGlobal() { return gNearGlobal; }

int shRemoveFile(const char* path) { return removeFile(path); }

void shHookIgnore7(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {}
