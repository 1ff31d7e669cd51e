// Fonts as a device sees them. A LOGFONT is realised at a pixel size into
// metrics, advance widths and glyph images: Windows face names go through
// one substitution table to installed metric-compatible faces, found with
// fontconfig and drawn with FreeType; the built-in faces (the test face and
// System) have fixed metrics whatever is installed. Text comes in as
// Windows-1252 bytes. Internal to the GDI.
#pragma once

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
