// The wrapped-text routine. Lines are measured with the justification reset
// so that a justified line never widens the measure of the next one.
#include "render/text/wrapped_text.h"

#include <algorithm>

#include "render/text/text_flags.h"

namespace {

// Breaks text into lines greedily and draws them on a device context. The main loop skips blanks,
// scans for the next line, measures it, places it and draws it, until the text or the height limit
// runs out. The position and the record of a line break carry over between passes. Measuring
// clears the DC's justification and placing may set it, so a line must be measured, placed and
// drawn in that order.
constexpr int NO_LIMIT = 32767;

int textLength(const char* text, int count) {
  if (text == nullptr) return 0;
  int length = 0;
  while ((count < 0 || length < count) && text[length] != '\0') ++length;
  return length;
}

bool isBreak(char c) { return c == '\r' || c == '\n'; }

SIZE measure(HDC hdc, const char* text, int start, int end) {
  SIZE size{0, 0};
  SetTextJustification(hdc, 0, 0);
  GetTextExtentPoint(hdc, text + start, end - start, &size);
  return size;
}

int trimBlanks(const char* text, int start, int end) {
  while (end > start && text[end - 1] == ' ') --end;
  return end;
}

// One laid-out line: [start, end) after trimming, its word count, whether it
// ended at a line break (which the next line skips) and whether the text went
// on after the scan that found it.
struct Line {
  int start;
  int end;
  // Blanks scanned plus one, as a second blank in a row counts as an empty word: "a  b" gives 3,
  // so two gaps to widen.
  int words;
  bool atBreak;
  bool textGoesOn;
};

Line scanLine(HDC hdc, const char* text, int length, int start, int width) {
  if (isBreak(text[start])) return Line{start, start, 0, true, true};
  int accepted = start;
  int acceptedWords = 0;
  int candidate = start;
  int words = 0;
  bool overflow = false;
  bool atBreak = false;
  bool atEnd = false;
  while (true) {
    int end = candidate;
    while (end < length && text[end] != ' ' && !isBreak(text[end])) ++end;
    ++words;
    if (end < length && text[end] == ' ') {
      candidate = end + 1;
    } else {
      candidate = end;
      atBreak = end < length;
      atEnd = !atBreak;
    }
    // Trailing blanks are left out, so a blank after a word that just fits causes no overflow.
    overflow = measure(hdc, text, start, trimBlanks(text, start, candidate)).cx > width;
    if (overflow || atBreak || atEnd) break;
    accepted = candidate;
    acceptedWords = words;
  }
  // A single word is kept even when too wide, so every line makes progress. With 5-pixel
  // characters and a width of 50, "aaaa bbbb cccc" measures 70 at its third word and falls back to
  // "aaaa bbbb", 45.
  const bool wholeCandidate = atBreak ? !(overflow && words > 1) : (!overflow || words <= 1);
  if (wholeCandidate) return Line{start, trimBlanks(text, start, candidate), words, atBreak, !atEnd};
  // Any break found lies after the word pushed to the next line, so this line must not claim it.
  return Line{start, trimBlanks(text, start, accepted), acceptedWords, false, !atEnd};
}

int lineX(HDC hdc, const RECT& rect, uint16_t flags, int lineWidth, const Line& line) {
  int x = rect.left;
  if (flags & GFDT_CENTER) {
    x = (rect.right - rect.left - lineWidth) / 2 + rect.left;
  } else if (flags & GFDT_RIGHT) {
    x = rect.right - lineWidth;
  } else if ((flags & GFDT_JUSTIFY) && line.textGoesOn && line.words > 1) {
    SetTextJustification(hdc, rect.right - rect.left - lineWidth, line.words - 1);
  }
  // A line wider than the rectangle would start left of it when centred or right-aligned; it
  // overhangs on the right instead.
  return std::max(x, rect.left);
}

}  // namespace

int16_t gfDrawTextWrapped(HDC hdc, const char* text, int count, const RECT* rect, uint16_t flags, HRGN clipRegion) {
  const int length = textLength(text, count);
  const int width = rect->right - rect->left;
  const bool measureOnly = (flags & GFDT_CALCRECT) != 0;
  const bool unlimited = (flags & (GFDT_CALCRECT | GFDT_NOCLIP)) != 0;
  const int limit = unlimited || rect->bottom < 0 ? NO_LIMIT : rect->bottom;
  const int saved = SaveDC(hdc);
  if (!unlimited && clipRegion != 0) {
    HRGN clip = CreateRectRgnIndirect(rect);
    CombineRgn(clip, clip, clipRegion, RGN_AND);
    SelectClipRgn(hdc, clip);
    // Selecting a clip region copies it, so the handle can be freed at once.
    DeleteObject(clip);
  }
  int y = rect->top;
  int pos = 0;
  bool afterBreak = false;
  while (true) {
    if (afterBreak && pos < length) {
      ++pos;
      // A CR LF pair is one break, while two line feeds leave a blank line.
      if (pos < length && text[pos] == '\n') ++pos;
    }
    while (pos < length && text[pos] == ' ') ++pos;
    if (pos >= length) break;
    const Line line = scanLine(hdc, text, length, pos, width);
    int height;
    if (line.end == line.start && line.atBreak) {
      height = measure(hdc, " ", 0, 1).cy;
    } else {
      const SIZE extent = measure(hdc, text, line.start, line.end);
      height = extent.cy;
      const int x = lineX(hdc, *rect, flags, extent.cx, line);
      if (!measureOnly) TextOut(hdc, x, y, text + line.start, line.end - line.start);
    }
    afterBreak = line.atBreak;
    pos = line.end > line.start || line.atBreak ? line.end : line.start + 1;
    if (afterBreak) {
      while (pos < length && !isBreak(text[pos])) ++pos;
    }
    y += height;
    // Tested after the line is drawn: with 10-pixel lines from 0 and a bottom of 15, two lines
    // appear and the height is 20.
    if (pos >= length || y >= limit) break;
  }
  RestoreDC(hdc, saved);
  if (clipRegion != 0) SelectClipRgn(hdc, clipRegion);
  return static_cast<int16_t>(y - rect->top);
}
