// Picture files from anywhere, read from a folder the content policy allows
// under a bitmap name and a metafile name: each loads or is refused; a
// picture loaded is drawn stretched, at its natural size, as a DIB and with
// a transparent colour into a small bitmap, and freed; no pool piece, global
// block or GDI object outlives the input.
#include <fstream>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/gdi/gdi.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/images/image_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

std::string folder;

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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzzStartEngine();
  untrustedAllowDirectory(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  const ResourceLedger ledger;
  PoolHeap* heap = shPoolCreate(0);
  HDC canvas = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 24, nullptr);
  HGDIOBJ previous = SelectObject(canvas, bitmap);
  for (const char* name : {"/input.bmp", "/input.wmf"}) {
    const std::string path = folder + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    loadAndDraw(heap, canvas, path, 0);
    loadAndDraw(heap, canvas, path, SH_IMAGE_NATURAL_SIZE | SH_IMAGE_TRANSPARENT);
  }
  PoolStats stats{};
  shPoolGetStats(heap, &stats);
  fuzzCheck(stats.livePieces == 0, "a picture load gives back its pool pieces");
  SelectObject(canvas, previous);
  DeleteDC(canvas);
  DeleteObject(bitmap);
  shPoolDestroy(heap);
  ledger.expectUnchanged("picture file");
  return 0;
}
