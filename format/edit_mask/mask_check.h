// Validation of mask texts per value type, with the fall-back mask of each
// type. The date and time validators also record where the mask's fields
// stand (display positions), its year digits and whether it is a
// twelve-hour mask.
#pragma once

#include <cstdint>

#include "format/edit_mask/mask_record.h"

constexpr const char* EM_FALLBACK_STRING = "";
constexpr const char* EM_FALLBACK_DATE = "MM/DD/YY";
constexpr const char* EM_FALLBACK_TIME = "HH:MM:SS:FFF";
constexpr const char* EM_FALLBACK_DATETIME = "MM/DD/YY HH:MM:SS:FFF";
constexpr const char* EM_FALLBACK_NUMBER = "#,#.00";

// Each answers whether maskText (not null) is a valid mask of its type.
bool emCheckStringMask(EditMaskRecord* record, const char* maskText);
bool emCheckNumberMask(EditMaskRecord* record, const char* maskText);
bool emCheckDateMask(EditMaskRecord* record, const char* maskText);
bool emCheckTimeMask(EditMaskRecord* record, const char* maskText);
bool emCheckDateTimeMask(EditMaskRecord* record, const char* maskText);

// The fall-back mask of a value type.
const char* emFallbackMask(uint16_t valueType);

// Validates maskText (null or empty is invalid) for valueType: null when it
// is valid, else a copy of the type's fall-back mask in `pool` under
// `ownerTag`, owned by the caller.
char* emCheckMask(EditMaskRecord* record, const char* maskText, PoolHeap* pool, uint32_t ownerTag, uint16_t valueType);
