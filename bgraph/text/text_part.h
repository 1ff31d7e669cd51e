// BgrTextPart: what one graph text carries besides its words: font,
// alignment, auto-size flag, the data type and display format of the values
// it shows (with the compiled format made on demand), its label expression
// and its text colour. As a graph part it has an attribute set, normally its
// owner's, whose colours the text is drawn in. Values use a text part as
// their display-format holder, normally shared with the axis, series or
// graph text they belong to.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/part.h"
#include "format/format_codes.h"
#include "platform/gdi/gdi.h"
#include "runtime/objects/sh_string.h"

// The kind a text part answers.
constexpr int16_t BGR_PART_KIND_TEXT = 50;

class BgrTextPart : public BgrPart {
 public:
  // A text part for `owner` (may be null), sharing its attribute set and
  // drawing context, with the graph-wide default font, alignments and
  // auto-size flag, colour 0, data type 1, no label expression and the
  // default format text set (and compiled) for data type 1.
  BgrTextPart(PoolHeap* heap, uint32_t ownerTag, BgrPart* owner = nullptr);
  // The same with `font` in place of the default font.
  BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const LOGFONT& font, BgrPart* owner = nullptr);
  // A copy of `source` in this heap and tag: alignments, auto-size, font,
  // data type, colour and both texts; the compiled format is made again on
  // demand. The attribute set is copied as parts copy theirs.
  BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const BgrTextPart& source);
  // The same for a new owner: a source owning its set gives the copy a
  // private copy of it, else the copy shares `owner`'s set.
  BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const BgrTextPart& source, BgrPart* owner);
  // Frees the compiled format; the strings go with their members.
  ~BgrTextPart() override;

  int16_t partKind() override { return BGR_PART_KIND_TEXT; }

  int16_t alignment = 0;          // 0 left, 1 centre, 2 right
  int16_t verticalAlignment = 1;  // 1 above the anchor; otherwise below it
  int16_t autoSize = 1;
  LOGFONT logFont;
  int16_t dataType = 1;  // of the values shown: 0 or 1 string, 2 number, 3 datetime, 4 date, 5 time
  ShString displayFormat;
  ShString labelExpression;
  DisplayFormat* compiledFormat = nullptr;  // BGR_COMPILED_FORMAT_SIZE bytes of the heap, or null
  uint32_t textColour = 0;                  // RGB in the low 24 bits, flags on top

 private:
  // Takes everything but the part base and the compiled format from
  // `source`.
  void copyTextFrom(const BgrTextPart& source);
};
