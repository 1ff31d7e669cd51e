// Window forms of the mask functions.
#include "format/edit_mask/control/window_forms.h"

#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/mask_parse.h"
#include "format/edit_mask/mask_set.h"

// Looks up the record of a window with emGetRecord and hands the call to the overload that takes a
// record, returning its answer unchanged. No state is kept here, and a missing record is dealt
// with by that overload.
int emSetMask(HWND window, const char* maskText, uint16_t valueType) {
  return emSetMask(emGetRecord(window), maskText, valueType);
}

void emSetValueText(HWND window, const char* text) { emSetValueText(emGetRecord(window), text); }

void* emGetValueText(HWND window) { return emGetValueText(emGetRecord(window)); }

void emShowValue(HWND window, const void* value) { emShowValue(emGetRecord(window), value); }

MaskDisplay* emFormatValue(HWND window, const void* value) { return emFormatValue(emGetRecord(window), value); }
