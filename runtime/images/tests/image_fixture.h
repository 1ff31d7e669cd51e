// What the image tests share: a pool, the fixtures folder allowed by the
// content policy, a temporary folder for altered copies, a 24-bit memory
// DC to draw into, and counts of live GDI objects and global blocks.
//
// The BMP fixtures in testdata/images were made by Debian's ImageMagick 6
// from the two PPM files beside them:
//   convert four_by_three.ppm -type TrueColor BMP3:rgb24.bmp
//   convert four_by_three.ppm -type Palette BMP3:pal4.bmp
//   convert four_by_three.ppm -monochrome BMP3:mono1.bmp
//   convert four_by_three.ppm -type Palette BMP2:os2.bmp
//   convert five_by_four.ppm -type Palette -compress None BMP3:pal8.bmp
//   convert five_by_four.ppm -type Palette -compress RLE BMP3:rle8.bmp
// The cursor and metafile fixtures by make_cursor_and_metafile.py there.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"

inline std::string imageFixture(const std::string& name) { return std::string(GF_TESTDATA) + "/images/" + name; }

inline std::vector<uint8_t> fixtureBytes(const std::string& name) {
  std::ifstream in(imageFixture(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels of a plain (P3) PPM fixture, row by row.
inline std::vector<COLORREF> ppmPixels(const std::string& name, int& width, int& height) {
  std::ifstream in(imageFixture(name));
  std::string magic;
  int top = 0;
  in >> magic >> width >> height >> top;
  std::vector<COLORREF> pixels;
  int r, g, b;
  while (in >> r >> g >> b) pixels.push_back(RGB(r, g, b));
  return pixels;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gdiObjects = gdiLiveObjectCount();
    globalBlocks = globalLiveBlockCount();
    heap = shPoolCreate(0);
    untrustedClearDirectories();
    untrustedAllowDirectory(std::string(GF_TESTDATA) + "/images");
    untrustedAllowDirectory(scratch.path());
    canvas = CreateCompatibleDC(0);
    canvasBitmap = CreateBitmap(64, 64, 1, 24, nullptr);
    canvasOld = SelectObject(canvas, canvasBitmap);
  }
  void TearDown() override {
    PoolStats stats{};
    shPoolGetStats(heap, &stats);
    EXPECT_EQ(stats.livePieces, 0u) << "pool pieces leaked";
    SelectObject(canvas, canvasOld);
    DeleteDC(canvas);
    DeleteObject(canvasBitmap);
    shPoolDestroy(heap);
    untrustedClearDirectories();
    EXPECT_EQ(gdiLiveObjectCount(), gdiObjects) << "GDI objects leaked";
    EXPECT_EQ(globalLiveBlockCount(), globalBlocks) << "global blocks leaked";
  }

  // Fills the canvas with one colour.
  void paintCanvas(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, 64, 64};
    FillRect(canvas, &all, brush);
    DeleteObject(brush);
  }

  std::string scratchCopy(const std::string& name, const std::vector<uint8_t>& bytes) {
    scratch.write(name, std::string(bytes.begin(), bytes.end()));
    return scratch.file(name);
  }

  TemporaryDirectory scratch;
  PoolHeap* heap = nullptr;
  HDC canvas = 0;
  HBITMAP canvasBitmap = 0;
  HGDIOBJ canvasOld = 0;
  std::size_t gdiObjects = 0;
  std::size_t globalBlocks = 0;
};
