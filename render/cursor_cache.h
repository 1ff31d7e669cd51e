// The control's cache of mouse pointers, one of its GDI caches: every pointer
// name a pointer attribute used, with the cursor loaded for it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// One entry of the singly linked list headed by ReportObject::cursorCache.
// The use count rises with every use and falls when the GDI caches are
// released, which destroys a cursor that came from a file.
struct CursorCacheEntry {
  CursorCacheEntry* next;
  int32_t useCount;
  char* name;  // pool string
  HCURSOR cursor;  // 0 once a file cursor was released
  int16_t stock;  // 1: a system cursor from LoadCursor; 0: from a cursor file
};
