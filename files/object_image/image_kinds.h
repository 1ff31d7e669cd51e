// The kinds of image blocks beyond those that a field table's pointer names:
// the report block, row blocks and the value blocks of stored rows.
#pragma once

#include <cstdint>

#include "model/records/record_layout.h"

constexpr uint16_t IMAGE_KIND_REPORT = 200;
constexpr uint16_t IMAGE_KIND_ROW = 201;
constexpr uint16_t IMAGE_KIND_VALUE = 210;  // plus the column's data type

constexpr uint16_t imageKind(PointerTarget target) { return static_cast<uint16_t>(target); }

// The bytes of a value block of column type `type`, or 0 for a type whose
// slots carry no value. Strings (char, timestamp) are sized by their text.
uint32_t imageValueSize(uint8_t type);
bool imageValueIsText(uint8_t type);
