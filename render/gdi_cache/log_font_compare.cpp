// Field-wise comparison of the logical fonts that key the font cache.
#include "render/gdi_cache/gdi_cache.h"

#include <cstring>

// Decides whether two logical fonts are the same cache key, comparing the numeric fields first and
// the face name last, case-sensitively, with LF_FACESIZE bounding the comparison if a name fills
// its array without a NUL.
bool gfPaintLogFontsEqual(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
