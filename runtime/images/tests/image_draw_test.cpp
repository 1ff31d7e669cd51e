// Drawing with one transparent colour, the transparent style on devices
// with and without transparent mode, and check-box cells.
#include "runtime/images/image_object.h"

#include "platform/gdi/printer.h"
#include "platform/user/paint/stock_bitmaps.h"
#include "runtime/images/check_boxes.h"
#include "runtime/images/tests/image_fixture.h"

namespace {

// Draws a small 24-bit picture onto a canvas of a known colour and compares pixels, so that a
// target pixel left alone can be told from one that was painted. loadRgb gives the image tests
// their object with a chosen style and background colour; each test frees it again, since the base
// fixture counts leaks at the end. The last test draws no image object and looks at check-box
// cells and stock bitmaps instead.
class ImageDrawTest : public ImageTest {
 protected:
  ImageObject* loadRgb(uint32_t style, COLORREF background) {
    ImageRequest request{};
    request.heap = heap;
    request.dc = canvas;
    const std::string path = imageFixture("rgb24.bmp");
    request.name = path.c_str();
    // Natural size is added to whatever style is asked for, so display and file size agree until a
    // test changes them.
    request.style = style | SH_IMAGE_NATURAL_SIZE;
    request.background = background;
    return shImageLoadFile(&request);
  }
};

TEST_F(ImageDrawTest, TransparentPixelsKeepTheTarget) {
  ImageObject* image = loadRgb(0, 0);
  ASSERT_NE(image, nullptr);
  int width = 0, height = 0;
  std::vector<COLORREF> source = ppmPixels("four_by_three.ppm", width, height);
  paintCanvas(RGB(10, 20, 30));
  EXPECT_TRUE(OSDRAWTRANSPARENTBITMAP(canvas, image->bitmap, 3, 4, RGB(255, 255, 255)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF pixel = source[static_cast<std::size_t>(y * width + x)];
      COLORREF expected = pixel == RGB(255, 255, 255) ? RGB(10, 20, 30) : pixel;
      EXPECT_EQ(GetPixel(canvas, 3 + x, 4 + y), expected) << x << "," << y;
    }
  // The caller's bitmap is given back as it was.
  paintCanvas(RGB(10, 20, 30));
  // Pixel (3, 0) of the picture is white, the colour just left out. A plain draw must show it, or
  // the transparent draw has altered the bitmap.
  shImageDraw(image, canvas, 0, 0);
  EXPECT_EQ(GetPixel(canvas, 3, 0), RGB(255, 255, 255));
  EXPECT_FALSE(OSDRAWTRANSPARENTBITMAP(canvas, 0, 0, 0, 0));
  shImageFree(image);
}

TEST_F(ImageDrawTest, TheTransparentStyleNeedsADeviceThatCanDoIt) {
  // Red is the background here. The picture begins with a red pixel and then a green one, so only
  // the first can vanish.
  ImageObject* image = loadRgb(SH_IMAGE_TRANSPARENT, RGB(255, 0, 0));
  ASSERT_NE(image, nullptr);
  paintCanvas(RGB(10, 20, 30));
  shImageDraw(image, canvas, 0, 0);
  const bool canBeTransparent = (GetDeviceCaps(canvas, CAPS1) & C1_TRANSPARENT) != 0;
  // Without the capability the red pixel is drawn like the rest.
  EXPECT_EQ(GetPixel(canvas, 0, 0), canBeTransparent ? RGB(10, 20, 30) : RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetBkMode(canvas), OPAQUE) << "the mode is restored";
  shImageFree(image);
}

// Masked drawing needs no transparent mode: the image's background colour
// keeps the target, a bitmap kept at another size than the display size is
// drawn at the display size, and without the transparent style it draws as
// the plain draw does.
TEST_F(ImageDrawTest, MaskedDrawingLeavesTheBackgroundColourOutAtTheDisplaySize) {
  int width = 0, height = 0;
  std::vector<COLORREF> source = ppmPixels("four_by_three.ppm", width, height);
  ImageObject* image = loadRgb(SH_IMAGE_TRANSPARENT, RGB(255, 255, 255));
  ASSERT_NE(image, nullptr);
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    // Only the display size changes; the bitmap keeps the size it was loaded with, so scale 2
    // makes the draw stretch it.
    image->displayWidth = static_cast<uint16_t>(width * scale);
    image->displayHeight = static_cast<uint16_t>(height * scale);
    paintCanvas(RGB(10, 20, 30));
    EXPECT_EQ(shImageDrawMasked(image, canvas, 5, 7), 1);
    EXPECT_EQ(GetBkMode(canvas), OPAQUE);
    for (int y = 0; y < height * scale; ++y)
      for (int x = 0; x < width * scale; ++x) {
        // Whole-number division finds the source pixel: at scale 2, target (7, 5) comes from (3,
        // 2).
        COLORREF pixel = source[static_cast<std::size_t>((y / scale) * width + x / scale)];
        COLORREF expected = pixel == RGB(255, 255, 255) ? RGB(10, 20, 30) : pixel;
        EXPECT_EQ(GetPixel(canvas, 5 + x, 7 + y), expected) << x << "," << y;
      }
    EXPECT_EQ(GetPixel(canvas, 5 + width * scale, 7), RGB(10, 20, 30)) << "nothing past the picture";
  }
  // The display size is still doubled from the loop's last turn, so canvas pixel (6, 0) shows the
  // white source pixel (3, 0).
  image->style &= ~SH_IMAGE_TRANSPARENT;
  paintCanvas(RGB(10, 20, 30));
  EXPECT_EQ(shImageDrawMasked(image, canvas, 0, 0), 1);
  EXPECT_EQ(GetPixel(canvas, 6, 0), RGB(255, 255, 255)) << "opaque without the style";
  shImageFree(image);
  // A null image draws nothing and returns 0.
  EXPECT_EQ(shImageDrawMasked(nullptr, canvas, 0, 0), 0);
}

TEST_F(ImageDrawTest, CheckBoxCellsSitOnTheirBackground) {
  int width = 0, height = 0;
  shCheckBitmapSize(&width, &height);
  EXPECT_EQ(width, 13);
  EXPECT_EQ(height, 13);
  // Frame and mark must be there for both values of the last argument.
  for (BOOL own : {FALSE, TRUE}) {
    HBITMAP cell = shCheckBitmapCell(1, 0, RGB(0, 128, 0), own);
    ASSERT_NE(cell, 0);
    HDC memory = CreateCompatibleDC(0);
    HGDIOBJ previous = SelectObject(memory, cell);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0)) << "frame";
    // In the 13 × 13 set picture, row 6 has the mark at column 6 and plain background at column 2.
    EXPECT_NE(GetPixel(memory, 6, 6), GetPixel(memory, 2, 6)) << "the mark of a set box";
    // The cell is taken out of the DC before it is deleted, because GDI does not delete a bitmap
    // that is still selected.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(cell);
  }
  HBITMAP combo = LoadBitmap(0, OBM_COMBO);
  EXPECT_NE(combo, 0);
  DeleteObject(combo);
  // 1 is not the id of a stock bitmap, so the load gives 0.
  EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(1)), 0);
}

}  // namespace
