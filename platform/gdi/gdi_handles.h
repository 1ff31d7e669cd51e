// The one table of GDI handles: every pen, brush, font, bitmap, region,
// palette, DC and metafile is named by a 16-bit handle from here. A deleted
// object's handle waits at the back of a queue and is handed out again only
// when no unused handle is left, so a stale handle fails rather than naming a
// new object. Internal to the GDI.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/win_types.h"

enum class GdiKind : uint8_t { Pen, Brush, Font, Bitmap, Region, Palette, DC, MetaFile };

struct GdiObject {
  explicit GdiObject(GdiKind objectKind) : kind(objectKind) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
  bool stock = false;      // a stock object: never deleted
  int selectedCount = 0;   // DCs that have it selected
};

// Takes ownership of `object` and returns its new handle (0x20 or above), 0
// when every handle is in use (the object is then destroyed).
HANDLE gdiAddObject(std::unique_ptr<GdiObject> object);

// The object named by `handle` when it is live and of `kind`, else null.
GdiObject* gdiFindObject(HANDLE handle);
template <typename T>
T* gdiFind(HANDLE handle, GdiKind kind) {
  GdiObject* object = gdiFindObject(handle);
  return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

// Destroys the object and queues its handle for late reuse. Does nothing for
// a handle that names no object.
void gdiRemoveObject(HANDLE handle);

// The number of live objects that are not stock objects: lets tests show that
// an owner deleted everything it made.
std::size_t gdiLiveObjectCount();
