// What the print preview keeps in a report between its set-up, its paints
// and a margin drag: the fit-to-window wish, the sheet at zoom 100, the
// ruler font and margin cursors (made once), and the drag in progress.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PreviewState {
  uint8_t fitToWindow;  // print.preview.zoom was given a negative value
  int16_t paperWidthPx;   // whole sheet at zoom 100, unprintable border included
  int16_t paperHeightPx;
  HFONT rulerFont;
  HCURSOR cursorH;  // over the left and right margin markers
  HCURSOR cursorV;  // over the top and bottom margin markers
  int16_t dragPos;    // where the tracking line was drawn last
  int16_t dragStart;  // where the drag began
  uint8_t dragging;
  uint8_t lineNotDrawn;  // no tracking line is on the screen yet
};
