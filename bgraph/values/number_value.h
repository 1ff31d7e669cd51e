// BgrNumberValue: a graph value holding a double (point coordinates, axis
// limits and ticks of number axes).
#pragma once

#include "bgraph/values/value.h"

class BgrNumberValue : public BgrValue {
 public:
  // Sharing `holder`, unless it is not a number holder: the value then gets
  // a holder of its own with the default format for numbers.
  BgrNumberValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder, double number);
  // Owning a new default text part made for `own.owner`, set for numbers.
  BgrNumberValue(PoolHeap* heap, uint32_t ownerTag, BgrOwnFormat own, double number);
  BgrNumberValue(PoolHeap* heap, uint32_t ownerTag, const BgrNumberValue& source);

  int16_t storeToCell(HWND window, int32_t row, int16_t column) override;
  int16_t loadFromCell(HWND window, int32_t row, int16_t column) override;
  int16_t compare(const BgrValue* other) const override;
  // Without a compiled format: the number plus 0.5, truncated toward zero,
  // as a decimal integer (1234.5 gives 1235, -2.7 gives -2).
  char* formatText(char* buffer, int size, int reserved, COLORREF* resultOut) override;
  int16_t setDateTime(const DateTimeValue* payload) override;
  int16_t setNumber(double newNumber) override;
  // The whole text as a number: -1 null text, -2 characters left over, -3
  // out of range; the empty text is 0.
  int16_t setFromText(const char* text) override;
  int16_t assign(const BgrValue* other) override;
  int16_t dateTimePointer(DateTimeValue** out) override;
  int16_t getDateTime(DateTimeValue* out) const override;
  int16_t getNumber(double* out) const override;
  int16_t getText(const char** out) const override;
  BgrValue* cloneFor(const ShObject* object) const override;
  BgrValue* clone() const override;
  int16_t type() const override;

  double number = 0;
};
