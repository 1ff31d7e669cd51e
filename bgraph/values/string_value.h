// BgrStringValue: a graph value holding a text (series names, categories
// of string axes, label texts).
#pragma once

#include "bgraph/values/value.h"
#include "runtime/objects/sh_string.h"

class BgrStringValue : public BgrValue {
 public:
  // Sharing `holder`, holding a copy of `text` (null gives the empty text).
  BgrStringValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder, const char* text);
  // Sharing `holder`, holding the empty text.
  BgrStringValue(PoolHeap* heap, uint32_t ownerTag, BgrTextPart* holder);
  // Owning a new default text part made for `own.owner`, holding a copy of
  // `text`.
  BgrStringValue(PoolHeap* heap, uint32_t ownerTag, BgrOwnFormat own, const char* text);
  BgrStringValue(PoolHeap* heap, uint32_t ownerTag, const BgrStringValue& source);

  int16_t storeToCell(HWND window, int32_t row, int16_t column) override;
  int16_t loadFromCell(HWND window, int32_t row, int16_t column) override;
  // Null texts first, then byte order.
  int16_t compare(const BgrValue* other) const override;
  char* formatText(char* buffer, int size, int reserved, COLORREF* resultOut) override;
  int16_t setDateTime(const DateTimeValue* payload) override;
  int16_t setNumber(double number) override;
  int16_t setFromText(const char* text) override;
  int16_t assign(const BgrValue* other) override;
  int16_t dateTimePointer(DateTimeValue** out) override;
  int16_t getDateTime(DateTimeValue* out) const override;
  int16_t getNumber(double* out) const override;
  int16_t getText(const char** out) const override;
  BgrValue* cloneFor(const ShObject* object) const override;
  BgrValue* clone() const override;
  int16_t type() const override;

  ShString text;
};
