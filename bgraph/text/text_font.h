// A text part's font made for one measure or draw and selected into a
// device context for as long as the object lives, with the character widths
// and metrics measuring needs; and the angle conversion every graph text
// routine shares.
#pragma once

#include <array>

#include "platform/gdi/gdi.h"

// Escapements and degrees become radians with pi taken as 3.141592, as
// every angle of the graph texts is.
constexpr double BGR_TEXT_PI = 3.141592;
inline double bgrTextRadians(double degrees) { return degrees * BGR_TEXT_PI / 180.0; }

class BgrSelectedFont {
 public:
  // Creates a font from `font` as it stands and selects it into `dc`.
  BgrSelectedFont(HDC dc, const LOGFONT& font);
  // Selects the previous font back and deletes the one made.
  ~BgrSelectedFont();
  BgrSelectedFont(const BgrSelectedFont&) = delete;
  BgrSelectedFont& operator=(const BgrSelectedFont&) = delete;

  // False when the font could not be made or selected.
  bool selected() const { return previous_ != 0; }
  // Reads the widths of characters 0 to 255 into `widths`; false when the
  // device does not give them.
  bool charWidths(std::array<int, 256>* widths) const;
  // Text height + external leading, 0 when the metrics are unavailable.
  int lineHeight() const;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_ = 0;
};
