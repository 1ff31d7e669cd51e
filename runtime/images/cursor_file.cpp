// Cursor files: a directory of 16-byte entries after a 6-byte head, and for
// each entry a device-independent image (a 40-byte header, a colour table,
// the XOR mask and the AND mask, bottom row first, each row padded to a
// DWORD). Every offset and length is checked against the bytes read before
// it is used.
#include "runtime/images/cursor_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/images/images_strings.h"
#include "runtime/images/library_entries.h"
#include "runtime/text/res_message.h"

namespace {

constexpr std::size_t kHeadSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;

uint16_t word(const std::vector<uint8_t>& bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t dword(const std::vector<uint8_t>& bytes, std::size_t at) {
  return static_cast<uint32_t>(word(bytes, at) | static_cast<uint32_t>(word(bytes, at + 2)) << 16);
}

struct CursorEntry {
  int width;
  int height;
  int hotX;
  int hotY;
  uint32_t size;
  uint32_t offset;
};

enum class CursorFault { None, NotValid, Colour };

// The entry of the system's size, else the last one; false when the file is
// not a cursor file or its directory does not fit the file.
bool chooseEntry(const std::vector<uint8_t>& bytes, CursorEntry& chosen) {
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
  return false;
}

// A mask of `height` rows stored `sourceRow` bytes apart, bottom row first,
// as rows of `targetRow` bytes, top row first.
std::vector<uint8_t> topRowFirst(const uint8_t* mask, std::size_t sourceRow, std::size_t targetRow, int height) {
  std::vector<uint8_t> rows(targetRow * static_cast<std::size_t>(height), 0);
  const std::size_t copied = std::min(sourceRow, targetRow);
  for (int row = 0; row < height; ++row)
    std::memcpy(&rows[targetRow * static_cast<std::size_t>(row)],
                mask + sourceRow * static_cast<std::size_t>(height - 1 - row), copied);
  return rows;
}

HCURSOR cursorOf(const std::vector<uint8_t>& bytes, HWND window, CursorFault& fault) {
  fault = CursorFault::NotValid;
  CursorEntry entry{};
  if (!chooseEntry(bytes, entry)) return 0;
  const std::size_t image = entry.offset;
  if (image > bytes.size() || bytes.size() - image < kInfoHeaderSize) return 0;
  if (dword(bytes, image) != kInfoHeaderSize) return 0;
  const int bitCount = word(bytes, image + 14);
  if (bitCount != 1) {
    fault = CursorFault::Colour;
    return 0;
  }
  const std::size_t colourTable = 2 * 4;
  const std::size_t sourceRow = static_cast<std::size_t>((entry.width + 31) / 32 * 4);
  const std::size_t targetRow = static_cast<std::size_t>((entry.width + 15) / 16 * 2);
  const std::size_t maskBytes = sourceRow * static_cast<std::size_t>(entry.height);
  const std::size_t xorAt = image + kInfoHeaderSize + colourTable;
  if (bytes.size() < xorAt || bytes.size() - xorAt < 2 * maskBytes) return 0;
  std::vector<uint8_t> xorMask = topRowFirst(&bytes[xorAt], sourceRow, targetRow, entry.height);
  std::vector<uint8_t> andMask = topRowFirst(&bytes[xorAt + maskBytes], sourceRow, targetRow, entry.height);
  HINSTANCE instance = window != 0 ? static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)) : 0;
  fault = CursorFault::None;
  return CreateCursor(instance, entry.hotX, entry.hotY, entry.width, entry.height, andMask.data(), xorMask.data());
}

void showFault(PoolHeap* heap, uint32_t tag, HWND window, const char* name, UINT messageId, UINT icon) {
  char* text = shFormatResMessage(heap, tag, messageId, name);
  if (!text) return;
  MessageBox(window, text, nullptr, MB_OK | icon);
  shPoolFree(heap, text);
}

void swapWord(uint8_t* at) { std::swap(at[0], at[1]); }

void swapDword(uint8_t* at) {
  std::swap(at[0], at[3]);
  std::swap(at[1], at[2]);
}

}  // namespace

HCURSOR shLoadCursorFile(PoolHeap* heap, uint32_t tag, HWND window, const char* name, BOOL showErrors,
                         const char* const* libraries) {
  if (!name) return 0;
  std::vector<uint8_t> bytes;
  if (!shReadLibraryEntry(nullptr, libraries, name, bytes) && !shReadWholeFile(name, bytes)) {
    if (showErrors) showFault(heap, tag, window, name, SH_STR_CURSOR_CANNOT_OPEN, MB_ICONEXCLAMATION);
    return 0;
  }
  CursorFault fault = CursorFault::None;
  HCURSOR cursor = cursorOf(bytes, window, fault);
  if (showErrors && fault == CursorFault::NotValid) showFault(heap, tag, window, name, SH_STR_CURSOR_NOT_VALID, MB_ICONHAND);
  if (showErrors && fault == CursorFault::Colour) showFault(heap, tag, window, name, SH_STR_CURSOR_COLOUR, MB_ICONEXCLAMATION);
  return cursor;
}

uint8_t* shSwapCursorHeader(uint8_t* head) {
  for (int i = 0; i < 3; ++i) swapWord(head + 2 * i);
  return head + kHeadSize;
}

uint8_t* shSwapCursorEntry(uint8_t* entry) {
  swapWord(entry + 4);
  swapWord(entry + 6);
  swapDword(entry + 8);
  swapDword(entry + 12);
  return entry + kEntrySize;
}
