// Text a printer DC drew, kept with the page it was drawn on so that the
// page's PDF can carry it as text where the glyphs are: the text path
// (text.cpp) hands each run over and the printer driver (printer.cpp) keeps
// it until the page ends. Internal to the GDI.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/dc_state.h"

class RealizedFont;

// A character that shows: its code and where its pen starts, in device
// pixels along the baseline from the run's origin.
struct PrintedGlyph {
  uint8_t code;
  double along;
};

// One drawn run: the font it was drawn in (fonts live as long as the
// process), its origin on the baseline in device pixels of the printable
// area, the baseline's angle (radians, counter-clockwise) and the
// characters that show, in drawing order.
struct PrintedText {
  const RealizedFont* font = nullptr;
  double x = 0;
  double y = 0;
  double angle = 0;
  std::vector<PrintedGlyph> glyphs;
};

// True when text drawn on `dc` belongs to a printed page.
bool keepsPrintedText(const DeviceContext& dc);

// Adds `text` to the page `dc` is drawing; for a DC that keepsPrintedText.
void keepPrintedText(DeviceContext& dc, PrintedText text);
