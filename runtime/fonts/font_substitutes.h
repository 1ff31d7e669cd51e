// Font creation through one substitution table, so that reports designed
// with faces missing here still show an installed face. The table holds the
// screen's installed faces and the [FontSubstitutes] section of the fonts
// INI file beside the library; it is built on first use.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

// The fonts INI file's name, looked for in the library's own directory.
constexpr const char* SH_FONTS_INI = "ztfnt60w.ini";

// Lower-cased `face` (a LF_FACESIZE buffer) replaced in place by its
// substitute's name when the table gives it one. Builds the table first when
// it is not built yet. Every name handed back is lower case.
void shFontSubstitute(char* face);

// A font for a copy of `font` whose face name is lower-cased and
// substituted; `font` itself is left as it is. 0 when GDI refuses it.
HFONT shCreateFont(const LOGFONT* font);

// CreateFont with its face name lower-cased and substituted.
HFONT shCreateFontByParts(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                          BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                          BYTE quality, BYTE pitchAndFamily, LPCSTR face);

// The point size of `font` made with shCreateFont on `hdc` (the screen for
// 0): its cell height less the internal leading, in points of that device.
int shFontMetrics(HDC hdc, const LOGFONT* font);

// Forgets the table, so that the next substitution builds it again from the
// installed faces and the INI file (a library reload).
void shFontForgetSubstitutes();
