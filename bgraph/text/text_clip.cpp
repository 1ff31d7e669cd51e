// Clipping a graph text line to a box by the chords of its direction.
#include "bgraph/text/text_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "bgraph/text/text_escapes.h"
#include "bgraph/text/text_font.h"
#include "bgraph/text/text_measure.h"
#include "bgraph/text/text_part.h"

namespace {

constexpr double NEGLIGIBLE = 0.00001;

struct Box {
  int32_t x, y, width, height;
};

// The distance from (px, py) along (dx, dy), a unit direction in device
// axes (y down), to the first border of `box` it meets: the nearer of the
// vertical and the horizontal border. A direction component too small to
// reach a border does not limit it.
double distanceToBorder(double px, double py, double dx, double dy, const Box& box) {
  double distance = std::numeric_limits<double>::infinity();
  if (std::fabs(dx) > NEGLIGIBLE) distance = std::min(distance, ((dx > 0 ? box.x + box.width : box.x) - px) / dx);
  if (std::fabs(dy) > NEGLIGIBLE) distance = std::min(distance, ((dy > 0 ? box.y + box.height : box.y) - py) / dy);
  return distance;
}

// The length of the line through (px, py) in the text's direction that lies
// in the box: back to the border plus forward to it.
double chord(double px, double py, double theta, const Box& box) {
  const double dx = std::cos(theta), dy = -std::sin(theta);
  return distanceToBorder(px, py, dx, dy, box) + distanceToBorder(px, py, -dx, -dy, box);
}

// How long a line anchored at (x, y) may be in the box.
double usableLength(HDC reference, int32_t x, int32_t y, const Box& box, BgrTextPart* part) {
  int escapement = part->logFont.lfEscapement % 3600;
  if (escapement < 0) escapement += 3600;
  if (escapement == 0 || escapement == 1800) return box.width;
  if (escapement == 900 || escapement == 2700) return box.height;
  const double theta = bgrTextRadians(escapement / 10.0);
  int32_t nextX = x, nextY = y;
  bgrLineOffset(reference, 2, &nextX, &nextY, part);
  return std::min(chord(x, y, theta, box), chord(nextX, nextY, theta, box));
}

}  // namespace

int bgrClipResolvedText(HDC reference, int32_t x, int32_t y, int32_t boxX, int32_t boxY, int32_t boxWidth,
                        int32_t boxHeight, std::string* text, BgrTextPart* part) {
  if (!text || text->empty()) return -1;
  if (boxWidth < 1 || boxHeight < 1) {
    text->clear();
    return 0;
  }
  std::array<int, 256> widths{};
  {
    const BgrSelectedFont font(reference, part->logFont);
    if (!font.selected()) return -2;
    if (!font.charWidths(&widths)) return -3;
  }
  const double length = usableLength(reference, x, y, Box{boxX, boxY, boxWidth, boxHeight}, part);
  std::string kept;
  double used = 0;
  for (unsigned char c : *text) {
    if (length <= 0 || c == '\n' || c == '\r') break;
    used += widths[c];
    if (used > length) break;
    kept += static_cast<char>(c);
  }
  *text = kept;
  return 0;
}

int bgrClipTextToBox(HDC reference, int32_t x, int32_t y, int32_t boxX, int32_t boxY, int32_t boxWidth,
                     int32_t boxHeight, std::string* text, BgrTextPart* part) {
  if (!text || text->empty()) return -1;
  std::string resolved = bgrResolveTildes(text->c_str());
  if (resolved.empty()) {
    text->clear();
    return 0;
  }
  const int result = bgrClipResolvedText(reference, x, y, boxX, boxY, boxWidth, boxHeight, &resolved, part);
  if (result == 0) *text = resolved;
  return result;
}
