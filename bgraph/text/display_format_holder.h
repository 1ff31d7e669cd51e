// The display-format side of a text part: setting a format text for a data
// type (compiled at once), the compiled format made on demand with the
// [General]/[TIME] swap for times, checking a format text, taking a report
// column's format, and the compile by graph data type that all of them use.
#pragma once

#include <cstdint>

#include "format/format_codes.h"

class BgrTextPart;

// Sets `text` as `part`'s display format for `dataType` (0 keeps the part's
// type). Returns -1 for a null text; 1, doing nothing, when `text` is the
// part's own format text and the type is 0 or the part's. Otherwise the old
// compiled format is freed, a given type is stored, and the text is compiled
// for the part's type (0 or 1 string, 2 number, 3 to 5 date/time); when that
// fails nothing is compiled and -2 returned. With `store` set the text is
// copied into the part's format text. Returns 0.
int bgrSetDisplayFormat(const char* text, int16_t dataType, int store, BgrTextPart* part);

// The part's compiled format, made now when there is none: a part without a
// format text gets the default one; a time part whose text is exactly
// "[General]" gets "[TIME]", any other part whose text is exactly "[TIME]"
// gets "[General]". Null when the format does not compile (or memory runs
// out); the part keeps the pointer.
DisplayFormat* bgrTextPartFormat(BgrTextPart* part);

// The format text that replaces `current` when values of `dataType` are to
// be shown: "[TIME]" for a time type whose text is "[general]" in any case,
// "[General]" for another type whose text is "[time]" in any case; null
// when the current text stays.
const char* bgrSwappedTimeFormat(const char* current, int16_t dataType);

// 1 when `text` compiles for `dataType` (0: the part's type), else 0; the
// part is not changed. A null text counts as invalid.
int bgrCheckDisplayFormat(const char* text, int16_t dataType, const BgrTextPart* part);

// Takes the display-format text of a column of a report control, the
// window in the high word of `windowAndColumn` and the column number in the
// low word, and sets it as for bgrSetDisplayFormat. -1 when the control has
// no such column; -2 when the text does not compile for the type; else 0.
int bgrSetFormatFromColumn(uint32_t windowAndColumn, int16_t dataType, int store, BgrTextPart* part);

// Compiles `text` into `out` (BGR_COMPILED_FORMAT_SIZE bytes) for graph data
// type `dataType`: 0 and 1 as a string format, 2 as a number format, 3 to 5
// as a date/time format. Returns the compiler's result, or -1 for any other
// type.
int bgrCompileForDataType(DisplayFormat* out, const char* text, int16_t dataType);
