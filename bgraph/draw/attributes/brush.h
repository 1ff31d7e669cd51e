// BgrBrush: one colour of an attribute set with its fill pattern, and the
// Windows brushes and pens drawn in it, taken from the drawing context's
// shared records. The colour is resolved again at every use, so a changed
// system colour gives new Windows objects at the next draw.
#pragma once

#include <cstdint>

#include "bgraph/draw/attributes/gdi_cache.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_ptr_array.h"

class BgrDrawContext;

class BgrBrush : public ShObject {
 public:
  // A brush of `color` (resolved) and `pattern` holding no Windows objects.
  BgrBrush(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* context, uint32_t color, int32_t pattern);
  // Releases its records and deletes both pen arrays.
  ~BgrBrush() override;

  uint32_t color;  // resolved, flag byte kept
  int32_t pattern;
  BgrBrushRecord* colorBrush = nullptr;
  BgrBrushRecord* monoBrush = nullptr;
  ShPtrArray* colorPens = nullptr;  // BgrPenRecord pointers
  ShPtrArray* monoPens = nullptr;
  BgrDrawContext* context;
  // The colour as it was set. A colour that names its system colour by index
  // loses the index when resolved, so it is resolved again from here.
  uint32_t given;
};

// The brush's colour resolved now; when it changed, the new value is kept and
// the brush's records are released.
uint32_t bgrBrushColor(BgrBrush* brush);

// Gives the brush a new colour: 1 when it resolves to the colour it has
// (nothing else changes), else 0 after keeping it and releasing the records.
int16_t bgrSetBrushColor(uint32_t color, BgrBrush* brush);

// Gives the brush a new pattern, releasing its records when it changed.
void bgrSetBrushPattern(int32_t pattern, BgrBrush* brush);

// The Windows brush for colour devices: the colour without flags in the
// brush's pattern; 0 when none could be made.
HBRUSH bgrBrushHandle(BgrBrush* brush);

// The Windows brush for the device kind. Monochrome devices get white solid
// for transparent colours and for colours that are pure white once a system
// colour flag is resolved, else black in the brush's pattern
// or, for a solid brush, in the hatch that stands for the colour.
HBRUSH bgrBrushHandleFor(BgrBrush* brush, bool monochrome);

// The Windows pen of the style word (style low byte, width high byte): in the
// colour without flags, or black for monochrome devices; 0 when none could be
// made.
HPEN bgrPenHandle(uint16_t style, bool monochrome, BgrBrush* brush);

// Gives back the brush's brush and pen records; 0.
int16_t bgrReleaseBrushGdi(BgrBrush* brush);
