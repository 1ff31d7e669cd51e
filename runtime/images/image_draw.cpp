// Drawing images: bitmaps stretched with their palette, metafiles played
// into the display rectangle, and bitmaps with one transparent colour, by
// the device's transparent mode or through masks.
#include "runtime/images/image_object.h"

#include "platform/user/paint/paint.h"

namespace {

bool isMetafileDc(HDC hdc) { return GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE; }

// Maps the metafile's own box onto the display rectangle: the window takes the box's units, the
// viewport the device's pixels. With a box from 0 to 2880 shown 192 wide, logical 1440 lands at x
// + 96.
void playMetafile(const ImageObject* image, HDC hdc, int x, int y) {
  const MetafileRecord& record = *image->metafile;
  const PlaceableHeader& box = record.placeable;
  // Played records may change the mapping, colours and selected objects, so the whole DC state is
  // kept here and restored after playing.
  int saved = SaveDC(hdc);
  // Must come before the extents, which the fixed mapping modes ignore.
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowOrg(hdc, box.left, box.top);
  SetWindowExt(hdc, box.right - box.left, box.bottom - box.top);
  SetViewportOrg(hdc, x, y);
  SetViewportExt(hdc, image->displayWidth, image->displayHeight);
  PlayMetaFile(hdc, record.metafile);
  RestoreDC(hdc, saved);
}

// Transparent mode for the blit when the image asks and the device can.
struct TransparentMode {
  // When the mode applies, the old mode and colour are kept for the destructor. The device then
  // skips source pixels equal to the DC's background colour, which is why the image's own
  // background goes there.
  TransparentMode(const ImageObject* image, HDC hdc) : hdc(hdc) {
    on = (image->style & SH_IMAGE_TRANSPARENT) && (GetDeviceCaps(hdc, CAPS1) & C1_TRANSPARENT);
    if (!on) return;
    mode = SetBkMode(hdc, NEWTRANSPARENT);
    color = SetBkColor(hdc, image->background);
  }
  ~TransparentMode() {
    if (!on) return;
    SetBkMode(hdc, mode);
    SetBkColor(hdc, color);
  }
  // A copy would restore the DC a second time, so copying is barred.
  TransparentMode(const TransparentMode&) = delete;
  TransparentMode& operator=(const TransparentMode&) = delete;

  HDC hdc;
  bool on = false;
  int mode = 0;
  COLORREF color = 0;
};

}  // namespace

// A result of 0 leaves nothing to put back, so callers test it before reselecting. They do
// reselect, because shImageFree deletes this palette and it must not still be in a DC.
HPALETTE shSelectImagePalette(ImageObject* image, HDC hdc) {
  if (!image || !image->palette) return 0;
  HPALETTE previous = SelectPalette(hdc, image->palette, TRUE);
  RealizePalette(hdc);
  return previous;
}

int shImageDraw(ImageObject* image, HDC hdc, int x, int y) {
  if (!image || !hdc) return 0;
  // A metafile answers 0 even when it was played, so 0 alone does not mean that nothing was drawn.
  if (image->kind == SH_IMAGE_KIND_METAFILE) {
    if (image->metafile) playMetafile(image, hdc, x, y);
    return 0;
  }
  if (!image->bitmap) return 0;
  HPALETTE previous = shSelectImagePalette(image, hdc);
  {
    // The inner block ends the transparent mode before the old palette returns.
    TransparentMode transparent(image, hdc);
    shStretchBitmap(hdc, image->bitmap, x, y, image->displayWidth, image->displayHeight);
  }
  if (previous) SelectPalette(hdc, previous, TRUE);
  return 1;
}

int shImageDrawMasked(ImageObject* image, HDC hdc, int x, int y) {
  if (!image || !hdc || image->kind == SH_IMAGE_KIND_METAFILE || !(image->style & SH_IMAGE_TRANSPARENT))
    return shImageDraw(image, hdc, x, y);
  BITMAP shape{};
  if (!image->bitmap || GetObject(image->bitmap, sizeof shape, &shape) == 0) return 0;
  // The masks cover the bitmap as it is, so it must have the display size.
  HBITMAP scaled = 0;
  if (shape.bmWidth != image->displayWidth || shape.bmHeight != image->displayHeight) {
    // A 100 × 50 bitmap shown at 200 × 100 gets a temporary copy of that size. The stretch repeats
    // or drops pixels without mixing them, so background pixels keep their exact colour and still
    // match the mask.
    scaled = shScaleBitmap(hdc, image->bitmap, image->displayWidth, image->displayHeight);
    if (!scaled) return 0;
  }
  HPALETTE previous = shSelectImagePalette(image, hdc);
  OSDRAWTRANSPARENTBITMAP(hdc, scaled ? scaled : image->bitmap, x, y, image->background);
  if (previous) SelectPalette(hdc, previous, TRUE);
  if (scaled) DeleteObject(scaled);
  return 1;
}

int shImageDrawDib(ImageObject* image, HDC hdc, int x, int y) {
  if (!image || !hdc) return 0;
  if (!image->dibHeader || !image->dibBits) {
    if (image->kind == SH_IMAGE_KIND_METAFILE && image->metafile) playMetafile(image, hdc, x, y);
    return 0;
  }
  const BITMAPINFOHEADER& header = image->dibHeader->bmiHeader;
  HPALETTE previous = shSelectImagePalette(image, hdc);
  {
    TransparentMode transparent(image, hdc);
    SetStretchBltMode(hdc, COLORONCOLOR);
    // The source rectangle comes from the DIB's header, not the display size: finishLoad scales
    // the bitmap but leaves the kept DIB at its natural size.
    StretchDIBits(hdc, x, y, image->displayWidth, image->displayHeight, 0, 0, header.biWidth, header.biHeight,
                  image->dibBits, image->dibHeader, DIB_RGB_COLORS, SRCCOPY);
  }
  if (previous) SelectPalette(hdc, previous, TRUE);
  return 1;
}

void shStretchBitmap(HDC hdc, HBITMAP bitmap, int x, int y, int width, int height) {
  BITMAP shape{};
  if (!hdc || GetObject(bitmap, sizeof shape, &shape) == 0) return;
  // A metafile DC only records calls and cannot serve as the model for a memory DC, so the screen
  // stands in for it.
  HDC screen = isMetafileDc(hdc) ? GetDC(0) : 0;
  HDC memory = CreateCompatibleDC(screen ? screen : hdc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  int mode = SetStretchBltMode(hdc, COLORONCOLOR);
  StretchBlt(hdc, x, y, width, height, memory, 0, 0, shape.bmWidth, shape.bmHeight, SRCCOPY);
  SetStretchBltMode(hdc, mode);
  // The bitmap leaves the memory DC before that is deleted, since a bitmap can be selected into
  // only one DC at a time.
  SelectObject(memory, previous);
  DeleteDC(memory);
  if (screen) ReleaseDC(0, screen);
}

HBITMAP shScaleBitmap(HDC hdc, HBITMAP bitmap, int width, int height) {
  BITMAP shape{};
  if (GetObject(bitmap, sizeof shape, &shape) == 0 || width <= 0 || height <= 0) return 0;
  // The contents are undefined until the stretch below covers the whole bitmap. The caller owns
  // the result and deletes it.
  HBITMAP scaled = CreateBitmap(width, height, shape.bmPlanes, shape.bmBitsPixel, nullptr);
  if (!scaled) return 0;
  HDC target = CreateCompatibleDC(hdc);
  HGDIOBJ previous = SelectObject(target, scaled);
  shStretchBitmap(target, bitmap, 0, 0, width, height);
  SelectObject(target, previous);
  DeleteDC(target);
  return scaled;
}

// Combines two one-bit masks with the page. Take white as transparent and a red pixel beside a
// white one: the object mask holds 0 for red and 1 for white, the background mask the reverse. The
// page is blackened under red, the picture under white, and OR then gives red beside the untouched
// page.
BOOL OSDRAWTRANSPARENTBITMAP(HDC hdc, HBITMAP bitmap, int x, int y, COLORREF transparent) {
  BITMAP shape{};
  if (!hdc || GetObject(bitmap, sizeof shape, &shape) == 0) return FALSE;
  const int width = shape.bmWidth;
  const int height = shape.bmHeight;
  HDC picture = CreateCompatibleDC(hdc);
  HDC background = CreateCompatibleDC(hdc);
  HDC object = CreateCompatibleDC(hdc);
  HDC work = CreateCompatibleDC(hdc);
  HDC save = CreateCompatibleDC(hdc);
  HGDIOBJ pictureOld = SelectObject(picture, bitmap);
  SetMapMode(picture, GetMapMode(hdc));
  HBITMAP backgroundMask = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP objectMask = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP workBitmap = CreateCompatibleBitmap(hdc, width, height);
  HBITMAP saveBitmap = CreateCompatibleBitmap(hdc, width, height);
  HGDIOBJ backgroundOld = SelectObject(background, backgroundMask);
  HGDIOBJ objectOld = SelectObject(object, objectMask);
  HGDIOBJ workOld = SelectObject(work, workBitmap);
  HGDIOBJ saveOld = SelectObject(save, saveBitmap);

  // The picture DC holds the caller's own bitmap, which is blackened below, so its pixels are
  // saved first and copied back at the end.
  BitBlt(save, 0, 0, width, height, picture, 0, 0, SRCCOPY);
  COLORREF oldBackground = SetBkColor(picture, transparent);
  BitBlt(object, 0, 0, width, height, picture, 0, 0, SRCCOPY);  // transparent pixels become 1
  // The old background colour must return before the mask is applied to the picture: a mask bit of
  // 1 is expanded to that colour, and only white leaves a pixel unchanged under AND.
  SetBkColor(picture, oldBackground);
  BitBlt(background, 0, 0, width, height, object, 0, 0, NOTSRCCOPY);
  BitBlt(work, 0, 0, width, height, hdc, x, y, SRCCOPY);
  BitBlt(work, 0, 0, width, height, object, 0, 0, SRCAND);
  BitBlt(picture, 0, 0, width, height, background, 0, 0, SRCAND);
  BitBlt(work, 0, 0, width, height, picture, 0, 0, SRCPAINT);
  // The target is written once, with finished pixels, so no half-masked stage shows.
  BitBlt(hdc, x, y, width, height, work, 0, 0, SRCCOPY);
  BitBlt(picture, 0, 0, width, height, save, 0, 0, SRCCOPY);

  SelectObject(picture, pictureOld);
  SelectObject(background, backgroundOld);
  SelectObject(object, objectOld);
  SelectObject(work, workOld);
  SelectObject(save, saveOld);
  DeleteDC(picture);
  DeleteDC(background);
  DeleteDC(object);
  DeleteDC(work);
  DeleteDC(save);
  DeleteObject(backgroundMask);
  DeleteObject(objectMask);
  DeleteObject(workBitmap);
  DeleteObject(saveBitmap);
  return TRUE;
}
