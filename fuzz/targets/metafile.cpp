// Metafile bytes from anywhere, played into a small bitmap: the bytes are a
// metafile or refused, playing one leaves the DC with the objects, mapping
// and colours it had, and nothing the records made outlives the metafile.
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"

namespace {

// Holds what playback can change and a plain value comparison can catch. The selected pen, brush,
// font and bitmap are left out, since they are checked through what SelectObject returns.
struct DcState {
  int mapMode;
  DWORD viewportOrigin;
  COLORREF textColor;
  COLORREF backgroundColor;
};

DcState stateOf(HDC dc) { return DcState{GetMapMode(dc), GetViewportOrg(dc), GetTextColor(dc), GetBkColor(dc)}; }

bool sameState(const DcState& a, const DcState& b) {
  return a.mapMode == b.mapMode && a.viewportOrigin == b.viewportOrigin && a.textColor == b.textColor &&
         a.backgroundColor == b.backgroundColor;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  const ResourceLedger ledger;
  HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
  if (bits == 0) return 0;
  // An empty input skips the copy, so neither the lock's result nor the data pointer is used for
  // zero bytes.
  if (size > 0) std::memcpy(GlobalLock(bits), data, size);
  GlobalUnlock(bits);
  // Nothing below frees bits, whether a metafile comes back or not, so the block belongs to
  // SetMetaFileBits from here on.
  HMETAFILE metafile = SetMetaFileBits(bits);
  if (metafile != 0) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(48, 40, 1, 1, nullptr);
    HGDIOBJ originalBitmap = SelectObject(dc, bitmap);
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
    HGDIOBJ font = GetStockObject(SYSTEM_FONT);
    // Known objects are selected first, and the snapshot is taken after them, so the checks below
    // have exact handles to compare with.
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    SelectObject(dc, font);
    const DcState before = stateOf(dc);
    PlayMetaFile(dc, metafile);
    fuzzCheck(sameState(stateOf(dc), before), "playing leaves the DC's mapping and colours");
    // SelectObject returns the object it replaces, so selecting another stock pen reveals which
    // pen playback left selected.
    fuzzCheck(SelectObject(dc, GetStockObject(NULL_PEN)) == pen, "playing leaves the DC's pen");
    fuzzCheck(SelectObject(dc, GetStockObject(NULL_BRUSH)) == brush, "playing leaves the DC's brush");
    fuzzCheck(SelectObject(dc, GetStockObject(ANSI_VAR_FONT)) == font, "playing leaves the DC's font");
    // Restoring the first bitmap also releases ours from the DC, which must happen before
    // DeleteObject, as a selected bitmap cannot be deleted.
    fuzzCheck(SelectObject(dc, originalBitmap) == bitmap, "playing leaves the DC's bitmap");
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteMetaFile(metafile);
  }
  ledger.expectUnchanged("metafile playback");
  return 0;
}
