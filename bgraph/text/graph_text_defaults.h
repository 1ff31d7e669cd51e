// The graph-wide text defaults, one set for the library: the font, the
// display format (and its compiled string form), the alignments and the
// auto-size flag that every new text part starts from. They are set up on
// first use and live as long as the library.
#pragma once

#include <cstdint>

#include "format/format_codes.h"
#include "platform/gdi/gdi.h"

// Bytes of the default format text and of every compiled graph format.
constexpr int BGR_FORMAT_TEXT_SIZE = 32;
constexpr int BGR_COMPILED_FORMAT_SIZE = 512;

// Sets the defaults up unless that was done already; `force` sets them up
// again. The face comes from the string table, replaced by [Graph] FontName
// of the product settings when present; the format text from the string
// table, compiled as a string format (all zero when it does not compile).
// Returns 0.
int bgrInitGraphFonts(int force);

// The default font and format text, set up first when they are not yet.
LOGFONT* bgrDefaultLogFont();
char* bgrDefaultFormatTextInit();

// The default format text and its compiled form as they stand, without
// setting anything up.
char* bgrDefaultFormatText();
DisplayFormat* bgrDefaultCompiledFormat();

// The default alignment (0 left, 1 centre, 2 right), vertical alignment and
// auto-size flag, and their setters, which return 0.
int16_t bgrDefaultAlign();
int16_t bgrDefaultVerticalAlign();
int16_t bgrDefaultAutoSize();
int bgrSetDefaultAlign(int16_t alignment);
int bgrSetDefaultVerticalAlign(int16_t alignment);
int bgrSetDefaultAutoSize(int16_t autoSize);

// Copies `font` into the default font; returns 0.
int bgrSetDefaultLogFont(const LOGFONT* font);

// Copies `text` (cut to 31 characters; null gives the empty text) into the
// default format text and compiles it again as the compiled default; returns
// 0.
int bgrSetDefaultFormatText(const char* text);
