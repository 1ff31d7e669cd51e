// The control's compiled-in dialog template and cursor and bitmap pictures.
// Cursors are drawn as text: '#' black, '.' white, ' ' transparent, 16 x 16
// pixels; bitmaps as rows of standard colour indexes.
#include "control/helpers/control_resources.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "runtime/images/library_bitmaps.h"
#include "runtime/library_instance.h"

namespace {

constexpr int kCursorSize = 16;
using CursorArt = std::array<const char*, kCursorSize>;

// A vertical double arrow across a bar: dragging a row's height.
constexpr CursorArt kRowResizeArt = {
    "       .        ", "      .#.       ", "     .###.      ", "    .#####.     ",
    "      .#.       ", "      .#.       ", " ..............", " ############# ",
    " ############# ", " ..............", "      .#.       ", "      .#.       ",
    "    .#####.     ", "     .###.      ", "      .#.       ", "       .        ",
};

// A horizontal double arrow across a bar: dragging a column's width.
constexpr CursorArt kColumnResizeArt = {
    "      .##.      ", "      .##.      ", "      .##.      ", "   .  .##.  .   ",
    "  .#  .##.  #.  ", " .##..###..##.  ", ".###########.   ", " .##..###..##.  ",
    "  .#  .##.  #.  ", "   .  .##.  .   ", "      .##.      ", "      .##.      ",
    "      .##.      ", "      .##.      ", "      .##.      ", "      .##.      ",
};

CursorImage cursorFromArt(const CursorArt& art) {
  CursorImage image;
  image.width = kCursorSize;
  image.height = kCursorSize;
  image.hotX = kCursorSize / 2 - 1;
  image.hotY = kCursorSize / 2 - 1;
  constexpr int rowBytes = kCursorSize / 8;  // 16 pixels: already a 16-bit multiple
  image.andMask.assign(rowBytes * kCursorSize, 0xFF);
  image.xorMask.assign(rowBytes * kCursorSize, 0x00);
  for (int y = 0; y < kCursorSize; ++y) {
    const char* line = art[y];
    for (int x = 0; x < kCursorSize && line[x] != '\0'; ++x) {
      if (line[x] == ' ') continue;
      const int byte = y * rowBytes + x / 8;
      const auto bit = static_cast<BYTE>(0x80 >> (x % 8));
      image.andMask[byte] = static_cast<BYTE>(image.andMask[byte] & ~bit);
      if (line[x] == '.') image.xorMask[byte] = static_cast<BYTE>(image.xorMask[byte] | bit);
    }
  }
  return image;
}

// A black arrow pointing right at the row, on magenta (colour 13), which is
// made the control's background when the picture is loaded.
const std::vector<std::string> kRowIndicatorArt = {
    "dddddddddd", "dd0ddddddd", "dd00dddddd", "dd000ddddd", "dd0000dddd", "dd00000ddd",
    "dd0000dddd", "dd000ddddd", "dd00dddddd", "dd0ddddddd", "dddddddddd",
};

DialogTemplate errorDialogTemplate() {
  DialogTemplate dialog;
  dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.cx = 220;
  dialog.cy = 110;
  dialog.caption = "Gridform Error";
  dialog.items = {
      {"edit", "", GF_IDC_ERROR_EDIT, 8, 8, 204, 72,
       ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
      {"static", "", GF_IDC_ERROR_STATIC, 8, 8, 204, 72, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 0},
      {"button", "OK", IDOK, 85, 88, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
  };
  return dialog;
}

}  // namespace

void gfCtlRegisterResources(HINSTANCE instance) {
  static std::set<HINSTANCE> registered;
  if (!registered.insert(instance).second) return;
  registerDialogResource(instance, MAKEINTRESOURCE(GF_DLG_ERROR), errorDialogTemplate());
  registerCursorResource(instance, MAKEINTRESOURCE(GF_CURSOR_COLUMN_RESIZE), cursorFromArt(kColumnResizeArt));
  registerCursorResource(instance, MAKEINTRESOURCE(GF_CURSOR_ROW_RESIZE), cursorFromArt(kRowResizeArt));
}

HINSTANCE gfCtlResourceInstance() {
  HINSTANCE instance = shGetLibraryInstance();
  gfCtlRegisterResources(instance);
  return instance;
}

HCURSOR gfCtlLoadLibraryCursor(int id) { return LoadCursor(gfCtlResourceInstance(), MAKEINTRESOURCE(id)); }

HBITMAP gfCtlLoadLibraryBitmap(int id) {
  return id == GF_BITMAP_ROW_INDICATOR ? shBitmapFromRows(kRowIndicatorArt) : 0;
}
