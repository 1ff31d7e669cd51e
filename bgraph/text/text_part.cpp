// The text part's construction, copying and destruction.
#include "bgraph/text/text_part.h"

#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/graph_text_defaults.h"

BgrTextPart::BgrTextPart(PoolHeap* heap, uint32_t ownerTag) : BgrTextPart(heap, ownerTag, *bgrDefaultLogFont()) {}

BgrTextPart::BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const LOGFONT& font)
    : ShObject(heap, ownerTag),
      alignment(bgrDefaultAlign()),
      verticalAlignment(bgrDefaultVerticalAlign()),
      autoSize(bgrDefaultAutoSize()),
      logFont(font),
      displayFormat(heap, ownerTag),
      labelExpression(heap, ownerTag) {
  bgrSetDisplayFormat(bgrDefaultFormatTextInit(), 1, 1, this);
}

BgrTextPart::BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const BgrTextPart& source)
    : ShObject(heap, ownerTag),
      alignment(source.alignment),
      verticalAlignment(source.verticalAlignment),
      autoSize(source.autoSize),
      logFont(source.logFont),
      dataType(source.dataType),
      displayFormat(heap, ownerTag, source.displayFormat),
      labelExpression(heap, ownerTag, source.labelExpression),
      textColour(source.textColour) {}

BgrTextPart::~BgrTextPart() { shPoolFree(heap, compiledFormat); }
