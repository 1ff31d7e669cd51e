// The mask functions in their window form: each finds the control's record
// through its "MAIN" property and does nothing (or answers null, 1 for
// emSetMask) for a window without one.
#pragma once

#include <cstdint>

#include "format/edit_mask/mask_format.h"
#include "platform/win_types.h"

int emSetMask(HWND window, const char* maskText, uint16_t valueType);
void emSetValueText(HWND window, const char* text);
void* emGetValueText(HWND window);
void emShowValue(HWND window, const void* value);
MaskDisplay* emFormatValue(HWND window, const void* value);
