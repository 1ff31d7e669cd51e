// Display formats: the text a report author writes to say how a value is
// shown, compiled once into a short byte code (format/format_codes.h) that the
// formatters (format/value_format.h) run for every value. One compiler per
// value family, the driver that picks one by value type, and the messages of
// the compile results.
#pragma once

#include <cstdint>

#include "format/format_codes.h"

struct ReportObject;

// Compile results.
constexpr int FMT_VALID = 0;
constexpr int FMT_TOO_LARGE = 1;           // the code does not fit the buffer
constexpr int FMT_BAD_COLOUR = 2;          // a numeric colour not closed by ]
constexpr int FMT_TOO_MANY_SECTIONS = 3;
constexpr int FMT_BAD_CHARACTER = 4;
constexpr int FMT_UNKNOWN_KEY = 5;
constexpr int FMT_TOO_MANY_PERIODS = 6;
constexpr int FMT_UNEXPECTED_END = 7;
constexpr int FMT_INVALID = 8;             // anything without a message of its own
constexpr int FMT_BAD_MONTH = 9;
constexpr int FMT_BAD_DAY = 10;
constexpr int FMT_BAD_YEAR = 11;
constexpr int FMT_BAD_HOUR = 12;
constexpr int FMT_BAD_SECONDS = 13;
constexpr int FMT_BAD_MINUTES = 14;
constexpr int FMT_BAD_AM_PM = 15;
constexpr int FMT_BAD_MICROSECONDS = 16;

// The number compiler refuses (FMT_INVALID) text that, with its [CURRENCY]
// expansions, needs more than this many bytes with its NUL.
constexpr int FMT_NUMBER_TEXT_LIMIT = 1000;

// The buffer fmtFormatErrorText needs.
constexpr int FMT_ERROR_TEXT_SIZE = 255;

// The three compilers. Each writes the code of `text` (null counts as empty)
// into `out`, whose capacity is `size` bytes including the terminator, and
// returns a compile result; on any result but FMT_VALID the contents of `out`
// are undefined. A compile stops at its first error. The number and the date
// compilers read WIN.INI [intl] (iCountry; sShortDate, sLongDate, sDate,
// sTime) while they compile, and take the currency settings from the locale.
int gfCompileNumberFormat(DisplayFormat* out, const char* text, uint32_t size);
int gfCompileDateTimeFormat(DisplayFormat* out, const char* text, uint32_t size);
int fmtCompileStringFormat(DisplayFormat* out, const char* text, uint32_t size);

// As gfCompileDateTimeFormat, with every two-digit year, the locale's
// included, shown with four: the form files written for other programs
// use, so that a date keeps its century when it is read back.
int gfCompileDateTimeFormatFullYears(DisplayFormat* out, const char* text, uint32_t size);

// Compiles `text` for a column value type (1 string; 2, 10, 11, 12, 13
// numbers; 3 datetime, 4 date, 5 time) into a new piece of the report's pool
// under its owner tag; the caller frees it with shPoolFree. Text that does
// not compile (null text included) gives a pool copy of the report's default
// format for the type (made by fmtCompileDefaultFormats when the report has
// none yet), or null for strings (the value is then shown as it is); other
// value types give null without compiling. A text that does not compile is
// named once on stderr.
DisplayFormat* fmtCompileForType(ReportObject* report, const char* text, int valueType);

// Compiles the report's default number, date-time, date and time formats
// (and their normalized forms) into its pool: what values without a format
// of their own are shown and edited with.
void fmtCompileDefaultFormats(ReportObject* report);

// Copies the message of compile result `code` (at most 254 characters and a
// NUL) into `buffer`, which holds FMT_ERROR_TEXT_SIZE bytes. The text comes
// from the engine's string table; codes without one of their own, and a
// table that cannot be read, give "Invalid format.".
void fmtFormatErrorText(char* buffer, int code);
