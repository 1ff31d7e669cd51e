// Fuzzes the image loader with arbitrary bytes as a file: the bytes are
// written to a file in a folder the content policy allows, loaded as a
// bitmap (and, under a .wmf name, as a metafile), drawn into a small memory
// DC and freed. Nothing may crash, and no GDI object, global block or pool
// piece may outlive the round.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/kernel/global_memory.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/images/image_object.h"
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

void loadAndDraw(PoolHeap* heap, HDC canvas, const std::string& path, uint32_t style) {
  ImageRequest request{};
  request.heap = heap;
  request.dc = canvas;
  request.name = path.c_str();
  request.style = style;
  request.displayWidth = 9;
  request.displayHeight = 7;
  ImageObject* image = shImageLoadFile(&request);
  if (!image) return;
  shImageDraw(image, canvas, 1, 1);
  shImageDrawDib(image, canvas, 2, 2);
  if (image->bitmap) OSDRAWTRANSPARENTBITMAP(canvas, image->bitmap, 0, 0, RGB(255, 255, 255));
  shImageFree(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::size_t objects = gdiLiveObjectCount();
  const std::size_t blocks = globalLiveBlockCount();
  PoolHeap* heap = shPoolCreate(0);
  HDC canvas = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 24, nullptr);
  HGDIOBJ previous = SelectObject(canvas, bitmap);
  for (const char* name : {"/input.bmp", "/input.wmf"}) {
    const std::string path = folder() + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
      std::fwrite(data, 1, size, file);
      std::fclose(file);
    }
    loadAndDraw(heap, canvas, path, 0);
    loadAndDraw(heap, canvas, path, SH_IMAGE_NATURAL_SIZE | SH_IMAGE_TRANSPARENT);
    std::remove(path.c_str());
  }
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
