// The import reader of dBASE II and dBASE III tables, as Save-As writes
// them: the header's field descriptors, then fixed-length records behind a
// deletion flag. Every count and length of the header is held against the
// file's size before a record is read, and each field's text is cut from
// its own bytes of its record only.
#pragma once

#include <cstdint>

#include "files/import/import.h"

// Reads the file the state names and begins on it. IMPORT_E_FILE when it
// cannot be read or its header does not describe the bytes it has;
// IMPORT_E_NO_DATA when no record is left from the first row on.
int32_t gfImportDbaseBegin(ImportState* state);

// Begins on `size` bytes of a table already in memory, owned by the caller
// and kept until end; results as gfImportDbaseBegin.
int32_t gfImportDbaseBeginBytes(ImportState* state, const uint8_t* bytes, uint32_t size);

// The next field of the current record, as text the field's type reads
// back as (texts without trailing blanks, numbers without leading ones,
// dates as year-month-day), in `state->item`: 0, or IMPORT_END_OF_ROW
// after the last field.
int32_t gfImportDbaseGetItem(ImportState* state);

// Moves to the next record that is not marked deleted: 0, or
// IMPORT_END_OF_ROWS after the last.
int32_t gfImportDbaseNextRow(ImportState* state);

// Frees the reader's table and the file copy. Returns 0.
int32_t gfImportDbaseEnd(ImportState* state);
