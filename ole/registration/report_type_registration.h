// Registers the portable report file type as an OLE server class: 27 keys
// under HKEY_CLASSES_ROOT naming the class, its ProgIDs, the program that
// opens and prints the files, its verbs and its data formats.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Writes the 27 rows (when `write` is not 0) with %1 standing for
// `directory1` and %2 for `directory2`. A null directory is taken from the
// file of `module1` (`module2`), cut before its last backslash. -1 when a
// directory is still missing, else 0 (rows that cannot be written are
// passed over).
int32_t ztoleRegisterReportType(const char* directory1, const char* directory2, HINSTANCE module1,
                                HINSTANCE module2, int16_t write);

// Creates `keyPath` under `rootKey` and sets its value to `valueTemplate`
// with "%1" replaced by `directory1`, "%2" by `directory2` and "%" before
// any other character dropped (so "%%1" gives "%1"), up to 1,023
// characters. `unused` is not looked at. -1 when the key cannot be made,
// else 0.
int32_t ztoleRegisterEntry(const char* directory1, const char* directory2, HKEY rootKey, const char* keyPath,
                           const char* unused, const char* valueTemplate);
