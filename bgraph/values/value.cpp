// The abstract value: its holder, shared or owned, and the copy-on-write of
// the holder.
#include "bgraph/values/value.h"

#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_part.h"

// Decides which display-format holder a graph value uses and when it gets one of its own. A value
// starts with a borrowed holder or its own, and ownsFormat tells the destructor whether to delete
// it. The functions here that set a format go through bgrValueFormat first, so the other users of
// a borrowed holder do not see the change.
BgrValue::BgrValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder)
    : ShObject(heap, ownerTag), format(holder) {}

BgrValue::BgrValue(PoolHeap* heap, uint32_t ownerTag, BgrOwnFormat own)
    : ShObject(heap, ownerTag),
      ownsFormat(1),
      format(own.owner ? shObjectNew<BgrTextPart>(own.owner->heap, own.owner->ownerTag) : nullptr) {}

BgrValue::BgrValue(PoolHeap* heap, uint32_t ownerTag, const BgrValue& source)
    : ShObject(heap, ownerTag), ownsFormat(source.ownsFormat), format(source.format) {
  // The initialiser has copied the source's pointer, so an owned holder must be replaced here;
  // otherwise both destructors would delete the same part.
  if (ownsFormat && source.format) format = shObjectNew<BgrTextPart>(heap, ownerTag, *source.format);
}

BgrValue::~BgrValue() {
  if (ownsFormat && format) format->shObjectDelete(SH_DELETE_FREE);
}

BgrTextPart* bgrValueFormat(BgrValue* value) {
  if (value->ownsFormat) return value->format;
  const BgrTextPart* shared = value->format;
  value->format = shared ? shObjectNew<BgrTextPart>(value->heap, value->ownerTag, *shared)
                         : shObjectNew<BgrTextPart>(value->heap, value->ownerTag);
  // Set even when the allocation failed: later calls then return the null holder at once and do
  // not try again.
  value->ownsFormat = 1;
  return value->format;
}

int bgrValueSetFormat(const char* formatText, int store, BgrValue* value) {
  BgrTextPart* holder = bgrValueFormat(value);
  if (!holder) return -1;
  return bgrSetDisplayFormat(formatText, value->type(), store, holder);
}

const DisplayFormat* bgrValueCompiledFormat(BgrValue* value) {
  return value->format ? bgrTextPartFormat(value->format) : nullptr;
}

int16_t bgrCompareTypes(const BgrValue* value, const BgrValue* other) {
  const int16_t own = value->type(), theirs = other->type();
  if (own == theirs) return 0;
  // A string (type 1) against a number (type 2) gives -1, and the reverse gives 1.
  return own < theirs ? -1 : 1;
}

int16_t bgrValueNoDateTime(DateTimeValue* out) {
  out->year = kNoDatePart;
  out->hour = kNoTimePart;
  return BGR_VALUE_FAILS;
}

DateTimeValue bgrDateTimeWithoutParts() {
  DateTimeValue value{};
  value.year = kNoDatePart;
  value.hour = kNoTimePart;
  return value;
}

void bgrValueFitHolder(BgrValue* value, int16_t dataType) {
  // A holder that already has the right type stays as it is, shared or owned, so no copy is made.
  if (value->format && value->format->dataType == dataType) return;
  BgrTextPart* holder = bgrValueFormat(value);
  if (holder) bgrSetDisplayFormat(bgrDefaultFormatTextInit(), dataType, 1, holder);
}
