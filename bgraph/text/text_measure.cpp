// Extents, anchors, line offsets and font fitting of graph texts.
#include "bgraph/text/text_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "bgraph/text/text_escapes.h"
#include "bgraph/text/text_font.h"
#include "bgraph/text/text_part.h"

namespace {

// Measures graph texts, places them and fits their font. bgrTextExtentFlat resolves the escapes
// and measures the unturned text; bgrTextExtent turns that size and bgrFitFontToBox scales the
// font by it, while bgrPlaceText starts from the flat size and turns only its offsets.
// bgrTextExtent also rewrites the part's escapement into one turn, whereas bgrPlaceText and
// bgrLineOffset use it as it stands. Escapements are tenths of a degree counter-clockwise and y
// grows downwards, so sines are subtracted from y.
constexpr int FULL_TURN = 3600;

bool isEmpty(const char* text) { return !text || !*text; }

// A projection may be negative, so the sign goes before the half is added.
int32_t roundedMagnitude(double value) { return static_cast<int32_t>(std::fabs(value) + 0.5); }

// The widest line of `text` (carriage returns skipped) and its line count.
void measureLines(const std::string& text, const std::array<int, 256>& widths, int32_t* widest, int32_t* lines) {
  int32_t line = 0;
  *widest = 0;
  *lines = 1;
  // The unsigned type keeps character codes above 127 valid as indexes into the widths.
  for (unsigned char c : text) {
    // With all widths 10, one character, a line feed and two characters give widest 20 and 2
    // lines. A line feed at the end still counts a further, empty line.
    if (c == '\n') {
      *widest = std::max(*widest, line);
      line = 0;
      ++*lines;
    } else if (c != '\r') {
      line += widths[c];
    }
  }
  *widest = std::max(*widest, line);
}

}  // namespace

int bgrFontLineHeight(HDC reference, BgrTextPart* part) {
  const BgrSelectedFont font(reference, part->logFont);
  return font.lineHeight();
}

int bgrTextExtentFlat(HDC reference, const char* text, int32_t* width, int32_t* height, BgrTextPart* part) {
  if (isEmpty(text)) {
    *width = *height = 0;
    return 1;
  }
  const BgrSelectedFont font(reference, part->logFont);
  if (!font.selected()) return -1;
  std::array<int, 256> widths{};
  if (!font.charWidths(&widths)) return -2;
  int32_t lines = 0;
  measureLines(bgrResolveTildes(text), widths, width, &lines);
  *height = lines * font.lineHeight();
  return 0;
}

int bgrNormalizeEscapement(BgrTextPart* part) {
  int escapement = part->logFont.lfEscapement % FULL_TURN;
  // The remainder keeps the sign of the escapement: -900 stays -900 and becomes 2700 here.
  if (escapement < 0) escapement += FULL_TURN;
  part->logFont.lfEscapement = static_cast<int16_t>(escapement);
  part->logFont.lfOutPrecision = static_cast<BYTE>(escapement != 0 ? OUT_TT_ONLY_PRECIS : 0);
  return 0;
}

int bgrTextExtent(HDC reference, const char* text, int32_t* width, int32_t* height, BgrTextPart* part) {
  if (isEmpty(text)) {
    *width = *height = 0;
    return 1;
  }
  // Measuring into locals leaves the caller's values alone on failure.
  int32_t w = 0, h = 0;
  const int measured = bgrTextExtentFlat(reference, text, &w, &h, part);
  if (measured != 0) return measured;
  bgrNormalizeEscapement(part);
  const int escapement = part->logFont.lfEscapement;
  if (escapement == 0 || escapement == 1800) {
    *width = w;
    *height = h;
  } else if (escapement == 900 || escapement == 2700) {
    *width = h;
    *height = w;
  } else {
    // A flat 100 by 20 at 450 projects to about 71 and 14 on each axis, so the extent is 85 by 85.
    const double theta = bgrTextRadians(escapement / 10.0);
    const double across = bgrTextRadians(escapement / 10.0 + 90);
    *width = roundedMagnitude(w * std::cos(theta)) + roundedMagnitude(h * std::cos(across));
    *height = roundedMagnitude(w * std::sin(theta)) + roundedMagnitude(h * std::sin(across));
  }
  return 0;
}

int bgrPlaceText(HDC reference, const char* text, int32_t boxWidth, int32_t boxHeight, int32_t* x, int32_t* y,
                 BgrTextPart* part) {
  int32_t w = 0, h = 0;
  const int measured = bgrTextExtentFlat(reference, text, &w, &h, part);
  if (measured == 1) return 1;
  if (measured != 0) return -2;
  int32_t anchorX = 0, dx = 0;
  switch (part->alignment) {
    case 1:
    case 88:
    case 99:
      // The anchor is already the middle of the text, so dx stays 0.
      anchorX = *x + boxWidth / 2;
      break;
    case 2:
      anchorX = *x + boxWidth - 1;
      dx = w / 2;
      break;
    default:
      anchorX = *x + 1;
      dx = -(w / 2);
      break;
  }
  const int32_t dy = part->verticalAlignment == 1 ? -(h / 2) : h / 2;
  int32_t anchorY = *y + boxHeight / 2 + 1;
  const int escapement = part->logFont.lfEscapement;
  if (escapement == 0) {
    // For a box 40 high at y 0 and a text 20 high, the middle is 21; top alignment gives 11 and
    // bottom alignment 31.
    anchorY -= dy;
  } else {
    const double theta = bgrTextRadians(escapement / 10.0);
    anchorX += static_cast<int32_t>(std::cos(theta) * dx - std::sin(theta) * dy);
    anchorY -= static_cast<int32_t>(std::sin(theta) * dx + std::cos(theta) * dy);
  }
  *x = anchorX;
  *y = anchorY;
  return 0;
}

int bgrLineOffset(HDC reference, int line, int32_t* x, int32_t* y, BgrTextPart* part) {
  if (line < 1) return -1;
  const int32_t distance = (line - 1) * bgrFontLineHeight(reference, part);
  const int escapement = part->logFont.lfEscapement;
  if (escapement == 0) {
    *y += distance;
    return 0;
  }
  // Adding 270 degrees points from one line to the next: straight down at 0, and to the right at
  // 900, where the sum is a full turn.
  const double down = bgrTextRadians(escapement / 10.0 + 270);
  *x += static_cast<int32_t>(std::cos(down) * distance);
  *y -= static_cast<int32_t>(std::sin(down) * distance);
  return 0;
}

int bgrFitFontToBox(HDC reference, const char* text, int32_t boxWidth, int32_t boxHeight, BgrTextPart* part) {
  if (!part->autoSize) return -1;
  if (boxWidth <= 0 || boxHeight <= 0) return -2;
  if (isEmpty(text)) return -3;
  int32_t w = 0, h = 0;
  // Measuring normalises the part's escapement, and that change stays even if the fit is then
  // given up.
  if (bgrTextExtent(reference, text, &w, &h, part) != 0 || w <= 0 || h <= 0) return -3;
  const int lines = bgrTextLineCount(text);
  // The tighter side decides. An extent of 200 by 40 in a box of 100 by 30 gives 0.75 and 0.5, so
  // a font height of 20 becomes 10.
  double factor = std::min(static_cast<double>(boxHeight) / h, static_cast<double>(boxWidth) / w);
  if (lines > 1 && factor < 0.5) factor *= lines;
  part->logFont.lfHeight = static_cast<int16_t>(part->logFont.lfHeight * factor);
  return 0;
}
