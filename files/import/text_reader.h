// The import text reader: lines ending in CR, LF or CR LF, fields separated
// by the state's separator (TAB, or ',' in CSV files), a field that begins
// with a double quote running to its closing quote with each doubled quote
// standing for one, so that it may hold separators and line breaks. Empty
// lines are no lines: they are passed over and not counted. It reads a
// string, a copy of the clipboard's text or a copy of a file.
#pragma once

#include <cstdint>

#include "files/import/import.h"

// Skips the lines before the first row. 0 when a data line is ready at the
// cursor, IMPORT_E_NO_DATA when the text ends before one (a text of line
// breaks alone holds none).
int32_t gfImportTextBegin(ImportState* state);

// The next field of the current line as a new pool string in `state->item`
// (0), or IMPORT_END_OF_ROW when the line has no further field.
int32_t gfImportTextGetItem(ImportState* state);

// Moves past the rest of the current line (its fields read as fields, so a
// quoted line break does not end it) and its line break: 0 when another
// line follows, IMPORT_END_OF_ROWS (the cursor null) when the text ends.
int32_t gfImportTextNextRow(ImportState* state);

// Ends a string import: nothing to free. Returns 0.
int32_t gfImportTextEnd(ImportState* state);

// Copies the clipboard's CF_TEXT into the state's buffer and begins on it;
// IMPORT_E_NO_CLIPBOARD_TEXT when the clipboard holds no text or cannot be
// opened.
int32_t gfImportClipboardBegin(ImportState* state);

// Frees the clipboard copy. Returns 0.
int32_t gfImportClipboardEnd(ImportState* state);

// Reads the file the state names into its buffer and begins on it, with
// TAB (tab text) or ',' (CSV) between fields; IMPORT_E_FILE when the file
// cannot be read.
int32_t gfImportTabFileBegin(ImportState* state);
int32_t gfImportCsvFileBegin(ImportState* state);

// Frees the file copy. Returns 0.
int32_t gfImportFileEnd(ImportState* state);

// Reads the whole file `path` into a new NUL-terminated pool piece of the
// state's heap: the piece, with its byte count (the NUL not counted) in
// `*size`, or null when the file cannot be opened or read, or is larger
// than a pool piece can be.
char* gfImportReadFile(ImportState* state, const char* path, uint32_t* size);
