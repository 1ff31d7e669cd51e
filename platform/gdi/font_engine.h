// Fonts as a device sees them. A LOGFONT is realised at a pixel size into
// metrics, advance widths and glyph images: Windows face names go through
// one substitution table to installed metric-compatible faces, found with
// fontconfig and drawn with FreeType; the built-in faces (the test face and
// System) have fixed metrics whatever is installed. Text comes in as
// Windows-1252 bytes. Internal to the GDI.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

// One glyph's image, or a part of one: `width` × `height` coverage bits
// (row-major, one byte per pixel, 0 or 1), whose top-left lies `left`, `top`
// pixels from the pen position (x right, y down).
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
};

// The outlines a vector device draws a font's glyphs with: a cairo face of
// the very font file the raster's glyphs come from (synthetic bold and slant
// included), the em in device pixels along and across the baseline, and
// each code's glyph index in that face (0 when the face has no glyph).
// `face` is null for a font without outlines (the built-in boxes); it is
// owned by the font engine and lives as long as the process.
struct FontOutline {
  cairo_font_face_t* face = nullptr;
  double emX = 0;
  double emY = 0;
  std::array<unsigned, 256> glyphs{};
  // How far the outline of each code sits right of the pen, in device
  // pixels: a borrowed shape is centred in its character's advance.
  std::array<double, 256> shift{};
};

class RealizedFont {
 public:
  virtual ~RealizedFont() = default;
  // Metrics in device pixels (tmHeight and friends).
  const TEXTMETRIC& metrics() const { return metrics_; }
  // Advance widths of the 256 code points, in device pixels.
  int advance(uint8_t character) const { return advances_[character]; }
  // The glyph of a code point, rotated by the font's escapement, as far as
  // it meets `window` (device pixels relative to the pen position). Glyphs
  // of fonts up to kWholeGlyphLimit pixels are made whole once and kept;
  // those of larger fonts are rasterised afresh for each call, only where
  // they meet the window, so that their cost follows the pixels drawn. The
  // image may hold more than the window; it lasts until the next call.
  const GlyphImage& glyph(uint8_t character, const RECT& window);
  // The font's outlines, for devices that draw text as text.
  const FontOutline& outline() const { return outline_; }
  // The face name GetTextFace reports.
  const std::string& faceName() const { return faceName_; }
  // Underline and strike-out: offset below the baseline (negative above)
  // and thickness, in device pixels.
  int underlineOffset = 1;
  int strikeOutOffset = 0;
  int lineThickness = 1;
  double escapementRadians = 0;

 protected:
  // The glyph of a code point, rotated: whole without `window`, else only
  // its part inside that pen-relative rectangle.
  virtual GlyphImage render(uint8_t character, const RECT* window) = 0;

  TEXTMETRIC metrics_{};
  std::array<int, 256> advances_{};
  std::string faceName_;
  FontOutline outline_;

 private:
  std::array<GlyphImage, 256> whole_{};
  std::array<bool, 256> ready_{};
  GlyphImage part_;
};

// The largest cell height or width, in pixels, of a font whose glyphs are
// kept whole.
constexpr int kWholeGlyphLimit = 256;

// The font `log` realised with its height and width already in device
// pixels. Never null: an unknown face falls back by family and pitch, and
// with no installed font at all the built-in face is used. Owned by a cache
// that lives as long as the process.
RealizedFont& realizeFont(const LOGFONT& log);

// The faces EnumFonts offers, with their font types.
struct FaceEntry {
  std::string name;
  int fontType;
  BYTE pitchAndFamily;
};
std::vector<FaceEntry> availableFaces();

// The Unicode code point of a Windows-1252 byte.
uint32_t unicodeOfAnsi(uint8_t character);
