// Metafiles: records byte for byte, playback that equals drawing directly,
// the bits handed in and out as global blocks, malformed input refused, and
// the file read by an independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/tests/canvas.h"
#include "platform/kernel/global_memory.h"

namespace {

// Consumes `metafile`: GetMetaFileBits ends the handle and hands back a global block, which is
// copied and freed here. Callers must neither play nor delete the handle afterwards. The vector
// has GlobalSize(block) bytes, so comparing two of them also compares the block sizes.
std::vector<uint8_t> bitsOf(HMETAFILE metafile) {
  HGLOBAL block = GetMetaFileBits(metafile);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return copy;
}

// Reads a 16-bit value stored low byte first, as metafiles store their words. `at` counts bytes,
// not words, and `at + 1` must lie within the vector.
uint16_t word(const std::vector<uint8_t>& bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A drawing that touches pens, brushes, fonts, text, figures, regions,
// mapping, clipping and a blit from a monochrome bitmap.
void drawScene(HDC dc) {
  // Pairs with the RestoreDC(-1) at the end, which undoes the mapping, colours, background mode
  // and clip region in one step.
  SaveDC(dc);
  SetMapMode(dc, MM_ANISOTROPIC);
  // Two logical units make one device pixel, so the 200 × 200 scene fills a 100 × 100 canvas: the
  // rectangle from (10, 10) to (90, 70) lands on (5, 5) to (45, 35).
  SetWindowExt(dc, 200, 200);
  SetViewportExt(dc, 100, 100);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(200, 0, 0));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 200));
  HFONT font = CreateFont(20, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, hatch);
  HGDIOBJ oldFont = SelectObject(dc, font);
  Rectangle(dc, 10, 10, 90, 70);
  Ellipse(dc, 100, 10, 190, 90);
  POINT triangle[] = {{10, 190}, {60, 110}, {110, 190}};
  Polygon(dc, triangle, 3);
  MoveToEx(dc, 0, 100, nullptr);
  LineTo(dc, 199, 120);
  SetTextColor(dc, RGB(0, 120, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 120, 120, "Meta", 4);
  RECT opaque{120, 160, 190, 190};
  SetBkColor(dc, RGB(250, 250, 0));
  // ETO_OPAQUE fills the rectangle with the background colour although the background mode is
  // TRANSPARENT, so the record must carry both the flags and the rectangle for playback to match.
  ExtTextOut(dc, 120, 160, ETO_OPAQUE | ETO_CLIPPED, &opaque, "xyz", 3, nullptr);
  HRGN region = CreateEllipticRgn(140, 100, 180, 140);
  InvertRgn(dc, region);
  DeleteObject(region);
  HDC memory = CreateCompatibleDC(0);
  // Rows of a 1-bit bitmap are padded to 16 bits, hence one WORD for a row of only four pixels.
  const WORD rows[4] = {0x50, 0xA0, 0x50, 0xA0};
  HBITMAP mono = CreateBitmap(4, 4, 1, 1, rows);
  HGDIOBJ oldBitmap = SelectObject(memory, mono);
  // A blit from a monochrome bitmap to a colour DC paints 0 bits in the text colour and 1 bits in
  // the background colour, so both are set first; otherwise the green and yellow used for the text
  // above would show.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  StretchBlt(dc, 150, 20, 40, 40, memory, 0, 0, 4, 4, SRCCOPY);
  // The bitmap has to leave the memory DC before it is deleted, since a selected bitmap cannot be
  // deleted and would remain in the live object count.
  SelectObject(memory, oldBitmap);
  DeleteObject(mono);
  DeleteDC(memory);
  // A palette colour and a pattern brush made from a bitmap.
  struct {
    // LOGPALETTE declares an array of one entry, so this struct repeats its layout with room for
    // two and is cast to it below.
    WORD version, count;
    PALETTEENTRY entries[2];
  } palette = {0x300, 2, {{10, 20, 30, 0}, {200, 100, 50, 0}}};
  HPALETTE hpal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&palette));
  HPALETTE oldPalette = SelectPalette(dc, hpal, FALSE);
  RealizePalette(dc);
  // The brush names entry 1 of whatever palette the DC holds, here (200, 100, 50), so the fill has
  // to come before the old palette is selected back.
  HBRUSH paletteBrush = CreateSolidBrush(PALETTEINDEX(1));
  RECT swatch{10, 150, 40, 180};
  FillRect(dc, &swatch, paletteBrush);
  const WORD checks[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  HBITMAP patternBits = CreateBitmap(8, 8, 1, 1, checks);
  HBRUSH pattern = CreatePatternBrush(patternBits);
  // The pattern brush keeps its own copy of the pixels, so the bitmap can go before the brush is
  // used.
  DeleteObject(patternBits);
  RECT patterned{40, 150, 90, 190};
  SetTextColor(dc, RGB(0, 0, 160));
  FillRect(dc, &patterned, pattern);
  SelectPalette(dc, oldPalette, FALSE);
  DeleteObject(paletteBrush);
  DeleteObject(pattern);
  DeleteObject(hpal);
  // The clip is given in logical units: it cuts the 200-wide band below to its left half, device
  // columns 0 to 49.
  IntersectClipRect(dc, 0, 0, 100, 200);
  RECT band{0, 80, 200, 100};
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // The old objects go back in first because GDI does not delete a pen, brush or font that is
  // still selected; PlaybackEqualsDrawingDirectly checks that none is left over.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldFont);
  DeleteObject(pen);
  DeleteObject(hatch);
  DeleteObject(font);
  RestoreDC(dc, -1);
}

TEST(MetaFiles, PlaybackEqualsDrawingDirectly) {
  Canvas direct(100, 100);
  std::size_t objects = gdiLiveObjectCount();
  drawScene(direct.dc());
  ASSERT_EQ(gdiLiveObjectCount(), objects) << "the scene deletes what it makes";
  HDC recording = CreateMetaFile(nullptr);
  drawScene(recording);
  HMETAFILE metafile = CloseMetaFile(recording);
  ASSERT_NE(metafile, 0);
  Canvas played(100, 100);
  // The baseline is taken again because the second canvas and the metafile have been made since
  // the first one; only objects left by playback should change it.
  objects = gdiLiveObjectCount();
  ASSERT_TRUE(PlayMetaFile(played.dc(), metafile));
  EXPECT_EQ(gdiLiveObjectCount(), objects) << "playback deletes the objects it made";
  // Guards the comparison below: two blank canvases would also show no differences.
  EXPECT_GT(direct.inked(), 1000);
  int differences = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) differences += direct.at(x, y) != played.at(x, y) ? 1 : 0;
  EXPECT_EQ(differences, 0) << "direct:\n" << direct.picture() << "played:\n" << played.picture();
  EXPECT_EQ(GetMapMode(played.dc()), MM_TEXT) << "playback leaves the DC as it found it";
  EXPECT_TRUE(DeleteMetaFile(metafile));
}

TEST(MetaFiles, RecordsAreTheWindowsFormatByteForByte) {
  HDC recording = CreateMetaFile(nullptr);
  EXPECT_EQ(GetDeviceCaps(recording, TECHNOLOGY), DT_METAFILE);
  SetBkColor(recording, RGB(0x11, 0x22, 0x33));
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  SelectObject(recording, pen);
  Rectangle(recording, 1, 2, 3, 4);
  TextOut(recording, 5, 6, "abc", 3);
  SelectObject(recording, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  std::vector<uint8_t> bytes = bitsOf(CloseMetaFile(recording));
  const std::vector<uint8_t> expected = {
      0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x3C, 0x00, 0x00, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,
      // SetBkColor
      0x05, 0x00, 0x00, 0x00, 0x01, 0x02, 0x11, 0x22, 0x33, 0x00,
      // CreatePenIndirect: style, width (3, 0), colour; then SelectObject(0)
      0x08, 0x00, 0x00, 0x00, 0xFA, 0x02, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x00,
      0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x00, 0x00,
      // Rectangle: bottom, right, top, left
      0x07, 0x00, 0x00, 0x00, 0x1B, 0x04, 0x04, 0x00, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00,
      // TextOut: count, text padded to a word, y, x
      0x08, 0x00, 0x00, 0x00, 0x21, 0x05, 0x03, 0x00, 'a', 'b', 'c', 0x00, 0x06, 0x00, 0x05, 0x00,
      // the stock pen goes into slot 1, and DeleteObject frees slot 0
      0x08, 0x00, 0x00, 0x00, 0xFA, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x04, 0x00, 0x00, 0x00, 0x2D, 0x01, 0x01, 0x00,
      0x04, 0x00, 0x00, 0x00, 0xF0, 0x01, 0x00, 0x00,
      // end of file
      0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(bytes, expected);
  // The word at byte 6 is the low half of the 32-bit size: 0x3C is 60 words, and the vector holds
  // 120 bytes.
  EXPECT_EQ(word(bytes, 6), bytes.size() / 2) << "mtSize counts words";
}

TEST(MetaFiles, BitsRoundTripThroughGlobalBlocks) {
  HDC recording = CreateMetaFile(nullptr);
  SelectObject(recording, GetStockObject(BLACK_BRUSH));
  Rectangle(recording, 0, 0, 5, 5);
  std::vector<uint8_t> bytes = bitsOf(CloseMetaFile(recording));
  // The block is 10 bytes longer than the metafile, so SetMetaFileBits has to take the length from
  // the metafile's header and not from the block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size() + 10));
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  std::size_t blocks = globalLiveBlockCount();
  HMETAFILE metafile = SetMetaFileBits(block);
  ASSERT_NE(metafile, 0);
  EXPECT_EQ(globalLiveBlockCount(), blocks - 1) << "the metafile took the block";
  Canvas canvas(8, 8);
  PlayMetaFile(canvas.dc(), metafile);
  // Rectangle leaves out its right and bottom edges, so 0 to 5 covers 5 × 5 = 25 pixels, outline
  // and interior both black.
  EXPECT_EQ(canvas.inked(), 25);
  EXPECT_EQ(bitsOf(metafile), bytes) << "the spare bytes past the metafile are not kept";
  EXPECT_FALSE(DeleteMetaFile(metafile)) << "GetMetaFileBits ended the handle";
}

TEST(MetaFiles, MalformedBytesAreRefused) {
  // Copies the bytes into a global block of exactly their size, so a size field in the header can
  // be tested against the real length.
  auto blockOf = [](std::vector<uint8_t> bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
  };
  // The size field says 0x20 = 32 words, or 64 bytes, while the header alone is 18 bytes. The
  // cases below copy this header and change single bytes of it.
  std::vector<uint8_t> header = {0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x20, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(SetMetaFileBits(blockOf(header)), 0) << "a size beyond the block";
  std::vector<uint8_t> wrongVersion = header;
  wrongVersion[5] = 0x07;
  EXPECT_EQ(SetMetaFileBits(blockOf(wrongVersion)), 0);
  // A record claiming more words than the file has stops the playback.
  std::vector<uint8_t> truncated = header;
  // 12 words are the 9 of the header and the 3 appended next, so the size is right and the load
  // succeeds. The fault lies in the record, which claims 0xFF = 255 words, and shows only on
  // playback.
  truncated[6] = 12;
  truncated.insert(truncated.end(), {0xFF, 0x00, 0x00, 0x00, 0x1B, 0x04});
  HMETAFILE bad = SetMetaFileBits(blockOf(truncated));
  ASSERT_NE(bad, 0);
  Canvas canvas(4, 4);
  EXPECT_FALSE(PlayMetaFile(canvas.dc(), bad));
  // A polygon record whose point count runs past the record.
  std::vector<uint8_t> polygon = header;
  // Header, a polygon record of 5 words and an end record of 3 make 17 words, so the sizes all
  // agree. The record's count asks for 0x50 = 80 points, which need 160 words, but only one word
  // follows the count.
  polygon[6] = 9 + 5 + 3;
  polygon.insert(polygon.end(), {0x05, 0x00, 0x00, 0x00, 0x24, 0x03, 0x50, 0x00, 0x00, 0x00,
                                 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
  HMETAFILE overrun = SetMetaFileBits(blockOf(polygon));
  ASSERT_NE(overrun, 0);
  EXPECT_FALSE(PlayMetaFile(canvas.dc(), overrun));
  EXPECT_EQ(canvas.inked(), 0);
  DeleteMetaFile(bad);
  DeleteMetaFile(overrun);
}

// Writes the metafile with the 22-byte placeable header in front, as a
// .wmf file other programs open.
void writePlaceable(const std::string& path, const std::vector<uint8_t>& bits, int width, int height) {
  // Ten words: a two-word key, a handle, the left, top, right and bottom bounds, the units per
  // inch and two reserved words. With the checksum they make the 22 bytes.
  std::vector<uint16_t> words = {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                 96, 0, 0};
  // The checksum is the exclusive or of the ten words before it, so it is computed before being
  // appended itself.
  uint16_t checksum = 0;
  for (uint16_t value : words) checksum ^= value;
  words.push_back(checksum);
  std::ofstream file(path, std::ios::binary);
  // Writes each word low byte first whatever the byte order of the machine.
  for (uint16_t value : words) file.put(static_cast<char>(value & 0xFF)).put(static_cast<char>(value >> 8));
  file.write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
}

TEST(MetaFiles, PlaceableFilesAreReadPastTheirHeader) {
  HDC recording = CreateMetaFile(nullptr);
  Ellipse(recording, 0, 0, 10, 10);
  std::vector<uint8_t> bits = bitsOf(CloseMetaFile(recording));
  auto path = (std::filesystem::temp_directory_path() / "gdi_placeable_test.wmf").string();
  writePlaceable(path, bits, 10, 10);
  HMETAFILE read = GetMetaFile(path.c_str());
  ASSERT_NE(read, 0);
  EXPECT_EQ(bitsOf(read), bits);
  std::remove(path.c_str());
}

TEST(MetaFiles, AnIndependentReaderReadsTheFile) {
  if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "wmf2svg (Debian package libwmf-bin) is not installed: the metafile is not checked by another reader";
  HDC recording = CreateMetaFile(nullptr);
  // The 200 × 100 window matches the bounds given to writePlaceable below.
  SetMapMode(recording, MM_ANISOTROPIC);
  SetWindowOrg(recording, 0, 0);
  SetWindowExt(recording, 200, 100);
  drawScene(recording);
  std::vector<uint8_t> bits = bitsOf(CloseMetaFile(recording));
  auto directory = std::filesystem::temp_directory_path() / "gdi_metafile_test";
  std::filesystem::create_directories(directory);
  std::string wmf = (directory / "scene.wmf").string();
  std::string svg = (directory / "scene.svg").string();
  writePlaceable(wmf, bits, 200, 100);
  ASSERT_EQ(std::system(("wmf2svg -o " + svg + " " + wmf + " 2>&1").c_str()), 0);
  std::ifstream in(svg);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("Meta"), std::string::npos) << "the text record was read";
  EXPECT_NE(text.find("ellipse"), std::string::npos) << "the ellipse record was read";
  std::filesystem::remove_all(directory);
}

TEST(MetaFiles, DiskMetafilesAreWrittenAndReadBack) {
  auto path = (std::filesystem::temp_directory_path() / "gdi_disk_test.wmf").string();
  // A file name makes this a disk metafile; the file is read back only after CloseMetaFile has
  // finished it.
  HDC recording = CreateMetaFile(path.c_str());
  SelectObject(recording, GetStockObject(BLACK_BRUSH));
  Ellipse(recording, 0, 0, 6, 6);
  HMETAFILE closed = CloseMetaFile(recording);
  ASSERT_NE(closed, 0);
  HMETAFILE read = GetMetaFile(path.c_str());
  ASSERT_NE(read, 0);
  std::vector<uint8_t> fromFile = bitsOf(read);
  EXPECT_EQ(word(fromFile, 0), 2) << "a disk metafile";
  EXPECT_EQ(fromFile, bitsOf(closed));
  std::remove(path.c_str());
  EXPECT_EQ(GetMetaFile(path.c_str()), 0);
}

}  // namespace

// Fuzz-found metafiles: each plays on a 48 × 40 bitmap, draws what it
// covers there and leaves the DC as it was.
class HostileMetaFiles : public ::testing::Test {
 protected:
  // Plays what `record` draws on a metafile DC; the bytes may be changed
  // by `patch` before playback.
  bool play(const std::function<void(HDC)>& record,
            const std::function<void(std::vector<uint8_t>&)>& patch = nullptr) {
    // Records into a memory metafile, takes its bytes, lets `patch` change them, loads them as a
    // new metafile and plays that on the fixture's canvas. A patch that changes the length must
    // also correct the size in the header.
    HDC recording = CreateMetaFile(nullptr);
    record(recording);
    std::vector<uint8_t> bits = bitsOf(CloseMetaFile(recording));
    if (patch) patch(bits);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bits.size()));
    std::memcpy(GlobalLock(block), bits.data(), bits.size());
    GlobalUnlock(block);
    HMETAFILE metafile = SetMetaFileBits(block);
    EXPECT_NE(metafile, 0);
    BOOL played = PlayMetaFile(canvas.dc(), metafile);
    DeleteMetaFile(metafile);
    return played;
  }

  // GoogleTest builds a new fixture for each test, so a test starts with its own canvas. Several
  // play() calls within one test draw over each other.
  Canvas canvas{48, 40};
};

TEST_F(HostileMetaFiles, DibStretchedFromAHugeSourceReadsOnlyTheBitmap) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const uint8_t bits[4] = {0, 0, 0, 0};  // one black pixel
  EXPECT_TRUE(play([&](HDC dc) {
    StretchDIBits(dc, 0, 0, 48, 40, 0, 0, 32767, 32767, bits, &info, DIB_RGB_COLORS, SRCCOPY);
  }));
  // The DIB's one pixel is the bottom left 1/32767 of the source each way,
  // and black wins the shrink.
  EXPECT_EQ(canvas.inked(), 1);
  EXPECT_EQ(canvas.at(0, 39), RGB(0, 0, 0));
}

// A stretched DIB record whose RLE picture claims 16,000 x 16,000 pixels in
// a few bytes: playback goes on past it and draws nothing of it.
TEST_F(HostileMetaFiles, RunLengthDibClaimingAHugePictureDrawsNothing) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // A row is 8 pixels of 3 bytes, 24 bytes and already a multiple of four, so the 8 rows take 192
  // bytes. The patch below reuses this space.
  const std::vector<uint8_t> black(8 * 24, 0);
  EXPECT_TRUE(play(
      [&](HDC dc) {
        StretchDIBits(dc, 0, 0, 48, 40, 0, 0, 8, 8, black.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        // The line shows that playback went on after the picture. LineTo leaves out its end point,
        // so it inks columns 0 to 9, 10 pixels.
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 10, 0);
      },
      [](std::vector<uint8_t>& bytes) {
        // The record after the 18-byte header: size, function, 11 words,
        // then the DIB's header.
        const std::size_t dib = 18 + 6 + 22;
        // Checks that the first record is the stretched DIB before bytes are overwritten at
        // offsets counted from it.
        ASSERT_EQ(word(bytes, 18 + 4), 0x0F43);
        auto put = [&](std::size_t at, uint32_t value) {
          for (int i = 0; i < 4; ++i) bytes[dib + at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        // Offsets within BITMAPINFOHEADER: width at 4, height at 8, bits per pixel at 14,
        // compression at 16, colours used at 32. The record keeps its length, as the new header
        // and runs overwrite the old bytes in place.
        put(4, 16000);
        put(8, 16000);
        bytes[dib + 14] = 8;
        put(16, BI_RLE8);
        // Two colours of 4 bytes put the run data at 40 + 8 = 48. Up to 232 there is room for 92
        // runs of 255, or 23,460 pixels of the 256,000,000 claimed.
        put(32, 2);
        // Past the two colours: black runs of 255, whatever is left.
        for (std::size_t at = dib + 48; at + 1 < dib + 40 + 8 * 24; at += 2) bytes[at] = 255, bytes[at + 1] = 0;
      }));
  EXPECT_EQ(canvas.inked(), 10) << "only the line after the picture";
}

TEST_F(HostileMetaFiles, HugePieAndScaledRectangleDrawOnlyTheBitmap) {
  // A pie of 24000 × 24000 centred on the bitmap's top left corner.
  auto pie = [](int xStart, int yStart, int xEnd, int yEnd) {
    // Captures by value because the returned function runs after the parameters of `pie` are gone.
    return [=](HDC dc) {
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      Pie(dc, -12000, -12000, 12000, 12000, xStart, yStart, xEnd, yEnd);
    };
  };
  // Arcs run counterclockwise, so from the top radial to the left one is the upper left quarter;
  // swapping the two radials, as in the second call, gives the remaining three quarters.
  EXPECT_TRUE(play(pie(0, -12000, -12000, 0)));
  EXPECT_EQ(canvas.inked(), 1) << "the upper left quarter meets the bitmap only at its centre\n" << canvas.picture();
  EXPECT_TRUE(play(pie(-12000, 0, 0, -12000)));
  EXPECT_EQ(canvas.count(RGB(0, 0, 0)), 48 * 40) << "the other three quarters cover it";
  // The canvas is black from the previous pie; without this the rectangle's count would pass even
  // if nothing were drawn.
  PatBlt(canvas.dc(), 0, 0, 48, 40, WHITENESS);
  EXPECT_TRUE(play([](HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    // Metafile records hold 16-bit coordinates, so scaling is what takes the figure far out: 1000
    // units of 30,000 pixels reach 30,000,000. The map mode comes first because MM_TEXT ignores
    // extents.
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 30000, 30000, nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, 1000, 1000);
  }));
  EXPECT_EQ(canvas.count(RGB(0, 0, 0)), 48 * 40);
}

TEST_F(HostileMetaFiles, RestoreDcReachesOnlyTheLevelsTheMetafileSaved) {
  HPEN own = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  SelectObject(canvas.dc(), own);
  SetBkMode(canvas.dc(), TRANSPARENT);
  // Saves the caller's state as a level that the metafile's restore must not reach; the returned
  // number is compared with the next SaveDC at the end.
  int level = SaveDC(canvas.dc());
  // A metafile that selects its own pen and mode, then restores a level it
  // never saved: the first SetBkMode record becomes RESTOREDC(-1).
  EXPECT_TRUE(play(
      [](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
        SelectObject(dc, pen);
        // This call's record is the one turned into a restore. The raster operation and the second
        // SetBkMode come after it, so they change the DC again and playback itself has to undo
        // them.
        SetBkMode(dc, OPAQUE);
        SetROP2(dc, R2_XORPEN);
        SetBkMode(dc, OPAQUE);
        DeleteObject(pen);
      },
      [](std::vector<uint8_t>& bits) {
        bool patched = false;
        // Walks the records from the end of the 18-byte header. Record sizes count words, hence
        // the step of twice the size. The 6-byte end record fails the 8-byte test, which ends the
        // loop.
        for (std::size_t at = 18; at + 8 <= bits.size();) {
          uint32_t size = word(bits, at) | (word(bits, at + 2) << 16);
          if (word(bits, at + 4) == 0x0102 && !patched) {
            patched = true;
            // Both records carry their value in the first parameter word, 6 bytes in, so the
            // function number and that word can be replaced without changing the record's size.
            bits[at + 4] = 0x27, bits[at + 5] = 0x01;  // META_RESTOREDC
            bits[at + 6] = 0xFF, bits[at + 7] = 0xFF;  // -1
          }
          at += 2 * size;
        }
      }));
  // SelectObject returns the pen selected until now, which tells whether playback put it back, and
  // also releases `own` so that it can be deleted below.
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_PEN)), own) << "the caller's pen is back";
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN);
  EXPECT_EQ(SaveDC(canvas.dc()), level + 1) << "the caller's saved levels are untouched";
  DeleteObject(own);
}

TEST_F(HostileMetaFiles, RestoreDcWithinTheMetafileStillWorks) {
  EXPECT_TRUE(play([](HDC dc) {
    SaveDC(dc);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SaveDC(dc);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    RestoreDC(dc, 1);  // the metafile's first level: the white brush
    Rectangle(dc, 0, 0, 10, 10);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // RestoreDC(dc, 1) dropped both saved levels, so this is the metafile's first level again; the
    // relative restore below brings back the grey brush.
    SaveDC(dc);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    RestoreDC(dc, -1);
    Rectangle(dc, 20, 0, 30, 10);
  }));
  EXPECT_EQ(canvas.at(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.at(25, 5), RGB(128, 128, 128));
  // Only the outlines are black: a 10 × 10 rectangle has 4 × 10 - 4 = 36 border pixels, and
  // neither the white nor the grey interior adds to them.
  EXPECT_EQ(canvas.count(RGB(0, 0, 0)), 36 + 36);
}
