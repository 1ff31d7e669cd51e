// Fuzzes the cursor loader with arbitrary bytes as a .cur file written in a
// folder the content policy allows: the cursor is made, drawn into a small
// memory DC through its masks, and destroyed. Nothing may crash, and no GDI
// object, global block or pool piece may outlive the round.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/kernel/global_memory.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/input.h"
#include "runtime/images/cursor_file.h"
#include "runtime/pool_heap.h"

namespace {

const std::string& folder() {
  static const std::string path = [] {
    char pattern[] = "/tmp/gridform-fuzz-XXXXXX";
    std::string made = mkdtemp(pattern) ? pattern : "/tmp";
    untrustedAllowDirectory(made);
    return made;
  }();
  return path;
}

// Paints the cursor's masks onto the canvas pixel by pixel.
void drawMasks(HDC canvas, const CursorImage& image) {
  const int rowBytes = (image.width + 15) / 16 * 2;
  for (int y = 0; y < image.height && y < 16; ++y)
    for (int x = 0; x < image.width && x < 16; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * rowBytes + x / 8);
      const bool ink = (image.xorMask.at(at) >> (7 - x % 8)) & 1;
      const bool keep = (image.andMask.at(at) >> (7 - x % 8)) & 1;
      SetPixel(canvas, x, y, keep ? RGB(0, 0, 255) : ink ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::size_t objects = gdiLiveObjectCount();
  const std::size_t blocks = globalLiveBlockCount();
  PoolHeap* heap = shPoolCreate(0);
  HDC canvas = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 24, nullptr);
  HGDIOBJ previous = SelectObject(canvas, bitmap);
  const std::string path = folder() + "/input.cur";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  if (HCURSOR cursor = shLoadCursorFile(heap, 0, 0, path.c_str(), FALSE, nullptr)) {
    if (const CursorImage* image = cursorImage(cursor)) drawMasks(canvas, *image);
    DestroyCursor(cursor);
  }
  std::remove(path.c_str());
  PoolStats stats{};
  shPoolGetStats(heap, &stats);
  if (stats.livePieces != 0) std::abort();
  SelectObject(canvas, previous);
  DeleteDC(canvas);
  DeleteObject(bitmap);
  shPoolDestroy(heap);
  if (gdiLiveObjectCount() != objects || globalLiveBlockCount() != blocks) std::abort();
  return 0;
}
