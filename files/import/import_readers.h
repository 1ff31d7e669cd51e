// Which reader imports a file: a fixed table from file extensions to the
// readers this library has, so that no name is ever made from a file's
// own text.
#pragma once

#include "files/import/import.h"

// The reader of the file `path` by its extension (after the last "." of
// its last path part, compared without regard to case), or null when it
// has none or no reader reads it.
const ImportReader* gfImportFileReader(const char* path);
