// Lines and filled figures with Windows' pixel rules: a line leaves out its
// end point, figures leave out their right and bottom edges, PS_INSIDEFRAME
// keeps a wide pen inside the bounding box, and with a null pen the filled
// area is one pixel smaller each way. On a printed page each figure is also
// a path covering the same pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/scan_convert.h"
#include "platform/gdi/vector_page.h"

namespace {

struct PenPaint {
  bool none = true;
  uint32_t color = 0;
  int width = 1;  // device pixels
  UINT style = PS_SOLID;
};

PenPaint realizePen(const DeviceContext& dc) {
  PenPaint paint;
  const PenObject* pen = gdiFind<PenObject>(dc.attrs.pen, GdiKind::Pen);
  if (!pen || pen->log.lopnStyle == PS_NULL) return paint;
  paint.none = false;
  paint.color = devicePixel(dc, pen->log.lopnColor);
  paint.width = std::max(1, toDeviceWidth(dc, pen->log.lopnWidth.x));
  paint.style = paint.width > 1 ? (pen->log.lopnStyle == PS_INSIDEFRAME ? PS_INSIDEFRAME : PS_SOLID)
                                : pen->log.lopnStyle;
  return paint;
}

BrushPaint solidPaint(uint32_t color) {
  BrushPaint paint;
  paint.kind = BrushPaint::Solid;
  paint.color = color;
  return paint;
}

// The on/off run lengths of the styled pens, in pixels, starting with "on".
struct DashPattern {
  const int* runs;
  int count;
};

DashPattern dashPattern(UINT style) {
  static constexpr int kDash[] = {18, 6};
  static constexpr int kDot[] = {3, 3};
  static constexpr int kDashDot[] = {9, 6, 3, 6};
  static constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return {kDash, 2};
    case PS_DOT: return {kDot, 2};
    case PS_DASHDOT: return {kDashDot, 4};
    case PS_DASHDOTDOT: return {kDashDotDot, 6};
    default: return {nullptr, 0};
  }
}

// The first k in [0, n] for which `holds(k)` is true, for a predicate that
// is false and then true as k grows (n when it never holds).
template <typename Predicate>
int64_t firstHolding(int64_t n, Predicate&& holds) {
  int64_t low = 0, high = n;
  while (low < high) {
    int64_t middle = low + (high - low) / 2;
    if (holds(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

// The steps k in [0, n) at which a coordinate that moves monotonically in
// direction `step` (+1 or -1) lies in [low, high): [first, last).
template <typename Coordinate>
void stepsWithin(int64_t n, int step, int low, int high, Coordinate&& at, int64_t& first, int64_t& last) {
  if (step > 0) {
    first = firstHolding(n, [&](int64_t k) { return at(k) >= low; });
    last = firstHolding(n, [&](int64_t k) { return at(k) >= high; });
  } else {
    first = firstHolding(n, [&](int64_t k) { return at(k) < high; });
    last = firstHolding(n, [&](int64_t k) { return at(k) < low; });
  }
}

// A quadrilateral in continuous device coordinates.
using Quad = std::array<std::array<double, 2>, 4>;

// Adds the quadrilateral to the path turning the way cairo's arcs turn, so
// that overlapping pieces unite under the winding rule.
void addQuadPath(cairo_t* canvas, Quad quad) {
  double area = 0;
  for (int i = 0; i < 4; ++i) area += quad[i][0] * quad[(i + 1) % 4][1] - quad[(i + 1) % 4][0] * quad[i][1];
  if (area < 0) std::swap(quad[1], quad[3]);
  cairo_move_to(canvas, quad[0][0], quad[0][1]);
  for (int i = 1; i < 4; ++i) cairo_line_to(canvas, quad[i][0], quad[i][1]);
  cairo_close_path(canvas);
}

// Adds the figure roundedRowSpan fills (a rectangle with elliptic corners
// of radii rx and ry) to the path.
void addRoundedPath(cairo_t* canvas, const RECT& box, double rx, double ry) {
  double width = static_cast<double>(box.right) - box.left, height = static_cast<double>(box.bottom) - box.top;
  if (width <= 0 || height <= 0) return;
  rx = std::clamp(rx, 0.0, width / 2);
  ry = std::clamp(ry, 0.0, height / 2);
  if (rx <= 0 || ry <= 0) {
    addRectPath(canvas, box);
    return;
  }
  const double half = std::numbers::pi / 2;
  const double corners[4][3] = {{box.right - rx, box.top + ry, -half},
                                {box.right - rx, box.bottom - ry, 0},
                                {box.left + rx, box.bottom - ry, half},
                                {box.left + rx, box.top + ry, 2 * half}};
  cairo_new_sub_path(canvas);
  for (const auto& corner : corners) {
    cairo_save(canvas);
    cairo_translate(canvas, corner[0], corner[1]);
    cairo_scale(canvas, rx, ry);
    cairo_arc(canvas, 0, 0, 1, corner[2], corner[2] + half);
    cairo_restore(canvas);
  }
  cairo_close_path(canvas);
}

// Draws one-pixel lines, carrying the dash position from one segment of a
// figure to the next. Only the steps of a line that fall inside the DC's
// clip are visited. On a printed page the drawn runs of pixels become
// quadrilaterals of the pen's and (opaque gaps) the background's colour.
class ThinLinePainter {
 public:
  ThinLinePainter(DeviceContext& dc, const PenPaint& pen)
      : dc_(dc), pen_(pen), dashes_(dashPattern(pen.style)), gap_(devicePixel(dc, dc.attrs.bkColor)),
        bounds_(clipBounds(dc)), page_(dc) {
    if (dashes_.count) remaining_ = dashes_.runs[0];
    for (int i = 0; i < dashes_.count; ++i) period_ += dashes_.runs[i];
  }

  // From a to b, b itself left out: step k of the major axis plots the
  // pixel nearest the line, rounding halves away from a (Bresenham's
  // choice).
  void line(POINT a, POINT b) {
    int64_t dx = std::abs(int64_t{b.x} - a.x);
    int64_t dy = std::abs(int64_t{b.y} - a.y);
    int sx = a.x < b.x ? 1 : -1;
    int sy = a.y < b.y ? 1 : -1;
    bool xMajor = dx >= dy;
    int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int64_t steps = major;
    if (steps == 0) return;
    auto minorOffset = [&](int64_t k) { return (2 * k * minor + major) / (2 * major); };
    auto xAt = [&](int64_t k) { return a.x + sx * (xMajor ? k : minorOffset(k)); };
    auto yAt = [&](int64_t k) { return a.y + sy * (xMajor ? minorOffset(k) : k); };
    int64_t xFirst = 0, xLast = 0, yFirst = 0, yLast = 0;
    stepsWithin(steps, sx, bounds_.left, bounds_.right, xAt, xFirst, xLast);
    stepsWithin(steps, sy, bounds_.top, bounds_.bottom, yAt, yFirst, yLast);
    int64_t first = std::max(xFirst, yFirst), last = std::min(xLast, yLast);
    if (first >= last) {
      skip(steps);
      return;
    }
    skip(first);
    for (int64_t k = first; k < last; ++k) {
      if (page_) noteStep(a, b, steps, xMajor, k);
      plot(static_cast<int>(xAt(k)), static_cast<int>(yAt(k)));
    }
    if (page_) endRun();
    skip(steps - last);
  }

  // Paints the runs on the page.
  ~ThinLinePainter() {
    if (!page_) return;
    for (const Quad& quad : penRuns_) addQuadPath(page_.canvas(), quad);
    page_.fill(pen_.color, dc_.attrs.rop2);
    for (const Quad& quad : gapRuns_) addQuadPath(page_.canvas(), quad);
    page_.fill(gap_, dc_.attrs.rop2);
  }
  ThinLinePainter(const ThinLinePainter&) = delete;
  ThinLinePainter& operator=(const ThinLinePainter&) = delete;

  void plot(int x, int y) {
    bool on = (run_ % 2) == 0;
    if (on) paintPixel(dc_, x, y, pen_.color, dc_.attrs.rop2);
    else if (dc_.attrs.bkMode == OPAQUE) paintPixel(dc_, x, y, gap_, dc_.attrs.rop2);
    advance();
  }

 private:
  // Moves the dash position on by one pixel.
  void advance() {
    if (!dashes_.count) return;
    if (--remaining_ == 0) {
      run_ = (run_ + 1) % dashes_.count;
      remaining_ = dashes_.runs[run_];
    }
  }
  // Moves the dash position on over `pixels` that are not drawn.
  void skip(int64_t pixels) {
    if (!dashes_.count) return;
    for (int64_t i = pixels % period_; i > 0; --i) advance();
  }

  // Extends the run of pixels of one dash state by step k of the line from
  // a to b, or starts a new run.
  void noteStep(POINT a, POINT b, int64_t steps, bool xMajor, int64_t k) {
    bool on = (run_ % 2) == 0;
    if (runOpen_ && on == runOn_ && k == runEnd_) {
      runEnd_ = k + 1;
      return;
    }
    endRun();
    runOpen_ = true;
    runOn_ = on;
    runStart_ = k;
    runEnd_ = k + 1;
    // The continuous line through the pixels' centres, and the pixels' half
    // extent across the major axis.
    line_ = {a.x + 0.5, a.y + 0.5, static_cast<double>(b.x - a.x) / steps, static_cast<double>(b.y - a.y) / steps};
    across_ = xMajor ? std::array<double, 2>{0, 0.5} : std::array<double, 2>{0.5, 0};
  }
  void endRun() {
    if (!runOpen_) return;
    runOpen_ = false;
    if (!runOn_ && dc_.attrs.bkMode != OPAQUE) return;
    auto at = [&](double t, double side) {
      return std::array<double, 2>{line_[0] + line_[2] * t + side * across_[0], line_[1] + line_[3] * t + side * across_[1]};
    };
    double from = runStart_ - 0.5, to = runEnd_ - 0.5;
    (runOn_ ? penRuns_ : gapRuns_).push_back({at(from, -1), at(to, -1), at(to, 1), at(from, 1)});
  }

  DeviceContext& dc_;
  PenPaint pen_;
  DashPattern dashes_;
  uint32_t gap_;
  RECT bounds_;
  int period_ = 0;
  int run_ = 0;
  int remaining_ = 0;
  PageDrawing page_;
  bool runOpen_ = false;
  bool runOn_ = false;
  int64_t runStart_ = 0, runEnd_ = 0;
  std::array<double, 4> line_{};  // start x, y and the step along x, y
  std::array<double, 2> across_{};
  std::vector<Quad> penRuns_, gapRuns_;
};

// A wide line from a to b: the band of the pen's width around the segment
// through the pixels' centres (false for a segment of no length), and the
// boxes of its round ends.
bool wideBand(POINT a, POINT b, int width, Quad& band) {
  double half = width / 2.0;
  double length = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
  if (length <= 0) return false;
  double nx = -(static_cast<double>(b.y) - a.y) / length * half;
  double ny = (static_cast<double>(b.x) - a.x) / length * half;
  band = {{{a.x + 0.5 + nx, a.y + 0.5 + ny},
           {b.x + 0.5 + nx, b.y + 0.5 + ny},
           {b.x + 0.5 - nx, b.y + 0.5 - ny},
           {a.x + 0.5 - nx, a.y + 0.5 - ny}}};
  return true;
}

RECT wideEnd(POINT end, int width) {
  return {end.x - width / 2, end.y - width / 2, end.x - width / 2 + width, end.y - width / 2 + width};
}

// The pixels of a wide line within `limit`.
Region wideSegment(POINT a, POINT b, int width, const RECT& limit) {
  Region result;
  Quad band;
  if (wideBand(a, b, width, band)) {
    std::vector<POINT> quad;
    for (const auto& corner : band)
      quad.push_back({static_cast<int>(std::lround(corner[0])), static_cast<int>(std::lround(corner[1]))});
    result = regionOfSpans(polygonSpans({quad}, WINDING, limit));
  }
  for (POINT end : {a, b})
    result.unite(regionOfSpans(roundedSpans(wideEnd(end, width), width / 2.0, width / 2.0, limit)));
  return result;
}

// A wide line as a path.
void addWideSegmentPath(cairo_t* canvas, POINT a, POINT b, int width) {
  Quad band;
  if (wideBand(a, b, width, band)) addQuadPath(canvas, band);
  for (POINT end : {a, b}) {
    RECT box = wideEnd(end, width);
    cairo_new_sub_path(canvas);
    cairo_arc(canvas, box.left + width / 2.0, box.top + width / 2.0, width / 2.0, 0, 2 * std::numbers::pi);
    cairo_close_path(canvas);
  }
}

// Strokes the device points as connected segments (closed when asked).
void strokePath(DeviceContext& dc, const std::vector<POINT>& points, bool closed) {
  PenPaint pen = realizePen(dc);
  if (pen.none || points.size() < 2) return;
  std::size_t segments = closed ? points.size() : points.size() - 1;
  if (pen.width == 1) {
    ThinLinePainter painter(dc, pen);
    for (std::size_t i = 0; i < segments; ++i) painter.line(points[i], points[(i + 1) % points.size()]);
    return;
  }
  RECT limit = clipBounds(dc);
  Region stroke;
  for (std::size_t i = 0; i < segments; ++i)
    stroke.unite(wideSegment(points[i], points[(i + 1) % points.size()], pen.width, limit));
  paintRegion(dc, stroke, solidPaint(pen.color), dc.attrs.rop2);
  if (PageDrawing page{dc}) {
    for (std::size_t i = 0; i < segments; ++i) addWideSegmentPath(page.canvas(), points[i], points[(i + 1) % points.size()], pen.width);
    page.fill(pen.color, dc.attrs.rop2);
  }
}

std::vector<POINT> devicePoints(const DeviceContext& dc, const POINT* points, int count) {
  std::vector<POINT> result;
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) result.push_back(toDevice(dc, points[i].x, points[i].y));
  return result;
}

// Which pixels of an elliptic figure a pie or chord keeps.
enum class Sector { Whole, Arc, Pie, Chord };

struct ArcGeometry {
  double centreX = 0, centreY = 0;  // continuous device coordinates
  double start = 0, sweep = 0;      // radians, counter-clockwise on screen
  POINT startPoint{}, endPoint{};   // where the radials meet the ellipse

  bool inSweep(double x, double y) const {
    double angle = std::atan2(-(y - centreY), x - centreX);
    double offset = std::fmod(angle - start + 4 * std::numbers::pi, 2 * std::numbers::pi);
    return offset <= sweep;
  }
  // On the arc's side of the chord from startPoint to endPoint.
  bool inChord(double x, double y) const {
    double ex = endPoint.x + 0.5 - (startPoint.x + 0.5), ey = -(endPoint.y - startPoint.y);
    double px = x - (startPoint.x + 0.5), py = -(y - (startPoint.y + 0.5));
    return ex * py - ey * px <= 0;
  }
};

ArcGeometry arcGeometry(const RECT& box, POINT start, POINT end) {
  ArcGeometry geometry;
  geometry.centreX = (box.left + box.right) / 2.0;
  geometry.centreY = (box.top + box.bottom) / 2.0;
  double a = std::max(0.5, (box.right - box.left) / 2.0);
  double b = std::max(0.5, (box.bottom - box.top) / 2.0);
  auto onEllipse = [&](POINT radial, double& angle) {
    double dx = radial.x + 0.5 - geometry.centreX;
    double dy = radial.y + 0.5 - geometry.centreY;
    if (dx == 0 && dy == 0) dx = 1;
    angle = std::atan2(-dy, dx);
    double t = 1.0 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
    return POINT{static_cast<int>(std::floor(geometry.centreX + t * dx - 0.5)),
                 static_cast<int>(std::floor(geometry.centreY + t * dy - 0.5))};
  };
  double endAngle = 0;
  geometry.startPoint = onEllipse(start, geometry.start);
  geometry.endPoint = onEllipse(end, endAngle);
  geometry.sweep = std::fmod(endAngle - geometry.start + 4 * std::numbers::pi, 2 * std::numbers::pi);
  if (geometry.sweep < 1e-9) geometry.sweep = 2 * std::numbers::pi;
  return geometry;
}

// Adds the part of the plane that an arc or pie keeps (the sweep from the
// centre) or a chord keeps (the arc's side of the chord) to the path, for
// figures no larger than `size`.
void addSectorPath(cairo_t* canvas, Sector sector, const ArcGeometry& arc, bool wholeEllipse, int size) {
  double reach = 4.0 * size + 4;
  if (sector != Sector::Chord) {
    // Screen angles turn counter-clockwise, cairo's the other way.
    cairo_move_to(canvas, arc.centreX, arc.centreY);
    cairo_arc_negative(canvas, arc.centreX, arc.centreY, reach, -arc.start, -(arc.start + arc.sweep));
    cairo_close_path(canvas);
    return;
  }
  double sx = arc.startPoint.x + 0.5, sy = arc.startPoint.y + 0.5;
  double dx = arc.endPoint.x + 0.5 - sx, dy = arc.endPoint.y + 0.5 - sy;
  double length = std::hypot(dx, dy);
  if (wholeEllipse || length == 0) {
    cairo_rectangle(canvas, arc.centreX - reach, arc.centreY - reach, 2 * reach, 2 * reach);
    return;
  }
  // The kept side is where dy·(x − sx) − dx·(y − sy) ≤ 0.
  double ux = dx / length * reach, uy = dy / length * reach;
  double nx = -dy / length * reach, ny = dx / length * reach;
  cairo_move_to(canvas, sx - ux, sy - uy);
  cairo_line_to(canvas, sx + ux, sy + uy);
  cairo_line_to(canvas, sx + ux + nx, sy + uy + ny);
  cairo_line_to(canvas, sx - ux + nx, sy - uy + ny);
  cairo_close_path(canvas);
}

// Draws a rectangle, rounded rectangle, ellipse or elliptic sector inside
// the logical box: the pen's ring outside, the brush inside.
void drawFigure(DeviceContext& dc, const RECT& logicalBox, double logicalRx, double logicalRy, Sector sector,
                POINT arcStart, POINT arcEnd) {
  RECT box = toDeviceRect(dc, logicalBox.left, logicalBox.top, logicalBox.right, logicalBox.bottom);
  if (box.right - box.left < 1 || box.bottom - box.top < 1) return;
  double rx = logicalRx * std::abs(dc.attrs.viewportExt.cx) / std::abs(dc.attrs.windowExt.cx);
  double ry = logicalRy * std::abs(dc.attrs.viewportExt.cy) / std::abs(dc.attrs.windowExt.cy);
  bool elliptic = sector != Sector::Whole;
  PenPaint pen = realizePen(dc);
  BrushPaint brush = sector == Sector::Arc ? BrushPaint{} : realizeBrush(dc, dc.attrs.brush, true);
  RECT outer = box;
  int width = pen.none ? 0 : pen.width;
  if (pen.none) {
    outer.right -= 1;
    outer.bottom -= 1;
  } else if (pen.style != PS_INSIDEFRAME && width > 1) {
    outer = {box.left - width / 2, box.top - width / 2, box.right - 1 + width - width / 2,
             box.bottom - 1 + width - width / 2};
  }
  if (elliptic) {
    rx = (outer.right - outer.left) / 2.0;
    ry = (outer.bottom - outer.top) / 2.0;
  }
  RECT inner{outer.left + width, outer.top + width, outer.right - width, outer.bottom - width};
  ArcGeometry arc;
  if (elliptic) arc = arcGeometry(outer, toDevice(dc, arcStart.x, arcStart.y), toDevice(dc, arcEnd.x, arcEnd.y));
  bool wholeEllipse = sector == Sector::Whole || arc.sweep >= 2 * std::numbers::pi;
  bool styledOutline = !pen.none && sector == Sector::Whole && rx == 0 && ry == 0 && pen.style >= PS_DASH &&
                       pen.style <= PS_DASHDOTDOT;
  BrushPaint penPaint = solidPaint(pen.color);
  auto keepPixel = [&](int x, int y, bool interior) {
    if (wholeEllipse && sector != Sector::Chord) return true;
    double cx = x + 0.5, cy = y + 0.5;
    if (sector == Sector::Chord) return wholeEllipse || arc.inChord(cx, cy);
    if (!interior || sector == Sector::Pie) return arc.inSweep(cx, cy);
    return true;
  };
  RECT limit = clipBounds(dc);
  int firstRow = 0, lastRow = 0;
  rowsWithin(outer.top, outer.bottom, limit, firstRow, lastRow);
  for (int y = firstRow; y < lastRow; ++y) {
    int ox0 = 0, ox1 = 0, ix0 = 0, ix1 = 0;
    if (!roundedRowSpan(outer, rx, ry, y, ox0, ox1)) continue;
    bool hasInner = roundedRowSpan(inner, std::max(0.0, rx - width), std::max(0.0, ry - width), y, ix0, ix1);
    if (!hasInner) ix0 = ix1 = ox1;
    bool simple = wholeEllipse && sector != Sector::Chord;
    if (simple) {
      if (brush.kind != BrushPaint::None && hasInner) paintSpan(dc, y, ix0, ix1, brush, dc.attrs.rop2);
      if (width > 0 && !styledOutline) {
        paintSpan(dc, y, ox0, ix0, penPaint, dc.attrs.rop2);
        if (hasInner) paintSpan(dc, y, ix1, ox1, penPaint, dc.attrs.rop2);
      }
      continue;
    }
    for (int x = std::max(ox0, limit.left), end = std::min(ox1, limit.right); x < end; ++x) {
      bool interior = hasInner && x >= ix0 && x < ix1;
      if (!keepPixel(x, y, interior)) continue;
      if (interior) {
        if (brush.kind != BrushPaint::None) paintSpan(dc, y, x, x + 1, brush, dc.attrs.rop2);
      } else if (width > 0) {
        paintPixel(dc, x, y, pen.color, dc.attrs.rop2);
      }
    }
  }
  if (PageDrawing page{dc}) {
    cairo_t* canvas = page.canvas();
    if (!wholeEllipse || sector == Sector::Chord) {
      addSectorPath(canvas, sector, arc, wholeEllipse, std::max(outer.right - outer.left, outer.bottom - outer.top));
      cairo_clip(canvas);
    }
    double innerRx = std::max(0.0, rx - width), innerRy = std::max(0.0, ry - width);
    addRoundedPath(canvas, inner, innerRx, innerRy);
    page.fill(brush, dc.attrs.rop2);
    if (width > 0 && !styledOutline) {
      addRoundedPath(canvas, outer, rx, ry);
      addRoundedPath(canvas, inner, innerRx, innerRy);
      page.fill(pen.color, dc.attrs.rop2, CAIRO_FILL_RULE_EVEN_ODD);
    }
  }
  if (styledOutline) {
    strokePath(dc, {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}},
               true);
  }
  if (!pen.none && !wholeEllipse && (sector == Sector::Pie || sector == Sector::Chord)) {
    POINT centre{static_cast<int>(std::floor(arc.centreX)), static_cast<int>(std::floor(arc.centreY))};
    if (sector == Sector::Pie) strokePath(dc, {arc.endPoint, centre, arc.startPoint}, false);
    else strokePath(dc, {arc.endPoint, arc.startPoint}, false);
  }
}

// Records a figure on a metafile DC, or draws it.
BOOL boxedFigure(HDC hdc, WORD function, std::initializer_list<int> parameters, const RECT& box, double rx, double ry,
                 Sector sector, POINT arcStart = {}, POINT arcEnd = {}) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) return dc->meta->record(function, parameters);
  drawFigure(*dc, box, rx, ry, sector, arcStart, arcEnd);
  return TRUE;
}

void fillPolygons(DeviceContext& dc, const std::vector<std::vector<POINT>>& polygons) {
  BrushPaint brush = realizeBrush(dc, dc.attrs.brush, true);
  if (brush.kind != BrushPaint::None)
    for (const Span& span : polygonSpans(polygons, dc.attrs.polyFillMode, clipBounds(dc)))
      paintSpan(dc, span.y, span.x0, span.x1, brush, dc.attrs.rop2);
  if (PageDrawing page{dc}) {
    for (const auto& polygon : polygons) addPolygonPath(page.canvas(), polygon);
    page.fill(brush, dc.attrs.rop2, dc.attrs.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  }
  for (const auto& polygon : polygons) strokePath(dc, polygon, true);
}

void appendPoints(MetaWords& words, const POINT* points, int count) {
  for (int i = 0; i < count; ++i) words.word(points[i].x).word(points[i].y);
}

// Records a polyline or polygon on a metafile DC, or strokes (and when
// `filled` fills) it.
BOOL pointFigure(HDC hdc, WORD function, const POINT* points, int count, bool filled) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (dc->meta) {
    MetaWords words;
    words.word(count);
    appendPoints(words, points, count);
    return dc->meta->record(function, words);
  }
  if (filled) fillPolygons(*dc, {devicePoints(*dc, points, count)});
  else strokePath(*dc, devicePoints(*dc, points, count), false);
  return TRUE;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) dc->meta->record(META_MOVETO, {y, x});
  if (previous) *previous = dc->attrs.position;
  dc->attrs.position = {x, y};
  return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) { return packedPoint(MoveToEx, hdc, x, y); }

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  POINT from = dc->attrs.position;
  dc->attrs.position = {x, y};
  if (dc->meta) return dc->meta->record(META_LINETO, {y, x});
  strokePath(*dc, {toDevice(*dc, from.x, from.y), toDevice(*dc, x, y)}, false);
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  return pointFigure(hdc, META_POLYLINE, points, count, false);
}

BOOL Polygon(HDC hdc, const POINT* points, int count) { return pointFigure(hdc, META_POLYGON, points, count, true); }

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !points || !counts || polygons < 1) return FALSE;
  int total = 0;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  if (dc->meta) {
    MetaWords words;
    words.word(polygons);
    for (int i = 0; i < polygons; ++i) words.word(counts[i]);
    appendPoints(words, points, total);
    return dc->meta->record(META_POLYPOLYGON, words);
  }
  std::vector<std::vector<POINT>> shapes;
  const POINT* next = points;
  for (int i = 0; i < polygons; ++i) {
    shapes.push_back(devicePoints(*dc, next, counts[i]));
    next += counts[i];
  }
  fillPolygons(*dc, shapes);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return boxedFigure(hdc, META_RECTANGLE, {bottom, right, top, left}, {left, top, right, bottom}, 0, 0, Sector::Whole);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  return boxedFigure(hdc, META_ROUNDRECT, {ellipseHeight, ellipseWidth, bottom, right, top, left},
                     {left, top, right, bottom}, std::abs(ellipseWidth) / 2.0, std::abs(ellipseHeight) / 2.0,
                     Sector::Whole);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return boxedFigure(hdc, META_ELLIPSE, {bottom, right, top, left}, {left, top, right, bottom}, 1e9, 1e9, Sector::Whole);
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return boxedFigure(hdc, META_ARC, {yEnd, xEnd, yStart, xStart, bottom, right, top, left}, {left, top, right, bottom},
                     0, 0, Sector::Arc, {xStart, yStart}, {xEnd, yEnd});
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return boxedFigure(hdc, META_PIE, {yEnd, xEnd, yStart, xStart, bottom, right, top, left}, {left, top, right, bottom},
                     0, 0, Sector::Pie, {xStart, yStart}, {xEnd, yEnd});
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return boxedFigure(hdc, META_CHORD, {yEnd, xEnd, yStart, xStart, bottom, right, top, left}, {left, top, right, bottom},
                     0, 0, Sector::Chord, {xStart, yStart}, {xEnd, yEnd});
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->meta) {
    dc->meta->record(META_SETPIXEL, MetaWords().dword(color).word(y).word(x));
    return color;
  }
  POINT device = toDevice(*dc, x, y);
  if (!pixelVisible(*dc, device.x, device.y)) return CLR_INVALID;
  uint32_t pixel = devicePixel(*dc, color);
  dc->surface->row(device.y + dc->origin.y)[device.x + dc->origin.x] = pixel;
  if (PageDrawing page{*dc}) {
    addRectPath(page.canvas(), {device.x, device.y, device.x + 1, device.y + 1});
    page.fill(pixel, R2_COPYPEN);
  }
  return pixel;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc) return CLR_INVALID;
  POINT device = toDevice(*dc, x, y);
  if (!pixelVisible(*dc, device.x, device.y)) return CLR_INVALID;
  return dc->surface->row(device.y + dc->origin.y)[device.x + dc->origin.x];
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF border) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (dc->meta) return dc->meta->record(META_FLOODFILL, MetaWords().dword(border).word(y).word(x));
  POINT start = toDevice(*dc, x, y);
  if (!pixelVisible(*dc, start.x, start.y)) return FALSE;
  uint32_t stop = devicePixel(*dc, border);
  auto pixelAt = [&](int px, int py) { return dc->surface->row(py + dc->origin.y)[px + dc->origin.x]; };
  if (pixelAt(start.x, start.y) == stop) return FALSE;
  std::vector<bool> seen(dc->surface->pixels.size(), false);
  std::vector<Span> spans;
  std::vector<POINT> pending = {start};
  while (!pending.empty()) {
    POINT point = pending.back();
    pending.pop_back();
    if (!pixelVisible(*dc, point.x, point.y) || pixelAt(point.x, point.y) == stop) continue;
    std::size_t index = static_cast<std::size_t>(point.y + dc->origin.y) * dc->surface->width + point.x + dc->origin.x;
    if (seen[index]) continue;
    seen[index] = true;
    spans.push_back({point.y, point.x, point.x + 1});
    pending.insert(pending.end(), {{point.x + 1, point.y}, {point.x - 1, point.y}, {point.x, point.y + 1}, {point.x, point.y - 1}});
  }
  BrushPaint brush = realizeBrush(*dc, dc->attrs.brush, true);
  for (const Span& span : spans) paintSpan(*dc, span.y, span.x0, span.x1, brush, R2_COPYPEN);
  // The filled area follows the page's pixels, so the page shows them.
  if (PageDrawing page{*dc}) {
    for (const Span& span : spans) addRectPath(page.canvas(), {span.x0, span.y, span.x1, span.y + 1});
    page.showRaster();
  }
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect || !findDc(hdc)) return FALSE;
  HGDIOBJ previous = SelectObject(hdc, brush);
  if (!previous) return FALSE;
  PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
  SelectObject(hdc, previous);
  return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect || !findDc(hdc)) return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  HGDIOBJ previous = SelectObject(hdc, brush);
  if (!previous) return FALSE;
  int width = rect->right - rect->left;
  int height = rect->bottom - rect->top;
  PatBlt(hdc, rect->left, rect->top, width, 1, PATCOPY);
  PatBlt(hdc, rect->left, rect->bottom - 1, width, 1, PATCOPY);
  PatBlt(hdc, rect->left, rect->top + 1, 1, height - 2, PATCOPY);
  PatBlt(hdc, rect->right - 1, rect->top + 1, 1, height - 2, PATCOPY);
  SelectObject(hdc, previous);
  return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect) {
  if (!rect) return;
  PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc || !rect) return;
  RECT box = toDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
  if (box.right <= box.left || box.bottom <= box.top) return;
  // Every other pixel of the frame is inverted, so drawing it twice removes it.
  auto invert = [&](int x, int y) {
    if ((x + y) % 2 == 0) paintPixel(*dc, x, y, 0xFFFFFF, R2_XORPEN);
  };
  RECT limit = clipBounds(*dc);
  for (int x = std::max(box.left, limit.left), end = std::min(box.right, limit.right); x < end; ++x) {
    invert(x, box.top);
    if (box.bottom - 1 > box.top) invert(x, box.bottom - 1);
  }
  for (int y = std::max(box.top + 1, limit.top), end = std::min(box.bottom - 1, limit.bottom); y < end; ++y) {
    invert(box.left, y);
    if (box.right - 1 > box.left) invert(box.right - 1, y);
  }
  if (PageDrawing page{*dc}) {
    addRectPath(page.canvas(), box);
    if (box.right - box.left > 2 && box.bottom - box.top > 2)
      addRectPath(page.canvas(), {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
    page.showRaster(CAIRO_FILL_RULE_EVEN_ODD);
  }
}
