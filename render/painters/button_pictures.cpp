// The default button pictures as small polygons on a 16 x 16 grid: arrows
// for moving through rows and pages, and marks for the other actions.
#include "render/painters/button_pictures.h"

#include <vector>

#include "platform/user/paint/paint.h"

namespace {

using Shape = std::vector<POINT>;

// One or more filled polygons per picture, indexed by id - 200.
const std::vector<std::vector<Shape>>& pictures() {
  // Built on the first call and then shared by later ones. It needs one row for each id from
  // kButtonPictureFirst to kButtonPictureLast, 17 in all and in id order, because the loader
  // checks only the id range before it indexes: id 203 takes entry 3.
  static const std::vector<std::vector<Shape>> table = {
      {{{3, 3}, {13, 3}, {13, 13}, {3, 13}}, {{5, 6}, {11, 6}, {11, 7}, {5, 7}}},   // 200 a page of rows
      {{{4, 8}, {11, 3}, {11, 13}}},                                                // 201 previous
      {{{5, 3}, {12, 8}, {5, 13}}},                                                 // 202 next
      {{{2, 3}, {4, 3}, {4, 13}, {2, 13}}, {{5, 8}, {12, 3}, {12, 13}}},            // 203 first
      {{{12, 3}, {14, 3}, {14, 13}, {12, 13}}, {{4, 3}, {11, 8}, {4, 13}}},         // 204 last
      {{{7, 3}, {9, 3}, {9, 7}, {13, 7}, {13, 9}, {9, 9}, {9, 13}, {7, 13}, {7, 9}, {3, 9}, {3, 7}, {7, 7}}},  // 205 insert
      {{{3, 7}, {13, 7}, {13, 9}, {3, 9}}},                                         // 206 delete
      {{{3, 8}, {5, 6}, {7, 9}, {12, 3}, {13, 5}, {7, 12}}},                        // 207 update
      {{{3, 5}, {5, 3}, {8, 6}, {11, 3}, {13, 5}, {10, 8}, {13, 11}, {11, 13}, {8, 10}, {5, 13}, {3, 11}, {6, 8}}},  // 208 cancel
      {{{3, 6}, {13, 6}, {13, 12}, {3, 12}}, {{5, 3}, {11, 3}, {11, 6}, {5, 6}}},   // 209 print
      {{{2, 3}, {14, 3}, {9, 8}, {9, 13}, {7, 13}, {7, 8}}},                        // 210 filter
      {{{4, 2}, {6, 2}, {6, 11}, {8, 11}, {5, 14}, {2, 11}, {4, 11}}, {{9, 4}, {14, 4}, {14, 6}, {9, 6}}},  // 211 sort
      {{{3, 3}, {9, 3}, {9, 9}, {3, 9}}, {{10, 10}, {13, 13}, {12, 14}, {9, 11}}},  // 212 query
      {{{3, 2}, {10, 2}, {13, 5}, {13, 14}, {3, 14}}},                              // 213 save as
      {{{2, 4}, {14, 4}, {14, 12}, {2, 12}}, {{4, 6}, {12, 6}, {12, 10}, {4, 10}}}, // 214 preview
      {{{3, 3}, {13, 3}, {13, 5}, {3, 5}}, {{3, 7}, {13, 7}, {13, 9}, {3, 9}}, {{3, 11}, {13, 11}, {13, 13}, {3, 13}}},  // 215 preview with rulers
      {{{6, 2}, {10, 2}, {10, 10}, {6, 10}}, {{6, 12}, {10, 12}, {10, 14}, {6, 14}}},  // 216 help
  };
  return table;
}

void fillShapes(HDC dc, const std::vector<Shape>& shapes, int dx, int dy, HBRUSH brush, HPEN pen) {
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (const Shape& shape : shapes) {
    // The table is shared and const, so the shift is made on a copy; with dx and dy of 1 the point
    // {4, 8} becomes {5, 9}.
    std::vector<POINT> moved(shape);
    for (POINT& point : moved) point = POINT{point.x + dx, point.y + dy};
    Polygon(dc, moved.data(), static_cast<int>(moved.size()));
  }
  // The previous pen and brush go back before returning, because the caller deletes its shadow pen
  // and brush right after the call and a GDI object must not be deleted while it is selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

}  // namespace

int gfPaintButtonPictureId(int32_t action) {
  // Actions 1 and 2 share picture 200; the formula below would give 199 for action 1.
  if (action == 1 || action == 2) return kButtonPictureFirst;
  const int32_t id = 198 + action;
  // Action 3 gives 201 and action 18 gives 216; action 19 would give 217, past the last picture,
  // so it has none, and neither have zero and negative actions.
  return action >= 3 && id <= kButtonPictureLast ? static_cast<int>(id) : 0;
}

HBITMAP gfPaintLoadButtonPicture(int id) {
  if (id < kButtonPictureFirst || id > kButtonPictureLast) return 0;
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC and not from `dc`: a new memory DC holds a one-pixel monochrome
  // bitmap, so a bitmap compatible with it would be monochrome too.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kButtonPictureSize, kButtonPictureSize);
  ReleaseDC(0, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  const RECT all{0, 0, kButtonPictureSize, kButtonPictureSize};
  // FillRect leaves out the right and bottom edges, so 0 to 16 covers exactly the pixels 0 to 15.
  FillRect(dc, &all, face);
  DeleteObject(face);

  const std::vector<Shape>& shapes = pictures()[static_cast<std::size_t>(id - kButtonPictureFirst)];
  HBRUSH shadow = CreateSolidBrush(RGB(128, 128, 128));
  HPEN shadowPen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  // The shadow goes first, one pixel right and down. The black picture then covers most of it and
  // leaves a grey edge; in the other order the grey would hide parts of the black.
  fillShapes(dc, shapes, 1, 1, shadow, shadowPen);
  DeleteObject(shadowPen);
  DeleteObject(shadow);
  fillShapes(dc, shapes, 0, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
             static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  // The bitmap has to leave this DC before it is returned, as a bitmap can be selected into only
  // one DC at a time. The stock brush and pen used above need no deleting.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return bitmap;
}
