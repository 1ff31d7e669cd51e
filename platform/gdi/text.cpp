// Text: measuring and drawing Windows-1252 strings with the selected font,
// alignment, character extra and justification; ExtTextOut's opaque and
// clipping rectangles; DrawText's layout; font enumeration. What a printer
// DC draws is also handed to its page as text, for the page's PDF.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/scan_convert.h"
#include "platform/gdi/vector_page.h"

namespace {

// The selected font realised at the DC's device size.
RealizedFont& deviceFont(const DeviceContext& dc) {
  // A handle that resolves to no font leaves this LOGFONT all zero and it is realised all the
  // same, so callers get a usable reference and have no missing-font case to handle.
  LOGFONT log{};
  if (const FontObject* font = gdiFind<FontObject>(dc.attrs.font, GdiKind::Font)) log = font->log;
  // The sizes are converted before realising, so metrics and advances come back in device pixels.
  // The measuring functions convert them to logical units again on the way out.
  log.lfHeight = static_cast<int16_t>(toDeviceHeight(dc, log.lfHeight));
  log.lfWidth = static_cast<int16_t>(toDeviceWidth(dc, log.lfWidth));
  return realizeFont(log);
}

// A negative count means the text is NUL-terminated; otherwise the count is taken as given and no
// terminator is needed.
std::size_t textLength(LPCSTR text, int count) {
  if (!text) return 0;
  return count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
}

// The device advance of each character: its width, the character extra and
// its share of the justification's break extra.
std::vector<int> deviceAdvances(const DeviceContext& dc, RealizedFont& font, const uint8_t* text, std::size_t length) {
  std::vector<int> advances(length);
  // The extra is added to each character, the last one included: four characters 5 wide with an
  // extra of 2 measure 28, not 26.
  int extra = toDeviceWidth(dc, dc.attrs.charExtra);
  int breaks = dc.attrs.breakCount;
  int breakExtra = toDeviceWidth(dc, dc.attrs.breakExtra);
  int breakIndex = 0;
  uint8_t breakChar = static_cast<uint8_t>(font.metrics().tmBreakChar);
  for (std::size_t i = 0; i < length; ++i) {
    advances[i] = font.advance(text[i]) + extra;
    if (breaks > 0 && text[i] == breakChar) {
      // The division's remainder goes out one pixel at a time to the first breaks, so the shares
      // add up exactly. With 8 extra over 3 breaks the quotient is 2 and the remainder 2, which
      // gives 3, 3 and 2.
      advances[i] += breakExtra / breaks + (breakIndex < breakExtra % breaks ? 1 : 0);
      ++breakIndex;
    }
  }
  return advances;
}

int sum(const std::vector<int>& values) {
  int total = 0;
  for (int value : values) total += value;
  return total;
}

// Glyph bits are one byte a pixel, row after row, with left and top measured from the pen. Each
// unbroken run of set bytes becomes one span: a row 0 1 1 1 0 1 paints columns 1 to 4 and 5 to 6,
// the end excluded.
void paintGlyph(DeviceContext& dc, const GlyphImage& glyph, int penX, int penY, const BrushPaint& ink) {
  for (int row = 0; row < glyph.height; ++row) {
    const uint8_t* bits = glyph.bits.data() + static_cast<std::size_t>(row) * glyph.width;
    int y = penY + glyph.top + row;
    int column = 0;
    while (column < glyph.width) {
      if (!bits[column]) {
        ++column;
        continue;
      }
      int start = column;
      while (column < glyph.width && bits[column]) ++column;
      paintSpan(dc, y, penX + glyph.left + start, penX + glyph.left + column, ink, R2_COPYPEN);
    }
  }
}

// The rectangle must already be in device coordinates. It is painted twice, once on the DC's
// raster and once on the page's canvas if the DC has one.
void fillDeviceRect(DeviceContext& dc, const RECT& rect, uint32_t pixel) {
  BrushPaint paint;
  paint.kind = BrushPaint::Solid;
  paint.color = pixel;
  paintRegion(dc, Region(rect), paint, R2_COPYPEN);
  if (PageDrawing page{dc}) {
    addRectPath(page.canvas(), rect);
    page.fill(paint, R2_COPYPEN);
  }
}

// Draws a run of text at logical (x, y): the core of TextOut and ExtTextOut.
void drawText(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, const uint8_t* text, std::size_t length,
              const int* logicalDx) {
  // From here on the work is in device pixels: font, origin, advances and rectangle are converted
  // first, and only the current position goes back to logical units at the end.
  RealizedFont& font = deviceFont(dc);
  const TEXTMETRIC& metrics = font.metrics();
  UINT align = dc.attrs.textAlign;
  // Under TA_UPDATECP the caller's x and y are ignored and the text starts at the current
  // position.
  POINT reference = (align & TA_UPDATECP) ? dc.attrs.position : POINT{x, y};
  POINT origin = toDevice(dc, reference.x, reference.y);
  std::vector<int> advances;
  if (logicalDx) {
    // Explicit advances replace the character widths together with character extra and
    // justification. The width summed below comes from the same values, so alignment, background
    // and underline agree with where the characters land.
    for (std::size_t i = 0; i < length; ++i) advances.push_back(toDeviceWidth(dc, logicalDx[i]));
  } else {
    advances = deviceAdvances(dc, font, text, length);
  }
  int width = sum(advances);
  double angle = font.escapementRadians;
  double cosine = std::cos(angle), sine = std::sin(angle);
  // Offsets along the baseline (u) and down from it (v) to the pen start.
  int u = 0;
  // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the whole value has
  // to be compared before the single bit is tested; the other order would treat centred text as
  // right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) u = -width / 2;
  else if (align & TA_RIGHT) u = -width;
  // v is how far the baseline lies below the reference point. With ascent 8 and descent 2, TA_TOP
  // gives 8, TA_BASELINE 0 and TA_BOTTOM -2, which puts the cell's top at 0, -8 and -10 from the
  // reference point.
  int v = metrics.tmAscent;
  if ((align & TA_BASELINE) == TA_BASELINE) v = 0;
  else if (align & TA_BOTTOM) v = -metrics.tmDescent;
  // Device y grows downwards, so moving along a baseline with a positive angle subtracts from y.
  // At a quarter turn, 20 along from (10, 50) arrives at (10, 30), and 10 down from the baseline
  // moves 10 to the right.
  auto place = [&](double along, double down, int& px, int& py) {
    px = origin.x + static_cast<int>(std::lround(along * cosine + down * sine));
    py = origin.y + static_cast<int>(std::lround(-along * sine + down * cosine));
  };
  std::optional<Region> savedClip;
  bool clipped = rect && (options & ETO_CLIPPED);
  RECT deviceRect{};
  if (rect) deviceRect = toDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  // The rectangle is filled whatever the background mode, before the glyphs so that they land on
  // top of it.
  if (rect && (options & ETO_OPAQUE)) fillDeviceRect(dc, deviceRect, devicePixel(dc, dc.attrs.bkColor));
  if (clipped) {
    // The narrowed clip is the rectangle cut with any clip already set. clipChanged has to follow
    // each assignment to the clip, here and at the restore below, and the visible bounds must be
    // read after this block to take the narrowing into account.
    savedClip = dc.attrs.clip;
    Region clip(deviceRect);
    if (savedClip) clip.intersect(*savedClip);
    dc.attrs.clip = clip;
    dc.clipChanged();
  }
  // What is drawn is cut to the clip's bounds before any work, so that a
  // huge font costs what it covers of the device and not its whole size.
  const RECT visible = clipBounds(dc);
  if (dc.attrs.bkMode == OPAQUE && width > 0) {
    // The character cells, turned with the text.
    std::vector<POINT> cell(4);
    // The corners are listed in order round the cell, so the polygon does not cross itself when
    // turned. For a 20 by 10 cell at (10, 50) turned a quarter they are (10, 50), (10, 30), (20,
    // 30) and (20, 50).
    int top = v - metrics.tmAscent;
    place(u, top, cell[0].x, cell[0].y);
    place(u + width, top, cell[1].x, cell[1].y);
    place(u + width, top + metrics.tmHeight, cell[2].x, cell[2].y);
    place(u, top + metrics.tmHeight, cell[3].x, cell[3].y);
    BrushPaint background;
    background.kind = BrushPaint::Solid;
    background.color = devicePixel(dc, dc.attrs.bkColor);
    // The raster fill is cut to the visible bounds, while the page below receives the whole
    // polygon.
    for (const Span& span : polygonSpans({cell}, WINDING, visible)) paintSpan(dc, span.y, span.x0, span.x1, background, R2_COPYPEN);
    if (PageDrawing page{dc}) {
      addPolygonPath(page.canvas(), cell);
      page.fill(background, R2_COPYPEN);
    }
  }
  BrushPaint ink;
  ink.kind = BrushPaint::Solid;
  ink.color = devicePixel(dc, dc.attrs.textColor);
  int along = u;
  // With nothing visible no glyph is rasterised, but the loop still runs, because the pens it
  // collects are passed to drawPageText.
  const bool anyVisible = visible.right > visible.left && visible.bottom > visible.top;
  std::vector<POINT> pens(length);
  for (std::size_t i = 0; i < length; ++i) {
    int penX = 0, penY = 0;
    place(along, v, penX, penY);
    pens[i] = {penX, penY};
    if (anyVisible) {
      // The visible bounds are moved into the glyph's own coordinates, with the pen at the origin.
      // With a visible range of 0 to 48 and the pen at -2000, the part asked for is 2000 to 2048.
      const RECT window{visible.left - penX, visible.top - penY, visible.right - penX, visible.bottom - penY};
      paintGlyph(dc, font.glyph(text[i], window), penX, penY, ink);
    }
    // The total is kept unrotated and each pen is placed from the origin, so rounding errors do
    // not add up along turned text.
    along += advances[i];
  }
  drawPageText(dc, font, pens, advances, text, ink.color);
  for (int line = 0; line < 2; ++line) {
    bool wanted = line == 0 ? metrics.tmUnderlined : metrics.tmStruckOut;
    if (!wanted || width == 0) continue;
    // Offsets count downwards from the baseline. With ascent 6400, offset 800 and thickness 500,
    // text at y -7300 has its band from -100 to 400, which covers a bitmap 40 high; at -7800 the
    // band is -600 to -100 and misses it.
    int offset = line == 0 ? font.underlineOffset : font.strikeOutOffset;
    // The line's band, turned with the text and filled within the clip.
    std::vector<POINT> band(4);
    place(u, v + offset, band[0].x, band[0].y);
    place(u + width, v + offset, band[1].x, band[1].y);
    place(u + width, v + offset + font.lineThickness, band[2].x, band[2].y);
    place(u, v + offset + font.lineThickness, band[3].x, band[3].y);
    for (const Span& span : polygonSpans({band}, WINDING, visible)) paintSpan(dc, span.y, span.x0, span.x1, ink, R2_COPYPEN);
    if (PageDrawing page{dc}) {
      addPolygonPath(page.canvas(), band);
      page.fill(ink, R2_COPYPEN);
    }
  }
  if (clipped) {
    // Restoring the optional itself also brings back the state of having no clip at all.
    dc.attrs.clip = savedClip;
    dc.clipChanged();
  }
  // The next TA_UPDATECP output carries on from here: a run 20 wide started at x 5 leaves the
  // position at 25.
  if (align & TA_UPDATECP) dc.attrs.position.x += toLogicalWidth(dc, width);
}

// The DC DrawText measures with: the DC itself, or for a metafile DC (which
// cannot measure) a screen memory DC holding the same font.
class MeasuringDC {
 public:
  MeasuringDC(HDC hdc, const DeviceContext& dc) : hdc_(hdc) {
    // For any other DC screen_ stays 0, which makes get() return the original handle and the
    // destructor do nothing.
    if (!dc.meta) return;
    screen_ = CreateCompatibleDC(0);
    previousFont_ = SelectObject(screen_, dc.attrs.font);
  }
  ~MeasuringDC() {
    if (!screen_) return;
    // The caller's font is taken out of the temporary DC before that DC is deleted; the font stays
    // the caller's and is not deleted here.
    SelectObject(screen_, previousFont_);
    DeleteDC(screen_);
  }
  // The destructor deletes screen_, so a copy would delete the same DC twice.
  MeasuringDC(const MeasuringDC&) = delete;
  MeasuringDC& operator=(const MeasuringDC&) = delete;
  HDC get() const { return screen_ ? screen_ : hdc_; }

 private:
  HDC hdc_;
  HDC screen_ = 0;
  HGDIOBJ previousFont_ = 0;
};

// One line of DrawText: where it starts in the text and how long it is.
struct TextLine {
  // Both values index the string given to layoutLines, which in DrawText is the text after its
  // prefixes have been removed.
  std::size_t start;
  std::size_t length;
};

LONG tabbedText(HDC hdc, HDC measure, int x, int y, LPCSTR text, int count, int tabPositions, const int* tabStops,
                int tabOrigin, bool draw);

// The width of a piece of a line; with `tabWidth` (not 0) its tabs move to
// the next multiple of that width from the line's start.
int lineWidth(HDC hdc, const std::string& text, std::size_t start, std::size_t length, int tabWidth) {
  // Passing the tab width as a single stop makes tabbedText repeat it, and origin 0 counts the
  // stops from the start of this piece. The width is the low word of the result.
  if (tabWidth > 0)
    return LOWORD(tabbedText(hdc, hdc, 0, 0, text.c_str() + start, static_cast<int>(length), 1, &tabWidth, 0, false));
  // Zero is what the caller gets if measuring fails, since the extent is then left untouched.
  SIZE size{0, 0};
  GetTextExtentPoint(hdc, text.c_str() + start, static_cast<int>(length), &size);
  return size.cx;
}

// Breaks text into DrawText's lines: at CR/LF unless single-line, and at
// blanks when a word would pass `width` under DT_WORDBREAK.
std::vector<TextLine> layoutLines(HDC hdc, const std::string& text, UINT format, int width, int tabWidth) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  bool single = format & DT_SINGLELINE;
  // The test allows start to equal the size so that empty text still produces one empty line, and
  // with it one line of height.
  while (start <= text.size()) {
    std::size_t end = single ? text.size() : text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::size_t lineStart = start;
    if ((format & DT_WORDBREAK) && !single) {
      while (lineStart < end) {
        // fit is the end of the last word accepted on this line, and cursor is where the search
        // for the next one begins. At 5 a character and a width of 40, "one two three" accepts
        // "one" (15) and "one two" (35), then stops at 65 with fit at 7.
        std::size_t fit = lineStart;
        std::size_t cursor = lineStart;
        while (cursor < end) {
          std::size_t wordEnd = text.find(' ', cursor);
          // The search for a blank can run past this line's CR or LF into the next line, so it is
          // held at the end.
          if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
          // The second condition accepts a first word however wide it is. Without it an overlong
          // word would leave fit at the line's start and the outer loop would not advance.
          if (lineWidth(hdc, text, lineStart, wordEnd - lineStart, tabWidth) > width && fit > lineStart) break;
          fit = wordEnd;
          cursor = wordEnd < end ? wordEnd + 1 : end;
        }
        // Blanks at a break belong to neither line: they are trimmed from the end of this one here
        // and skipped before the next one starts.
        std::size_t length = fit - lineStart;
        while (length > 0 && text[lineStart + length - 1] == ' ') --length;
        lines.push_back({lineStart, length});
        lineStart = fit;
        while (lineStart < end && text[lineStart] == ' ') ++lineStart;
      }
      // An empty source line does not enter the loop above, so it is added here to keep its
      // height.
      if (lines.empty() || start == end) lines.push_back({start, 0});
    } else {
      lines.push_back({start, end - start});
    }
    if (end >= text.size()) break;
    // CR LF counts as one break, and so does a lone CR or a lone LF.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    // A break at the very end of the text adds no further empty line.
    if (start == text.size()) break;
  }
  return lines;
}

// Removes '&' prefixes ("&&" stands for "&"), noting which character each
// single one underlines (npos when none).
std::string stripPrefixes(const std::string& text, std::size_t& underlined) {
  std::string result;
  underlined = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '&' as the last character has nothing to mark and is kept as text.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      // The position is taken before the character is appended, so it indexes the stripped text:
      // "a&bc" becomes "abc" with 1 underlined. If several characters are marked, the last one
      // wins.
      if (text[i] != '&') underlined = result.size();
    }
    result += text[i];
  }
  return result;
}

// Measures with `measure` (and with `draw` draws on `hdc`) text whose tabs
// move to the next tab stop: the given stops, then every `tabStops[0]` (one
// stop given) or eight average characters, counted from `tabOrigin`.
// Returns MAKELONG(width, height) in logical units.
LONG tabbedText(HDC hdc, HDC measure, int x, int y, LPCSTR text, int count, int tabPositions, const int* tabStops,
                int tabOrigin, bool draw) {
  if (count < 0 || (!text && count > 0)) return 0;
  TEXTMETRIC metrics{};
  GetTextMetrics(measure, &metrics);
  int defaultTab = tabPositions == 1 && tabStops && tabStops[0] > 0 ? tabStops[0] : 8 * metrics.tmAveCharWidth;
  // The tab width is a divisor below, so it must not be zero.
  if (defaultTab <= 0) defaultTab = 1;
  int pen = x, tab = 0, start = 0;
  // The loop runs one past the last character so that the piece after the final tab goes through
  // the same code. The index is tested before the character is read, so text[count] is not
  // touched.
  for (int i = 0; i <= count; ++i) {
    if (i < count && text[i] != '\t') continue;
    if (draw) TextOut(hdc, pen, y, text + start, i - start);
    pen += LOWORD(GetTextExtent(measure, text + start, i - start));
    if (i < count) {
      // With tabs every 40, a pen at 5 moves to 40, and a pen exactly at 40 moves on to 80. With
      // stops 12 and 30 and characters 5 wide, "a\tb\tc" goes 5 to 12, 17 to 30, and ends at 35.
      int relative = pen - tabOrigin;
      int next = tabPositions > 1 && tab < tabPositions && tabStops ? tabStops[tab++]
                                                                     : (relative / defaultTab + 1) * defaultTab;
      // A given stop the pen has already passed is used up without moving the pen backwards.
      pen = tabOrigin + std::max(relative, next);
    }
    start = i + 1;
  }
  return MAKELONG(static_cast<WORD>(pen - x), static_cast<WORD>(metrics.tmHeight));
}

}  // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || (!text && count > 0)) return FALSE;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  if (dc->meta) {
    MetaWords words;
    // A metafile DC stores the call instead of drawing it. The rectangle is written only if an
    // option uses it and the advances only if given, so the options word tells a reader whether a
    // rectangle follows.
    words.word(y).word(x).word(static_cast<int>(count)).word(static_cast<int>(options));
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED)))
      words.word(rect->left).word(rect->top).word(rect->right).word(rect->bottom);
    words.bytes(bytes, count);
    if (dx)
      for (UINT i = 0; i < count; ++i) words.word(dx[i]);
    return dc->meta->record(META_EXTTEXTOUT, words);
  }
  drawText(*dc, x, y, options, rect, bytes, count, dx);
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  DeviceContext* dc = findDc(hdc);
  // Unlike DrawText, a negative count is refused here and not taken as NUL-terminated.
  if (!dc || count < 0 || (!text && count > 0)) return FALSE;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  if (dc->meta) {
    MetaWords words;
    // This record puts the count and string before y and x, the reverse of the ExtTextOut record
    // above.
    words.word(count).bytes(bytes, static_cast<std::size_t>(count)).word(y).word(x);
    return dc->meta->record(META_TEXTOUT, words);
  }
  drawText(*dc, x, y, 0, nullptr, bytes, static_cast<std::size_t>(count), nullptr);
  return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  RealizedFont& font = deviceFont(*dc);
  // These are the same advances drawText uses, so measured and drawn widths agree. They are summed
  // in pixels and converted once: at two logical units a pixel, two characters of 10 pixels give
  // 40.
  std::vector<int> advances = deviceAdvances(*dc, font, reinterpret_cast<const uint8_t*>(text), static_cast<std::size_t>(count));
  size->cx = toLogicalWidth(*dc, sum(advances));
  size->cy = toLogicalHeight(*dc, font.metrics().tmHeight);
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE size{0, 0};
  if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
  return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc || !metrics) return FALSE;
  // A copy is converted, because the realised font's own metrics must stay in device units.
  TEXTMETRIC device = deviceFont(*dc).metrics();
  for (int* height : {&device.tmHeight, &device.tmAscent, &device.tmDescent, &device.tmInternalLeading,
                      &device.tmExternalLeading})
    *height = toLogicalHeight(*dc, *height);
  for (int* width : {&device.tmAveCharWidth, &device.tmMaxCharWidth, &device.tmOverhang})
    *width = toLogicalWidth(*dc, *width);
  *metrics = device;
  return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
  DeviceContext* dc = rasterDc(hdc);
  // Characters are single bytes, so 255 is the highest. The caller's array must hold last - first
  // + 1 entries; character extra is not included in them.
  if (!dc || !widths || first > last || last > 255) return FALSE;
  RealizedFont& font = deviceFont(*dc);
  for (UINT c = first; c <= last; ++c) widths[c - first] = toLogicalWidth(*dc, font.advance(static_cast<uint8_t>(c)));
  return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc) return 0;
  const std::string& name = deviceFont(*dc).faceName();
  // Without a buffer the result is the size needed, terminator included; with one it is the number
  // of characters copied, terminator excluded.
  if (!face || size <= 0) return static_cast<int>(name.size()) + 1;
  std::size_t copied = std::min(name.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(face, name.data(), copied);
  face[copied] = '\0';
  return static_cast<int>(copied);
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabPositions, const int* tabStops) {
  if (!rasterDc(hdc)) return 0;
  return static_cast<DWORD>(tabbedText(hdc, hdc, 0, 0, text, count, tabPositions, tabStops, 0, false));
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabPositions, const int* tabStops, int tabOrigin) {
  if (!findDc(hdc)) return 0;
  return tabbedText(hdc, hdc, x, y, text, count, tabPositions, tabStops, tabOrigin, true);
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !rect || !text) return 0;
  std::string content(text, textLength(text, count));
  std::size_t underlined = std::string::npos;
  // Prefixes are removed before anything is measured, so line breaks, widths and the underline
  // position all refer to the text as shown.
  if (!(format & DT_NOPREFIX)) content = stripPrefixes(content, underlined);
  MeasuringDC measuring(hdc, *dc);
  HDC measure = measuring.get();
  TEXTMETRIC metrics{};
  GetTextMetrics(measure, &metrics);
  // Tabs move to the next stop, every eight average characters.
  int tabWidth = (format & DT_EXPANDTABS) ? std::max(1, 8 * metrics.tmAveCharWidth) : 0;
  int lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
  int width = rect->right - rect->left;
  std::vector<TextLine> lines = layoutLines(measure, content, format, width, tabWidth);
  int textHeight = lineHeight * static_cast<int>(lines.size());
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& line : lines)
      widest = std::max(widest, lineWidth(measure, content, line.start, line.length, tabWidth));
    // Only right and bottom change, and the function returns before any drawing or DC state
    // change. The old width has already served for the word breaks.
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }
  bool clip = !(format & DT_NOCLIP) && !dc->meta;
  int saved = clip ? SaveDC(hdc) : 0;
  if (clip) IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
  // The positions below are each line's top left corner, so the caller's alignment, TA_UPDATECP
  // included, has to be set aside until the loop is done.
  UINT savedAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  int y = top;
  for (const TextLine& line : lines) {
    int lineWide = lineWidth(measure, content, line.start, line.length, tabWidth);
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (width - lineWide) / 2;
    else if (format & DT_RIGHT) x = rect->right - lineWide;
    if (tabWidth > 0)
      tabbedText(hdc, measure, x, y, content.c_str() + line.start, static_cast<int>(line.length), 1, &tabWidth, x, true);
    else TextOut(hdc, x, y, content.c_str() + line.start, static_cast<int>(line.length));
    // The underline is drawn only on the line that contains its character; if that character is a
    // blank dropped at a break, there is none.
    if (underlined != std::string::npos && underlined >= line.start && underlined < line.start + line.length) {
      int before = lineWidth(measure, content, line.start, underlined - line.start, tabWidth);
      int glyph = lineWidth(measure, content, underlined, 1, 0);
      HBRUSH ink = CreateSolidBrush(GetTextColor(hdc));
      // The bar is one logical unit high and starts one unit below the baseline.
      RECT bar{x + before, y + metrics.tmAscent + 1, x + before + glyph, y + metrics.tmAscent + 2};
      FillRect(hdc, &bar, ink);
      DeleteObject(ink);
    }
    y += lineHeight;
  }
  SetTextAlign(hdc, savedAlign);
  if (clip) RestoreDC(hdc, saved);
  return textHeight;
}

int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !proc) return 0;
  int result = 1;
  // Fonts are measured on a separate DC, so the caller's selected font is not disturbed.
  HDC measure = CreateCompatibleDC(0);
  for (const FaceEntry& entry : availableFaces()) {
    if (face && *face && strcasecmp(face, entry.name.c_str()) != 0) continue;
    // A scalable face is offered in its four styles when asked by name.
    int styles = face && *face && entry.fontType == TRUETYPE_FONTTYPE ? 4 : 1;
    // Bit 0 of the style selects bold and bit 1 italic, giving regular, bold, italic and bold
    // italic in that order.
    for (int style = 0; style < styles && result != 0; ++style) {
      LOGFONT log{};
      log.lfHeight = 16;
      log.lfWeight = static_cast<int16_t>(style & 1 ? FW_BOLD : FW_NORMAL);
      log.lfItalic = style & 2 ? 1 : 0;
      log.lfPitchAndFamily = entry.pitchAndFamily;
      log.lfOutPrecision = entry.fontType == TRUETYPE_FONTTYPE ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS;
      // The LOGFONT starts zeroed and the copy stops one short, so a long name is cut but still
      // terminated.
      std::strncpy(log.lfFaceName, entry.name.c_str(), LF_FACESIZE - 1);
      HFONT font = CreateFontIndirect(&log);
      HGDIOBJ previous = SelectObject(measure, font);
      TEXTMETRIC metrics{};
      GetTextMetrics(measure, &metrics);
      SelectObject(measure, previous);
      DeleteObject(font);
      // The callback sees the measured cell height and average width in place of the 16 that was
      // requested.
      log.lfHeight = static_cast<int16_t>(metrics.tmHeight);
      log.lfWidth = static_cast<int16_t>(metrics.tmAveCharWidth);
      result = proc(&log, &metrics, entry.fontType, data);
    }
    // Leaving by break, not by return, lets the measuring DC be deleted when the callback stops
    // the enumeration. The result is the callback's last value, or 1 if no face matched.
    if (result == 0) break;
  }
  DeleteDC(measure);
  return result;
}

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  return EnumFonts(hdc, family, proc, data);
}
