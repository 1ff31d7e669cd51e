// The rotated-text routine. Lines are measured whole and a wrapped line
// starts after the blank at which it broke.
#include "render/text/rotated_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/text/text_flags.h"
#include "runtime/fonts/font_substitutes.h"

namespace {

// Tenths of a degree to radians with the factor the report has always drawn with.
constexpr double RADIANS_PER_DEGREE = 0.01745331111111111;
// Shrinking runs while the height is above this, so 6 is the smallest height it can reach.
constexpr int SMALLEST_SHRUNK_HEIGHT = 6;

// Offsets into the caller's text, which is not copied; a line has no terminator, so drawing needs
// the length.
struct LineSpan {
  int start;
  int length;
};

struct Split {
  std::vector<LineSpan> lines;
  bool exceeded = false;   // more lines than the capacity
  bool wordTooWide = false;
};

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// Measures with the font selected in dc at that moment, so a smaller font must be selected before
// splitting again.
int widthOf(HDC dc, const char* text, int start, int end) {
  SIZE size{0, 0};
  GetTextExtentPoint(dc, text + start, end - start, &size);
  return size.cx;
}

int trimmed(const char* text, int start, int end) {
  while (end > start && text[end - 1] == ' ') --end;
  return end;
}

bool addLine(Split& split, int capacity, int start, int end) {
  // Lines already added stay, so text beyond the capacity is cut off rather than refused.
  if (static_cast<int>(split.lines.size()) >= capacity) {
    split.exceeded = true;
    return false;
  }
  split.lines.push_back(LineSpan{start, end - start});
  return true;
}

// Lays one paragraph [start, end) into lines of at most `width`.
bool splitParagraph(Split& split, HDC dc, const char* text, int start, int end, int width, int capacity) {
  int lineStart = start;
  while (true) {
    int lineEnd = lineStart;  // end of the accepted words
    int scan = lineStart;
    while (scan < end) {
      // Blanks go with the word after them: in "ab cd" the first word ends at 2 and the second at
      // 5.
      int wordEnd = scan;
      while (wordEnd < end && text[wordEnd] == ' ') ++wordEnd;
      while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
      // Measured from the line's start without trailing blanks, so a blank at the break cannot
      // push a word to the next line.
      if (widthOf(dc, text, lineStart, trimmed(text, lineStart, wordEnd)) > width) {
        // A word too wide on its own still takes a line. Without this the line would stay empty
        // and the loop would not advance.
        if (lineEnd == lineStart) {
          split.wordTooWide = true;
          lineEnd = wordEnd;
        }
        break;
      }
      lineEnd = wordEnd;
      scan = wordEnd;
    }
    // An empty paragraph also passes here once, adding a line of length 0 that keeps its height.
    if (!addLine(split, capacity, lineStart, trimmed(text, lineStart, lineEnd))) return false;
    lineStart = lineEnd;
    while (lineStart < end && text[lineStart] == ' ') ++lineStart;
    if (lineStart >= end) return true;
  }
}

Split splitText(HDC dc, const char* text, int width, int capacity) {
  Split split;
  const int length = static_cast<int>(std::strlen(text));
  int start = 0;
  while (true) {
    int end = start;
    while (end < length && !isBreak(text[end])) ++end;
    if (!splitParagraph(split, dc, text, start, end, width, capacity)) return split;
    if (end >= length) return split;
    // "\r\n" counts as one break, a lone '\r' or '\n' as one each. Text ending in a break gets a
    // last empty line.
    start = end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? 2 : 1);
  }
}

int lineCapacity(int height, int lineHeight, int lineFeeds) {
  // The extra line admits one that fits only partly: height 50 with lines of 16 gives 4. Five line
  // feeds would raise that to 6.
  const int byHeight = height / (lineHeight > 0 ? lineHeight : 1) + 1;
  return byHeight > lineFeeds + 1 ? byHeight : lineFeeds + 1;
}

int pivotX(const RECT& rect, uint16_t flags) {
  // Centre wins if both flags are set; with neither, the pivot is the left edge.
  if (flags & GFRT_PIVOT_X_CENTER) return (rect.left + rect.right) / 2;
  if (flags & GFRT_PIVOT_X_RIGHT) return rect.right;
  return rect.left;
}

int pivotY(const RECT& rect, uint16_t flags) {
  if (flags & GFRT_PIVOT_Y_BOTTOM) return rect.bottom;
  if (flags & GFRT_PIVOT_Y_CENTER) return (rect.top + rect.bottom) / 2;
  return rect.top;
}

}  // namespace

// Rotates (x, y) about (px, py), which itself stays in place. A positive angle turns
// counterclockwise on a y-down screen: with sine 1 and cosine 0, (10, 0) about the origin goes to
// (0, -10).
POINT gfRotatePoint(double angle, int x, int y, int px, int py) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return POINT{static_cast<int>(std::trunc(y * s + x * c + (1 - c) * px - py * s)),
               static_cast<int>(std::trunc(y * c - x * s + (1 - c) * py + s * px))};
}

int16_t gfDrawRotatedText(HDC hdc, const char* text, const RECT* rect, const LOGFONT* logFont, uint16_t flags,
                          HDC measureDC) {
  if (text == nullptr || text[0] == '\0') return 1;
  if (measureDC == 0) measureDC = hdc;
  const bool metafile = GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE;
  // lfEscapement is in tenths of a degree, so 900 is a right angle.
  const double angle = (logFont->lfEscapement / 10.0) * RADIANS_PER_DEGREE;
  const UINT keptAlign = GetTextAlign(measureDC);
  TEXTMETRIC metrics{};
  GetTextMetrics(measureDC, &metrics);
  const int height = std::abs(rect->bottom - rect->top);
  const int width = rect->right - rect->left;
  int lineFeeds = 0;
  for (const char* c = text; *c != '\0'; ++c) lineFeeds += *c == '\n' ? 1 : 0;
  int capacity = lineCapacity(height, metrics.tmHeight, lineFeeds);

  const int px = pivotX(*rect, flags);
  const int py = pivotY(*rect, flags);
  // The anchor x follows the line alignment and is independent of the pivot, which has its own
  // flags.
  int ax = rect->left;
  UINT align = TA_LEFT;
  if (flags & GFRT_LINE_CENTER) {
    ax = (rect->left + rect->right) / 2;
    align = TA_CENTER;
  } else if (flags & GFRT_LINE_RIGHT) {
    ax = rect->right;
    align = TA_RIGHT;
  }
  SetTextAlign(hdc, align);

  LOGFONT shrinking = *logFont;
  HGDIOBJ entryFont = 0;
  HGDIOBJ measureEntryFont = 0;
  HFONT madeFont = 0;
  Split split = splitText(measureDC, text, width, capacity);
  // Too many lines shrink the font on any device; a word too wide does so only outside a metafile.
  while ((flags & GFRT_SHRINK) && std::abs(shrinking.lfHeight) > SMALLEST_SHRUNK_HEIGHT &&
         (split.exceeded || (split.wordTooWide && !metafile))) {
    // Moves one step toward zero for either sign: -12 becomes -11, and 12 becomes 11.
    shrinking.lfHeight += shrinking.lfHeight < 0 ? 1 : -1;
    HFONT smaller = shCreateFont(&shrinking);
    if (smaller == 0) break;
    HGDIOBJ previous = SelectObject(hdc, smaller);
    HGDIOBJ measurePrevious = measureDC != hdc ? SelectObject(measureDC, smaller) : 0;
    // The previous made font can be deleted now that the smaller one has replaced it in both DCs.
    // The first pass instead keeps the fonts found on entry, to restore them at the end.
    if (madeFont != 0) {
      DeleteObject(madeFont);
    } else {
      entryFont = previous;
      measureEntryFont = measurePrevious;
    }
    madeFont = smaller;
    // Line height and capacity depend on the new font, so both are renewed before splitting again.
    GetTextMetrics(measureDC, &metrics);
    capacity = lineCapacity(height, metrics.tmHeight, 0);
    split = splitText(measureDC, text, width, capacity);
  }

  for (size_t k = 0; k < split.lines.size(); ++k) {
    // Lines are stacked as if unrotated, then each start point is rotated; the font's escapement
    // turns the glyphs themselves.
    const int yk = rect->top + static_cast<int>(k) * metrics.tmHeight;
    const POINT at = gfRotatePoint(angle, ax, yk, px, py);
    TextOut(hdc, at.x, at.y, text + split.lines[k].start, split.lines[k].length);
  }

  if (madeFont != 0) {
    // The entry fonts go back before the made font is deleted, since it is still selected until
    // then.
    SelectObject(hdc, entryFont);
    if (measureDC != hdc) SelectObject(measureDC, measureEntryFont);
    DeleteObject(madeFont);
  }
  SetTextAlign(hdc, keptAlign);
  // Returns the capacity last used, which may exceed the number of lines drawn.
  return static_cast<int16_t>(capacity);
}
