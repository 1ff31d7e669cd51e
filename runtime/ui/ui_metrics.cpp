// The UI metrics block and the recolouring of its cached pictures.
#include "runtime/ui/ui_metrics.h"

#include <cstring>

#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "runtime/images/library_bitmaps.h"
#include "runtime/ui/dib_colors.h"
#include "runtime/ui/std_colors.h"

namespace {

// Keeps one block of UI metrics with cached 4-bit pictures of check boxes and radio buttons.
// shInitUiMetrics fills it on the first call and maps the standard colours to each picture's
// colour table. shLoadSysColorBitmap then puts the current system colours into the mapped entries
// and writes the cached pixels into a freshly loaded bitmap. Those loads change the cached colour
// tables, while the pixels and the map stay as first read.
constexpr int kCell = 13;

// Positions of the standard colours in their order.
enum StdColor { kBlack = 0, kGrey = 7, kSilver = 8, kRed = 9, kYellow = 11, kCyan = 14, kWhite = 15 };

UiMetrics& metrics() {
  static UiMetrics block{};
  return block;
}

WORD cacheResource(int cache, bool newLook) {
  switch (cache) {
    case 0: return newLook ? SH_BITMAP_CHECK_SET_NEW_LOOK : SH_BITMAP_CHECK_SET;
    case 1: return newLook ? SH_BITMAP_CHECK_SET_NEW : SH_BITMAP_CHECK_SET_GREY;
    case 2: return SH_BITMAP_RADIO_SET;
    case 3: return SH_BITMAP_RADIO_GREY;
    case 4: return SH_BITMAP_RADIO_CLEAR;
    default: return SH_BITMAP_CHECK_CLEAR;
  }
}

void fillPicture(UiPicture& picture, WORD resource) {
  HBITMAP bitmap = shLoadLibraryBitmap(resource);
  std::memset(&picture, 0, sizeof picture);
  picture.header.biSize = sizeof(BITMAPINFOHEADER);
  picture.header.biWidth = kCell;
  picture.header.biHeight = kCell;
  picture.header.biPlanes = 1;
  picture.header.biBitCount = 4;
  picture.header.biClrUsed = 16;
  HDC screen = GetDC(0);
  // GetDIBits stores the colour table right behind the header, so picture.colors has to follow
  // picture.header directly in UiPicture.
  GetDIBits(screen, bitmap, 0, kCell, picture.bits, reinterpret_cast<BITMAPINFO*>(&picture.header), DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  DeleteObject(bitmap);
  // The map has to be made now, from the picture's original colours: once shLoadSysColorBitmap has
  // replaced entries, a nearest-colour search would give other indexes.
  shNearestStdColors(reinterpret_cast<const BYTE*>(picture.colors), picture.stdColorMap);
}

COLORREF sys(int index) { return GetSysColor(index); }

// The new colour of a standard colour in a recoloured picture, or false
// when that colour keeps its entry.
bool recolour(int stdColor, int style, bool variant, bool newLook, COLORREF& color) {
  // Red is the low byte of a COLORREF, so this is RGB(128, 0, 0).
  constexpr COLORREF kDarkRed = 0x000080;
  switch (stdColor) {
    case kBlack: color = sys(newLook ? COLOR_3DDKSHADOW : COLOR_WINDOWFRAME); return true;
    case kGrey: color = sys(COLOR_BTNSHADOW); return true;
    case kSilver: color = sys(newLook ? COLOR_3DLIGHT : COLOR_BTNFACE); return true;
    case kCyan: color = sys(COLOR_BTNHIGHLIGHT); return true;
    case kRed:
      // Style 1 is tested first and so ignores the variant, while style 2 counts only when the
      // variant is set.
      color = style == 1   ? sys(COLOR_WINDOWTEXT)
              : !variant   ? kDarkRed
              : style == 2 ? sys(COLOR_BTNSHADOW)
                           : sys(COLOR_WINDOW);
      return true;
    case kYellow:
      // Unlike for red, style 2 is decided before the variant here.
      color = style == 2 ? sys(newLook ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE) : variant ? sys(COLOR_WINDOW) : kDarkRed;
      return true;
    case kWhite:
      color = style == 2 ? sys(newLook ? COLOR_BTNHIGHLIGHT : COLOR_WINDOW) : sys(COLOR_WINDOW);
      return true;
    // color stays unset here, so a caller may read it only after true.
    default: return false;
  }
}

}  // namespace

const UiMetrics& shUiMetrics() { return metrics(); }

void shInitUiMetrics() {
  UiMetrics& block = metrics();
  // Later calls, including those from shLoadSysColorBitmap, only raise the count, so the metrics
  // stay as first read.
  if (block.useCount++ > 0) return;
  // A USER without small icons answers 0 for this metric, which selects the old look.
  block.newLook = GetSystemMetrics(SM_CXSMICON) > 0;
  block.borderWidth = static_cast<uint16_t>(GetSystemMetrics(SM_CXBORDER));
  block.borderHeight = static_cast<uint16_t>(GetSystemMetrics(SM_CYBORDER));
  block.cellWidth = kCell;
  block.cellHeight = kCell;
  for (int cache = 0; cache < SH_UI_CACHES; ++cache) fillPicture(block.pictures[cache], cacheResource(cache, block.newLook));
}

HBITMAP shLoadSysColorBitmap(HDC, int kind, int style, WORD, WORD, BOOL variant) {
  if (kind != SH_PICTURE_CHECK_BOX && kind != SH_PICTURE_RADIO_BUTTON) return 0;
  shInitUiMetrics();
  UiMetrics& block = metrics();
  const bool check = kind == SH_PICTURE_CHECK_BOX;
  // These indexes have to agree with cacheResource: 0 and 5 are the set and clear check box, 2 and
  // 4 the set and clear radio button.
  const int cache = check ? (variant ? 0 : 5) : (variant ? 2 : 4);
  WORD resource = check ? (variant ? SH_BITMAP_CHECK_SET_NEW_LOOK : SH_BITMAP_CHECK_CLEAR)
                        : (variant ? SH_BITMAP_RADIO_SET : SH_BITMAP_RADIO_CLEAR);
  UiPicture& picture = block.pictures[cache];
  // Two standard colours can share one table entry; the later one in the standard order then
  // decides its colour.
  for (int stdColor = 0; stdColor < 16; ++stdColor) {
    COLORREF color;
    if (recolour(stdColor, style, variant != 0, block.newLook != 0, color))
      picture.colors[picture.stdColorMap[stdColor]] = shColorQuad(color);
  }
  HBITMAP bitmap = shLoadLibraryBitmap(resource);
  HDC screen = GetDC(0);
  // Replaces the 13 lines of the loaded bitmap with the cached pixels, drawn through the
  // recoloured table.
  SetDIBits(screen, bitmap, 0, kCell, picture.bits, reinterpret_cast<const BITMAPINFO*>(&picture.header),
            DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  return bitmap;
}
