// What one step of an edit-mask control's spin does: numbers move by the
// increment within the spin range, dates and times move the part under the
// caret and wrap within it, a code table is walked entry by entry. The edit's
// parent hears EN_CHANGE after each step.
#pragma once

#include "format/edit_mask/mask_record.h"
#include "platform/win_types.h"

// Code-table bits of the edit-style flags emSetSpinOptions takes.
constexpr DWORD EM_STYLE_CODE_TABLE_MODE = 0x8000000;
constexpr DWORD EM_STYLE_CODE_TABLE_EDITABLE = 0x10000000;

// Sets the spin range (optionText: "min~max", "min", or empty), the code
// table (null keeps none) and the increment (0 stores 1) of a mask edit.
// Returns the increment given.
int emSetSpinOptions(HWND maskEdit, int increment, const char* optionText, const char* codeTableText,
                     DWORD editStyleFlags);
int emSetSpinOptionsOn(EditMaskRecord* record, int increment, const char* optionText, const char* codeTableText,
                       DWORD editStyleFlags);

// Steps the value once in the direction the record's spin-up or spin-down
// bit says (nothing when neither is set).
void emSpinStep(EditMaskRecord* record);

// Shows walk entry `position` of the code table as the edit's text and
// makes it current.
void emShowCodeEntry(EditMaskRecord* record, int position);
