// PROFILEINT and PROFILESTRING: values of INI files that a report names.
// A report may come from a web page, so a file is read only when it lies in
// a directory the untrusted-content policy allows; any other file reads as
// one that does not exist.
#pragma once

#include <cstdint>

// The size of the buffer a profile string is read into.
constexpr int EXPR_PROFILE_STRING_SIZE = 256;

// The integer of `key` in `section` of INI file `fileName`, found as OpenFile
// finds it, with the 16-bit result read as signed; `fallback` when the file,
// section or key is missing or the file is not allowed.
int32_t exprProfileInt(const char* fileName, const char* section, const char* key, int32_t fallback);

// The text of `key` in `section` of `fileName` (at most
// EXPR_PROFILE_STRING_SIZE - 1 characters) into `buffer`, which holds
// EXPR_PROFILE_STRING_SIZE bytes; `fallback` when the file, section or key
// is missing or the file is not allowed.
void exprProfileString(const char* fileName, const char* section, const char* key, const char* fallback,
                       char* buffer);
