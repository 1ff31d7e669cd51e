// Freeing and copying the data that travel in storage media.
#include "platform/ole/storage_medium.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

// Deletes the metafile of a METAFILEPICT block, then frees the block.
void freeMetafilePicture(HGLOBAL block) {
  // The metafile handle is stored inside the block, so it must be read and deleted before the
  // block is freed. If the block cannot be locked, it is still freed.
  if (const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(block))) {
    DeleteMetaFile(picture->hMF);
    GlobalUnlock(block);
  }
  GlobalFree(block);
}

// Copies GlobalSize bytes, which may exceed what was first asked for, since the allocator can
// round up. An empty block gives an empty copy; a block with a size that cannot be locked gives 0.
HGLOBAL copyGlobal(HGLOBAL source, UINT flags) {
  const DWORD size = GlobalSize(source);
  const void* from = GlobalLock(source);
  if (from == nullptr && size > 0) return 0;
  // Zero stands for GMEM_MOVEABLE, and as GMEM_FIXED is itself zero, a fixed block cannot be
  // requested through `flags`.
  const HGLOBAL copy = GlobalAlloc(flags == 0 ? GMEM_MOVEABLE : flags, size);
  if (copy != 0 && size > 0) {
    std::memcpy(GlobalLock(copy), from, size);
    GlobalUnlock(copy);
  }
  if (from != nullptr) GlobalUnlock(source);
  return copy;
}

// A byte copy would leave two blocks naming one metafile, and releasing both would delete it
// twice. The metafile is therefore copied too, and the new block holds the new handle.
HGLOBAL copyMetafilePicture(HGLOBAL source, UINT flags) {
  const auto* from = static_cast<const METAFILEPICT*>(GlobalLock(source));
  if (from == nullptr) return 0;
  METAFILEPICT picture = *from;
  GlobalUnlock(source);
  // A null file name makes the copy a metafile in memory.
  picture.hMF = CopyMetaFile(picture.hMF, nullptr);
  if (picture.hMF == 0) return 0;
  const HGLOBAL copy = GlobalAlloc(flags == 0 ? GMEM_MOVEABLE : flags, sizeof picture);
  if (copy == 0) {
    // No block took over the new metafile, so it would leak if it were not deleted here.
    DeleteMetaFile(picture.hMF);
    return 0;
  }
  *static_cast<METAFILEPICT*>(GlobalLock(copy)) = picture;
  GlobalUnlock(copy);
  return copy;
}

HBITMAP copyBitmap(HBITMAP source) {
  BITMAP record{};
  // GetObject returns 0 for a handle it cannot describe, and the copy ends before a device context
  // is made.
  if (GetObject(source, sizeof record, &record) == 0) return 0;
  const HDC from = CreateCompatibleDC(0);
  const HDC to = CreateCompatibleDC(0);
  // Same size, planes and depth as the source, with no initial bits; the BitBlt below fills it.
  const HBITMAP copy = CreateBitmap(record.bmWidth, record.bmHeight, record.bmPlanes, record.bmBitsPixel, nullptr);
  if (copy != 0) {
    const HGDIOBJ oldFrom = SelectObject(from, source);
    const HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, record.bmWidth, record.bmHeight, from, 0, 0, SRCCOPY);
    // Both bitmaps must leave their contexts: a bitmap can be selected into only one at a time,
    // and one still selected cannot be deleted by its owner.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr) return;
  // With an owner set, the data belong to it, so the kind is not looked at and the handle is not
  // freed here.
  if (medium->pUnkForRelease != nullptr) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL:
        GlobalFree(medium->hGlobal);
        break;
      case TYMED_MFPICT:
        freeMetafilePicture(medium->hGlobal);
        break;
      case TYMED_GDI:
        DeleteObject(medium->hBitmap);
        break;
      case TYMED_FILE:
        // The file goes first because its name is needed for that and is freed next.
        if (medium->lpszFileName != nullptr) removeFile(medium->lpszFileName);
        taskAllocatorFree(medium->lpszFileName);
        break;
      case TYMED_ISTREAM:
        if (medium->pstm != nullptr) medium->pstm->Release();
        break;
      case TYMED_ISTORAGE:
        if (medium->pstg != nullptr) medium->pstg->Release();
        break;
      default:
        break;
    }
  }
  *medium = STGMEDIUM{};
}

HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT flags) {
  if (source == 0) return 0;
  // The format decides how to copy, as a handle does not tell its kind; `flags` has no meaning for
  // a bitmap.
  if (format == CF_BITMAP) return copyBitmap(source);
  if (format == CF_METAFILEPICT) return copyMetafilePicture(source, flags);
  return copyGlobal(source, flags);
}
