// The text part's construction, copying and destruction.
#include "bgraph/text/text_part.h"

#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/graph_text_defaults.h"

namespace {

// Builds text parts either from defaults or a given font, taking the owner's attribute set, or as
// copies of another part. The copying constructors leave the general part state to BgrPart, create
// their own strings on the new heap and then fill in the text settings through copyTextFrom.
BgrAttributes* ownerSet(const BgrPart* owner) { return owner ? owner->attributes : nullptr; }

}  // namespace

BgrTextPart::BgrTextPart(PoolHeap* heap, uint32_t ownerTag, BgrPart* owner)
    : BgrTextPart(heap, ownerTag, *bgrDefaultLogFont(), owner) {}

BgrTextPart::BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const LOGFONT& font, BgrPart* owner)
    : BgrPart(heap, ownerTag, ownerSet(owner)),
      alignment(bgrDefaultAlign()),
      verticalAlignment(bgrDefaultVerticalAlign()),
      autoSize(bgrDefaultAutoSize()),
      logFont(font),
      displayFormat(heap, ownerTag),
      labelExpression(heap, ownerTag) {
  // The owner's context is only a fallback; one set by the base constructor stays.
  if (owner && !context) context = owner->context;
  bgrSetDisplayFormat(bgrDefaultFormatTextInit(), 1, 1, this);
}

BgrTextPart::BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const BgrTextPart& source)
    : BgrPart(heap, ownerTag, source), displayFormat(heap, ownerTag), labelExpression(heap, ownerTag) {
  copyTextFrom(source);
}

BgrTextPart::BgrTextPart(PoolHeap* heap, uint32_t ownerTag, const BgrTextPart& source, BgrPart* owner)
    : BgrPart(heap, ownerTag, source, ownerSet(owner)), displayFormat(heap, ownerTag), labelExpression(heap, ownerTag) {
  copyTextFrom(source);
}

BgrTextPart::~BgrTextPart() { shPoolFree(heap, compiledFormat); }

// Does not take over compiledFormat: each part's destructor frees its own, so a shared pointer
// would be freed twice.
void BgrTextPart::copyTextFrom(const BgrTextPart& source) {
  alignment = source.alignment;
  verticalAlignment = source.verticalAlignment;
  autoSize = source.autoSize;
  logFont = source.logFont;
  dataType = source.dataType;
  // The source comes first and the target second.
  shStringAssign(&source.displayFormat, &displayFormat);
  shStringAssign(&source.labelExpression, &labelExpression);
  textColour = source.textColour;
}
