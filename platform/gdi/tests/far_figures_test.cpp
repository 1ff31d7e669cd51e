// Figures whose coordinates lie far outside a small bitmap: each draws the
// pixels it covers on the bitmap and returns, its work bounded by the
// bitmap and not by the figure (coordinates of ±10^7 and ±2·10^9).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr int kSide = 20;

struct FarFigure {
  std::string name;
  std::function<void(HDC, int)> draw;  // given the far coordinate M
  int black;                           // pixels expected in the pen colour
  int green;                           // pixels expected in the brush colour
};

// Draws with a black pen and a green brush on a 20 × 20 white canvas.
void drawOnCanvas(Canvas& canvas, const FarFigure& figure, int far) {
  HBRUSH brush = CreateSolidBrush(kGreen);
  HGDIOBJ previous = SelectObject(canvas.dc(), brush);
  figure.draw(canvas.dc(), far);
  SelectObject(canvas.dc(), previous);
  DeleteObject(brush);
}

void fillRegion(HDC dc, HRGN region) {
  HBRUSH brush = CreateSolidBrush(kGreen);
  FillRgn(dc, region, brush);
  DeleteObject(brush);
  DeleteObject(region);
}

// Strokes row 10 from -M to M with a black pen `width` pixels wide.
void wideLine(HDC dc, int width, int far) {
  HPEN pen = CreatePen(PS_SOLID, width, kBlack);
  HGDIOBJ previous = SelectObject(dc, pen);
  MoveToEx(dc, -far, 10, nullptr);
  LineTo(dc, far, 10);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

const std::vector<FarFigure>& farFigures() {
  static const std::vector<FarFigure> figures = {
      {"polygon covering the canvas",
       [](HDC dc, int m) {
         POINT points[] = {{-m, -m}, {m, -m}, {0, m}};
         Polygon(dc, points, 3);
       },
       0, 400},
      {"rectangle covering the canvas", [](HDC dc, int m) { Rectangle(dc, -m, -m, m, m); }, 0, 400},
      {"ellipse covering the canvas", [](HDC dc, int m) { Ellipse(dc, -m, -m, m, m); }, 0, 400},
      // The top of the ellipse is flat across the canvas: row 10 is its
      // outline, the rows below its interior.
      {"ellipse whose top crosses the canvas", [](HDC dc, int m) { Ellipse(dc, -m, 10, m, m); }, 20, 180},
      {"round rectangle covering the canvas", [](HDC dc, int m) { RoundRect(dc, -m, -m, m, m, m, m); }, 0, 400},
      // The quarter below and right of the centre, its radials along the
      // canvas's top row and left column.
      {"pie of the lower right quarter", [](HDC dc, int m) { Pie(dc, -m, -m, m, m, 0, m, m, 0); }, 39, 361},
      {"chord cut by a far diagonal", [](HDC dc, int m) { Chord(dc, -m, -m, m, m, -m, m, m, -m); }, 0, 400},
      {"diagonal line", [](HDC dc, int m) {
         MoveToEx(dc, -m, -m, nullptr);
         LineTo(dc, m, m);
       },
       20, 0},
      {"polyline along a row",
       [](HDC dc, int m) {
         POINT points[] = {{-m, 5}, {m, 5}, {m, 6}};
         Polyline(dc, points, 3);
       },
       20, 0},
      {"pen as wide as the far coordinate", [](HDC dc, int m) { wideLine(dc, m, m); }, 400, 0},
      {"pen 10^7 wide", [](HDC dc, int m) { wideLine(dc, 10000000, m); }, 400, 0},
      {"elliptic region filled", [](HDC dc, int m) { fillRegion(dc, CreateEllipticRgn(-m, -m, m, m)); }, 0, 400},
      {"elliptic region whose top crosses the canvas",
       [](HDC dc, int m) { fillRegion(dc, CreateEllipticRgn(-m, 10, m, m)); }, 0, 200},
      {"round rectangle region filled",
       [](HDC dc, int m) { fillRegion(dc, CreateRoundRectRgn(-m, -m, m, m, 40, 40)); }, 0, 400},
      {"polygon region filled",
       [](HDC dc, int m) {
         POINT points[] = {{-m, -m}, {m, -m}, {0, m}};
         fillRegion(dc, CreatePolygonRgn(points, 3, ALTERNATE));
       },
       0, 400},
      {"rectangle region filled", [](HDC dc, int m) { fillRegion(dc, CreateRectRgn(-m, -m, m, m)); }, 0, 400},
      {"pattern block", [](HDC dc, int m) { PatBlt(dc, -m, -m, m + 100, m + 100, PATCOPY); }, 0, 400},
      {"focus rectangle", [](HDC dc, int m) {
         RECT rect{-m, 4, m, m};
         DrawFocusRect(dc, &rect);
       },
       10, 0},
  };
  return figures;
}

TEST(FarFigures, DrawWhatTheyCoverOnTheDeviceAndReturn) {
  for (int far : {10000000, 2000000000}) {
    for (const FarFigure& figure : farFigures()) {
      Canvas canvas(kSide, kSide);
      drawOnCanvas(canvas, figure, far);
      EXPECT_EQ(canvas.count(kBlack), figure.black) << figure.name << " at " << far << "\n" << canvas.picture();
      EXPECT_EQ(canvas.count(kGreen), figure.green) << figure.name << " at " << far << "\n" << canvas.picture();
    }
  }
}

TEST(FarFigures, DashesKeepTheirPlaceAcrossTheSkippedPart) {
  // A dashed line entering from outside shows the dash position it would
  // have reached had every pixel before the canvas been drawn: the same
  // line on a canvas wide enough to hold all of it shows the same dashes.
  for (int start : {-1000, -1001, -1017}) {
    Canvas small(kSide, kSide), wide(kSide - start, kSide);
    HPEN pen = CreatePen(PS_DASHDOT, 1, kBlack);
    for (Canvas* canvas : {&small, &wide}) {
      SelectObject(canvas->dc(), pen);
      if (canvas == &wide) SetViewportOrgEx(canvas->dc(), -start, 0, nullptr);
      MoveToEx(canvas->dc(), start, 3, nullptr);
      LineTo(canvas->dc(), kSide, 3);
      SelectObject(canvas->dc(), GetStockObject(BLACK_PEN));
    }
    DeleteObject(pen);
    std::string seen, expected;
    for (int x = 0; x < kSide; ++x) {
      seen += small.at(x, 3) == kBlack ? '#' : '.';
      expected += wide.at(x - start, 3) == kBlack ? '#' : '.';
    }
    EXPECT_EQ(seen, expected) << "from " << start;
    EXPECT_NE(seen.find('.'), std::string::npos);
  }
}

}  // namespace
