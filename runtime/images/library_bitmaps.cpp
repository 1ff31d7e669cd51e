// The pictures as rows of hexadecimal digits, each the index of one of the
// 16 standard VGA colours (0 black, 7 grey, 8 silver, 9 red, b yellow,
// e cyan, f white), made into bitmaps through a 4-bit DIB so that their
// colour tables can later be rewritten entry by entry.
#include "runtime/images/library_bitmaps.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/user/paint/paint.h"

namespace {

using Rows = std::vector<const char*>;

// Turns pictures written as hexadecimal digits into bitmaps for the screen. shLoadLibraryBitmap
// picks a table by id, or has checkSheet join thirteen-line cells into one sheet, and passes the
// rows to shBitmapFromRows, which packs them into a 4-bit DIB and has GDI make the bitmap. The
// tables are constant and shared, while a successful call hands out a new bitmap. A table's rows
// must be equally long, because the first row sets the width of the whole picture.
const Rows kCheckClear = {
    "0000000000000", "0ffffffffff70", "0ffffffffff70", "0ffffffffff70", "0ffffffffff70",
    "0ffffffffff70", "0ffffffffff70", "0ffffffffff70", "0ffffffffff70", "0ffffffffff70",
    "0ffffffffff70", "0777777777770", "0000000000000"};
const Rows kCheckSet = {
    "0000000000000", "0ffffffffff70", "0f9fffffff970", "0ff9fffff9f70", "0fff9fff9ff70",
    "0ffff9f9fff70", "0fffff9ffff70", "0ffff9f9fff70", "0fff9fff9ff70", "0ff9fffff9f70",
    "0f9fffffff970", "0777777777770", "0000000000000"};
const Rows kCheckGrey = {
    "0000000000000", "0bbbbbbbbbb70", "0b9bbbbbbb970", "0bb9bbbbb9b70", "0bbb9bbb9bb70",
    "0bbbb9b9bbb70", "0bbbbb9bbbb70", "0bbbb9b9bbb70", "0bbb9bbb9bb70", "0bb9bbbbb9b70",
    "0b9bbbbbbb970", "0777777777770", "0000000000000"};
const Rows kCheckNewLook = {
    "7777777777777", "70000000000e0", "7f9fffffff9e0", "7ff9fffff9fe0", "7fff9fff9ffe0",
    "7ffff9f9fffe0", "7fffff9ffffe0", "7ffff9f9fffe0", "7fff9fff9ffe0", "7ff9fffff9fe0",
    "7f9fffffff9e0", "7eeeeeeeeeee0", "eeeeeeeeeeeee"};
const Rows kRadioClear = {
    "8888000008888", "8880fffff0888", "880fffffff088", "80fffffffff08", "0fffffffffff0",
    "0fffffffffff0", "0fffffffffff0", "0fffffffffff0", "0fffffffffff0", "80fffffffff08",
    "880fffffff088", "8880fffff0888", "8888000008888"};
const Rows kRadioSet = {
    "8888000008888", "8880fffff0888", "880fffffff088", "80fff999fff08", "0fff99999fff0",
    "0ff9999999ff0", "0ff9999999ff0", "0ff9999999ff0", "0fff99999fff0", "80fff999fff08",
    "880fffffff088", "8880fffff0888", "8888000008888"};
const Rows kRadioGrey = {
    "8888777778888", "8887bbbbb7888", "887bbbbbbb788", "87bbb999bbb78", "7bbb99999bbb7",
    "7bb9999999bb7", "7bb9999999bb7", "7bb9999999bb7", "7bbb99999bbb7", "87bbb999bbb78",
    "887bbbbbbb788", "8887bbbbb7888", "8888777778888"};
const Rows kTrueTypeMark = {
    "ffffffffffff", "f0000000ffff", "f0f00f0fffff", "fff00fffffff", "fff0000000ff",
    "fff00f0f0f0f", "fff00fff0fff", "ff0000ff0fff", "fffffff0ffff", "fffffff0ffff",
    "ffffff000fff", "ffffffffffff"};
const Rows kPrinterMark = {
    "ffffffffffff", "fff000000fff", "fff0ffff0fff", "fff0ffff0fff", "f0000000000f",
    "f0888888880f", "f0888888a80f", "f0000000000f", "ff0ffffff0ff", "ff00000000ff",
    "ffffffffffff", "ffffffffffff"};

// The sheet's 4 columns (clear, set, pushed clear, pushed set) by 3 rows
// (check box, radio button, three-state check box).
std::vector<std::string> checkSheet() {
  // Both pushed columns use the grey picture, so a pushed cell looks the same whether it is clear
  // or set. The three-state row repeats the check-box row.
  const Rows* cells[3][4] = {{&kCheckClear, &kCheckSet, &kCheckGrey, &kCheckGrey},
                             {&kRadioClear, &kRadioSet, &kRadioGrey, &kRadioGrey},
                             {&kCheckClear, &kCheckSet, &kCheckGrey, &kCheckGrey}};
  std::vector<std::string> rows;
  // Each sheet line is the same line of four neighbouring cells put end to end, which gives 4 × 13
  // = 52 digits a line and 3 × 13 = 39 lines. The 13 is fixed here, so a cell table needs at least
  // 13 rows.
  for (const auto& cellRow : cells)
    for (int line = 0; line < 13; ++line) {
      std::string row;
      for (const Rows* cell : cellRow) row += (*cell)[static_cast<std::size_t>(line)];
      rows.push_back(row);
    }
  return rows;
}

}  // namespace

HBITMAP shBitmapFromRows(const std::vector<std::string>& rows) {
  // Entries are in red, green, blue order, at the position their digit names.
  static constexpr BYTE kVga[16][3] = {{0, 0, 0},       {128, 0, 0}, {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                       {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  // `rows` must hold at least one row, and no row may be shorter than the first.
  const int width = static_cast<int>(rows[0].size());
  const int height = static_cast<int>(rows.size());
  // DIB scan lines are padded to whole DWORDs. A 13-pixel row needs 52 bits and takes 8 bytes; a
  // 52-pixel sheet row needs 208 bits and takes 28.
  const std::size_t rowBytes = static_cast<std::size_t>((width * 4 + 31) / 32 * 4);
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 4;
  header->biCompression = BI_RGB;
  auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
  // RGBQUAD stores blue first, so the triple is turned round: entry 9, {255, 0, 0}, becomes {0, 0,
  // 255, 0}.
  for (int i = 0; i < 16; ++i) table[i] = {kVga[i][2], kVga[i][1], kVga[i][0], 0};
  std::vector<BYTE> bits(rowBytes * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    BYTE* scan = &bits[rowBytes * static_cast<std::size_t>(height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      // std::stoi throws on a character that is not a hexadecimal digit, so the rows must hold
      // nothing else.
      int index = std::stoi(std::string(1, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]), nullptr, 16);
      // Two pixels share a byte, the left one in the high half: the digits "0f" become 0x0F. The
      // OR relies on the buffer starting as zeros.
      scan[x / 2] = static_cast<BYTE>(scan[x / 2] | (x % 2 ? index : index << 4));
    }
  }
  HDC screen = GetDC(0);
  // CBM_INIT has the bits copied into the new bitmap, so `info` and `bits` may go when the
  // function returns.
  HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, bits.data(),
                                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  return bitmap;
}

HBITMAP shLoadLibraryBitmap(WORD id) {
  const Rows* rows = nullptr;
  switch (id) {
    case SH_BITMAP_CHECK_SHEET: return shBitmapFromRows(checkSheet());
    case SH_BITMAP_TRUETYPE: rows = &kTrueTypeMark; break;
    case SH_BITMAP_PRINTER_FONT: rows = &kPrinterMark; break;
    case SH_BITMAP_CHECK_SET: rows = &kCheckSet; break;
    case SH_BITMAP_CHECK_SET_GREY: rows = &kCheckGrey; break;
    // Ids 21 and 22 give the same picture.
    case SH_BITMAP_CHECK_SET_NEW: rows = &kCheckGrey; break;
    case SH_BITMAP_RADIO_SET: rows = &kRadioSet; break;
    case SH_BITMAP_RADIO_GREY: rows = &kRadioGrey; break;
    case SH_BITMAP_CHECK_SET_NEW_LOOK: rows = &kCheckNewLook; break;
    case SH_BITMAP_CHECK_CLEAR: rows = &kCheckClear; break;
    case SH_BITMAP_RADIO_CLEAR: rows = &kRadioClear; break;
    // Ids with no picture, such as 8 to 19, end here before `rows` is dereferenced.
    default: return 0;
  }
  return shBitmapFromRows(std::vector<std::string>(rows->begin(), rows->end()));
}
