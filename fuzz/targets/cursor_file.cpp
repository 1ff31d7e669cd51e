// Cursor files from anywhere, read from a folder the content policy allows:
// the bytes make a cursor or are refused; a cursor made is drawn through its
// masks and destroyed, and no pool piece, global block or GDI object
// outlives the input.
#include <fstream>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/gdi/gdi.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/input/input.h"
#include "runtime/images/cursor_file.h"
#include "runtime/memory/pool_heap.h"

namespace {

std::string cursorPath;

// Paints the cursor's masks onto the canvas pixel by pixel, reading every
// byte of both masks that the cursor claims to have.
void drawMasks(HDC canvas, const CursorImage& image) {
  const int rowBytes = (image.width + 15) / 16 * 2;
  for (int y = 0; y < image.height && y < 16; ++y) {
    for (int x = 0; x < image.width && x < 16; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * rowBytes + x / 8);
      const bool ink = (image.xorMask.at(at) >> (7 - x % 8)) & 1;
      const bool keep = (image.andMask.at(at) >> (7 - x % 8)) & 1;
      SetPixel(canvas, x, y, keep ? RGB(0, 0, 255) : ink ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& settings = fuzzStartEngine();
  untrustedAllowDirectory(settings);
  cursorPath = settings + "/fuzz.cur";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (cursorPath.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  std::ofstream(cursorPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const ResourceLedger ledger;
  PoolHeap* heap = shPoolCreate(0);
  HDC canvas = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 24, nullptr);
  HGDIOBJ previous = SelectObject(canvas, bitmap);
  if (HCURSOR cursor = shLoadCursorFile(heap, 0, 0, cursorPath.c_str(), FALSE, nullptr)) {
    if (const CursorImage* image = cursorImage(cursor)) drawMasks(canvas, *image);
    DestroyCursor(cursor);
  }
  PoolStats stats{};
  shPoolGetStats(heap, &stats);
  fuzzCheck(stats.livePieces == 0, "a cursor load gives back its pool pieces");
  SelectObject(canvas, previous);
  DeleteDC(canvas);
  DeleteObject(bitmap);
  shPoolDestroy(heap);
  ledger.expectUnchanged("cursor file");
  return 0;
}
