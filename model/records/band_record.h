// The band record: one band of a report (a header level, detail, summary,
// footer, background or foreground layer) with its height, colour and pointer
// values, its objects and the geometry layout gives it.
#pragma once

#include <cstdint>

#include "model/records/foreign_types.h"
#include "platform/win_types.h"

struct ObjectRecord;

// A rectangle of 16-bit values, as bands and nested children keep them.
struct Rect16 {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

struct BandRecord {
  BandRecord* next;      // header levels only, in ascending level
  BandRecord* previous;
  int32_t height;  // report units
  // The colour and pointer values hold the source token until the band values
  // are compiled, then the compiled value.
  union {
    Token* colorToken;
    CompiledExpr* color;
  };
  ObjectRecord* firstObject;  // the band's objects in statement order
  ObjectRecord* lastObject;
  union {
    Token* pointerToken;
    CompiledExpr* pointer;  // a cursor name
  };
  Rect16 rect;  // band rectangle of layout
  int16_t level;  // header level minus 1; 0 for other bands
  // 1 for detail and summary: layout subtracts the row scroll offset and
  // vertical scrolling moves the band only then.
  int16_t scrollsVertically;
  // 1 for bands made by the band constructors, 0 for group header and trailer
  // bands: horizontal scrolling moves the band's contents only then.
  int16_t scrollsHorizontally;
  int16_t heightAutosize;
  HRGN clipRegion;       // left or only pane
  HRGN clipRegionRight;  // right pane of a split view

  // Layout state that no stored image carries.
  int16_t topY;  // top of the band as laid out, pixels
  uint8_t hasSliders;     // some object slides left or up
  uint8_t slidePrepared;  // a slide pass over the band is open
};
