// The stock pictures as rows of characters ('#' black, '.' white, 's'
// silver, 'g' grey), drawn pixel by pixel into 24-bit colour bitmaps.
// The check-box sheet's columns are clear, checked, pushed clear and
// pushed checked; its rows check box, radio button and three-state box.
#include "platform/user/paint/stock_bitmaps.h"

#include <string>
#include <vector>

#include "platform/user/paint/module_bitmaps.h"
#include "platform/user/windows/resource_name.h"

namespace {

// Builds stock pictures from character art, turning each character into one pixel of a new 24-bit
// bitmap. For the check-box sheet, checkSheet joins the cells that sheetCell composes from a frame
// and a mark, and paintRows draws the joined rows; the combo arrow goes to paintRows directly.
// LoadBitmap picks the picture by number, or hands the request to the module bitmaps when an
// instance is given. No picture is cached, so each stock load paints afresh.
constexpr int kCell = 13;

const char* const kBox[kCell] = {
    "#############", "#...........#", "#...........#", "#...........#", "#...........#",
    "#...........#", "#...........#", "#...........#", "#...........#", "#...........#",
    "#...........#", "#...........#", "#############"};
// A space leaves the frame pixel beneath as it is. The outer rows and columns are blank, so a mark
// cannot overwrite the box's border.
const char* const kCross[kCell] = {
    "             ", " #         # ", "  #       #  ", "   #     #   ", "    #   #    ",
    "     # #     ", "      #      ", "     # #     ", "    #   #    ", "   #     #   ",
    "  #       #  ", " #         # ", "             "};
const char* const kCircle[kCell] = {
    "ssss#####ssss", "ss##.....##ss", "s#.........#s", "s#.........#s", "#...........#",
    "#...........#", "#...........#", "#...........#", "#...........#", "s#.........#s",
    "s#.........#s", "ss##.....##ss", "ssss#####ssss"};
const char* const kDot[kCell] = {
    "             ", "             ", "             ", "             ", "     ###     ",
    "    #####    ", "    #####    ", "    #####    ", "     ###     ", "             ",
    "             ", "             ", "             "};
const char* const kCombo[16] = {
    "ssssssssssssssss", "ssssssssssssssss", "ssssssssssssssss", "ssssssssssssssss",
    "ssssssssssssssss", "sss#########ssss", "ssss#######sssss", "sssss#####ssssss",
    "ssssss###sssssss", "sssssss#ssssssss", "ssssssssssssssss", "sss#########ssss",
    "ssssssssssssssss", "ssssssssssssssss", "ssssssssssssssss", "ssssssssssssssss"};

COLORREF colorOf(char pixel) {
  switch (pixel) {
    case '#': return RGB(0, 0, 0);
    case 'g': return RGB(128, 128, 128);
    case 's': return RGB(192, 192, 192);
    default: return RGB(255, 255, 255);
  }
}

// One sheet cell: the frame, grey inside when pushed, the mark over it.
std::vector<std::string> sheetCell(int column, int row) {
  const bool radio = row == 1;
  const bool marked = column % 2 == 1;
  const bool pushed = column >= 2;
  std::vector<std::string> cell;
  for (int y = 0; y < kCell; ++y) {
    std::string line = radio ? kCircle[y] : kBox[y];
    for (int x = 0; x < kCell; ++x) {
      if (pushed && line[x] == '.') line[x] = 's';
      const char mark = (radio ? kDot : kCross)[y][x];
      // In row 2 the cross is drawn in 'g' instead of its own '#', so the three-state box shows a
      // grey mark in the same box frame as row 0.
      if (marked && mark != ' ') line[x] = row == 2 ? 'g' : mark;
    }
    cell.push_back(line);
  }
  return cell;
}

std::vector<std::string> checkSheet() {
  std::vector<std::string> rows(3 * kCell);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) {
      std::vector<std::string> cell = sheetCell(column, row);
      for (int y = 0; y < kCell; ++y) rows[static_cast<std::size_t>(row * kCell + y)] += cell[static_cast<std::size_t>(y)];
    }
  return rows;
}

// Needs at least one row, and no row shorter than the first, whose length sets the width for all
// of them.
HBITMAP paintRows(const std::vector<std::string>& rows) {
  const int width = static_cast<int>(rows[0].size());
  const int height = static_cast<int>(rows.size());
  HDC screen = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 24, nullptr);
  HGDIOBJ previous = SelectObject(screen, bitmap);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(screen, x, y, colorOf(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
  // The bitmap must leave the DC before it is returned, since a bitmap still selected cannot be
  // deleted.
  SelectObject(screen, previous);
  DeleteDC(screen);
  return bitmap;
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (instance != 0) return loadModuleBitmap(instance, name);
  // Names given as text end here, so numericName below sees only numeric ones.
  if (!isNumericName(name)) return 0;
  if (numericName(name) == numericName(OBM_CHECKBOXES)) return paintRows(checkSheet());
  if (numericName(name) == numericName(OBM_COMBO)) return paintRows(std::vector<std::string>(kCombo, kCombo + 16));
  return 0;
}
