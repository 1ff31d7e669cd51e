// Cursors as state: the system's shapes, module cursor resources and
// cursors made from masks, the current shape, the show count, the mouse
// position and the double-click time.
#include <map>
#include <string>
#include <utility>

#include "platform/user/input/input.h"
#include "platform/user/windows/resource_name.h"
#include "platform/user/windows/user_handles.h"

namespace {

// Keeps the cursor table and the mouse state that belongs with it in one CursorState. LoadCursor
// finds a handle in one of two caches or makes it through addCursor, which CreateCursor uses too,
// so each cursor ends up in the same table that cursorImage and DestroyCursor search. Module
// resources have to be registered before they can be loaded. Nothing is drawn here: position,
// shape and show count are plain values for others to read.
struct CursorRecord {
  CursorImage image;
  bool system = false;
};

struct CursorState {
  std::map<HCURSOR, CursorRecord> cursors;
  std::map<WORD, HCURSOR> systemCursors;
  std::map<std::pair<HINSTANCE, std::string>, CursorImage> resources;
  std::map<std::pair<HINSTANCE, std::string>, HCURSOR> loaded;
  HCURSOR current = 0;
  int showCount = 0;
  POINT position{0, 0};
  UINT doubleClickTime = 500;
};

CursorState& cursorState() {
  static CursorState state;
  return state;
}

constexpr WORD firstSystemCursor = 32512;
constexpr WORD lastSystemCursor = 32645;

HCURSOR addCursor(CursorImage image, bool system) {
  HCURSOR handle = allocateUserHandle();
  // A failed allocation stores nothing and gives the caller 0, which the loaders then take care
  // not to cache.
  if (handle) cursorState().cursors[handle] = CursorRecord{std::move(image), system};
  return handle;
}

HCURSOR systemCursor(WORD id) {
  auto& systemCursors = cursorState().systemCursors;
  auto found = systemCursors.find(id);
  // The same id gives the same handle each time, so programs can compare the handles they loaded.
  if (found != systemCursors.end()) return found->second;
  CursorImage image;
  // System shapes carry only a size of 32 by 32; their masks stay empty, so code that draws them
  // must not read mask bytes.
  image.width = 32;
  image.height = 32;
  HCURSOR handle = addCursor(image, true);
  if (handle) systemCursors[id] = handle;
  return handle;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance == 0) {
    // Without a module only numeric names make sense; a text name finds nothing.
    if (!isNumericName(name)) return 0;
    WORD id = numericName(name);
    if (id < firstSystemCursor || id > lastSystemCursor) return 0;
    return systemCursor(id);
  }
  CursorState& state = cursorState();
  auto key = std::make_pair(instance, nameKey(name));
  auto loaded = state.loaded.find(key);
  // The cache is consulted before the resources, so registering a new image under a name already
  // loaded does not change the cursor handed out for it.
  if (loaded != state.loaded.end()) return loaded->second;
  auto resource = state.resources.find(key);
  if (resource == state.resources.end()) return 0;
  // Marked as system although it comes from a module, because the handle is shared by all later
  // loads and DestroyCursor must refuse it.
  HCURSOR handle = addCursor(resource->second, true);
  if (handle) state.loaded[key] = handle;
  return handle;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andMask,
                     const void* xorMask) {
  if (width <= 0 || height <= 0 || !andMask || !xorMask) return 0;
  // Rounds each row up to whole 16-bit words: a width of 17 gives 32 / 16 * 2 = 4 bytes, and with
  // a height of 10 each mask is 40 bytes. The caller's buffers must hold that many, as both are
  // copied in full.
  size_t rowBytes = static_cast<size_t>((width + 15) / 16 * 2);
  size_t bytes = rowBytes * static_cast<size_t>(height);
  CursorImage image;
  image.hotX = hotX;
  image.hotY = hotY;
  image.width = width;
  image.height = height;
  image.andMask.assign(static_cast<const BYTE*>(andMask), static_cast<const BYTE*>(andMask) + bytes);
  image.xorMask.assign(static_cast<const BYTE*>(xorMask), static_cast<const BYTE*>(xorMask) + bytes);
  return addCursor(std::move(image), false);
}

BOOL DestroyCursor(HCURSOR cursor) {
  CursorState& state = cursorState();
  auto found = state.cursors.find(cursor);
  // The current cursor is refused so that the current handle does not lose its record; select
  // another one first.
  if (found == state.cursors.end() || found->second.system || cursor == state.current) return FALSE;
  state.cursors.erase(found);
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = cursorState().current;
  cursorState().current = cursor;
  return previous;
}

HCURSOR GetCursor() { return cursorState().current; }

int ShowCursor(BOOL show) { return show ? ++cursorState().showCount : --cursorState().showCount; }

void GetCursorPos(POINT* point) { *point = cursorState().position; }

void SetCursorPos(int x, int y) { cursorState().position = POINT{x, y}; }

UINT GetDoubleClickTime() { return cursorState().doubleClickTime; }

// Zero brings back the default of 500 milliseconds.
void SetDoubleClickTime(UINT milliseconds) { cursorState().doubleClickTime = milliseconds ? milliseconds : 500; }

void registerCursorResource(HINSTANCE instance, LPCSTR name, const CursorImage& image) {
  cursorState().resources[std::make_pair(instance, nameKey(name))] = image;
}

// The pointer leads into the table itself. Adding other cursors leaves it valid, but destroying
// this one ends it.
const CursorImage* cursorImage(HCURSOR cursor) {
  auto& cursors = cursorState().cursors;
  auto found = cursors.find(cursor);
  return found == cursors.end() ? nullptr : &found->second.image;
}
