// The right-to-left functions of Hebrew and Arabic editions of USER, used
// when USER has them and replaced by plain behaviour when it has not. Each
// is looked up once, on its first call.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

// USER's answer for the character's byte; FALSE without the function.
BOOL shIsCharHebrew(int character);
BOOL shIsCharArabic(int character);

// USER's DrawTextRtoL, or DrawText with the same format without it.
void shDrawTextRtoL(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

// USER's answers, or 0 without the functions.
LONG shSetKeyboardLanguage(uint32_t value);
LONG shMakeMenuRtoL(uint32_t value);
