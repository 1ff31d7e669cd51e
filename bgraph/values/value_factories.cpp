// The value factories: from text, from typed data and from report cells.
#include "bgraph/values/value_factories.h"

#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/graph_number_text.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "control/api/column_attrs.h"
#include "control/api/item_getters.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/objects/sh_string.h"

namespace {

// Builds graph values from text, typed data or report cells, choosing the string, number or
// date/time class. The public functions check their arguments, settle the class and hand the datum
// to newValue, which allocates in the owner's heap and tag. The result passes through deliver,
// which turns a failed allocation into the code supplied by that path. The codes are local to each
// function: -10 is a null time pointer in bgrValueFromData but a failed allocation in
// bgrValueFromCell.
template <typename Value, typename... Arguments>
Value* newValue(const ShObject* owner, Arguments&&... arguments) {
  return shObjectNew<Value>(owner->heap, owner->ownerTag, std::forward<Arguments>(arguments)...);
}

bool asksForDateTime(int16_t wantedType) {
  return wantedType == BGR_TYPE_DATETIME || wantedType == BGR_TYPE_DATE || wantedType == BGR_TYPE_TIME;
}

// Keeps `value` in `*out` and answers 0, or answers `failure` when it is
// null.
int deliver(BgrValue* value, BgrValue** out, int failure) {
  // On failure *out keeps whatever the caller had in it.
  if (!value) return failure;
  *out = value;
  return 0;
}

// The date/time made from the record a datum points to, marked as a date
// only or a time only as its type says.
int dateTimeFromDatum(const ShObject* owner, BgrTextPart* holder, const BgrTypedData& datum, BgrValue** out) {
  // Works on a copy, since the marks set below would otherwise alter the caller's record.
  DateTimeValue payload = *static_cast<const DateTimeValue*>(datum.datum.pointer);
  if (datum.type == BGR_DATUM_DATE) payload.hour = kNoTimePart;
  // A BGR_DATUM_DATETIME record matches neither test and keeps both its parts as they came.
  if (datum.type == BGR_DATUM_TIME) payload.year = kNoDatePart;
  return deliver(newValue<BgrDateTimeValue>(owner, holder, &payload), out, -13);
}

int numberFromDatum(const ShObject* owner, BgrTextPart* holder, double number, BgrValue** out) {
  return deliver(newValue<BgrNumberValue>(owner, holder, number), out, -6);
}

}  // namespace

int bgrValueFromText(const ShObject* owner, BgrTextPart* holder, const char* text, BgrValue** out,
                     int16_t wantedType) {
  if (!owner || !text || !out) return -1;
  // When guessing, the order matters: date/time first, then number, and string last because it
  // takes whatever the other two refused.
  if (wantedType == 0 || asksForDateTime(wantedType)) {
    DateTimeValue payload;
    if (bgrParseDateTimeText(text, true, &payload) == 0)
      return deliver(newValue<BgrDateTimeValue>(owner, holder, &payload), out, -1);
    // A caller who asked for a date/time fails here; a guess goes on to the number test.
    if (wantedType != 0) return -1;
  }
  if (wantedType == 0 || wantedType == BGR_TYPE_NUMBER) {
    double number = 0;
    if (bgrConvertNumber(text, &number) == 0) return deliver(newValue<BgrNumberValue>(owner, holder, number), out, -1);
    if (wantedType == BGR_TYPE_NUMBER) return -1;
  }
  // Reached by a guess that parsed as neither, and directly by code 1 or an unlisted code, which
  // skip both parses.
  return deliver(newValue<BgrStringValue>(owner, holder, text), out, -1);
}

int bgrValueFromData(const ShObject* owner, BgrTextPart* holder, const BgrTypedData* datum, BgrValue** out) {
  if (!owner) return -1;
  if (!datum) return -2;
  if (!out) return -3;
  // Tested before the type, so a datum flagged null answers -4 even when its type is unknown or
  // its pointer is null.
  if (datum->flags & BGR_DATUM_NULL) return -4;
  const auto& held = datum->datum;
  switch (datum->type) {
    // The held integer and 4-byte real types widen to double without loss. Reading the union
    // member that matches the type matters: the bits of an unsigned 65535 would come out as -1
    // through shortValue.
    case BGR_DATUM_SHORT: return numberFromDatum(owner, holder, held.shortValue, out);
    case BGR_DATUM_LONG: return numberFromDatum(owner, holder, held.longValue, out);
    case BGR_DATUM_REAL: return numberFromDatum(owner, holder, held.realValue, out);
    case BGR_DATUM_USHORT: return numberFromDatum(owner, holder, held.ushortValue, out);
    case BGR_DATUM_ULONG: return numberFromDatum(owner, holder, held.ulongValue, out);
    case BGR_DATUM_DOUBLE:
      // Null is checked in the pointer cases alone, because for the held types the same union
      // bytes are the number itself and zero is a valid datum.
      if (!held.pointer) return -5;
      return numberFromDatum(owner, holder, *static_cast<const double*>(held.pointer), out);
    case BGR_DATUM_DECIMAL: {
      if (!held.pointer) return -15;
      double number = 0;
      shDecToDouble(&number, static_cast<const DEC*>(held.pointer));
      return numberFromDatum(owner, holder, number, out);
    }
    case BGR_DATUM_TEXT:
      if (!held.pointer) return -7;
      return deliver(newValue<BgrStringValue>(owner, holder, static_cast<const char*>(held.pointer)), out, -8);
    case BGR_DATUM_DATE:
      if (!held.pointer) return -9;
      return dateTimeFromDatum(owner, holder, *datum, out);
    case BGR_DATUM_TIME:
      if (!held.pointer) return -10;
      return dateTimeFromDatum(owner, holder, *datum, out);
    case BGR_DATUM_DATETIME:
      if (!held.pointer) return -11;
      return dateTimeFromDatum(owner, holder, *datum, out);
    default: return -14;
  }
}

int bgrValueFromCell(const ShObject* owner, BgrTextPart* holder, HWND window, int32_t row, int16_t column,
                     BgrValue** out) {
  if (!owner) return -1;
  if (window == 0) return -2;
  if (!out) return -3;
  const int16_t columnType = gfApiGetColumnType(window, column);
  if (columnType == BGR_TYPE_STRING) {
    ShString text(owner->heap, owner->ownerTag);
    shStringAssignItemText(window, row, column, &text);
    return deliver(newValue<BgrStringValue>(owner, holder, text.text), out, -8);
  }
  if (columnType == BGR_TYPE_NUMBER) {
    double number = 0;
    // The getter's answer is not examined, so if it stores nothing the value is the 0 set above.
    gfApiGetItemNumber(window, row, column, &number, 0, 0);
    return deliver(newValue<BgrNumberValue>(owner, holder, number), out, -6);
  }
  if (columnType == BGR_TYPE_DATETIME || columnType == BGR_TYPE_DATE || columnType == BGR_TYPE_TIME) {
    // Starting without parts means that a year or hour the getter leaves alone reads as absent,
    // not as zero.
    DateTimeValue payload = bgrDateTimeWithoutParts();
    gfApiGetItemDateTime(window, row, column, &payload, 0, 0);
    return deliver(newValue<BgrDateTimeValue>(owner, holder, &payload), out, -10);
  }
  return -4;
}
