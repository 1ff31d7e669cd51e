// Cursor files: a directory of 16-byte entries after a 6-byte head, and for
// each entry a device-independent image (a 40-byte header, a colour table,
// the XOR mask and the AND mask, bottom row first). Every offset and length
// is checked against the bytes read before it is used.
#include "runtime/cursor_file.h"

#include <cstring>
#include <vector>

#include "platform/kernel/file_io.h"
#include "platform/user/input.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"

namespace {

// No cursor file of the system's sizes comes near this; longer files are
// refused rather than read.
constexpr long kLargestFile = 64 * 1024;
constexpr std::size_t kHeadSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;

uint16_t word(const std::vector<BYTE>& bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t dword(const std::vector<BYTE>& bytes, std::size_t at) {
  return static_cast<uint32_t>(word(bytes, at) | static_cast<uint32_t>(word(bytes, at + 2)) << 16);
}

bool readWholeFile(const char* fileName, std::vector<BYTE>& bytes) {
  HFILE file = _lopen(fileName, OF_READ);
  if (file == HFILE_ERROR) return false;
  long length = _llseek(file, 0, 2);
  bool fits = length > 0 && length <= kLargestFile && _llseek(file, 0, 0) == 0;
  if (fits) {
    bytes.resize(static_cast<std::size_t>(length));
    fits = _hread(file, bytes.data(), length) == length;
  }
  _lclose(file);
  return fits;
}

struct CursorEntry {
  int width;
  int height;
  int hotX;
  int hotY;
  uint32_t size;
  uint32_t offset;
};

// The entry of the system's size, else the last one; false when the
// directory does not fit the file or has no entries.
bool chooseEntry(const std::vector<BYTE>& bytes, CursorEntry& chosen) {
  if (bytes.size() < kHeadSize || word(bytes, 2) != 2) return false;
  uint16_t count = word(bytes, 4);
  if (count == 0 || bytes.size() < kHeadSize + kEntrySize * count) return false;
  const int systemWidth = GetSystemMetrics(SM_CXCURSOR);
  const int systemHeight = GetSystemMetrics(SM_CYCURSOR);
  for (uint16_t i = 0; i < count; ++i) {
    std::size_t at = kHeadSize + kEntrySize * i;
    chosen = CursorEntry{bytes[at] == 0 ? systemWidth : bytes[at], bytes[at + 1] == 0 ? systemHeight : bytes[at + 1],
                         word(bytes, at + 4), word(bytes, at + 6), dword(bytes, at + 8), dword(bytes, at + 12)};
    if (chosen.width == systemWidth && chosen.height == systemHeight) return true;
  }
  return chosen.width == systemWidth && chosen.height == systemHeight;
}

// A mask of `height` rows of `rowBytes` bytes stored bottom row first, top
// row first.
std::vector<BYTE> topRowFirst(const BYTE* mask, int rowBytes, int height) {
  std::vector<BYTE> rows(static_cast<std::size_t>(rowBytes * height));
  for (int row = 0; row < height; ++row)
    std::memcpy(&rows[static_cast<std::size_t>(row * rowBytes)], mask + (height - 1 - row) * rowBytes, rowBytes);
  return rows;
}

}  // namespace

HCURSOR shLoadCursorFile(HWND window, const char* fileName) {
  std::vector<BYTE> bytes;
  CursorEntry entry{};
  if (fileName == nullptr || !readWholeFile(fileName, bytes) || !chooseEntry(bytes, entry)) return 0;
  const std::size_t image = entry.offset;
  if (image > bytes.size() || bytes.size() - image < kInfoHeaderSize) return 0;
  if (dword(bytes, image) != kInfoHeaderSize || word(bytes, image + 14) != 1) return 0;  // monochrome only
  const int rowBytes = entry.width / 8;
  const std::size_t colourTable = 2 * 4;
  const std::size_t maskBytes = static_cast<std::size_t>(rowBytes * entry.height);
  const std::size_t xorAt = image + kInfoHeaderSize + colourTable;
  if (bytes.size() < xorAt || bytes.size() - xorAt < 2 * maskBytes) return 0;
  std::vector<BYTE> xorMask = topRowFirst(&bytes[xorAt], rowBytes, entry.height);
  std::vector<BYTE> andMask = topRowFirst(&bytes[xorAt + maskBytes], rowBytes, entry.height);
  HINSTANCE instance = window != 0 ? static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)) : 0;
  return CreateCursor(instance, entry.hotX, entry.hotY, entry.width, entry.height, andMask.data(), xorMask.data());
}
