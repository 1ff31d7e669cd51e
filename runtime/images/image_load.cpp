// Loading images: the name decides what is tried, the bytes decide what
// loads; the bitmap is made on the request's device with the DIB's palette.
#include "runtime/images/image_object.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/mul_div.h"
#include "platform/user/paint/paint.h"
#include "runtime/images/image_readers.h"
#include "runtime/images/library_entries.h"

namespace {

// Longer names are cut to this many characters, which also bounds the read of an unterminated
// name.
constexpr std::size_t kLongestName = 259;

enum class NameKind { Bitmap, Metafile, Unknown };

void* poolCopy(PoolHeap* heap, uint32_t tag, const std::vector<uint8_t>& bytes) {
  void* copy = shPoolAlloc(heap, static_cast<uint32_t>(bytes.size()), tag);
  if (copy) std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

// Zeroing the object lets shImageFree run after a failure at any later stage, since it skips null
// handles and pointers. It also makes the kind a bitmap until a metafile loads.
ImageObject* newImage(const ImageRequest* request) {
  auto* image = static_cast<ImageObject*>(shPoolAlloc(request->heap, sizeof(ImageObject), request->tag));
  if (!image) return nullptr;
  std::memset(image, 0, sizeof *image);
  image->heap = request->heap;
  image->tag = request->tag;
  image->style = request->style;
  image->background = request->background;
  image->displayWidth = request->displayWidth;
  image->displayHeight = request->displayHeight;
  image->reserved[0] = request->reserved[0];
  image->reserved[1] = request->reserved[1];
  return image;
}

// Deletes what a failed load made, so that the next source starts afresh.
void dropContents(ImageObject* image) {
  if (image->bitmap) DeleteObject(image->bitmap);
  if (image->palette) DeleteObject(image->palette);
  if (image->dibBits) shPoolFree(image->heap, image->dibBits);
  if (image->dibHeader) shPoolFree(image->heap, image->dibHeader);
  image->bitmap = 0;
  image->palette = 0;
  image->dibBits = nullptr;
  image->dibHeader = nullptr;
}

// The bitmap of `dib` made on the request's DC (the screen for a metafile
// DC), its palette and, unless dropped, the DIB kept in the image.
bool makeBitmap(ImageObject* image, const ImageRequest* request, const DibImage& dib) {
  HDC screen = 0;
  HDC dc = request->dc;
  // A metafile DC cannot make a device bitmap, and a request may carry no DC at all; the screen
  // serves in both cases.
  if (!dc || GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE) dc = screen = GetDC(0);
  image->palette = shDibPalette(dib);
  // The palette has to be selected and realised before CreateDIBitmap, which turns the DIB's
  // colours into device colours through the DC's current palette.
  HPALETTE previous = image->palette ? SelectPalette(dc, image->palette, FALSE) : 0;
  if (image->palette) RealizePalette(dc);
  image->bitmap = CreateDIBitmap(dc, &dib.header(), CBM_INIT, dib.bits.data(), dib.bitmapInfo(), DIB_RGB_COLORS);
  // Done before the failure branch below, because a palette still selected in a DC must not be
  // deleted.
  if (previous) SelectPalette(dc, previous, FALSE);
  if (screen) ReleaseDC(0, screen);
  if (!image->bitmap) {
    if (image->palette) DeleteObject(image->palette);
    image->palette = 0;
    return false;
  }
  image->naturalWidth = static_cast<uint32_t>(dib.header().biWidth);
  image->naturalHeight = static_cast<uint32_t>(dib.header().biHeight);
  if (image->style & SH_IMAGE_DROP_DIB) return true;
  image->dibHeader = static_cast<BITMAPINFO*>(poolCopy(image->heap, image->tag, dib.info));
  image->dibBits = poolCopy(image->heap, image->tag, dib.bits);
  if (image->dibHeader && image->dibBits) return true;
  // One of the two copies may have succeeded; this frees it along with the bitmap and palette, so
  // the image is empty for the next source.
  dropContents(image);
  return false;
}

bool loadBmp(ImageObject* image, const ImageRequest* request, const std::vector<uint8_t>& bytes) {
  DibImage dib;
  return shReadBmp(bytes.data(), bytes.size(), dib) && makeBitmap(image, request, dib);
}

// The image is touched only after every step has succeeded, so a failure leaves it ready for
// loadBmp.
bool loadMetafile(ImageObject* image, const ImageRequest* request, const std::vector<uint8_t>& bytes) {
  MetafileRecord record;
  std::vector<uint8_t> body;
  if (!shReadPlaceableMetafile(bytes.data(), bytes.size(), record, body)) return false;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(body.size()));
  if (!block) return false;
  std::memcpy(GlobalLock(block), body.data(), body.size());
  GlobalUnlock(block);
  record.metafile = SetMetaFileBits(block);
  if (!record.metafile) return false;
  // Sizes the box in device pixels: a box 2880 units wide at 1440 units per inch is 2 inches, or
  // 192 pixels at 96 per inch. The reader has refused zero units per inch, so the division holds.
  // The absolute value allows for a box whose right lies left of its left.
  if (record.header.type == 1 || record.header.type == 2) {
    HDC screen = request->dc ? 0 : GetDC(0);
    HDC dc = request->dc ? request->dc : screen;
    const PlaceableHeader& box = record.placeable;
    record.deviceWidth = static_cast<uint16_t>(
        MulDiv(std::abs(box.right - box.left), GetDeviceCaps(dc, LOGPIXELSX), box.unitsPerInch));
    record.deviceHeight = static_cast<uint16_t>(
        MulDiv(std::abs(box.bottom - box.top), GetDeviceCaps(dc, LOGPIXELSY), box.unitsPerInch));
    if (screen) ReleaseDC(0, screen);
  }
  image->metafile = static_cast<MetafileRecord*>(shPoolAlloc(image->heap, sizeof(MetafileRecord), image->tag));
  if (!image->metafile) {
    // The handle is still held only by the local record here, so shImageFree could not reach it.
    DeleteMetaFile(record.metafile);
    return false;
  }
  *image->metafile = record;
  image->kind = SH_IMAGE_KIND_METAFILE;
  image->style |= SH_IMAGE_METAFILE;
  image->naturalWidth = record.deviceWidth;
  image->naturalHeight = record.deviceHeight;
  return true;
}

// The display size fixed after a load: the natural size when asked, else a
// bitmap scaled to the display size.
bool finishLoad(ImageObject* image) {
  if (image->style & SH_IMAGE_NATURAL_SIZE) {
    // The narrowing loses nothing: a bitmap side is at most 16384 and a metafile's size was
    // already held in 16 bits.
    image->displayWidth = static_cast<uint16_t>(image->naturalWidth);
    image->displayHeight = static_cast<uint16_t>(image->naturalHeight);
    return true;
  }
  // A zero display size has nothing to scale to: the natural size stays.
  if (image->kind != SH_IMAGE_KIND_BITMAP || image->displayWidth == 0 || image->displayHeight == 0) return true;
  HDC screen = GetDC(0);
  HBITMAP scaled = shScaleBitmap(screen, image->bitmap, image->displayWidth, image->displayHeight);
  ReleaseDC(0, screen);
  // The unscaled bitmap is still in the image at this point, and the caller's shImageFree deletes
  // it.
  if (!scaled) return false;
  // The old bitmap goes only once its replacement exists. The natural size and the kept DIB still
  // describe the picture as loaded.
  DeleteObject(image->bitmap);
  image->bitmap = scaled;
  return true;
}

// Only the text after the last dot counts, in either case: "a.bmp.WMF" is a metafile. A bitmap and
// an unknown name are treated alike by shImageLoadFile.
NameKind kindOfName(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return NameKind::Unknown;
  const char* extension = name.c_str() + dot + 1;
  if (strcasecmp(extension, "bmp") == 0 || strcasecmp(extension, "rle") == 0) return NameKind::Bitmap;
  if (strcasecmp(extension, "wmf") == 0) return NameKind::Metafile;
  return NameKind::Unknown;
}

}  // namespace

ImageObject* shImageLoadFile(const ImageRequest* request) {
  if (!request || !request->heap || !request->name) return nullptr;
  // Blanks are trimmed after the cut, so a name padded with trailing blanks still works, and one
  // made only of blanks ends up empty and is refused.
  std::string name(request->name, strnlen(request->name, kLongestName));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty() || name[0] == ' ') return nullptr;
  ImageObject* image = newImage(request);
  if (!image) return nullptr;
  std::vector<uint8_t> bytes;
  const char* const* libraries = request->libraries;
  bool loaded = false;
  if (kindOfName(name) == NameKind::Metafile) {
    // A library entry that is found but does not parse falls through to the file of the same name.
    // A BMP stored as "logo.wmf" therefore fails here from both sources and is then read again as
    // a bitmap from each.
    loaded = (shReadLibraryEntry(request->libraryOwner, libraries, name.c_str(), bytes) &&
              loadMetafile(image, request, bytes)) ||
             (shReadWholeFile(name.c_str(), bytes) && loadMetafile(image, request, bytes));
  }
  if (!loaded) {
    loaded = (shReadLibraryEntry(request->libraryOwner, libraries, name.c_str(), bytes) &&
              loadBmp(image, request, bytes)) ||
             (shReadWholeFile(name.c_str(), bytes) && loadBmp(image, request, bytes));
  }
  if (!loaded || !finishLoad(image)) {
    // Frees whatever was made so far, including a loaded bitmap whose scaling failed.
    shImageFree(image);
    return nullptr;
  }
  return image;
}

ImageObject* shImageLoadBlob(const ImageRequest* request, const void* data, uint32_t length) {
  if (!request || !request->heap || !data) return nullptr;
  ImageObject* image = newImage(request);
  if (!image) return nullptr;
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
  // The order does not affect the outcome: a metafile starts with the bytes D7 CD and a BMP with
  // 42 4D, so no data passes both readers. Empty data is too short for either.
  bool loaded = loadMetafile(image, request, bytes) || loadBmp(image, request, bytes);
  if (!loaded || !finishLoad(image)) {
    shImageFree(image);
    return nullptr;
  }
  return image;
}

// The object goes last, because its heap pointer is needed to free everything else. The metafile
// handle likewise goes before the record that holds it.
bool shImageFree(ImageObject* image) {
  if (!image) return false;
  if (image->metafile) {
    if (image->metafile->metafile) DeleteMetaFile(image->metafile->metafile);
    shPoolFree(image->heap, image->metafile);
  }
  dropContents(image);
  shPoolFree(image->heap, image);
  return true;
}
