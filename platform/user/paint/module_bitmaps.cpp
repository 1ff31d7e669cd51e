// The registry of module bitmaps and their painting into monochrome
// bitmaps.
#include "platform/user/paint/module_bitmaps.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/kernel/ansi_text.h"
#include "platform/user/windows/resource_name.h"

namespace {

// Keeps each module's bitmap descriptions under its instance and paints a fresh bitmap from the
// text rows whenever one is loaded by name.
std::map<HINSTANCE, std::vector<BitmapResource>>& registry() {
  static std::map<HINSTANCE, std::vector<BitmapResource>> bitmaps;
  return bitmaps;
}

HBITMAP paint(const BitmapResource& resource) {
  HDC memory = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(resource.width, resource.height, 1, 1, nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // A bitmap created without bits has undefined contents, so all is made white first and only the
  // '#' cells need setting.
  PatBlt(memory, 0, 0, resource.width, resource.height, WHITENESS);
  for (int y = 0; y < resource.height; ++y)
    for (int x = 0; x < resource.width; ++x)
      if (resource.rows[y][x] == '#') SetPixel(memory, x, y, RGB(0, 0, 0));
  // The bitmap must leave the DC before the caller gets it, as it can be selected into only one DC
  // at a time.
  SelectObject(memory, previous);
  DeleteDC(memory);
  return bitmap;
}

}  // namespace

void registerModuleBitmaps(HINSTANCE instance, const BitmapResource* bitmaps, std::size_t count) {
  // The entries are copied, but their names and rows are still the module's own memory.
  registry()[instance] = std::vector<BitmapResource>(bitmaps, bitmaps + count);
}

void unregisterModuleBitmaps(HINSTANCE instance) { registry().erase(instance); }

HBITMAP loadModuleBitmap(HINSTANCE instance, LPCSTR name) {
  if (!name || isNumericName(name)) return 0;
  auto found = registry().find(instance);
  if (found == registry().end()) return 0;
  for (const BitmapResource& resource : found->second) {
    if (lstrcmpi(resource.name, name) == 0) return paint(resource);
  }
  return 0;
}
