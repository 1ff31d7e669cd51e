// Bitmaps and metafiles load from files, library entries and memory with
// their natural size, kind and palette, and draw the pixels they hold;
// truncated and lying files are refused with nothing left allocated.
#include "runtime/images/image_object.h"

#include <cstring>

#include "platform/kernel/mul_div.h"
#include "platform/user/paint/paint.h"
#include "runtime/images/image_readers.h"
#include "runtime/images/library_entries.h"
#include "runtime/images/tests/image_fixture.h"

namespace {

// Loads pictures by file name, from memory and through a fake library reader, then checks size,
// palette and drawn pixels against the PPM sources. Refusals are tested by changing single fields
// of good fixtures and expecting nullptr. The base fixture compares pool pieces, GDI objects and
// global blocks in TearDown, so each load that succeeds must be freed, and a refused load that
// leaves something behind fails there. Tests that install a reader must put the previous one back,
// as it is shared by the whole process.
class ImageLoadTest : public ImageTest {
 protected:
  ImageObject* load(const std::string& path, uint32_t style = SH_IMAGE_NATURAL_SIZE, uint16_t width = 0,
                    uint16_t height = 0) {
    ImageRequest request{};
    request.heap = heap;
    request.dc = canvas;
    // The request only borrows the name, so `path` has to live until the load returns.
    request.name = path.c_str();
    request.style = style;
    request.displayWidth = width;
    request.displayHeight = height;
    return shImageLoadFile(&request);
  }

  int paletteEntries(const ImageObject* image) {
    WORD entries = 0;
    // For a palette, GetObject writes the number of entries as a WORD. An image with no palette
    // counts as 0.
    return image->palette && GetObject(image->palette, sizeof entries, &entries) ? entries : 0;
  }
};

TEST_F(ImageLoadTest, BitmapsOfEveryDepthDrawTheirPixels) {
  struct Case {
    const char* file;
    const char* source;
    int palette;
    bool monochrome;
  } cases[] = {
      {"rgb24.bmp", "four_by_three.ppm", 256, false},  // the colour cube
      {"pal4.bmp", "four_by_three.ppm", 16, false},
      {"os2.bmp", "four_by_three.ppm", 16, false},     // OS/2 header rewritten, table widened
      {"pal8.bmp", "five_by_four.ppm", 256, false},
      {"rle8.bmp", "five_by_four.ppm", 256, false},    // RLE bits let through
      {"mono1.bmp", "four_by_three.ppm", 2, true},
  };
  // ImageMagick's threshold of the 4 x 3 picture, as `convert mono1.bmp txt:-` shows it.
  const COLORREF B = RGB(0, 0, 0), W = RGB(255, 255, 255);
  const std::vector<COLORREF> mono = {B, W, B, W, B, W, B, W, W, W, B, B};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    int width = 0, height = 0;
    std::vector<COLORREF> expected = c.monochrome ? mono : ppmPixels(c.source, width, height);
    // Called only for its side effect: the monochrome case takes its pixels from `mono` but still
    // needs width and height from the PPM header.
    if (c.monochrome) ppmPixels(c.source, width, height);
    ImageObject* image = load(imageFixture(c.file));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, SH_IMAGE_KIND_BITMAP);
    EXPECT_EQ(image->naturalWidth, static_cast<uint32_t>(width));
    EXPECT_EQ(image->naturalHeight, static_cast<uint32_t>(height));
    EXPECT_EQ(image->displayWidth, width);
    EXPECT_EQ(paletteEntries(image), c.palette);
    ASSERT_NE(image->dibHeader, nullptr);
    // 40 is the size of a BITMAPINFOHEADER, which even the OS/2 file with its 12-byte header must
    // end up with.
    EXPECT_EQ(image->dibHeader->bmiHeader.biSize, 40u);
    paintCanvas(RGB(1, 2, 3));
    EXPECT_EQ(shImageDraw(image, canvas, 10, 20), 1);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        EXPECT_EQ(GetPixel(canvas, 10 + x, 20 + y), expected[static_cast<std::size_t>(y * width + x)])
            << x << "," << y;
    // The pixel just right of the picture shows that the draw stops at its edge.
    EXPECT_EQ(GetPixel(canvas, 10 + width, 20), RGB(1, 2, 3));
    paintCanvas(RGB(1, 2, 3));
    // The second draw uses the kept DIB and not the bitmap, so both copies of the picture are
    // checked.
    EXPECT_EQ(shImageDrawDib(image, canvas, 0, 0), 1);
    EXPECT_EQ(GetPixel(canvas, 0, 0), expected[0]);
    EXPECT_TRUE(shImageFree(image));
  }
}

TEST_F(ImageLoadTest, DisplaySizeScalesAndTheDibCanBeDropped) {
  // Natural size is not asked for, so the 8 × 6 given here applies and the 4 × 3 picture is
  // doubled.
  ImageObject* image = load(imageFixture("rgb24.bmp"), SH_IMAGE_DROP_DIB, 8, 6);
  ASSERT_NE(image, nullptr);
  BITMAP shape{};
  GetObject(image->bitmap, sizeof shape, &shape);
  // The bitmap itself has the display size, so the scaling was done while loading.
  EXPECT_EQ(shape.bmWidth, 8);
  EXPECT_EQ(shape.bmHeight, 6);
  EXPECT_EQ(image->dibBits, nullptr);
  paintCanvas(RGB(0, 0, 0));
  shImageDraw(image, canvas, 0, 0);
  EXPECT_EQ(GetPixel(canvas, 1, 1), RGB(255, 0, 0));  // pixel (0, 0) doubled
  EXPECT_EQ(GetPixel(canvas, 7, 5), RGB(255, 0, 0));  // pixel (3, 2)
  // With its bits dropped the image can still be drawn from its bitmap, but the DIB draw reports
  // 0.
  EXPECT_EQ(shImageDrawDib(image, canvas, 0, 0), 0);  // no DIB kept
  shImageFree(image);
}

TEST_F(ImageLoadTest, TheSignatureDecidesNotTheName) {
  // BMP bytes under a .gif name still load, since the first bytes of the file decide the reader.
  std::string gif = scratchCopy("logo.gif", fixtureBytes("rgb24.bmp"));
  ImageObject* image = load(gif);
  ASSERT_NE(image, nullptr);
  shImageFree(image);
  EXPECT_EQ(load(scratchCopy("chart.wmf", fixtureBytes("plain.wmf"))), nullptr);  // not placeable
  EXPECT_EQ(load(""), nullptr);
  EXPECT_EQ(load(" rgb24.bmp"), nullptr);
  image = load(imageFixture("rgb24.bmp") + "   ");  // trailing blanks removed
  ASSERT_NE(image, nullptr);
  shImageFree(image);
}

TEST_F(ImageLoadTest, FilesOutsideTheAllowedFoldersAreNotOpened) {
  // SetUp had allowed the fixtures folder. Clearing the list must stop both the image loader and
  // the plain blob loader.
  untrustedClearDirectories();
  EXPECT_EQ(load(imageFixture("rgb24.bmp")), nullptr);
  EXPECT_EQ(shLoadFileBlob(heap, 0, imageFixture("rgb24.bmp").c_str(), 0), nullptr);
}

TEST_F(ImageLoadTest, PlaceableMetafileLoadsAndPlaysIntoTheDisplayRectangle) {
  ImageObject* image = load(imageFixture("chart.wmf"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->kind, SH_IMAGE_KIND_METAFILE);
  EXPECT_TRUE(image->style & SH_IMAGE_METAFILE);
  // The picture is 1000 × 500 units at 1000 units an inch, so its size in pixels follows the
  // canvas resolution: at 96 pixels an inch it would be 96 × 48.
  const int across = MulDiv(1000, GetDeviceCaps(canvas, LOGPIXELSX), 1000);
  const int down = MulDiv(500, GetDeviceCaps(canvas, LOGPIXELSY), 1000);
  EXPECT_EQ(image->naturalWidth, static_cast<uint32_t>(across));
  EXPECT_EQ(image->naturalHeight, static_cast<uint32_t>(down));
  // Display size can be changed after loading, because a metafile is played into its rectangle at
  // each draw.
  image->displayWidth = 20;
  image->displayHeight = 10;
  paintCanvas(RGB(255, 255, 255));
  // A metafile draw returns 0 here, where the bitmap draws above return 1. The rectangle covers x
  // 5 to 24 and y 5 to 14, so (14, 9) is inside, (30, 9) is to its right and (14, 20) below it.
  EXPECT_EQ(shImageDraw(image, canvas, 5, 5), 0);
  EXPECT_EQ(GetPixel(canvas, 14, 9), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas, 30, 9), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas, 14, 20), RGB(255, 255, 255));
  shImageFree(image);
}

TEST_F(ImageLoadTest, MemoryBlocksLoadLikeFiles) {
  // No DC and no name are set: loading from memory has to work without either.
  ImageRequest request{};
  request.heap = heap;
  request.style = SH_IMAGE_NATURAL_SIZE;
  for (const char* file : {"pal4.bmp", "chart.wmf"}) {
    std::vector<uint8_t> bytes = fixtureBytes(file);
    ImageObject* image = shImageLoadBlob(&request, bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(image, nullptr) << file;
    shImageFree(image);
    // Only the stated size shrinks by one byte while the buffer stays whole, so the refusal must
    // come from checking the size.
    EXPECT_EQ(shImageLoadBlob(&request, bytes.data(), static_cast<uint32_t>(bytes.size() - 1)), nullptr) << file;
  }
}

// Sets a 16- or 32-bit little-endian field of a copy.
std::vector<uint8_t> altered(std::vector<uint8_t> bytes, std::size_t at, uint32_t value, int width = 4) {
  // Low byte first, and only `width` bytes are touched: 0x4D43 with width 2 writes 43 4D over the
  // signature 42 4D.
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

TEST_F(ImageLoadTest, TruncatedAndLyingFilesAreRefused) {
  const std::vector<uint8_t> rgb = fixtureBytes("rgb24.bmp");
  const std::vector<uint8_t> pal = fixtureBytes("pal4.bmp");
  const std::vector<uint8_t> os2 = fixtureBytes("os2.bmp");
  const std::vector<uint8_t> wmf = fixtureBytes("chart.wmf");
  // Offsets follow the file formats. In a BMP the file header takes 14 bytes, so the info header's
  // width is at 18, height at 22, depth at 28, compression at 30 and colours used at 46. A
  // placeable metafile has a 22-byte header with units per inch at 14; the size field 6 bytes into
  // the body counts 16-bit words, so 4 means 8 bytes, less than the 18-byte header. Offset 14 + 40
  // + 8 leaves room for two colours of four bytes each.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* name;
  } cases[] = {
      {"bits cut short", std::vector<uint8_t>(rgb.begin(), rgb.end() - 1), "a.bmp"},
      {"only the file header", std::vector<uint8_t>(rgb.begin(), rgb.begin() + 14), "a.bmp"},
      {"no BM", altered(rgb, 0, 0x4D43, 2), "a.bmp"},
      {"bits offset past the end", altered(rgb, 10, 5000), "a.bmp"},
      {"bits offset inside the file header", altered(rgb, 10, 8), "a.bmp"},
      {"header longer than the space before the bits", altered(pal, 10, 14 + 30), "a.bmp"},
      {"colour table past the bits offset", altered(pal, 10, 14 + 40 + 8), "a.bmp"},
      {"more colours used than 4 bits have", altered(pal, 46, 300), "a.bmp"},
      {"unknown header size", altered(rgb, 14, 64), "a.bmp"},
      {"zero width", altered(rgb, 18, 0), "a.bmp"},
      {"huge width", altered(rgb, 18, 0x40000000), "a.bmp"},
      {"negative height", altered(rgb, 22, 0xFFFFFFFD), "a.bmp"},
      {"depth 7", altered(rgb, 28, 7, 2), "a.bmp"},
      {"RLE8 on a 24-bit picture", altered(rgb, 30, BI_RLE8), "a.bmp"},
      {"OS/2 bits cut short", std::vector<uint8_t>(os2.begin(), os2.end() - 2), "a.bmp"},
      {"OS/2 colour table past the bits", altered(os2, 10, 14 + 12 + 20), "a.bmp"},
      {"metafile with no units per inch", altered(wmf, 14, 0, 2), "a.wmf"},
      {"metafile body longer than the file", altered(wmf, 22 + 6, 5000), "a.wmf"},
      {"metafile body shorter than its header", altered(wmf, 22 + 6, 4), "a.wmf"},
      {"metafile cut inside its header", std::vector<uint8_t>(wmf.begin(), wmf.begin() + 30), "a.wmf"},
  };
  for (const Case& c : cases) {
    std::string path = scratchCopy(c.name, c.bytes);
    EXPECT_EQ(load(path), nullptr) << c.what;
  }
}

TEST_F(ImageLoadTest, AFileSizeFieldOfZeroReadsTheComputedSize) {
  // Bytes 2 to 5 hold the file size. A zero there must not count as damage; the size of the bits
  // is worked out from the picture's shape instead.
  ImageObject* image = load(scratchCopy("zero.bmp", altered(fixtureBytes("pal4.bmp"), 2, 0)));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->dibHeader->bmiHeader.biSizeImage, 4u * 3);  // 4 pixels of 4 bits: one DWORD a row
  shImageFree(image);
}

// Library entries by library and entry name, for the entry reader.
struct FakeLibraries {
  // Has one entry, logo.bmp in second.lib, so a search must go on past first.lib to find it.
  static bool read(void* owner, const char* library, const char* entry, std::vector<uint8_t>& bytes) {
    // The prefix records whether an owner was passed, and the order of the list shows the order of
    // the search.
    calls.push_back(std::string(owner ? "owner:" : "") + library);
    if (std::string(library) == "second.lib" && std::string(entry) == "logo.bmp") {
      bytes = fixtureBytes("pal4.bmp");
      return true;
    }
    return false;
  }
  // Static, so it keeps its contents between uses and is cleared before a test counts on it.
  static inline std::vector<std::string> calls;
};

TEST_F(ImageLoadTest, EveryLibraryIsLookedInWithAnOwnerToo) {
  ShLibraryEntryReader previous = shSetLibraryEntryReader(FakeLibraries::read);
  const char* libraries[] = {"first.lib", "second.lib", nullptr};
  // Only the address matters, as an owner that is not null; the fake reader never looks behind it.
  int owner = 0;
  ImageRequest request{};
  request.heap = heap;
  request.name = "logo.bmp";
  request.libraries = libraries;
  request.libraryOwner = &owner;
  request.style = SH_IMAGE_NATURAL_SIZE;
  FakeLibraries::calls.clear();
  ImageObject* image = shImageLoadFile(&request);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->naturalWidth, 4u);
  // With an owner the policy is not asked, so both libraries reach the reader, in list order.
  EXPECT_EQ(FakeLibraries::calls, (std::vector<std::string>{"owner:first.lib", "owner:second.lib"}));
  shImageFree(image);
  // shLoadLibraryBlob passes no owner. The bare library names lie in no allowed folder yet, so
  // both are skipped.
  void* blob = shLoadLibraryBlob(heap, 0, "logo.bmp", libraries, SH_BLOB_WITH_SPARE);
  // Put back before the assertion, because a failing ASSERT leaves the test at once and the fake
  // would stay installed.
  shSetLibraryEntryReader(previous);
  ASSERT_EQ(blob, nullptr) << "libraries opened by name obey the content policy";
  // Allowing the current folder lets the relative library names through. The files need not exist,
  // since the fake reader opens none.
  untrustedAllowDirectory(".");
  shSetLibraryEntryReader(FakeLibraries::read);
  blob = shLoadLibraryBlob(heap, 0, "logo.bmp", libraries, SH_BLOB_WITH_SPARE);
  shSetLibraryEntryReader(previous);
  ASSERT_NE(blob, nullptr);
  // Compared with "at least", so the pool is free to make the piece larger than asked.
  EXPECT_GE(shPoolPieceSize(heap, blob), fixtureBytes("pal4.bmp").size() + SH_BLOB_SPARE_BYTES);
  shPoolFree(heap, blob);
}

TEST_F(ImageLoadTest, FileBlobsHoldTheWholeFile) {
  void* blob = shLoadFileBlob(heap, 0, imageFixture("rgb24.bmp").c_str(), 0);
  ASSERT_NE(blob, nullptr);
  std::vector<uint8_t> bytes = fixtureBytes("rgb24.bmp");
  EXPECT_GE(shPoolPieceSize(heap, blob), bytes.size());
  // Size alone would not show a wrong or partial read, so the contents are compared byte by byte.
  EXPECT_EQ(std::memcmp(blob, bytes.data(), bytes.size()), 0);
  shPoolFree(heap, blob);
}

}  // namespace
