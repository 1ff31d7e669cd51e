// GDI handle allocation: a table indexed by handle, with freed handles
// queued so that they are reused as late as possible.
#include "platform/gdi/gdi_handles.h"

#include <deque>
#include <vector>

namespace {

// Handles below this are never handed out: a window class names its
// background either by a brush or by a system colour index + 1, and the two
// must never be the same number.
constexpr std::size_t firstHandle = 0x20;

struct HandleTable {
  std::vector<std::unique_ptr<GdiObject>> objects{firstHandle};
  std::deque<HANDLE> freeHandles;
  std::size_t liveCount = 0;
};

HandleTable& table() {
  static HandleTable instance;
  return instance;
}

}  // namespace

HANDLE gdiAddObject(std::unique_ptr<GdiObject> object) {
  HandleTable& handles = table();
  HANDLE handle = 0;
  if (handles.objects.size() <= 0xFFFF) {
    handles.objects.emplace_back();
    handle = static_cast<HANDLE>(handles.objects.size() - 1);
  } else if (!handles.freeHandles.empty()) {
    handle = handles.freeHandles.front();
    handles.freeHandles.pop_front();
  } else {
    return 0;
  }
  if (!object->stock) ++handles.liveCount;
  handles.objects[handle] = std::move(object);
  return handle;
}

GdiObject* gdiFindObject(HANDLE handle) {
  HandleTable& handles = table();
  if (handle == 0 || handle >= handles.objects.size()) return nullptr;
  return handles.objects[handle].get();
}

void gdiRemoveObject(HANDLE handle) {
  HandleTable& handles = table();
  if (handle == 0 || handle >= handles.objects.size() || !handles.objects[handle]) return;
  if (!handles.objects[handle]->stock) --handles.liveCount;
  handles.objects[handle].reset();
  handles.freeHandles.push_back(handle);
}

std::size_t gdiLiveObjectCount() { return table().liveCount; }
