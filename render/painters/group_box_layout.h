// The rectangles of a group box: its caption on the top line, the text
// inside the caption, the frame that runs through the caption's middle and
// the inside that is cleared, for left-to-right and right-to-left boxes.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// The measured caption: its extent, the font's average character width,
// whether it holds an ampersand, and whether there is a caption at all.
struct GroupBoxCaption {
  int32_t cx;
  int32_t cy;
  int32_t averageCharWidth;
  bool hasAmpersand;
  bool present;
};

struct GroupBoxRects {
  RECT caption;
  RECT text;
  RECT frame;
  RECT clear;
  RECT visible;  // what must meet the update region for the box to be drawn
};

// The rectangles of a box at `rect` with a border of `kind` and `caption`,
// at the report's zoom and preview zoom.
GroupBoxRects gfPaintGroupBoxRects(const ReportObject* report, int16_t kind, const RECT& rect,
                                   const GroupBoxCaption& caption, bool rightToLeft);

// The rectangles of group box `object` at `rect` for the report's evalRow,
// its caption measured in the font the context has selected (on the
// measuring DC during metafile output). Returns the rectangle that must meet
// the update region.
RECT gfPaintGroupBoxLayout(ReportObject* report, PaintContext* pc, ObjectRecord* object, const RECT* rect,
                           RECT* captionRect, RECT* textRect, RECT* frameRect, RECT* clearRect);
