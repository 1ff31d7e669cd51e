// Stock and module icons as USER handles, drawn as a mask (ANDed, keeping the
// background where the icon is transparent) and a picture (XORed, black
// where transparent), so they draw on any DC, metafiles too.
#include "platform/user/paint/icon.h"

#include <map>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/user/paint/stock_icons.h"
#include "platform/user/windows/resource_name.h"
#include "platform/user/windows/user_handles.h"

namespace {

constexpr int kIconSize = 32;

// A live icon: its picture, and whether it is a stock icon (shared, never
// destroyed) or a module icon's own handle.
struct LoadedIcon {
  const char* const* rows;
  bool stock;
};

std::map<HICON, LoadedIcon>& iconsByHandle() {
  static std::map<HICON, LoadedIcon> icons;
  return icons;
}

std::map<std::pair<HINSTANCE, std::string>, const char* const*>& moduleIcons() {
  static std::map<std::pair<HINSTANCE, std::string>, const char* const*> icons;
  return icons;
}

HICON stockIcon(LPCSTR name) {
  if (!isNumericName(name)) return 0;
  const StockIcon* icon = findStockIcon(numericName(name));
  if (!icon) return 0;
  for (const auto& [handle, known] : iconsByHandle())
    if (known.stock && known.rows == icon->rows) return handle;
  HICON handle = allocateUserHandle();
  if (handle) iconsByHandle()[handle] = LoadedIcon{icon->rows, true};
  return handle;
}

// A memory DC holding a new bitmap of the icon's size and `bitsPixel`
// depth, every pixel from `pixelOf(character)`; the caller deletes both.
template <typename PixelOf>
HDC paintedBitmap(const char* const* rows, int bitsPixel, PixelOf&& pixelOf, HBITMAP& bitmap, HGDIOBJ& previous) {
  HDC memory = CreateCompatibleDC(0);
  bitmap = CreateBitmap(kIconSize, kIconSize, 1, bitsPixel, nullptr);
  previous = SelectObject(memory, bitmap);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) SetPixel(memory, x, y, pixelOf(rows[y][x]));
  return memory;
}

void release(HDC memory, HBITMAP bitmap, HGDIOBJ previous) {
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (instance == 0) return stockIcon(name);
  auto found = moduleIcons().find(std::make_pair(instance, nameKey(name)));
  if (found == moduleIcons().end()) return 0;
  HICON handle = allocateUserHandle();
  if (handle) iconsByHandle()[handle] = LoadedIcon{found->second, false};
  return handle;
}

BOOL DestroyIcon(HICON icon) {
  auto found = iconsByHandle().find(icon);
  if (found == iconsByHandle().end() || found->second.stock) return FALSE;
  iconsByHandle().erase(found);
  return TRUE;
}

void registerIconResource(HINSTANCE instance, LPCSTR name, const char* const* rows) {
  moduleIcons()[std::make_pair(instance, nameKey(name))] = rows;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  auto found = iconsByHandle().find(icon);
  if (found == iconsByHandle().end() || !hdc) return FALSE;
  const char* const* rows = found->second.rows;
  HBITMAP maskBitmap = 0, pictureBitmap = 0;
  HGDIOBJ maskPrevious = 0, picturePrevious = 0;
  HDC mask = paintedBitmap(rows, 1, [](char c) { return c == '.' ? RGB(255, 255, 255) : RGB(0, 0, 0); },
                           maskBitmap, maskPrevious);
  HDC picture = paintedBitmap(rows, 24, [](char c) { return c == '.' ? RGB(0, 0, 0) : stockIconColor(c); },
                              pictureBitmap, picturePrevious);
  // The mask's white becomes the background colour and its black the text
  // colour on a colour device: white and black keep and clear the pixels.
  COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
  COLORREF background = SetBkColor(hdc, RGB(255, 255, 255));
  BOOL drawn = BitBlt(hdc, x, y, kIconSize, kIconSize, mask, 0, 0, SRCAND) &&
               BitBlt(hdc, x, y, kIconSize, kIconSize, picture, 0, 0, SRCINVERT);
  SetTextColor(hdc, text);
  SetBkColor(hdc, background);
  release(mask, maskBitmap, maskPrevious);
  release(picture, pictureBitmap, picturePrevious);
  return drawn;
}
