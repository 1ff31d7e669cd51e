// Drawing, measuring, placing and fitting graph values as texts, and the
// text drawer of the drawing primitives.
#include "bgraph/values/value_text.h"

#include <cstring>
#include <vector>

#include "bgraph/draw/primitives/text_drawer.h"
#include "bgraph/text/text_clip.h"
#include "bgraph/text/text_drawing.h"
#include "bgraph/text/text_escapes.h"
#include "bgraph/text/text_measure.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/value.h"
#include "platform/gdi/gdi.h"

namespace {

// Turns a value into display text and draws, measures, places or fits that text using the value's
// holder as its text part. The routines start from bgrValueDisplayText, which formats into a
// growing buffer; the text is not cached, so each routine formats it afresh. Both drawing entries
// share drawValueLines and differ in the begin routine and in where the clip box sits. The static
// drawer table hands these routines to the drawing primitives once bgrInstallTextDrawer has run.
constexpr int FIRST_TEXT_SIZE = 256;
constexpr int LARGEST_TEXT_SIZE = 1 << 24;

// The lines of `text`, split at line feeds.
std::vector<std::string> splitLines(const std::string& text) {
  // Begins with one empty line, so empty text yields one line, and "a" followed by a line feed
  // yields two, the second empty.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

using BeginText = int (*)(HDC, int16_t, int16_t, BgrTextPart*, BgrTextDrawState*);

// Draws the value's lines; `clipAtLine` cuts each line to the box at its
// own position instead of the given one.
int16_t drawValueLines(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                       int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                       BgrValue* value, BeginText begin, bool clipAtLine) {
  // Uses the holder as it stands, without making it the value's own, so the colour stored below is
  // also seen by whatever shares that holder.
  BgrTextPart* part = value ? value->format : nullptr;
  if (!part) return 0;
  COLORREF colour = 0;
  const std::string text = bgrResolveTildes(bgrValueDisplayText(value, &colour).c_str());
  // Set before begin receives the part. Each draw overwrites the colour, with 0 when no format
  // section supplied one.
  part->textColour = colour;
  BgrTextDrawState state;
  begin(target, horizontalAlign, verticalAlign, part, &state);
  const std::vector<std::string> lines = splitLines(text);
  for (size_t k = 0; k < lines.size(); ++k) {
    int32_t lineX = x, lineY = y;
    // The offset routine counts lines from 1, so the second line (k = 1) passes 2. The position
    // restarts from the anchor on each pass, so offsets do not add up.
    if (k > 0) bgrLineOffset(reference, static_cast<int>(k + 1), &lineX, &lineY, part);
    std::string line = lines[k];
    // A width of zero or less turns clipping off, whatever the height is.
    if (clipWidth > 0) {
      bgrClipResolvedText(reference, lineX, lineY, clipAtLine ? lineX : clipX, clipAtLine ? lineY : clipY, clipWidth,
                          clipHeight, &line, part);
    }
    // An empty line draws nothing but still takes up its place, because k has counted it.
    if (!line.empty()) TextOut(target, lineX, lineY, line.data(), static_cast<int>(line.size()));
  }
  bgrEndText(&state);
  return 0;
}

int16_t placeForDrawer(HDC reference, HDC, int32_t x, int32_t y, int32_t* left, int32_t* top, int32_t* width,
                       int32_t* height, BgrValue* value) {
  return bgrPlaceValueText(reference, x, y, left, top, width, height, value) == 0 ? 0 : -1;
}

const BgrTextDrawer GRAPH_TEXT_DRAWER{bgrDrawValueText, bgrDrawValueTextAt, placeForDrawer};

}  // namespace

std::string bgrValueDisplayText(BgrValue* value, COLORREF* colour) {
  COLORREF section = 0;
  std::vector<char> buffer;
  for (int size = FIRST_TEXT_SIZE;; size *= 2) {
    // Refilled with zeros on each pass, so nothing from a shorter attempt remains.
    buffer.assign(static_cast<size_t>(size), '\0');
    value->formatText(buffer.data(), size, 0, &section);
    // A text that reaches the end of the buffer may have been cut: try more.
    if (std::strlen(buffer.data()) + 2 < static_cast<size_t>(size) || size >= LARGEST_TEXT_SIZE) break;
  }
  if (colour) *colour = section;
  return std::string(buffer.data());
}

int16_t bgrDrawValueText(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                         int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                         BgrValue* value) {
  return drawValueLines(reference, target, x, y, horizontalAlign, verticalAlign, clipX, clipY, clipWidth, clipHeight,
                        value, bgrBeginText, false);
}

int16_t bgrDrawValueTextAt(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                           int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth,
                           int32_t clipHeight, BgrValue* value) {
  return drawValueLines(reference, target, x, y, horizontalAlign, verticalAlign, clipX, clipY, clipWidth, clipHeight,
                        value, bgrBeginTextFlat, true);
}

int16_t bgrMeasureValueText(HDC reference, int32_t* width, int32_t* height, BgrValue* value) {
  BgrTextPart* part = value ? value->format : nullptr;
  if (!part) return -1;
  const std::string text = bgrValueDisplayText(value, nullptr);
  return static_cast<int16_t>(bgrTextExtent(reference, text.c_str(), width, height, part));
}

int16_t bgrPlaceValueText(HDC reference, int32_t boxX, int32_t boxY, int32_t* outX, int32_t* outY, int32_t* outWidth,
                          int32_t* outHeight, BgrValue* value) {
  int32_t width = 0, height = 0;
  if (bgrMeasureValueText(reference, &width, &height, value) < 0) return -1;
  const std::string text = bgrValueDisplayText(value, nullptr);
  int32_t anchorX = 0, anchorY = 0;
  // The anchor is found for a box at (0, 0) and then subtracted: with boxX 100 and an anchorX of
  // 12, *outX is 88.
  bgrPlaceText(reference, text.c_str(), width, height, &anchorX, &anchorY, value->format);
  *outX = boxX - anchorX;
  *outY = boxY - anchorY;
  *outWidth = width;
  *outHeight = height;
  return 0;
}

int16_t bgrFitValueText(HDC reference, int32_t width, int32_t height, int32_t largestWidth, int32_t largestHeight,
                        int32_t* outWidth, int32_t* outHeight, BgrValue* value) {
  int32_t w = 0, h = 0;
  if (bgrMeasureValueText(reference, &w, &h, value) < 0) return -2;
  // Reports the offered box, not the text's extent: a 40 x 10 text in a 50 x 20 box answers 50 x
  // 20.
  if (w <= width && h <= height) {
    *outWidth = width;
    *outHeight = height;
    return 0;
  }
  // Cannot be null here, as measuring has already failed for a value without a holder.
  BgrTextPart* part = value->format;
  // Auto-sizing comes before the largest size is considered, so such a part stays within width x
  // height and largestWidth and largestHeight play no role.
  if (part->autoSize) {
    *outWidth = width;
    *outHeight = height;
    const std::string text = bgrValueDisplayText(value, nullptr);
    return static_cast<int16_t>(bgrFitFontToBox(reference, text.c_str(), width, height, part));
  }
  // Past this point the text's own extent is reported, so one side may be smaller than the box: a
  // 120 x 10 text offered 100 x 20, with 150 x 20 as the largest, answers 120 x 10.
  if (w > largestWidth || h > largestHeight) return -1;
  *outWidth = w;
  *outHeight = h;
  return 0;
}

// The primitives receive the table's address, which is why the table has static storage.
void bgrInstallTextDrawer() { bgrSetTextDrawer(&GRAPH_TEXT_DRAWER); }
