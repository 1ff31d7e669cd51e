// The text of a value as every text-writing Save-As driver shows it: numbers
// and decimals with the writer's "[GENERAL]" format, dates and times with
// its date and time formats and, when a time has microseconds, the time
// separator and the microseconds without their trailing zeros.
#pragma once

#include <cstdint>

#include "files/save_as/export_writer.h"

// Room for the text of any value but a string, NUL included.
constexpr int EXPORT_VALUE_TEXT_SIZE = 320;

// Writes the text of `value` (never null) of `kind` into `out`, which holds
// EXPORT_VALUE_TEXT_SIZE bytes, and returns its length; -1 for strings,
// whose text is the value itself, and for kinds that have no text.
int gfExportValueText(const ExportWriter* writer, uint8_t kind, const void* value, char* out);

// The text of a number or decimal value as the interchange formats write
// it: "[GENERAL]" with "." for the decimal point whatever the locale, since
// those formats define their numbers so, and a null counting as zero (the
// formatted zero for a number, "0.0" for a decimal). Returns the length.
int gfExportNumericText(const ExportWriter* writer, uint8_t kind, const void* value, char* out);
