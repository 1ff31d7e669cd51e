// Scan conversion of polygons and rounded figures, sampling pixel centres.
#include "platform/gdi/scan_convert.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gdi/gdi.h"

namespace {

// Turns outlines into rows of pixels by finding the columns between which a row's pixel centres
// lie inside the figure. polygonSpans collects where the edges cross the row's centre line, sorts
// the crossings and fills between neighbours; roundedSpans takes each row from the ellipse
// equation in roundedRowSpan. Both bound the rows with rowsWithin before scanning. regionOfSpans
// stacks the spans into rectangles and counts on spans of one row being adjacent in the list.
struct Crossing {
  double x;
  int direction;
};

// The first pixel whose centre lies at or right of edge x, kept within
// [low, high] so that far edges cannot overflow.
int pixelEdge(double x, int low, int high) {
  // An edge at 2.5 gives pixel 2, whose centre is exactly there, and one at 2.6 gives 3. The clamp
  // comes before the cast because an out-of-range double has no defined int value.
  return static_cast<int>(std::clamp(std::ceil(x - 0.5), static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace

void rowsWithin(int top, int bottom, const RECT& limit, int& first, int& last) {
  first = std::max(top, limit.top);
  last = std::min(bottom, limit.bottom);
}

std::vector<Span> polygonSpans(const std::vector<std::vector<POINT>>& polygons, int fillMode, const RECT& limit) {
  std::vector<Span> spans;
  // Without any points these starting values leave first above last, so no row is scanned.
  int top = INT_MAX;
  int bottom = INT_MIN;
  for (const auto& polygon : polygons)
    for (const POINT& point : polygon) {
      top = std::min(top, point.y);
      bottom = std::max(bottom, point.y);
    }
  int first = 0, last = 0;
  rowsWithin(top, bottom, limit, first, last);
  std::vector<Crossing> crossings;
  for (int y = first; y < last; ++y) {
    // Vertices have whole coordinates, so a row's centre line at y + 0.5 never passes through one.
    double sampleY = y + 0.5;
    crossings.clear();
    for (const auto& polygon : polygons) {
      std::size_t count = polygon.size();
      for (std::size_t i = 0; i < count; ++i) {
        const POINT& a = polygon[i];
        const POINT& b = polygon[(i + 1) % count];
        if (a.y == b.y) continue;
        bool downward = a.y < b.y;
        // Interpolating from the upper end whichever way the edge runs gives two polygons that
        // share an edge the same x, so they neither overlap nor leave a gap.
        const POINT& low = downward ? a : b;
        const POINT& high = downward ? b : a;
        if (sampleY < low.y || sampleY >= high.y) continue;
        // For an edge from (0, 0) to (10, 4), row 1 is sampled at 1.5 and crosses at 1.5 * 10 / 4
        // = 3.75, so the first pixel to its right is 4.
        double x = low.x + (sampleY - low.y) * (static_cast<double>(high.x) - low.x) /
                               (static_cast<double>(high.y) - low.y);
        crossings.push_back({x, downward ? 1 : -1});
      }
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].direction;
      bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
      if (!inside) continue;
      // Pixels whose centres x + 0.5 lie in [left, right).
      int x0 = pixelEdge(crossings[i].x, limit.left, limit.right);
      int x1 = pixelEdge(crossings[i + 1].x, limit.left, limit.right);
      if (x0 < x1) spans.push_back({y, x0, x1});
    }
  }
  return spans;
}

bool roundedRowSpan(const RECT& box, double rx, double ry, int y, int& x0, int& x1) {
  if (y < box.top || y >= box.bottom || box.left >= box.right) return false;
  double width = static_cast<double>(box.right) - box.left;
  double height = static_cast<double>(box.bottom) - box.top;
  // Radii beyond half the box are cut to half, so callers ask for an ellipse with any large
  // radius.
  rx = std::clamp(rx, 0.0, width / 2);
  ry = std::clamp(ry, 0.0, height / 2);
  double centreY = y + 0.5;
  double inset = 0;
  double dy = 0;
  if (centreY < box.top + ry) dy = box.top + ry - centreY;
  else if (centreY > box.bottom - ry) dy = centreY - (box.bottom - ry);
  if (dy > 0 && ry > 0) {
    // In a box of 10 by 10 with radii 5, row 0 has dy 4.5, fraction 0.19 and inset about 2.82,
    // giving x0 3 and x1 7.
    double fraction = 1.0 - (dy / ry) * (dy / ry);
    if (fraction < 0) return false;
    inset = rx - rx * std::sqrt(fraction);
  }
  double left = box.left + inset;
  double right = box.right - inset;
  x0 = static_cast<int>(std::ceil(left - 0.5));
  x1 = static_cast<int>(std::ceil(right - 0.5));
  return x0 < x1;
}

std::vector<Span> roundedSpans(const RECT& box, double rx, double ry, const RECT& limit) {
  std::vector<Span> spans;
  int first = 0, last = 0;
  rowsWithin(box.top, box.bottom, limit, first, last);
  for (int y = first; y < last; ++y) {
    int x0 = 0, x1 = 0;
    if (!roundedRowSpan(box, rx, ry, y, x0, x1)) continue;
    x0 = std::max(x0, limit.left);
    x1 = std::min(x1, limit.right);
    if (x0 < x1) spans.push_back({y, x0, x1});
  }
  return spans;
}

Region regionOfSpans(const std::vector<Span>& spans) {
  // Rows that repeat the row above (one span each, the same columns) join
  // one rectangle, so that a tall figure makes few.
  std::vector<RECT> rects;
  for (std::size_t i = 0; i < spans.size();) {
    const Span& span = spans[i];
    // A row with several spans is not merged here; each of its spans becomes a rectangle one row
    // high.
    bool alone = (i == 0 || spans[i - 1].y != span.y) && (i + 1 == spans.size() || spans[i + 1].y != span.y);
    std::size_t next = i + 1;
    int bottom = span.y + 1;
    if (alone)
      while (next < spans.size() && spans[next].y == bottom && spans[next].x0 == span.x0 && spans[next].x1 == span.x1 &&
             (next + 1 == spans.size() || spans[next + 1].y != bottom)) {
        ++bottom;
        ++next;
      }
    rects.push_back({span.x0, span.y, span.x1, bottom});
    // Spans 2 to 8 on rows 0 to 2 make one rectangle with bottom 3, and i moves on to row 3.
    i = next;
  }
  return Region::fromRects(rects);
}
