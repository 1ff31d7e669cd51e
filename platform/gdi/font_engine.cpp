// Font realisation: the Windows face substitution table, fontconfig lookup,
// FreeType metrics and glyphs, the fixed-metric built-in faces, and a cache
// of realised fonts.
#include "platform/gdi/font_engine.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <strings.h>

#include "platform/gdi/raster_faces.h"

namespace {

// Windows faces the reports name, and the installed faces that keep their
// metrics.
struct Substitute {
  const char* windowsFace;
  const char* installedFamily;
  BYTE pitchAndFamily;
};

constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"Helvetica", "Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"Helv", "Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"MS Sans Serif", "Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"Small Fonts", "Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"Arial Narrow", "Liberation Sans Narrow", VARIABLE_PITCH | FF_SWISS},
    {"Times New Roman", "Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
    {"Times", "Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
    {"Tms Rmn", "Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
    {"MS Serif", "Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
    {"Courier New", "Liberation Mono", FIXED_PITCH | FF_MODERN},
    {"Courier", "Liberation Mono", FIXED_PITCH | FF_MODERN},
    {"Terminal", "Liberation Mono", FIXED_PITCH | FF_MODERN},
    {"Fixedsys", "Liberation Mono", FIXED_PITCH | FF_MODERN},
    {"Lucida Console", "Liberation Mono", FIXED_PITCH | FF_MODERN},
};

// The face shapes the built-in faces borrow when they are installed.
constexpr const char* kBuiltinShapeFamily = "Liberation Mono";
constexpr const char* kSystemShapeFamily = "Liberation Sans";
constexpr const char* kSystemFace = "System";

constexpr uint16_t kAnsiHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    FT_Init_FreeType(&made);
    return made;
  }();
  return library;
}

const Substitute* findSubstitute(const char* face) {
  for (const Substitute& entry : kSubstitutes)
    if (strcasecmp(entry.windowsFace, face) == 0) return &entry;
  return nullptr;
}

// The face a request falls back to when its own is not installed: by pitch
// and family, as the font mapper chose.
const Substitute& fallbackSubstitute(BYTE pitchAndFamily) {
  BYTE family = pitchAndFamily & 0xF0;
  if ((pitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return *findSubstitute("Courier New");
  if (family == FF_ROMAN) return *findSubstitute("Times New Roman");
  return *findSubstitute("Arial");
}

// The font file fontconfig picks for a family and style; empty when the
// family is not installed (fontconfig's own fallbacks are not taken).
struct FontFile {
  std::string path;
  int index = 0;
  bool bold = false;
  bool italic = false;
};

// Fontconfig for the life of the process, released at exit so that its
// caches are not left behind.
struct FontconfigSession {
  FontconfigSession() : ready(FcInit() != 0) {}
  ~FontconfigSession() {
    if (ready) FcFini();
  }
  bool ready;
};

FontFile matchFamily(const std::string& family, bool bold, bool italic) {
  FontFile result;
  static const FontconfigSession session;
  if (!session.ready) return result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &outcome);
  FcPatternDestroy(pattern);
  if (!match) return result;
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  int index = 0, weight = 0, slant = 0;
  if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0 &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    result.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    result.index = index;
    result.bold = weight >= FC_WEIGHT_DEMIBOLD;
    result.italic = slant != FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return result;
}

int roundToInt(double value) { return static_cast<int>(std::lround(value)); }

// The average character width as Windows takes it from a face: the advances
// of the lower-case letters and the blank weighted by their frequency in
// English text (the original definition of the OS/2 table's average width,
// which faces made later compute differently). In font units.
double weightedAverageWidth(FT_Face face) {
  static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                       56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2, 166};
  double total = 0;
  for (int i = 0; i < 27; ++i) {
    FT_UInt index = FT_Get_Char_Index(face, i < 26 ? 'a' + i : ' ');
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return 0;
    total += static_cast<double>(face->glyph->advance.x) * kWeights[i];
  }
  return total / 1000.0;
}

// Marks the pixels of spans at least half covered in the image the user
// pointer names, whose bottom row is outline row 0.
void markCoveredSpans(int y, int count, const FT_Span* spans, void* user) {
  auto& image = *static_cast<GlyphImage*>(user);
  const int row = image.height - 1 - y;
  if (row < 0 || row >= image.height) return;
  for (int i = 0; i < count; ++i) {
    if (spans[i].coverage < 128) continue;
    const int from = std::max(0, static_cast<int>(spans[i].x));
    const int to = std::min(image.width, spans[i].x + static_cast<int>(spans[i].len));
    for (int x = from; x < to; ++x) image.bits[static_cast<std::size_t>(row) * image.width + x] = 1;
  }
}

// The part of an outline glyph (loaded in `slot`) inside `window`, pen-
// relative with y down: only the rows and columns the window and the glyph's
// box share are rasterised. A pixel is inked when the outline covers at
// least half of it, measured exactly whatever the part, so that a glyph
// drawn in parts is the same as one drawn whole.
GlyphImage rasterisePart(FT_GlyphSlot slot, const RECT& window) {
  GlyphImage image;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // Pixel edges of the box (y down), cut to the window.
  const long left = std::max<long>(window.left, box.xMin >> 6);
  const long top = std::max<long>(window.top, -((box.yMax + 63) >> 6));
  const long right = std::min<long>(window.right, (box.xMax + 63) >> 6);
  const long bottom = std::min<long>(window.bottom, -(box.yMin >> 6));
  if (right <= left || bottom <= top) return image;
  image.left = static_cast<int>(left);
  image.top = static_cast<int>(top);
  image.width = static_cast<int>(right - left);
  image.height = static_cast<int>(bottom - top);
  image.bits.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  // The part's bottom-left corner becomes the outline's origin.
  FT_Outline_Translate(&slot->outline, -left * 64, bottom * 64);
  FT_Raster_Params params{};
  params.source = &slot->outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = &markCoveredSpans;
  params.user = &image;
  params.clip_box = FT_BBox{0, 0, image.width, image.height};
  if (FT_Outline_Render(freetype(), &slot->outline, &params) != 0) return GlyphImage{};
  return image;
}

// Renders one character of `face` (already sized) as a monochrome image,
// with the rotation, and optional synthetic emboldening and slant: the whole
// glyph, or with `window` only its part inside that pen-relative rectangle.
GlyphImage renderGlyph(FT_Face face, uint32_t codePoint, double radians, bool embolden, bool oblique,
                       const RECT* window = nullptr) {
  GlyphImage image;
  FT_Matrix matrix;
  matrix.xx = static_cast<FT_Fixed>(std::cos(radians) * 0x10000);
  matrix.xy = static_cast<FT_Fixed>(-std::sin(radians) * 0x10000);
  matrix.yx = static_cast<FT_Fixed>(std::sin(radians) * 0x10000);
  matrix.yy = static_cast<FT_Fixed>(std::cos(radians) * 0x10000);
  FT_Set_Transform(face, &matrix, nullptr);
  FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) {
    FT_Set_Transform(face, nullptr, nullptr);
    return image;
  }
  if (embolden) FT_GlyphSlot_Embolden(face->glyph);
  if (oblique) FT_GlyphSlot_Oblique(face->glyph);
  if (window != nullptr) {
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) image = rasterisePart(face->glyph, *window);
  } else if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    image.left = face->glyph->bitmap_left;
    image.top = -face->glyph->bitmap_top;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.bits.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < image.width; ++x)
        image.bits[static_cast<std::size_t>(y) * image.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
  }
  FT_Set_Transform(face, nullptr, nullptr);
  return image;
}

// The cairo face of a font file, with the emboldening and slant the raster
// synthesises. Each is made once, over a FreeType face of its own (cairo
// sizes the faces it draws with, which must not disturb the raster's), and
// kept for the life of the process. Null when the file cannot be opened.
cairo_font_face_t* outlineFace(const FontFile& file, bool embolden, bool oblique) {
  static std::map<std::string, cairo_font_face_t*> faces;
  std::string key = file.path + '\n' + std::to_string(file.index) + (embolden ? "b" : "") + (oblique ? "i" : "");
  auto found = faces.find(key);
  if (found != faces.end()) return found->second;
  FT_Face face = nullptr;
  cairo_font_face_t* made = nullptr;
  if (freetype() && FT_New_Face(freetype(), file.path.c_str(), file.index, &face) == 0) {
    made = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    unsigned synthesis = (embolden ? CAIRO_FT_SYNTHESIZE_BOLD : 0) | (oblique ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
    if (synthesis) cairo_ft_font_face_set_synthesize(made, synthesis);
  }
  faces.emplace(std::move(key), made);
  return made;
}

class FaceHandle {
 public:
  explicit FaceHandle(const FontFile& file) {
    if (!file.path.empty() && freetype()) FT_New_Face(freetype(), file.path.c_str(), file.index, &face_);
  }
  ~FaceHandle() {
    if (face_) FT_Done_Face(face_);
  }
  FaceHandle(const FaceHandle&) = delete;
  FaceHandle& operator=(const FaceHandle&) = delete;
  FT_Face get() const { return face_; }

 private:
  FT_Face face_ = nullptr;
};

void fillCommonMetrics(TEXTMETRIC& metrics, const LOGFONT& log) {
  metrics.tmWeight = log.lfWeight ? log.lfWeight : FW_NORMAL;
  metrics.tmItalic = log.lfItalic ? 1 : 0;
  metrics.tmUnderlined = log.lfUnderline ? 1 : 0;
  metrics.tmStruckOut = log.lfStrikeOut ? 1 : 0;
  metrics.tmFirstChar = 0x20;
  metrics.tmLastChar = 0xFF;
  metrics.tmDefaultChar = 0x80;
  metrics.tmBreakChar = 0x20;
  metrics.tmCharSet = ANSI_CHARSET;
  metrics.tmOverhang = 0;
  metrics.tmDigitizedAspectX = 96;
  metrics.tmDigitizedAspectY = 96;
}

// A face of fixed metrics, whatever is installed: the test face, every
// character one cell wide with no internal leading, or a raster face of
// Windows with its own metrics and widths (scaled when realised at another
// height). Shapes come from an installed face when there is one, centred in
// each character's advance, else from a box.
class BuiltinFont : public RealizedFont {
 public:
  BuiltinFont(const LOGFONT& log, const RasterFace* raster)
      : BuiltinFont(log, raster,
                    matchFamily(raster ? kSystemShapeFamily : kBuiltinShapeFamily,
                                (raster && raster->weight >= FW_SEMIBOLD) || log.lfWeight >= FW_SEMIBOLD, false)) {}

  BuiltinFont(const LOGFONT& log, const RasterFace* raster, const FontFile& shapeFile) : shape_(shapeFile) {
    int height = std::abs(log.lfHeight);
    if (height == 0) height = raster ? raster->height : 16;
    if (raster && log.lfHeight < 0) height += raster->internalLeading * height / (raster->height - raster->internalLeading);
    fillCommonMetrics(metrics_, log);
    metrics_.tmHeight = height;
    if (raster) {
      auto scaled = [&](int value) { return value * height / raster->height; };
      int width = log.lfWidth ? std::abs(log.lfWidth) : scaled(raster->averageWidth);
      metrics_.tmAscent = scaled(raster->ascent);
      metrics_.tmDescent = height - metrics_.tmAscent;
      metrics_.tmInternalLeading = scaled(raster->internalLeading);
      metrics_.tmExternalLeading = scaled(raster->externalLeading);
      metrics_.tmAveCharWidth = std::max(1, width);
      metrics_.tmMaxCharWidth = std::max(1, raster->maxWidth * metrics_.tmAveCharWidth / raster->averageWidth);
      metrics_.tmWeight = raster->weight;
      metrics_.tmPitchAndFamily = TMPF_FIXED_PITCH | FF_SWISS;
      for (int c = 0; c < 256; ++c) {
        int rasterWidth = c < 0x20 ? raster->widths[0x80 - 0x20] : raster->widths[c - 0x20];
        advances_[c] = std::max(1, rasterWidth * metrics_.tmAveCharWidth / raster->averageWidth);
      }
      faceName_ = raster->face;
    } else {
      int width = log.lfWidth ? std::abs(log.lfWidth) : std::max(1, height / 2);
      metrics_.tmDescent = height / 5;
      metrics_.tmAscent = height - metrics_.tmDescent;
      metrics_.tmInternalLeading = 0;
      metrics_.tmExternalLeading = 0;
      metrics_.tmAveCharWidth = width;
      metrics_.tmMaxCharWidth = width;
      metrics_.tmPitchAndFamily = FF_MODERN;
      advances_.fill(width);
      faceName_ = TEST_FONT_FACE;
    }
    escapementRadians = log.lfEscapement * std::numbers::pi / 1800.0;
    underlineOffset = std::max(1, metrics_.tmDescent / 2);
    strikeOutOffset = -metrics_.tmAscent / 3;
    lineThickness = std::max(1, height / 16);
    italic_ = log.lfItalic != 0;
    if (FT_Face face = shape_.get()) {
      // As large as the cell allows: the em no taller than the character
      // height, and the average advance no wider than the average width.
      int em = std::max(1, metrics_.tmAscent - metrics_.tmInternalLeading + metrics_.tmDescent);
      double average = weightedAverageWidth(face);
      if (average > 0) em = std::min(em, static_cast<int>(metrics_.tmAveCharWidth * face->units_per_EM / average));
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, em)));
      describeOutline(face, shapeFile, em);
    }
  }

  // The borrowed shapes as outlines, each centred in its advance; render()
  // centres its images by the same shift.
  void describeOutline(FT_Face face, const FontFile& file, int em) {
    outline_.face = outlineFace(file, false, italic_);
    outline_.emX = outline_.emY = em;
    for (int c = 0x21; c < 256; ++c) {
      FT_UInt index = FT_Get_Char_Index(face, unicodeOfAnsi(static_cast<uint8_t>(c)));
      outline_.glyphs[c] = index;
      if (index == 0 || escapementRadians != 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0)
        continue;
      int advance = static_cast<int>(face->glyph->advance.x >> 6);
      outline_.shift[c] = (advances_[c] - advance) / 2;
    }
  }

  GlyphImage render(uint8_t character, const RECT* window) override {
    GlyphImage image;
    if (character == ' ' || character < 0x20) return image;
    int width = advances_[character];
    if (FT_Face face = shape_.get()) {
      // The borrowed shape stands centred in the character's advance, where
      // its outline stands too.
      const uint32_t codePoint = unicodeOfAnsi(character);
      const int shift = static_cast<int>(outline_.shift[character]);
      RECT shifted{};
      if (window) shifted = RECT{window->left - shift, window->top, window->right - shift, window->bottom};
      image = renderGlyph(face, codePoint, escapementRadians, false, italic_, window ? &shifted : nullptr);
      if (image.width > 0) image.left += shift;
      return image;
    }
    int left = width > 2 ? 1 : 0;
    int top = -(metrics_.tmAscent - metrics_.tmInternalLeading);
    RECT box{left, top, left + std::max(1, width - 2 * left), 0};
    if (window) box = RECT{std::max(box.left, window->left), std::max(box.top, window->top),
                           std::min(box.right, window->right), std::min(box.bottom, window->bottom)};
    if (box.right <= box.left || box.bottom <= box.top) return image;
    image.left = box.left;
    image.top = box.top;
    image.width = box.right - box.left;
    image.height = box.bottom - box.top;
    image.bits.assign(static_cast<std::size_t>(image.width) * image.height, 1);
    return image;
  }

 private:
  FaceHandle shape_;
  bool italic_ = false;
};

// True when a request for a face with raster sizes is met by one of them:
// its plain form at one of its heights, as the font mapper preferred the
// raster face there.
bool plainRequest(const LOGFONT& log) {
  return log.lfWeight < FW_SEMIBOLD && !log.lfItalic && log.lfWidth == 0 && log.lfEscapement == 0;
}

class FreeTypeFont : public RealizedFont {
 public:
  FreeTypeFont(const LOGFONT& log, const FontFile& file, const std::string& reportedFace) : face_(file) {
    FT_Face face = face_.get();
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double units = face->units_per_EM ? face->units_per_EM : 2048;
    double winAscent = os2 ? os2->usWinAscent : face->ascender;
    double winDescent = os2 ? os2->usWinDescent : -face->descender;
    double em = log.lfHeight < 0 ? -log.lfHeight
                                 : (log.lfHeight == 0 ? 16.0 : log.lfHeight) * units / (winAscent + winDescent);
    double scale = em / units;
    double averageUnits = weightedAverageWidth(face);
    if (averageUnits <= 0) averageUnits = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : units / 2;
    double widthScale = 1.0;
    if (log.lfWidth != 0) widthScale = std::abs(log.lfWidth) / std::max(1.0, averageUnits * scale);
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(em * widthScale * 64), static_cast<FT_F26Dot6>(em * 64), 72, 72);
    fillCommonMetrics(metrics_, log);
    metrics_.tmAscent = roundToInt(winAscent * scale);
    metrics_.tmDescent = roundToInt(winDescent * scale);
    metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
    metrics_.tmInternalLeading = std::max(0, metrics_.tmHeight - roundToInt(em));
    double lineGap = hhea ? hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender)) : 0;
    metrics_.tmExternalLeading = std::max(0, roundToInt(lineGap * scale));
    metrics_.tmAveCharWidth = roundToInt(averageUnits * scale * widthScale);
    metrics_.tmMaxCharWidth = roundToInt((face->bbox.xMax - face->bbox.xMin) * scale * widthScale);
    bool fixed = FT_IS_FIXED_WIDTH(face);
    metrics_.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                                  (log.lfPitchAndFamily & 0xF0));
    embolden_ = log.lfWeight >= FW_SEMIBOLD && !file.bold;
    oblique_ = log.lfItalic && !file.italic;
    if (embolden_) metrics_.tmOverhang = 0;
    outline_.face = outlineFace(file, embolden_, oblique_);
    outline_.emX = em * widthScale;
    outline_.emY = em;
    for (int c = 0; c < 256; ++c) {
      FT_UInt index = FT_Get_Char_Index(face, unicodeOfAnsi(static_cast<uint8_t>(c)));
      outline_.glyphs[c] = index;
      int advance = 0;
      if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0)
        advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
      advances_[c] = advance + (embolden_ ? 1 : 0);
    }
    faceName_ = reportedFace;
    escapementRadians = log.lfEscapement * std::numbers::pi / 1800.0;
    const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    if (post) {
      underlineOffset = std::max(1, roundToInt(-post->underlinePosition * scale));
      lineThickness = std::max(1, roundToInt(post->underlineThickness * scale));
    }
    strikeOutOffset = os2 ? -roundToInt(os2->yStrikeoutPosition * scale) : -metrics_.tmAscent / 3;
  }

  GlyphImage render(uint8_t character, const RECT* window) override {
    return renderGlyph(face_.get(), unicodeOfAnsi(character), escapementRadians, embolden_, oblique_, window);
  }

 private:
  FaceHandle face_;
  bool embolden_ = false;
  bool oblique_ = false;
};

std::unique_ptr<RealizedFont> makeFont(const LOGFONT& log) {
  const char* face = log.lfFaceName;
  if (strcasecmp(face, TEST_FONT_FACE) == 0) return std::make_unique<BuiltinFont>(log, nullptr);
  if (strcasecmp(face, kSystemFace) == 0) return std::make_unique<BuiltinFont>(log, findRasterFace(kSystemFace, 0));
  if (plainRequest(log))
    if (const RasterFace* raster = findRasterFace(face, log.lfHeight))
      return std::make_unique<BuiltinFont>(log, raster);
  bool bold = log.lfWeight >= FW_SEMIBOLD;
  bool italic = log.lfItalic != 0;
  FontFile file;
  std::string reported = face;
  if (const Substitute* entry = findSubstitute(face)) {
    file = matchFamily(entry->installedFamily, bold, italic);
    reported = entry->windowsFace;
  } else if (*face) {
    file = matchFamily(face, bold, italic);
  }
  if (file.path.empty()) {
    const Substitute& fallback = fallbackSubstitute(log.lfPitchAndFamily);
    file = matchFamily(fallback.installedFamily, bold, italic);
    reported = fallback.windowsFace;
  }
  if (!file.path.empty()) return std::make_unique<FreeTypeFont>(log, file, reported);
  return std::make_unique<BuiltinFont>(log, nullptr);
}

}  // namespace

const GlyphImage& RealizedFont::glyph(uint8_t character, const RECT& window) {
  if (metrics_.tmHeight > kWholeGlyphLimit || metrics_.tmMaxCharWidth > kWholeGlyphLimit) {
    part_ = render(character, &window);
    return part_;
  }
  if (!ready_[character]) {
    ready_[character] = true;
    whole_[character] = render(character, nullptr);
  }
  return whole_[character];
}

uint32_t unicodeOfAnsi(uint8_t character) {
  return character >= 0x80 && character < 0xA0 ? kAnsiHigh[character - 0x80] : character;
}

RealizedFont& realizeFont(const LOGFONT& log) {
  static std::map<std::string, std::unique_ptr<RealizedFont>> cache;
  LOGFONT key = log;
  std::size_t nameLength = strnlen(key.lfFaceName, LF_FACESIZE);
  std::memset(key.lfFaceName + nameLength, 0, LF_FACESIZE - nameLength);
  for (char* c = key.lfFaceName; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  std::string bytes(reinterpret_cast<const char*>(&key), sizeof key);
  auto found = cache.find(bytes);
  if (found != cache.end()) return *found->second;
  auto made = makeFont(log);
  RealizedFont& font = *made;
  cache.emplace(std::move(bytes), std::move(made));
  return font;
}

std::vector<FaceEntry> availableFaces() {
  std::vector<FaceEntry> faces = {{kSystemFace, RASTER_FONTTYPE, VARIABLE_PITCH | FF_SWISS},
                                  {TEST_FONT_FACE, RASTER_FONTTYPE, FIXED_PITCH | FF_MODERN}};
  for (const Substitute& entry : kSubstitutes) {
    bool known = false;
    for (const FaceEntry& face : faces) known = known || face.name == entry.windowsFace;
    if (!known && !matchFamily(entry.installedFamily, false, false).path.empty())
      faces.push_back({entry.windowsFace, TRUETYPE_FONTTYPE, entry.pitchAndFamily});
  }
  return faces;
}
