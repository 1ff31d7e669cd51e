// Selecting a text part's font for measuring.
#include "bgraph/text/text_font.h"

#include "runtime/fonts/font_substitutes.h"

// Makes a font and keeps it selected in a device context while the object lives; a previous object
// of 0 marks a failed selection, which the measuring methods check first.
BgrSelectedFont::BgrSelectedFont(HDC dc, const LOGFONT& font) : dc_(dc), font_(shCreateFont(&font)) {
  if (font_ && dc_) previous_ = SelectObject(dc_, font_);
}

BgrSelectedFont::~BgrSelectedFont() {
  // Deselecting comes first, so that the font is free to be deleted.
  if (previous_) SelectObject(dc_, previous_);
  if (font_) DeleteObject(font_);
}

bool BgrSelectedFont::charWidths(std::array<int, 256>* widths) const {
  return selected() && GetCharWidth(dc_, 0, 255, widths->data());
}

int BgrSelectedFont::lineHeight() const {
  TEXTMETRIC metrics{};
  if (!selected() || !GetTextMetrics(dc_, &metrics)) return 0;
  return metrics.tmHeight + metrics.tmExternalLeading;
}
