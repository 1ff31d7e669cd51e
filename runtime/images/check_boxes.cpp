// Cells of a check-box sheet copied onto a solid background.
#include "runtime/images/check_boxes.h"

#include "platform/user/paint/paint.h"
#include "platform/user/paint/stock_bitmaps.h"
#include "runtime/images/library_bitmaps.h"

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 3;

}  // namespace

// Columns count from 0 to 3 and rows from 0 to 2, both from the sheet's top left corner.
HBITMAP shCheckBitmapCell(int column, int row, COLORREF background, BOOL ownSheet) {
  HBITMAP sheet = ownSheet ? shLoadLibraryBitmap(SH_BITMAP_CHECK_SHEET) : LoadBitmap(0, OBM_CHECKBOXES);
  BITMAP shape{};
  if (!sheet || GetObject(sheet, sizeof shape, &shape) == 0) {
    if (sheet) DeleteObject(sheet);
    return 0;
  }
  // The cell size comes from the sheet itself: a sheet of 52 by 39 pixels gives cells of 13 by 13,
  // and column 1, row 0 is then copied from x 13, y 0.
  const int width = shape.bmWidth / kColumns;
  const int height = shape.bmHeight / kRows;
  HDC screen = GetDC(0);
  HDC source = CreateCompatibleDC(screen);
  HDC target = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would lose the colours.
  HBITMAP cell = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(0, screen);
  HGDIOBJ sourceOld = SelectObject(source, sheet);
  HGDIOBJ targetOld = SelectObject(target, cell);
  HBRUSH brush = CreateSolidBrush(background);
  RECT all{0, 0, width, height};
  FillRect(target, &all, brush);
  DeleteObject(brush);
  BitBlt(target, 0, 0, width, height, source, column * width, row * height, SRCCOPY);
  // Both bitmaps leave their DCs first, so that the sheet can be deleted and the caller can select
  // the cell into a DC of its own.
  SelectObject(source, sourceOld);
  SelectObject(target, targetOld);
  DeleteDC(source);
  DeleteDC(target);
  DeleteObject(sheet);
  return cell;
}

void shCheckBitmapSize(int* width, int* height) {
  static int cellWidth = -1;
  static int cellHeight = -1;
  // A negative width means not measured yet, so a failed attempt is repeated on the next call and
  // reports 0 by 0 meanwhile.
  if (cellWidth < 0) {
    HBITMAP cell = shCheckBitmapCell(1, 0, RGB(255, 255, 255), FALSE);
    BITMAP shape{};
    if (cell && GetObject(cell, sizeof shape, &shape)) {
      cellWidth = shape.bmWidth;
      cellHeight = shape.bmHeight;
    }
    if (cell) DeleteObject(cell);
  }
  if (width) *width = cellWidth < 0 ? 0 : cellWidth;
  if (height) *height = cellHeight < 0 ? 0 : cellHeight;
}
